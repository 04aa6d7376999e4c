// The program as a user gets it: installed into a prefix with `cmake
// --install`, or from the Debian package. Asking for help or the version
// touches nothing; an installation that has no template in the suite's
// program directory uses the one installed beside the program.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/uDMReportZahlschein.h"
#include "app/uProgramInfo.h"
#include "app/uReportAll_lm.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uProgramRun.h"
#include "tests/support/uTempDrives.h"

namespace {

// Finished is false when the wait ended without an exit. ExitCode stays -1 unless the process
// exited normally.
struct TRunResult {
  bool Finished = false;
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// Runs a program to its end (120 s at most) with the given environment.
TRunResult RunToEnd(const QString& aProgram, const QStringList& aArgs,
                    const QProcessEnvironment& aEnv = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(aEnv);
  process.start(aProgram, aArgs);
  TRunResult r;
  r.Finished = process.waitForFinished(120000);
  if (!r.Finished) {
    process.kill();
    process.waitForFinished(5000);
  }
  // After a crash or a kill, exitCode() carries no meaning, so -1 is recorded instead.
  r.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  r.Out = QString::fromUtf8(process.readAllStandardOutput());
  r.Err = QString::fromUtf8(process.readAllStandardError());
  return r;
}

// ReadAll gives an empty array when the file cannot be opened.
QByteArray ReadAll(const QString& aPath) {
  QFile file(aPath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a directory, relative to it.
QStringList FilesBelow(const QString& aDir) {
  // QDir::Hidden makes dot-files count too. Only files are listed, so empty directories leave no
  // trace. Sorting lets the result be compared with a literal list.
  QStringList files;
  QDirIterator it(aDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(aDir).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Only the exact lower-case words --help and --version anywhere in the arguments ask for info, and
// the first one wins. For "DATA1003 --version --help" the answer is the version. "--HELP", "-help"
// and "DATA--help" mean a normal run.
TEST(ProgramInfo, HelpAndVersionAreAskedForByTheirOwnWordsOnly) {
  struct TCase {
    QStringList Args;
    QString Expected;  // "help", "version" or "" for a normal run
  };
  const TCase cases[] = {
      {{}, ""},
      {{"--help"}, "help"},
      {{"--version"}, "version"},
      {{"DATA1003", "--version", "--help"}, "version"},  // the first one asked
      {{"TESTMODUS", "E:\\RORIDUZ\\DATA1003"}, ""},      // the suite's words: a run
      {{"--HELP"}, ""},
      {{"-help"}, ""},
      {{"DATA--help"}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const QString text = ProgramInfo::InfoText(c.Args);
    if (c.Expected == "help")
      EXPECT_EQ(text, ProgramInfo::HelpText());
    else if (c.Expected == "version")
      EXPECT_EQ(text, ProgramInfo::VersionText());
    else
      EXPECT_TRUE(text.isEmpty());
  }
  // LUMO_VERSION is joined to the surrounding literals at compile time, so it has to be a string
  // literal.
  EXPECT_EQ(ProgramInfo::VersionText(), "zahlschein " LUMO_VERSION "\n");
  // The help must name each argument word, environment variable, ini file and ini key listed here.
  // Each of its lines must fit into 79 columns.
  for (const char* word :
       {"DATA1003", "TESTMODUS", "TESTEXCEPTION", "LINKSPERRE", "READCAMT", "CUPS_SERVER",
        "ServerName", "LUMO_DRIVES", "LUMO_EXE", "LUMO_MESSAGES", "Zahlschein.ini",
        "TEMP_DIRECTORY_LUMO", "LastZahlscheinStatus", "LastZahlscheinFehler"})
    EXPECT_TRUE(ProgramInfo::HelpText().contains(word)) << word;
  for (const QString& line : ProgramInfo::HelpText().split('\n'))
    EXPECT_LE(line.size(), 79) << line.toStdString();
}

// Words collapses every run of whitespace to one blank and trims the ends. Text wrapped
// differently by man and by the help then compares equal.
QString Words(const QString& aText) { return aText.simplified(); }

// The manual page is written from the table the help is made of: the built
// page is that table's page, man renders it without a warning, and every
// entry of the table reads the same in the rendered page and in the help.
TEST(ProgramInfo, TheManualPageAndTheHelpComeFromOneTable) {
  // The page built into the build directory must equal what ManPage() makes now, so a stale build
  // fails here.
  const QByteArray built = ReadAll(QString(LUMO_BUILD_DIR) + "/zahlschein.1");
  EXPECT_EQ(QString::fromUtf8(built), ProgramInfo::ManPage());

  QProcess man;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // MANWIDTH 250 keeps man from wrapping or hyphenating inside entries, which Words could not
  // undo. LC_ALL fixes the output encoding. --warnings sends formatter warnings to stderr, which
  // must stay empty.
  env.insert("MANWIDTH", "250");
  env.insert("LC_ALL", "C.UTF-8");
  man.setProcessEnvironment(env);
  man.start("man",
            {"--warnings", "-E", "UTF-8", "-l", QString(LUMO_BUILD_DIR) + "/zahlschein.1.gz"});
  ASSERT_TRUE(man.waitForFinished(30000));
  const QString page = Words(QString::fromUtf8(man.readAllStandardOutput()));
  const QString warnings = QString::fromUtf8(man.readAllStandardError());
  EXPECT_EQ(man.exitCode(), 0) << warnings.toStdString();
  EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
  const QString help = Words(ProgramInfo::HelpText());

  // The NAME line is expected as "zahlschein - " followed by the summary, after whitespace is
  // collapsed.
  EXPECT_TRUE(page.contains("zahlschein - " + ProgramInfo::Summary())) << page.toStdString();
  for (const QString& line : ProgramInfo::Synopsis()) {
    EXPECT_TRUE(page.contains(Words(line))) << line.toStdString();
    EXPECT_TRUE(help.contains(Words(line))) << line.toStdString();
  }
  // Each entry's term and text must appear together in both the page and the help. The count of at
  // least 25 keeps an empty or shrunken table from passing without checks.
  int entries = 0;
  for (const ProgramInfo::THelpSection& s : ProgramInfo::Sections()) {
    EXPECT_TRUE(page.contains(s.ManTitle)) << s.ManTitle.toStdString();
    EXPECT_TRUE(help.contains(Words(s.Paragraph))) << s.Paragraph.toStdString();
    EXPECT_TRUE(page.contains(Words(s.Paragraph))) << s.Paragraph.toStdString();
    for (const ProgramInfo::THelpEntry& e : s.Entries) {
      SCOPED_TRACE(e.Term.toStdString());
      const QString entry = Words(e.Term + " " + e.Text);
      EXPECT_TRUE(page.contains(entry)) << page.toStdString();
      EXPECT_TRUE(help.contains(entry));
      ++entries;
    }
  }
  EXPECT_GE(entries, 25);
}

// A clean environment: fresh drives and runtime directory, no display at all,
// so a program that set up anything would leave traces or fail.
class ProgramProcessTest : public ::testing::Test {
 protected:
  // Environment maps drive C: to a fresh root and points the runtime directory at an empty scratch
  // folder. Removing the display variables leaves the child no display to use. Removing LUMO_EXE
  // keeps the test's own setting from reaching the child.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMO_DRIVES", "C=" + fDrives.Root("C"));
    env.insert("XDG_RUNTIME_DIR", fDrives.Scratch());
    env.insert("LUMO_MESSAGES", "stderr");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("LUMO_EXE");
    return env;
  }
  // Drive C: may keep empty directories, since FilesBelow lists only files. The runtime directory
  // must have no entry at all, hidden ones included.
  void ExpectUntouched() {
    EXPECT_TRUE(FilesBelow(fDrives.Root("C")).isEmpty()) << "drive C: was touched";
    EXPECT_TRUE(
        QDir(fDrives.Scratch()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "the runtime directory was touched";
  }

  TTempDrives fDrives;
};

TEST_F(ProgramProcessTest, HelpAndVersionPrintAndEndWithoutTouchingAnything) {
  for (const QString& exe : {QString(ZAHLSCHEIN_EXE)}) {
    const TRunResult help = RunToEnd(exe, {"--help"}, Environment());
    ASSERT_TRUE(help.Finished);
    EXPECT_EQ(help.ExitCode, 0) << help.Err.toStdString();
    EXPECT_EQ(help.Out, ProgramInfo::HelpText());
    EXPECT_TRUE(help.Err.isEmpty()) << help.Err.toStdString();
    // A data argument before --version still gives only the version. Both runs together must leave
    // drive C: and the runtime directory as they were.
    const TRunResult version = RunToEnd(exe, {"DATA1003", "--version"}, Environment());
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "zahlschein " LUMO_VERSION "\n");
    ExpectUntouched();
  }
}

// The prefix must receive exactly these six files. The template must be a byte copy of the source
// template, and the installed binary must run from there.
TEST_F(ProgramProcessTest, InstalledIntoAPrefixWithItsTemplateInShare) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  const TRunResult install =
      RunToEnd(LUMO_CMAKE, {"--install", LUMO_BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.ExitCode, 0) << install.Out.toStdString() << install.Err.toStdString();
  EXPECT_EQ(
      FilesBelow(prefix.path()),
      QStringList({"bin/zahlschein", "share/doc/zahlschein/README.md",
                   "share/doc/zahlschein/changelog.gz", "share/doc/zahlschein/copyright",
                   "share/man/man1/zahlschein.1.gz", "share/zahlschein/ReportZahlschein.fr3"}));
  EXPECT_TRUE(QFileInfo(prefix.path() + "/bin/zahlschein").isExecutable());
  EXPECT_EQ(ReadAll(prefix.path() + "/share/zahlschein/ReportZahlschein.fr3"),
            ReadAll(LUMO_BILL_TEMPLATE));

  const TRunResult version =
      RunToEnd(prefix.path() + "/bin/zahlschein", {"--version"}, Environment());
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "zahlschein " LUMO_VERSION "\n");
  ExpectUntouched();
}

// The suite starts the installed program for an automatic PDF: nobody copied
// the template into the suite's program directory, and the bill is made.
TEST_F(ProgramProcessTest, AnAutomaticPdfRunFromTheInstalledPrefix) {
  // The program needs a chosen printer even for a PDF, so the test is skipped when the private
  // print server cannot start.
  TPrivateCups cups;  // every output needs a chosen printer
  QString error;
  if (!cups.StartOffice(error)) GTEST_SKIP() << error.toStdString();
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  const TRunResult install =
      RunToEnd(LUMO_CMAKE, {"--install", LUMO_BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.ExitCode, 0) << install.Err.toStdString();

  // data.ini names the printer. Zahlschein.ini asks for a silent PDF without a page stop and
  // carries the bill's data. Both use CRLF line ends.
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                           "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n");
  TTempDrives::WriteNative(
      fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"),
      "[ZAHLSCHEIN]\r\nEsSeitenStopp=0\r\nEsPdfAusgabe=1\r\nEsPdfAusgabeSilent=1\r\n"
      "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile2=Bahnhofstrasse 7\r\n"
      "AbsenderZeile3=8001 Zuerich\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n"
      "KundenName=Pia Rutschmann\r\nKundenStrasse=Marktgasse 28\r\n"
      "KundenPlzOrtschaft=9400 Rorschach\r\nDruckNr=4711\r\nRechnungsDatum=17.12.2026\r\n"
      "TotalBetrag=1949.75\r\n");
  TProgramOptions options;
  // Any message prompt on stderr is answered with "1" so the run cannot hang. The check below
  // still fails if any message appeared.
  options.OnStderrLine = [](const QString& aLine) {
    return aLine.startsWith("zahlschein: Meldung: ") ? QByteArray("1\n") : QByteArray();
  };
  const TProgramResult run = RunProgram(prefix.path() + "/bin/zahlschein", fDrives, options);
  ASSERT_TRUE(run.Finished) << run.Stderr.toStdString();
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_FALSE(run.Stderr.contains("Meldung")) << run.Stderr.toStdString();

  // The program records the PDF's path in data.ini under AUSGABE, so the test finds the file
  // through that key.
  const QString pdf = profile::ReadString("C:\\RORIDUZ\\DATA1001\\data.ini", "AUSGABE",
                                          "LastZahlscheinPdfName", "");
  ASSERT_FALSE(pdf.isEmpty()) << run.Stderr.toStdString();
  ASSERT_TRUE(fs::FileExists(pdf)) << pdf.toStdString();
  // pdftotext with "-" writes the text to stdout. The bill must hold the word Zahlteil and the
  // customer name from Zahlschein.ini.
  const reporttest::TToolResult text =
      reporttest::RunTool("pdftotext", {"-layout", fs::ToNativePath(pdf), "-"});
  ASSERT_TRUE(text.Ran);
  EXPECT_TRUE(text.Out.contains("Zahlteil"));
  EXPECT_TRUE(text.Out.contains("Pia Rutschmann"));
  EXPECT_FALSE(fs::FileExists("C:\\RORIDUZ\\ReportZahlschein.fr3")) << "nothing copied by hand";
}

// The template lookup of an installed program, shown with this test program
// placed the way the installation places the real one: <prefix>/bin/<name>,
// the template in <prefix>/share/<name>/. The cases below run only there.
const char* cInstalledChild = "LUMO_INSTALLED_CHILD";

// This test binary, found through /proc/self/exe, is copied into <prefix>/bin with the template in
// <prefix>/share/<name>/. The copy then runs only the InstalledChild tests, with the marker
// variable set and the offscreen platform so it needs no display. Skipped tests are not counted as
// passed, so "2 tests" passed proves both child cases really ran.
TEST_F(ProgramProcessTest, AnInstalledProgramFindsItsTemplateBesideIt) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  const QString self = QFileInfo("/proc/self/exe").symLinkTarget();
  const QString name = QFileInfo(self).fileName();
  ASSERT_TRUE(QDir().mkpath(prefix.path() + "/bin"));
  ASSERT_TRUE(QDir().mkpath(prefix.path() + "/share/" + name));
  ASSERT_TRUE(QFile::copy(self, prefix.path() + "/bin/" + name));
  ASSERT_TRUE(
      QFile::copy(LUMO_BILL_TEMPLATE, prefix.path() + "/share/" + name + "/ReportZahlschein.fr3"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(cInstalledChild, "1");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const TRunResult child =
      RunToEnd(prefix.path() + "/bin/" + name, {"--gtest_filter=InstalledChild.*"}, env);
  ASSERT_TRUE(child.Finished);
  EXPECT_EQ(child.ExitCode, 0) << child.Out.toStdString() << child.Err.toStdString();
  EXPECT_TRUE(child.Out.contains("[  PASSED  ] 2 tests")) << child.Out.toStdString();
}

class InstalledChild : public ::testing::Test {
 protected:
  // Outside the installed copy the marker is unset, so these cases skip in a normal suite run. The
  // message sink answers OK to every message so no dialog blocks. The globals are created in this
  // order and freed in reverse in TearDown.
  void SetUp() override {
    if (!qEnvironmentVariableIsSet(cInstalledChild))
      GTEST_SKIP() << "runs only as the installed copy";
    sys::SetMessageSink([](const sys::TMessageRequest&) { return sys::cAnswerOk; });
    TTempDrives::WriteNative(
        fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"),
        "[ZAHLSCHEIN]\r\nTotalBetrag=1949.75\r\n"
        "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile2=Bahnhofstrasse 7\r\n"
        "AbsenderZeile3=8001 Zuerich\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n"
        "KundenName=Pia Rutschmann\r\nKundenStrasse=Marktgasse 28\r\n"
        "KundenPlzOrtschaft=9400 Rorschach\r\nDruckNr=4711\r\n"
        "RechnungsDatum=17.12.2026\r\n");
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    gInitAll = new TInitAll(QStringList());
    gInitAllVcl = new TInitAllVcl();
    ReportAll = new TReportAll(nullptr);
    fDM = new TDMReportZahlschein();
  }
  // Each global is freed in the reverse order of its creation, and the message sink is reset to
  // empty at the end.
  void TearDown() override {
    FreeAndNil(fDM);
    FreeAndNil(ReportAll);
    FreeAndNil(gInitAllVcl);
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
    sys::SetMessageSink({});
  }

  TTempDrives fDrives;
  TDMReportZahlschein* fDM = nullptr;
};

// No template lies in the program directory C:\RORIDUZ, so the one beside the installed binary has
// to serve both preparing and writing the PDF.
TEST_F(InstalledChild, WithoutATemplateInTheProgramDirectoryTheInstalledOneServes) {
  ASSERT_FALSE(fs::FileExists("C:\\RORIDUZ\\ReportZahlschein.fr3"));
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  ASSERT_TRUE(fDM->DoReportPdf("C:\\RORIDUZ\\PDF", "bill.pdf", false).Ok());
  EXPECT_TRUE(fs::FileExists("C:\\RORIDUZ\\PDF\\bill.pdf"));
}

// A template in the program directory is taken first. When it is broken, preparing fails instead
// of falling back to the installed one.
TEST_F(InstalledChild, ATemplateInTheProgramDirectoryWinsEvenWhenItIsBroken) {
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"), "not a template");
  EXPECT_FALSE(fDM->PrepareAusgabeDirekt(true).Ok());
}

TEST(Package, TheDebianPackageCarriesTheProgramTemplateAndDependencies) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // CPack writes into a fresh directory, so exactly one .deb is expected there, named
  // zahlschein_<version>_<architecture>.
  const TRunResult cpack = RunToEnd(LUMO_CPACK, {"-G", "DEB", "-B", out.path(), "--config",
                                                 QString(LUMO_BUILD_DIR) + "/CPackConfig.cmake"});
  ASSERT_EQ(cpack.ExitCode, 0) << cpack.Out.toStdString() << cpack.Err.toStdString();
  const QStringList debs = QDir(out.path()).entryList({"*.deb"}, QDir::Files);
  ASSERT_EQ(debs.size(), 1) << debs.join(' ').toStdString();
  const QString deb = out.path() + "/" + debs[0];
  EXPECT_TRUE(debs[0].startsWith("zahlschein_" LUMO_VERSION "_")) << debs[0].toStdString();

  const TRunResult info = RunToEnd("dpkg-deb", {"--info", deb});
  ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
  QString depends;
  // mid(8) drops the 8 characters of "Depends:". If several lines start with Depends:, the last
  // one is kept.
  for (const QString& line : info.Out.split('\n'))
    if (line.trimmed().startsWith("Depends:")) depends = line.trimmed().mid(8);
  EXPECT_TRUE(info.Out.contains("Package: zahlschein"));
  EXPECT_TRUE(info.Out.contains("Version: " LUMO_VERSION));
  QStringList packages;
  // Each item is cut to its package name. For example, "libc6 (>= 2.34)" becomes "libc6".
  for (const QString& item : depends.split(',', Qt::SkipEmptyParts))
    packages << item.trimmed().section(' ', 0, 0);
  // What the bill is made with: fonts, text layout, drawing and PDF, the QR
  // code, printing, the windows, the sound.
  for (const char* needed :
       {"fonts-liberation", "libcairo2", "libpango-1.0-0", "libpangocairo-1.0-0", "libqrencode4",
        "libcups2", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libfontconfig1", "libasound2"})
    EXPECT_TRUE(packages.contains(needed)) << needed << " missing in: " << depends.toStdString();

  const TRunResult contents = RunToEnd("dpkg-deb", {"--contents", deb});
  ASSERT_EQ(contents.ExitCode, 0);
  QStringList files;
  // In the tar-style listing, directory lines start with 'd' and are skipped. The last
  // blank-separated field is the path.
  for (const QString& line : contents.Out.split('\n', Qt::SkipEmptyParts))
    if (!line.startsWith('d')) files << line.section(' ', -1);
  files.sort();
  EXPECT_EQ(files, QStringList({"./usr/bin/zahlschein", "./usr/share/doc/zahlschein/README.md",
                                "./usr/share/doc/zahlschein/changelog.gz",
                                "./usr/share/doc/zahlschein/copyright",
                                "./usr/share/man/man1/zahlschein.1.gz",
                                "./usr/share/zahlschein/ReportZahlschein.fr3"}));

  // Debian's own checks find no error and no warning (tools/setup.sh installs lintian).
  const TRunResult lint = RunToEnd("lintian", {"--fail-on", "error,warning", deb});
  // Finished is false when lintian is not installed or cannot start, which is reported apart from
  // a failed check.
  ASSERT_TRUE(lint.Finished) << "lintian did not run";
  EXPECT_EQ(lint.ExitCode, 0) << lint.Out.toStdString() << lint.Err.toStdString();
  // Besides the exit code, no output line may start with an error or warning tag.
  EXPECT_FALSE(
      lint.Out.contains(QRegularExpression("^[EW]: ", QRegularExpression::MultilineOption)))
      << lint.Out.toStdString();

  // Unpacked, the packaged program runs.
  const TRunResult unpack = RunToEnd("dpkg-deb", {"-x", deb, out.path() + "/root"});
  ASSERT_EQ(unpack.ExitCode, 0) << unpack.Err.toStdString();
  // The unpacked binary runs with the plain system environment to show it works without any of the
  // suite's settings.
  const TRunResult version = RunToEnd(out.path() + "/root/usr/bin/zahlschein", {"--version"});
  EXPECT_EQ(version.ExitCode, 0) << version.Err.toStdString();
  EXPECT_EQ(version.Out, "zahlschein " LUMO_VERSION "\n");
}

}  // namespace
