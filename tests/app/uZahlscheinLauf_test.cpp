// Whole runs of the real program, started as the suite's calling program starts
// it: a hand-over file in the temporary directory, the program in its program
// directory, printers of the test's own print scheduler; the test then looks at
// what the run left on disk and answers the program's messages like a person.

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <csignal>
#include <functional>
#include <vector>

#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSys.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uProgramRun.h"
#include "tests/support/uTempDrives.h"

using reporttest::RunTool;
using reporttest::TToolResult;

namespace {

const char* cHandover = "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini";
const char* cDataIni = "RORIDUZ/DATA1001/data.ini";
const char* cPdfDir = "RORIDUZ/_PDF1001/Einzahlungsscheine";
const char* cMeldung = "zahlschein: Meldung: ";

// A bill with a QR reference and an amount, as the calling program writes it.
const QByteArray cBill =
    "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile2=Bahnhofstrasse 7\r\n"
    "AbsenderZeile3=8001 Z\xC3\xBCrich\r\nQRIBAN=CH44 3199 9123 0008 8901 2\r\n"
    "MitReferenz=1\r\nKundenNummer=123\r\nKundenName=Pia Rutschmann\r\n"
    "KundenStrasse=Marktgasse 28\r\nKundenPlzOrtschaft=9400 Rorschach\r\n"
    "RechnungsDatum=17.12.2026\r\nTotalBetrag=1949.75\r\n";
const QByteArray cAutoPdf = "EsSeitenStopp=0\r\nEsPdfAusgabe=1\r\nEsPdfAusgabeSilent=1\r\n";
const QByteArray cAutoPapier = "EsSeitenStopp=0\r\nEsPdfAusgabe=0\r\nEsAusgabeStopp=1\r\n";

// The payload of that bill, element by element.
const QStringList cPayload = {"SPC", "0200", "1", "CH4431999123000889012",
                              // creditor
                              "S", "Muster Treuhand AG", "Bahnhofstrasse", "7", "8001", "Zuerich",
                              "CH",
                              // ultimate creditor (not used)
                              "", "", "", "", "", "", "",
                              // amount
                              "1949.75", "CHF",
                              // debtor
                              "S", "Pia Rutschmann", "Marktgasse", "28", "9400", "Rorschach", "CH",
                              // reference
                              "QRR", "000000000000012300000047116",
                              // additional information: invoice number and date
                              ": 4711 / 17.12.2026", "EPD",
                              // every line ends with CR LF, the last one too
                              ""};

QString PdfName(const QString& aDruckNr) {
  return "Zahlschein_vom_" + QDate::currentDate().toString("yyyy-MM-dd") + "_Zur_DruckNr_" +
         aDruckNr + "_DATA1001.pdf";
}

// Dark pixels of a page at 150 dpi in a box in millimetres from the sheet's top left.
int Dunkel(const QImage& aSeite, double aLeft, double aTop, double aRight, double aBottom) {
  const auto px = [](double aMm) { return int(aMm / 25.4 * 150); };
  int count = 0;
  for (int y = px(aTop); y < px(aBottom) && y < aSeite.height(); ++y)
    for (int x = px(aLeft); x < px(aRight) && x < aSeite.width(); ++x)
      count += qGray(aSeite.pixel(x, y)) < 128;
  return count;
}

// The calling program must never find the name of a PDF that is not there.
void ExpectNoNameOfAMissingPdf(const QString& aName, const TTempDrives& aDrives) {
  if (aName.isEmpty()) return;
  const QString prefix = "C:\\RORIDUZ\\";
  ASSERT_TRUE(aName.startsWith(prefix)) << aName.toStdString();
  EXPECT_TRUE(QFileInfo::exists(
      aDrives.Native("C", "RORIDUZ/" + aName.mid(prefix.size()).replace('\\', '/'))))
      << aName.toStdString();
}

class ZahlscheinLaufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    if (!fCups.StartOffice(error)) GTEST_SKIP() << error.toStdString();
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                             reporttest::TemplateBytes());
    // The suite's standard printer and, per printer, its tray for payment forms.
    TTempDrives::WriteNative(fDrives.Native("C", cDataIni),
                             "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                             "[Buero-Drucker]\r\nEINZAHLUNGSSCHEINSCHACHT=Fach 2\r\n");
  }

  void TearDown() override { sys::ReleaseInstanceLock(); }

  void WriteHandover(const QByteArray& aBody) {
    TTempDrives::WriteNative(fDrives.Native("C", cHandover), "[ZAHLSCHEIN]\r\n" + aBody);
  }

  // Runs the program; every message is noted and answered with OK, and
  // aOnMeldung may look at the disk at that moment.
  TProgramResult Run(const QStringList& aArguments = {},
                     const std::function<void(const QString&)>& aOnMeldung = {},
                     const QList<QPair<QString, QString>>& aEnvironment = {}) {
    TProgramOptions options;
    options.Arguments = aArguments;
    options.Environment = aEnvironment;
    options.OnStderrLine = [this, aOnMeldung](const QString& aLine) -> QByteArray {
      if (!aLine.startsWith(cMeldung)) return QByteArray();
      const QString text = aLine.mid(int(strlen(cMeldung)));
      fMeldungen << text;
      if (aOnMeldung) aOnMeldung(text);
      return "1\n";
    };
    return RunProgram(ZAHLSCHEIN_EXE, fDrives, options);
  }

  QString Ausgabe(const QString& aKey) {
    return profile::ReadString("C:\\RORIDUZ\\DATA1001\\data.ini", "AUSGABE", aKey, "");
  }

  QString Pdf(const QString& aDruckNr) {
    return fDrives.Native("C", QString(cPdfDir) + "/" + PdfName(aDruckNr));
  }

  // Every file below the drive, relative to its root.
  QStringList Files() {
    QStringList files;
    QDirIterator it(fDrives.Root("C"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(fDrives.Root("C")).relativeFilePath(it.next());
    files.sort();
    return files;
  }

  QStringList Payload(const QString& aNativePdf) {
    const QString png = fDrives.Scratch() + "/page";
    EXPECT_TRUE(RunTool("pdftoppm", {"-r", "150", "-png", "-singlefile", aNativePdf, png}).Ran);
    const TToolResult scan = RunTool("ZXingReader", {"-bytes", "-format", "QRCode", png + ".png"});
    EXPECT_TRUE(scan.Ran) << scan.Err.toStdString();
    return QString::fromUtf8(scan.Out).split("\r\n");
  }

  // The page of a PDF at 150 dpi.
  QImage Seite(const QString& aNativePdf) {
    const QString png = fDrives.Scratch() + "/seite";
    QFile::remove(png + ".png");
    EXPECT_TRUE(RunTool("pdftoppm", {"-r", "150", "-png", "-singlefile", aNativePdf, png}).Ran);
    return QImage(png + ".png");
  }

  // The suite's error log as the run left it.
  QString ErrorLog() {
    return rtl::FromWindows1252(
        TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI")));
  }

  bool HandoverExists() { return QFileInfo::exists(fDrives.Native("C", cHandover)); }

  // A failed output as the person and the calling program learn it: one message
  // that names the cause, the error log, the outcome keys, the hand-over file
  // kept and exit code 3. aAusgabe: "gedruckt" or "als PDF gespeichert".
  // aKopf: the message's beginning when a step of the bill said it its own way.
  void ExpectFailedOutput(const TProgramResult& aRun, const QString& aAusgabe,
                          const QString& aGrund, const QString& aKopf = QString()) {
    ASSERT_TRUE(aRun.Finished) << aRun.Stderr.toStdString();
    EXPECT_EQ(aRun.ExitCode, 3);
    const QString kopf = aKopf.isEmpty()
                             ? "Sorry, der Einzahlungsschein wurde nicht " + aAusgabe + "#Grund: "
                             : aKopf;
    EXPECT_EQ(fMeldungen.filter(aGrund).size(), 1) << fMeldungen.join("\n").toStdString();
    const QStringList told = fMeldungen.filter(kopf);
    ASSERT_EQ(told.size(), 1) << fMeldungen.join("\n").toStdString();
    EXPECT_TRUE(told[0].contains(aGrund)) << told[0].toStdString();
    EXPECT_EQ(Ausgabe("LastZahlscheinStatus"), "FEHLER");
    EXPECT_TRUE(Ausgabe("LastZahlscheinFehler").contains(aGrund))
        << Ausgabe("LastZahlscheinFehler").toStdString();
    EXPECT_TRUE(ErrorLog().contains(aGrund)) << ErrorLog().toStdString();
    EXPECT_TRUE(HandoverExists()) << "the bill request is not lost";
    ExpectNoNameOfAMissingPdf(Ausgabe("LastZahlscheinPdfName"), fDrives);
  }

  // The jobs the scheduler got, of every printer.
  int JobCount() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }

  TTempDrives fDrives;
  TPrivateCups fCups;
  QStringList fMeldungen;
};

TEST_F(ZahlscheinLaufTest, AutomaticPdfRunLeavesThePdfAndItsNameForTheCallingProgram) {
  // The base window's trace file: only written where it exists.
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/Lumo.ini"), "[Application]\r\n");
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(fMeldungen.isEmpty()) << fMeldungen.join("\n").toStdString();
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus 0")) << r.Stderr.toStdString();

  ASSERT_TRUE(QFileInfo::exists(Pdf("4711"))) << Files().join("\n").toStdString();
  EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"),
            "C:\\RORIDUZ\\_PDF1001\\Einzahlungsscheine\\" + PdfName("4711"));
  const QString datum = Ausgabe("LastZahlscheinDate");
  EXPECT_TRUE(datum.startsWith(QDate::currentDate().toString("dd.MM.yyyy"))) << datum.toStdString();
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", cHandover)));
  EXPECT_EQ(Payload(Pdf("4711")), cPayload);
  EXPECT_EQ(JobCount(), 0) << "a PDF run prints nothing";
  // The window went while the environment object still existed.
  EXPECT_EQ(
      profile::ReadString("C:\\Roriduz\\Lumo.ini", "Application", "LastDestroyedFormName", ""),
      "fmMainKovaZahlschein");
}

// A preloaded shim comes before a sanitizer's runtime, which would otherwise
// insist on coming first and end the program.
QPair<QString, QString> VorladenErlaubt() {
  return {"ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0"};
}

// Window and bill module share one reading of the hand-over file; the other
// looks at it only ask whether it is still there, or delete it. The settings
// files are read once as well: later reads find them unchanged, and the run's
// own writes are not read back.
TEST_F(ZahlscheinLaufTest, AnAutomaticRunOpensTheHandoverFileAndEachSettingsFileOnce) {
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/Lumo.ini"), "[Application]\r\n");
  const QString log = fDrives.Scratch() + "/opens.log";
  const QList<QPair<QString, QString>> zaehlen = {
      {"LD_PRELOAD", OPEN_COUNT_SHIM},
      {"LUMO_OPEN_COUNT_NAME", "Zahlschein.ini;Data.ini;Lumo.ini"},
      {"LUMO_OPEN_COUNT_LOG", log},
      VorladenErlaubt()};
  for (const QByteArray& schalter : {cAutoPdf, cAutoPapier}) {
    SCOPED_TRACE(schalter.toStdString());
    QFile::remove(log);
    WriteHandover(schalter + cBill + "DruckNr=4711\r\n");
    // Files the calling program wrote a moment ago are read anew at each look,
    // since a change in the same tick of the file system's clock would not show.
    QThread::msleep(250);
    const TProgramResult r = Run({}, {}, zaehlen);
    ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
    ASSERT_TRUE(QFileInfo::exists(Pdf("4711"))) << r.Stderr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", cHandover)));
    const QStringList opens =
        QString::fromUtf8(TTempDrives::ReadNative(log)).split('\n', Qt::SkipEmptyParts);
    for (const char* name : {"Zahlschein.ini", "Data.ini", "Lumo.ini"}) {
      EXPECT_EQ(opens.filter(QString("/") + name, Qt::CaseInsensitive).size(), 1)
          << name << "\n"
          << opens.join("\n").toStdString();
    }
    sys::ReleaseInstanceLock();
  }
}

// The run does not wait on the disk while it writes the bill and reports it:
// the window's thread syncs nothing until the outcome is written; the PDF and
// the data settings file, with their folders, are synced after their last
// change and before the program ends.
TEST_F(ZahlscheinLaufTest, TheWrittenFilesAreSyncedBesideTheRunAndBeforeTheEnd) {
  const QString log = fDrives.Scratch() + "/syncs.log";
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r =
      Run({}, {}, {{"LD_PRELOAD", FSYNC_SHIM}, {"LUMO_FSYNC_LOG", log}, VorladenErlaubt()});
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  const QStringList lines =
      QString::fromUtf8(TTempDrives::ReadNative(log)).split('\n', Qt::SkipEmptyParts);
  const std::string all = lines.join("\n").toStdString();
  // The last line of aWhat ("fsync", "rename") whose path is aPath or, with
  // aBelow, lies in the folder aPath.
  const auto last = [&](const QString& aWhat, const QString& aPath, bool aBelow = false) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
      const QStringList parts = lines[i].split(' ');
      if (parts.size() < 3 || parts[0] != aWhat) continue;
      const QString path = parts.mid(2).join(' ');
      if (aBelow ? QFileInfo(path).path() == aPath : path == aPath) return i;
    }
    return qsizetype{-1};
  };
  const QString pdf = Pdf("4711");
  const QString dataIni = QFileInfo(fDrives.Native("C", cDataIni)).canonicalFilePath();
  const qsizetype outcome = last("rename", dataIni);
  ASSERT_GE(outcome, 0) << all;
  for (qsizetype i = 0; i < outcome; ++i)
    EXPECT_FALSE(lines[i].startsWith("fsync main ")) << lines[i].toStdString();
  for (const QString& file : {pdf, dataIni})
    EXPECT_GT(last("fsync", file), last("rename", file)) << file.toStdString() << "\n" << all;
  for (const QString& folder : {QFileInfo(pdf).path(), QFileInfo(dataIni).path()})
    EXPECT_GT(last("fsync", folder), last("rename", folder, true)) << folder.toStdString() << "\n"
                                                                   << all;
}

// A deferred sync that fails is an output that failed: its cause is in the
// error log, the exit code and the outcome keys tell the calling program, the
// request stays.
TEST_F(ZahlscheinLaufTest, AFailedSyncOfThePdfIsAFailedOutput) {
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r =
      Run({}, {},
          {{"LD_PRELOAD", FSYNC_SHIM}, {"LUMO_FSYNC_FAIL", PdfName("4711")}, VorladenErlaubt()});
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_TRUE(HandoverExists()) << "the bill request is not lost";
  const QString log = ErrorLog();
  EXPECT_TRUE(log.contains(", -902, ")) << log.toStdString();
  EXPECT_TRUE(log.contains(PdfName("4711") + ": Input/output error")) << log.toStdString();
  // The PDF was reported as made before its sync; the report is taken back.
  EXPECT_EQ(Ausgabe("LastZahlscheinStatus"), "FEHLER");
  EXPECT_TRUE(Ausgabe("LastZahlscheinFehler").contains("nicht sicher auf dem"))
      << log.toStdString();
}

TEST_F(ZahlscheinLaufTest, AutomaticPaperRunWritesThePdfAsksForPaperAndPrintsOnce) {
  // A debug machine: the developer messages show each step as it ends.
  QDir().mkpath(fDrives.Native("C", "RORIDUZ/Debug"));
  WriteHandover(cAutoPapier + cBill + "DruckNr=4711\r\n");
  bool papierGefragt = false;
  bool handoverNachDruck = true;
  int jobsBeimFragen = -1;
  const TProgramResult r = Run({}, [&](const QString& aText) {
    if (aText.contains(QString::fromUtf8("STOPP#Bitte Papier für QR-Rechnung einlegen"))) {
      papierGefragt = true;
      jobsBeimFragen = JobCount();
    }
    // The end of the print step, before the close timer and the teardown.
    if (papierGefragt && aText.contains("nach ExecuteOutput"))
      handoverNachDruck = QFileInfo::exists(fDrives.Native("C", cHandover));
  });
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(papierGefragt) << fMeldungen.join("\n").toStdString();
  EXPECT_EQ(jobsBeimFragen, 0) << "nothing is printed before the paper is there";
  EXPECT_FALSE(handoverNachDruck) << "the hand-over file goes right after the print";

  EXPECT_TRUE(QFileInfo::exists(Pdf("4711"))) << "every print is preceded by its PDF";
  EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_EQ(JobCount(), 1);
  const QStringList attribute = fCups.JobAttributes(1);
  EXPECT_TRUE(attribute.contains("job-printer-uri=ipp://localhost/printers/Buero-Drucker"))
      << attribute.join("\n").toStdString();
  EXPECT_TRUE(attribute.contains("InputSlot=Slot3")) << "Fach 2, the tray the data settings keep";
  EXPECT_EQ(Payload(fCups.Output("Buero-Drucker")), cPayload);
  EXPECT_GT(Dunkel(Seite(fCups.Output("Buero-Drucker")), 20, 191.6, 200, 192.4), 0)
      << "plain paper gets the cut line";
}

TEST_F(ZahlscheinLaufTest, PaperWithThePerforationIsPrintedWithoutCutLinesThePdfKeepsThem) {
  TTempDrives::WriteNative(fDrives.Native("C", cDataIni),
                           "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                           "[Buero-Drucker]\r\nEINZAHLUNGSSCHEINSCHACHT=Fach 2\r\n"
                           "EINZAHLUNGSSCHEINPERFORIERT=1\r\n");
  WriteHandover(cAutoPapier + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  ASSERT_TRUE(QFileInfo::exists(Pdf("4711")));
  ASSERT_TRUE(fCups.WaitForJobs());
  ASSERT_EQ(JobCount(), 1);
  const QImage pdf = Seite(Pdf("4711"));
  const QImage druck = Seite(fCups.Output("Buero-Drucker"));
  ASSERT_FALSE(pdf.isNull() || druck.isNull());
  struct TStelle {
    const char* Was;
    double Left, Top, Right, Bottom;  // mm
  };
  const TStelle stellen[] = {
      {"the dotted cut line across", 20, 191.6, 200, 192.4},
      {"the dotted line between receipt and payment part", 61.6, 205, 62.4, 290},
      {"the scissors on the cut line, above it", 4.5, 190.3, 11, 191.6},
      {"the scissors on the line down, left of it", 60.2, 195, 61.6, 200.5},
  };
  for (const TStelle& s : stellen) {
    EXPECT_GT(Dunkel(pdf, s.Left, s.Top, s.Right, s.Bottom), 0) << "PDF: " << s.Was;
    EXPECT_EQ(Dunkel(druck, s.Left, s.Top, s.Right, s.Bottom), 0) << "printed: " << s.Was;
  }
  EXPECT_EQ(Payload(fCups.Output("Buero-Drucker")), cPayload);
}

// Developer messages write a Boolean as -1 or 0.
TEST_F(ZahlscheinLaufTest, ADebugMachineIsToldEachStepOfTheRun) {
  QDir().mkpath(fDrives.Native("C", "RORIDUZ/Debug"));
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  const QString pdf = "C:\\RORIDUZ\\_PDF1001\\Einzahlungsscheine\\" + PdfName("4711");
  const QStringList erwartet = {
      "Debug/Entwickler \"FormCreate in fmMainKovaZahlschein\":",
      "Debug/Entwickler \"FormActivate in fmMainKovaZahlschein\":",
      "Entwickler \"InitReportAll\":#IsPdf: -1",
      QStringLiteral("Entwickler, \"OutputAll\":#Info, ein PDF: -1#EsSeitenStopp (Formular): 0") +
          "#EsAusgabeStopp (Papier): -1#PdfOpenAutomatic: 0#EsPdfAusgabeSilent: -1",
      // the bill module's own, around the PDF
      QString::fromUtf8("Entwickler/Debug --> Informationen:#Nächster Schritt, Ausgabe QR-Rechnung "
                        "als PDF, Dateiname:#") +
          pdf + "#Das PDF wird im Hintergrund generiert und nicht geöffnet.",
      "Nach Ausgabe QR-Rechnung als PDF, Dateiname:#" + pdf + "#Das PDF existiert, es geht weiter.",
      "Entwickler, \"nach ExecuteOutput\":#Ausgabe OK: -1",
  };
  QStringList gezeigt;
  for (const QString& m : fMeldungen) gezeigt << QString(m).remove("Debug Roriduz, Information:#");
  EXPECT_EQ(gezeigt, erwartet);
  EXPECT_TRUE(QFileInfo::exists(Pdf("4711")));
}

TEST_F(ZahlscheinLaufTest, TheSameInvoiceTwiceOnOneDayReplacesThePdf) {
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  ASSERT_TRUE(QFileInfo::exists(Pdf("4711")));
  TTempDrives::WriteNative(Pdf("4711"), "the first one");
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_TRUE(TTempDrives::ReadNative(Pdf("4711")).startsWith("%PDF-"));
  EXPECT_EQ(QDir(fDrives.Native("C", cPdfDir)).entryList(QDir::Files),
            QStringList{PdfName("4711")});
}

TEST_F(ZahlscheinLaufTest, PathSeparatorsInTheInvoiceNumberStayInsideThePdfDirectory) {
  struct TCase {
    QByteArray fDruckNr;
    QString fImNamen;
  };
  const std::vector<TCase> cases = {
      {"2025/001", "2025-001"},
      {"../../../Boese", "..-..-..-Boese"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fDruckNr.toStdString());
    QDir(fDrives.Native("C", cPdfDir)).removeRecursively();
    // Without a reference: its number is made of the invoice number's digits.
    // (the first key of a name counts)
    WriteHandover(cAutoPdf + "MitReferenz=0\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n" + cBill +
                  "DruckNr=" + c.fDruckNr + "\r\n");
    const TProgramResult r = Run();
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr.toStdString();
    EXPECT_EQ(QDir(fDrives.Native("C", cPdfDir)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{PdfName(c.fImNamen)})
        << r.Stderr.toStdString();
    EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"),
              "C:\\RORIDUZ\\_PDF1001\\Einzahlungsscheine\\" + PdfName(c.fImNamen));
    for (const QString& file : Files())
      EXPECT_FALSE(file.endsWith(".pdf") && !file.startsWith(cPdfDir)) << file.toStdString();
  }
}

TEST_F(ZahlscheinLaufTest, ABillThatBreaksABankRuleGivesNoPdfAndSaysWhy) {
  // A QR-IBAN without a QR reference: a bank would refuse the payment.
  WriteHandover(cAutoPdf +
                "IBAN=CH44 3199 9123 0008 8901 2\r\nMitReferenz=0\r\n"
                "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile3=8001 Zuerich\r\n"
                "DruckNr=4711\r\nTotalBetrag=10.00\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 3);
  // Told once, by the bill's own check.
  ASSERT_EQ(fMeldungen.size(), 1) << r.Stderr.toStdString();
  EXPECT_TRUE(fMeldungen[0].contains("Grund: QR-IBAN nur mit QR-Referenz erlaubt"))
      << fMeldungen[0].toStdString();
  EXPECT_EQ(Ausgabe("LastZahlscheinStatus"), "FEHLER");
  EXPECT_TRUE(Ausgabe("LastZahlscheinFehler").contains("QR-IBAN nur mit QR-Referenz erlaubt"));
  EXPECT_TRUE(ErrorLog().contains("QR-IBAN nur mit QR-Referenz erlaubt"))
      << ErrorLog().toStdString();
  EXPECT_TRUE(HandoverExists());
  EXPECT_FALSE(QDir(fDrives.Native("C", cPdfDir)).exists() &&
               !QDir(fDrives.Native("C", cPdfDir)).isEmpty());
  EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
  EXPECT_EQ(JobCount(), 0);
}

TEST_F(ZahlscheinLaufTest, AFailingCreationStageShowsNoWindowAndTheHandoverFileGoes) {
  // The suite's test switch makes a creation stage fail on a debug machine.
  QDir().mkpath(fDrives.Native("C", "RORIDUZ/Debug"));
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run({"TESTEXCEPTION"});
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus -10")) << r.Stderr.toStdString();
  EXPECT_TRUE(fMeldungen.join("\n").contains("FormCreate in fmMainKovaZahlschein"));
  EXPECT_FALSE(fMeldungen.join("\n").contains("FormActivate")) << "never shown, never activated";
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", cHandover)));
  EXPECT_FALSE(QDir(fDrives.Native("C", cPdfDir)).exists() &&
               !QDir(fDrives.Native("C", cPdfDir)).isEmpty());
  EXPECT_TRUE(ErrorLog().contains("fmMainKovaZahlschein / CreateInit")) << ErrorLog().toStdString();
}

TEST_F(ZahlscheinLaufTest, AFailingStartUpCheckShowsNoWindowAndLeavesTheHandoverFile) {
  // A debug machine, so that a created window would say so.
  QDir().mkpath(fDrives.Native("C", "RORIDUZ/Debug"));
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  // The data drive written as a single letter must be written back in full by
  // the start-up check; a read-only suite settings file makes that fail.
  const QString lumoIni = fDrives.Native("C", "RORIDUZ/lumo.ini");
  TTempDrives::WriteNative(lumoIni, "[Directory]\r\nDriveData=c\r\n");
  QFile::setPermissions(lumoIni, QFile::ReadOwner | QFile::ReadGroup);
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus -3")) << r.Stderr.toStdString();
  EXPECT_TRUE(r.Stderr.contains("Achtung: ")) << "said once, by the plain message box";
  EXPECT_TRUE(fMeldungen.isEmpty()) << fMeldungen.join("\n").toStdString();
  EXPECT_TRUE(QFileInfo::exists(fDrives.Native("C", cHandover)));
}

// --- faults: each run ends by itself and loses nothing ------------------------------

TEST_F(ZahlscheinLaufTest, APdfDirectoryThatCannotBeMadeGivesNoPdfAndNoNameOfOne) {
  // A file where the PDF directory belongs: nothing can be written there.
  TTempDrives::WriteNative(fDrives.Native("C", cPdfDir), "not a directory");
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
  ExpectNoNameOfAMissingPdf(Ausgabe("LastZahlscheinPdfName"), fDrives);
  EXPECT_EQ(TTempDrives::ReadNative(fDrives.Native("C", cPdfDir)), "not a directory");
  EXPECT_EQ(JobCount(), 0);
  EXPECT_TRUE(
      ErrorLog().contains("-172, 00:00_000, DMReportZahlschein / DoReportPdf: "
                          "ForceDirectoriesChecked: C:\\RORIDUZ\\_PDF1001\\"
                          "Einzahlungsscheine: Not a directory"))
      << ErrorLog().toStdString();
}

// Runs the program with its writes cut off beyond aBytes per file, as a full
// disk cuts them off (the limit is inherited by the child).
TProgramResult RunWithFileSizeLimit(rlim_t aBytes, const std::function<TProgramResult()>& aRun) {
  struct rlimit old;
  if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return TProgramResult();
  struct rlimit limited = old;
  limited.rlim_cur = aBytes;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limited);
  TProgramResult result = aRun();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return result;
}

// The disk fills up while the PDF is written: no PDF, nothing half-written,
// no name of one. With room enough, the same run makes the bill.
TEST_F(ZahlscheinLaufTest, ADiskThatFillsUpLeavesNoPdfAndNoNameOfOne) {
  struct TCase {
    rlim_t Room;
    bool Made;
  };
  for (const TCase& c : {TCase{rlim_t{8} * 1024, false}, TCase{rlim_t{4} * 1024 * 1024, true}}) {
    SCOPED_TRACE(c.Room);
    QDir(fDrives.Native("C", cPdfDir)).removeRecursively();
    WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
    const TProgramResult r = RunWithFileSizeLimit(c.Room, [this] { return Run(); });
    ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
    EXPECT_EQ(r.ExitCode, c.Made ? 0 : 3);
    EXPECT_EQ(QFileInfo::exists(Pdf("4711")), c.Made);
    const QStringList left =
        QDir(fDrives.Native("C", cPdfDir)).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), c.Made ? 1 : 0) << left.join(", ").toStdString();
    EXPECT_EQ(Ausgabe("LastZahlscheinPdfName").isEmpty(), !c.Made);
    ExpectNoNameOfAMissingPdf(Ausgabe("LastZahlscheinPdfName"), fDrives);
    EXPECT_EQ(HandoverExists(), !c.Made);
    // The cause: what the system said when the write was cut off.
    EXPECT_EQ(ErrorLog().contains("-172, 00:00_000, DMReportZahlschein / DoReportPdf: "
                                  "WriteFileChecked: C:\\RORIDUZ\\_PDF1001\\Einzahlungsscheine\\" +
                                  PdfName("4711") + ": File too large"),
              !c.Made)
        << ErrorLog().toStdString();
    QFile::remove(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI"));
    sys::ReleaseInstanceLock();
  }
  EXPECT_EQ(JobCount(), 0);
}

// A folder nobody may write into: for root (who passes every permission check)
// a read-only mount of the folder onto itself, otherwise its rights. What the
// system will say about it; empty when it cannot be done.
class TReadOnlyFolder {
 public:
  explicit TReadOnlyFolder(const QString& aNative) : fNative(aNative) {
    QDir().mkpath(aNative);
    if (::geteuid() != 0) {
      if (QFile::setPermissions(aNative, QFile::ReadOwner | QFile::ExeOwner))
        fGrund = "Permission denied";
      return;
    }
    fMounted = RunTool("mount", {"--bind", aNative, aNative}).Ran;
    if (fMounted && RunTool("mount", {"-o", "remount,bind,ro", aNative}).Ran)
      fGrund = "Read-only file system";
  }
  ~TReadOnlyFolder() {
    if (fMounted) RunTool("umount", {fNative});
    QFile::setPermissions(fNative, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
  const QString& Grund() const { return fGrund; }

 private:
  QString fNative;
  bool fMounted = false;
  QString fGrund;
};

// A PDF that cannot be written leaves its cause in the error log, with the
// number of the failed step.
TEST_F(ZahlscheinLaufTest, AFailedPdfLeavesItsCauseInTheErrorLog) {
  {
    TReadOnlyFolder folder(fDrives.Native("C", cPdfDir));
    if (folder.Grund().isEmpty()) GTEST_SKIP() << "no read-only folder to be had";
    WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
    const TProgramResult r = Run();
    ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Pdf("4711")));
    EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
    EXPECT_TRUE(
        ErrorLog().contains("-172, 00:00_000, DMReportZahlschein / DoReportPdf: "
                            "WriteFileChecked: C:\\RORIDUZ\\_PDF1001\\"
                            "Einzahlungsscheine\\" +
                            PdfName("4711") + ": " + folder.Grund()))
        << ErrorLog().toStdString();
  }
  QFile::remove(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI"));
  // Half a template: the bill is not prepared, and the log says why.
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                           reporttest::TemplateBytes().left(500));
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Pdf("4711")));
  EXPECT_TRUE(
      ErrorLog().contains("-173, 00:00_000, DMReportZahlschein / PrepareAusgabeDirekt: "
                          "LoadFromBytes: C:\\RORIDUZ\\ReportZahlschein.fr3: "
                          "not a report template"))
      << ErrorLog().toStdString();
  EXPECT_EQ(JobCount(), 0);
}

// The earlier outcome cannot be cleared, so no new PDF is made: the calling
// program could not tell it from the earlier one.
TEST_F(ZahlscheinLaufTest, AReadOnlyDataSettingsFileStopsTheOutputAndKeepsTheFile) {
  const QString dataIni = fDrives.Native("C", cDataIni);
  const QByteArray before = TTempDrives::ReadNative(dataIni);
  QFile::setPermissions(dataIni, QFile::ReadOwner | QFile::ReadGroup);
  WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_EQ(TTempDrives::ReadNative(dataIni), before);
  EXPECT_FALSE(QFileInfo::exists(Pdf("4711")));
  EXPECT_TRUE(HandoverExists()) << "the outcome cannot be written, the request stays";
}

// Hand-over files that no calling program should write, but a broken one might.
TEST_F(ZahlscheinLaufTest, StrangeHandoverFilesEndTheRunByThemselves) {
  QByteArray random(qsizetype{10} * 1024 * 1024, Qt::Uninitialized);
  quint32 seed = 4711;
  for (char& c : random) {
    seed = seed * 1103515245u + 12345u;
    c = char(seed >> 24);
  }
  const QByteArray bill = cAutoPdf + cBill + "DruckNr=4711\r\n";
  QString text = QString::fromUtf8("[ZAHLSCHEIN]\r\n" + bill);
  QByteArray utf16("\xFF\xFE", 2);
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  struct TCase {
    const char* fName;
    QByteArray fFile;
    bool fPdf;  // the bill is still made
  };
  const TCase cases[] = {
      // Ten megabytes of bare carriage returns in the middle: read once, quickly.
      {"bare carriage returns",
       "[ZAHLSCHEIN]\r\n" + cAutoPdf + cBill + QByteArray(qsizetype{10} * 1024 * 1024, '\r') +
           "DruckNr=4711\r\n",
       true},
      {"UTF-16 with its mark", utf16, true},
      // The switches first, then noise: whatever the noise holds, the run ends.
      {"random bytes after the switches", "[ZAHLSCHEIN]\r\n" + cAutoPdf + random, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    fMeldungen.clear();
    QFile::remove(Pdf("4711"));
    TTempDrives::WriteNative(fDrives.Native("C", cHandover), c.fFile);
    const TProgramResult r = Run();
    ASSERT_TRUE(r.Finished) << r.Stderr.left(2000).toStdString();
    EXPECT_EQ(r.ExitCode, c.fPdf ? 0 : 3);
    EXPECT_EQ(HandoverExists(), !c.fPdf) << "a request that made no bill stays";
    ExpectNoNameOfAMissingPdf(Ausgabe("LastZahlscheinPdfName"), fDrives);
    if (c.fPdf) {
      ASSERT_TRUE(QFileInfo::exists(Pdf("4711"))) << fMeldungen.join("\n").toStdString();
      EXPECT_EQ(Payload(Pdf("4711")), cPayload);
    }
    sys::ReleaseInstanceLock();
  }
}

// The first run waits for paper; a second start of the same program meanwhile.
TEST_F(ZahlscheinLaufTest, ASecondStartDuringARunEndsAtOnceAndTouchesNothing) {
  WriteHandover(cAutoPapier + cBill + "DruckNr=4711\r\n");
  bool zweiterGelaufen = false;
  const TProgramResult r = Run({}, [&](const QString& aText) {
    if (zweiterGelaufen || !aText.contains(QString::fromUtf8("Bitte Papier"))) return;
    zweiterGelaufen = true;
    const QStringList files = Files();
    const QByteArray handover = TTempDrives::ReadNative(fDrives.Native("C", cHandover));
    const QByteArray dataIni = TTempDrives::ReadNative(fDrives.Native("C", cDataIni));
    const TProgramResult second = RunProgram(ZAHLSCHEIN_EXE, fDrives, TProgramOptions{});
    EXPECT_TRUE(second.Finished);
    EXPECT_EQ(second.ExitCode, 0);
    EXPECT_FALSE(second.Stderr.contains(cMeldung)) << second.Stderr.toStdString();
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(TTempDrives::ReadNative(fDrives.Native("C", cHandover)), handover);
    EXPECT_EQ(TTempDrives::ReadNative(fDrives.Native("C", cDataIni)), dataIni);
    EXPECT_EQ(JobCount(), 0);
  });
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(zweiterGelaufen) << fMeldungen.join("\n").toStdString();
  // The first run goes on as if nothing had happened.
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_EQ(JobCount(), 1);
  EXPECT_TRUE(QFileInfo::exists(Pdf("4711")));
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", cHandover)));
}

// The print scheduler changes while the run waits for paper (a debug machine,
// so that the run says whether its output succeeded).
TEST_F(ZahlscheinLaufTest, APausedQueueDuringAPaperRunKeepsTheJobWaitingInIt) {
  QDir().mkpath(fDrives.Native("C", "RORIDUZ/Debug"));
  WriteHandover(cAutoPapier + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run({}, [&](const QString& aText) {
    if (aText.contains(QString::fromUtf8("Bitte Papier"))) {
      EXPECT_TRUE(RunTool("cupsdisable", {"-h", fCups.Socket(), "Buero-Drucker"}).Ran);
    }
  });
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(fMeldungen.join("\n").contains("\"nach ExecuteOutput\":#Ausgabe OK: -1"))
      << fMeldungen.join("\n").toStdString();
  // Held, not lost: it prints once the queue goes on.
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_PENDING);
  cupsFreeJobs(count, jobs);
  EXPECT_TRUE(QFileInfo::exists(Pdf("4711")));
  EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", cHandover)));
  ASSERT_TRUE(RunTool("cupsenable", {"-h", fCups.Socket(), "Buero-Drucker"}).Ran);
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_EQ(Payload(fCups.Output("Buero-Drucker")), cPayload);
}

// The printer list was read, then the scheduler goes: the print fails, the run
// ends by itself and the bill stays as its PDF.
TEST_F(ZahlscheinLaufTest, AStoppedSchedulerDuringAPaperRunFailsThePrintAndEnds) {
  QDir().mkpath(fDrives.Native("C", "RORIDUZ/Debug"));
  WriteHandover(cAutoPapier + cBill + "DruckNr=4711\r\n");
  const TProgramResult r = Run({}, [&](const QString& aText) {
    if (aText.contains(QString::fromUtf8("Bitte Papier"))) fCups.Stop();
  });
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_TRUE(fMeldungen.join("\n").contains("\"nach ExecuteOutput\":#Ausgabe OK: 0"))
      << fMeldungen.join("\n").toStdString();
  EXPECT_TRUE(QFileInfo::exists(Pdf("4711")));
  EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
  EXPECT_FALSE(QFileInfo::exists(fCups.Output("Buero-Drucker")));
  // The error log says why not.
  const QString log = ErrorLog();
  EXPECT_TRUE(log.contains("DoReportPrint") && log.contains("-171")) << log.toStdString();
}

// --- a bill that was not made is never taken for one that was -------------------

// Each fault of an automatic PDF run: the person is told why, the error log
// has it, the calling program finds "FEHLER" and its hand-over file, exit 3.
TEST_F(ZahlscheinLaufTest, AFailedPdfIsToldLoggedAndReportedAndKeepsTheRequest) {
  const QString vorlage = fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3");
  QByteArray ohneQR = reporttest::TemplateBytes();
  ohneQR.replace("\"Barcode2D1\"", "\"Barcode2DX\"");
  struct TCase {
    const char* fName;
    std::function<void()> fStoeren;
    QString fGrund;
    rlim_t fPlatz;
    QString fKopf = QString();
  };
  const rlim_t genug = RLIM_INFINITY;
  const TCase cases[] = {
      {"no template", [&] { QFile::remove(vorlage); }, "ReportZahlschein.fr3", genug},
      {"damaged template", [&] { TTempDrives::WriteNative(vorlage, "{ \"Format\": "); },
       "ReportZahlschein.fr3", genug},
      {"template without QR code", [&] { TTempDrives::WriteNative(vorlage, ohneQR); }, "Barcode2D1",
       genug, "Achtung: Fehler beim Erstellen vom QRCode"},
      {"PDF directory cannot be made",
       [&] { TTempDrives::WriteNative(fDrives.Native("C", cPdfDir), "not a directory"); },
       "Einzahlungsscheine", genug},
      {"full disk", [] {}, "File too large", rlim_t{8} * 1024},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    fMeldungen.clear();
    TTempDrives::WriteNative(vorlage, reporttest::TemplateBytes());
    QFile::remove(fDrives.Native("C", cPdfDir));
    QDir(fDrives.Native("C", cPdfDir)).removeRecursively();
    QFile::remove(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI"));
    WriteHandover(cAutoPdf + cBill + "DruckNr=4711\r\n");
    c.fStoeren();
    const TProgramResult r = RunWithFileSizeLimit(c.fPlatz, [this] { return Run(); });
    ExpectFailedOutput(r, "als PDF gespeichert", c.fGrund, c.fKopf);
    EXPECT_FALSE(QFileInfo::exists(Pdf("4711")));
    EXPECT_EQ(Ausgabe("LastZahlscheinPdfName"), "");
    sys::ReleaseInstanceLock();
  }
  EXPECT_EQ(JobCount(), 0);
}

// A refused, deleted or unreachable print queue in an automatic paper run.
TEST_F(ZahlscheinLaufTest, AFailedPrintIsToldLoggedAndReportedAndKeepsTheRequest) {
  struct TCase {
    const char* fName;
    std::function<void()> fVorher;      // before the run
    std::function<void()> fBeimPapier;  // while the paper question waits
    QString fGrund;
  };
  const TCase cases[] = {
      {"queue refuses jobs",
       [this] {
         RunTool("cupsreject", {"-h", fCups.Socket(), "Buero-Drucker"});
       },
       [] {}, "Buero-Drucker"},
      {"queue deleted", [] {},
       [this] {
         RunTool("lpadmin", {"-h", fCups.Socket(), "-x", "Buero-Drucker"});
       },
       "does not exist"},
      {"scheduler stopped", [] {}, [this] { fCups.Stop(); }, "keine Verbindung zum Druckserver"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    fMeldungen.clear();
    QString error;
    if (!fCups.Running()) {
      ASSERT_TRUE(fCups.StartOffice(error)) << error.toStdString();
    }
    QFile::remove(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI"));
    WriteHandover(cAutoPapier + cBill + "DruckNr=4711\r\n");
    c.fVorher();
    const TProgramResult r = Run({}, [&](const QString& aText) {
      if (aText.contains(QString::fromUtf8("Bitte Papier"))) c.fBeimPapier();
    });
    ExpectFailedOutput(r, "gedruckt", c.fGrund);
    EXPECT_TRUE(QFileInfo::exists(Pdf("4711"))) << "the PDF before the print was made";
    EXPECT_FALSE(QFileInfo::exists(fCups.Output("Buero-Drucker")));
    fCups.Stop();
    sys::ReleaseInstanceLock();
  }
}

// The successful runs add the outcome to what the calling program already reads.
TEST_F(ZahlscheinLaufTest, ASuccessfulRunSaysOKAndLeavesNoRequestBehind) {
  // Without a reference, so that a 300-character invoice number is allowed.
  const QByteArray ohneReferenz =
      "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile3=8001 Zuerich\r\n"
      "IBAN=CH93 0076 2011 6238 5295 7\r\nMitReferenz=0\r\nTotalBetrag=10.00\r\n";
  for (const QByteArray& schalter : {cAutoPdf, cAutoPapier}) {
    SCOPED_TRACE(schalter.toStdString());
    WriteHandover(schalter + ohneReferenz + "DruckNr=" + QByteArray(300, '7') + "\r\n");
    const TProgramResult r = Run();
    ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(fMeldungen.filter("Sorry").isEmpty()) << fMeldungen.join("\n").toStdString();
    EXPECT_EQ(Ausgabe("LastZahlscheinStatus"), "OK");
    EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\DATA1001\\data.ini", "AUSGABE",
                                  "LastZahlscheinFehler", "fehlt"),
              "")
        << "the reason's key is there, empty";
    EXPECT_FALSE(HandoverExists());
    // A 300-character invoice number still gives its PDF, under a shortened name.
    const QStringList pdfs = QDir(fDrives.Native("C", cPdfDir)).entryList(QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs[0].startsWith("Zahlschein_vom_")) << pdfs[0].toStdString();
    EXPECT_TRUE(pdfs[0].endsWith("7777_DATA1001.pdf")) << pdfs[0].toStdString();
    ExpectNoNameOfAMissingPdf(Ausgabe("LastZahlscheinPdfName"), fDrives);
    QDir(fDrives.Native("C", cPdfDir)).removeRecursively();
    sys::ReleaseInstanceLock();
  }
}

}  // namespace
