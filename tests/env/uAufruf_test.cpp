// TAufruf with real processes: the process list by containment, waits that keep
// the event loop running, starting a program with its parameter as one
// argument, the desktop's open, and the spreadsheet calls on Linux.
#include "env/uAufruf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <system_error>

#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

inline void PrintTo(const QString& aText, std::ostream* aOut) {
  *aOut << '"' << aText.toStdString() << '"';
}

namespace {

// The test's own current directory is put back, whatever a start changed.
class TKeepDir {
 public:
  ~TKeepDir() { QDir::setCurrent(fDir); }

 private:
  QString fDir = QDir::currentPath();
};

class Aufruf : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      fMessages << aMessage.Anzeige;
      return sys::cAnswerOk;
    });
  }
  void TearDown() override { sys::SetMessageSink({}); }

  QString N(const QString& aRelative) const { return fDrives.Native("C", aRelative); }
  void WriteScript(const QString& aRelative, const QByteArray& aBody) const {
    TTempDrives::WriteNative(N(aRelative), "#!/bin/sh\n" + aBody);
    QFile::setPermissions(N(aRelative), QFile::permissions(N(aRelative)) | QFile::ExeOwner);
  }
  // A copy of sleep under a name no other process on the machine has.
  QString UniqueSleep(const QString& aPrefix) const {
    QString path = fDrives.Scratch() + "/" + aPrefix + QString::number(::getpid()) + "winword";
    QFile::copy("/bin/sleep", path);
    return path;
  }

  TKeepDir fKeepDir;
  TTempDrives fDrives;
  TAufruf fAufruf;
  QStringList fMessages;
};

TEST_F(Aufruf, IsProgrammAktivByContainmentAgainstARealChild) {
  const QString exe = UniqueSleep("lumo");
  const QString part = QString::number(::getpid()) + "WINWORD.EXE";
  EXPECT_FALSE(fAufruf.IsProgrammAktiv("C:\\Programme\\" + part));
  QProcess child;
  child.start(exe, {"30"});
  ASSERT_TRUE(child.waitForStarted(5000));
  // The running "lumo<pid>winword" counts as "LUMO<PID>WINWORD.EXE", the name the
  // suite's platform would show; a wanted name is found anywhere in it.
  const QString pid = QString::number(::getpid());
  const struct {
    QString Wanted;
    bool Running;
  } cases[] = {
      {"C:\\Programme\\" + part, true},  // a part, in another case, with the extension
      {QFileInfo(exe).fileName(), true},
      {pid + "winword", true},
      {"WORD.EXE", true},
      {pid + "WIN.EXE", false},  // "WIN" is in the name, "WIN.EXE" is not
      {"C:\\Programme\\X" + part, false},
      {QFileInfo(exe).fileName() + ".com", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fAufruf.IsProgrammAktiv(c.Wanted), c.Running) << c.Wanted.toStdString();
  child.kill();
  child.waitForFinished(5000);
  EXPECT_FALSE(fAufruf.IsProgrammAktiv(part));
}

TEST_F(Aufruf, WaitForProgramEndKeepsTheEventLoopRunning) {
  const QString exe = UniqueSleep("ende");
  EXPECT_FALSE(fAufruf.WaitForProgramEnd(QFileInfo(exe).fileName()));  // not running: at once
  QProcess child;
  child.start(exe, {"1.5"});
  ASSERT_TRUE(child.waitForStarted(5000));
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(100);
  EXPECT_TRUE(fAufruf.ProgrammEndeAbwarten(QFileInfo(exe).fileName()));
  EXPECT_GT(ticks, 5);
  child.waitForFinished(5000);
}

TEST_F(Aufruf, WaitForFileSeesAFileCreatedLater) {
  QTimer::singleShot(1500, [this] { TTempDrives::WriteNative(N("spaet.txt"), "da"); });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(fAufruf.WaitForFile("C:\\spaet.txt", 10));
  // Found in the third round, then one more second.
  EXPECT_LT(clock.elapsed(), 6000);
  EXPECT_GE(clock.elapsed(), 2500);
}

TEST_F(Aufruf, WaitForFileTimeOuts) {
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(fAufruf.WaitForFile("C:\\fehlt.txt", -1));
  EXPECT_LT(clock.elapsed(), 500);
  clock.restart();
  EXPECT_FALSE(fAufruf.WaitForFile("C:\\fehlt.txt", 0));  // one round
  EXPECT_GE(clock.elapsed(), 900);
  EXPECT_LT(clock.elapsed(), 3000);
}

// The parameter reaches the program as the suite's platform splits it; nothing
// in it runs.
TEST_F(Aufruf, StartSplitsTheParameterIntoArgumentsWithoutAShell) {
  WriteScript("RORIDUZ/args.sh",
              "{ echo \"$#\"; printf '[%s]\\n' \"$@\"; pwd; } > \"$(dirname \"$0\")/args.txt\"\n");
  QDir().mkpath(N("ARBEIT"));
  QDir::setCurrent(N("ARBEIT"));
  const QString parameter = "DATA1003 TESTMODUS \"C:\\Eigene Daten\" ;touch x $(touch y)`touch z`";
  EXPECT_TRUE(fAufruf.Start("C:\\RORIDUZ\\ARGS.SH", parameter));
  EXPECT_FALSE(fAufruf.ProgramStarting());
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  ASSERT_TRUE(fAufruf.WaitForFile("C:\\RORIDUZ\\args.txt", 10));
  EXPECT_EQ(QString::fromUtf8(TTempDrives::ReadNative(N("RORIDUZ/args.txt"))),
            "8\n[DATA1003]\n[TESTMODUS]\n[C:\\Eigene Daten]\n[;touch]\n[x]\n[$(touch]\n"
            "[y)`touch]\n[z`]\n" +
                N("ARBEIT") + "\n");
  for (const char* name : {"x", "y", "z"}) {
    EXPECT_FALSE(QFileInfo::exists(N("ARBEIT/") + name)) << name;
    EXPECT_FALSE(QFileInfo::exists(N("RORIDUZ/") + name)) << name;
  }
}

TEST_F(Aufruf, ProgrammCallShellWithStartDirectory) {
  WriteScript("P/leer.sh", "{ pwd; echo \"${#1}\"; } > \"$(dirname \"$0\")/wo.txt\"\n");
  QDir().mkpath(N("Start"));
  // The parameter is cut to 260 characters.
  EXPECT_TRUE(fAufruf.ProgrammCallShell("C:\\START\\", "C:\\P\\leer.sh", QString(300, 'p')));
  ASSERT_TRUE(fAufruf.WaitForFile("C:\\P\\wo.txt", 10));
  EXPECT_EQ(TTempDrives::ReadNative(N("P/wo.txt")), (N("Start") + "\n260\n").toUtf8());
  EXPECT_EQ(QDir::currentPath(), N("Start"));
  // Missing, not a program, start directory that cannot be entered.
  EXPECT_FALSE(fAufruf.ProgrammCallShell("", "C:\\P\\fehlt.sh", ""));
  TTempDrives::WriteNative(N("P/text.txt"), "kein Programm");
  EXPECT_FALSE(fAufruf.ProgrammCallShell("", "C:\\P\\text.txt", ""));
  EXPECT_THROW(fAufruf.ProgrammCallShell("C:\\Fehlt", "C:\\P\\leer.sh", ""), std::system_error);
}

TEST_F(Aufruf, SeitenAnsichtOpensWithTheDesktopOrTellsTheFileIsMissing) {
  // A stand-in for xdg-open that notes its arguments.
  const QString bin = fDrives.Scratch() + "/bin";
  TTempDrives::WriteNative(bin + "/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" +
                                                  (fDrives.Scratch() + "/geoeffnet.txt").toUtf8() +
                                                  "\"\n");
  QFile::setPermissions(bin + "/xdg-open", QFile::permissions(bin + "/xdg-open") | QFile::ExeOwner);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", bin.toUtf8() + ":" + oldPath);
  TTempDrives::WriteNative(N("PDF/Rechnung 1; x.pdf"), "%PDF");
  fAufruf.SeitenAnsicht("C:\\PDF\\Rechnung 1; x.pdf");
  qputenv("PATH", oldPath);
  fAufruf.SeitenAnsicht("C:\\PDF\\fehlt.pdf");
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(fDrives.Scratch() + "/geoeffnet.txt") && clock.elapsed() < 10000)
    QThread::msleep(20);
  EXPECT_EQ(TTempDrives::ReadNative(fDrives.Scratch() + "/geoeffnet.txt"),
            ("1|" + N("PDF/Rechnung 1; x.pdf") + "|").toUtf8());
  EXPECT_EQ(fMessages, QStringList({QString::fromUtf8(
                           "Sorry, die gewünschte Datei fehlt.\r\nDatei: C:\\PDF\\fehlt.pdf")}));
}

TEST_F(Aufruf, ProgrammExistsMitShowMessage) {
  TTempDrives::WriteNative(N("P/da.exe"), "x");
  EXPECT_TRUE(fAufruf.ProgrammExistsMitShowMessage("C:\\P\\DA.EXE"));
  EXPECT_TRUE(fMessages.isEmpty());
  EXPECT_FALSE(fAufruf.ProgrammExistsMitShowMessage("C:\\P\\weg.exe"));
  EXPECT_EQ(
      fMessages,
      QStringList({QString::fromUtf8(
          "Das Programm \"C:\\P\\weg.exe\" fehlt.\r\nEs wurde ev. vom Antivirus-Programm gelöscht. "
          "\r\nPrüfen Sie den Quarantäne-Bereich.")}));
}

// The tables are prepared from the suite's template; the Windows programs are
// not found, so nothing starts and the calls say so.
TEST_F(Aufruf, SpreadsheetCallsPrepareTheTableAndReportFalse) {
  TTempDrives::WriteNative(N("LUMO/SYSTEM/Vorlage.xlsx"), "vorlage");
  QDir().mkpath(N("OFFICE"));
  const QString before = QDir::currentPath();
  EXPECT_FALSE(fAufruf.CallExcelTabelle("C:\\TAB", "Umsatz", "Vorlage", "C:\\OFFICE", "C:\\LUMO"));
  EXPECT_EQ(TTempDrives::ReadNative(N("TAB/Umsatz.xlsx")), "vorlage");
  EXPECT_FALSE(
      fAufruf.CallOpenOfficeTabelle("C:\\TAB", "Umsatz", "Vorlage", "C:\\OFFICE", "C:\\LUMO"));
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  // Only the old format as template: the table gets ".xls".
  TTempDrives::WriteNative(N("LUMO/SYSTEM/Alt.xls"), "alt");
  EXPECT_FALSE(fAufruf.CallExcelTabelle("C:\\TAB\\", "Alt", "Alt", "C:\\FEHLT", "C:\\LUMO"));
  EXPECT_EQ(TTempDrives::ReadNative(N("TAB/Alt.xls")), "alt");
}

}  // namespace
