#include "app/uZahlscheinMain.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uLumo_Common.h"
#include "platform/sys/uSys.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "registry/uRegistries.h"
#include "tests/support/uEnvVar.h"
#include "tests/support/uProgramRun.h"
#include "tests/support/uTempDrives.h"

namespace {

// The bill module's end cannot delete a read-only hand-over file: that free
// fails, and the catalogue, the registries and the environment still go.
TEST(TeardownTest, AFailingFreeOfTheBillModuleDoesNotStopTheTeardown) {
  TTempDrives drives;
  const QString handover = drives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini");
  TTempDrives::WriteNative(handover, "[ZAHLSCHEIN]\r\nDruckNr=4711\r\n");
  QFile::setPermissions(handover, QFile::ReadOwner | QFile::ReadGroup);
  std::optional<TRegistries> registries;
  registries.emplace("C:\\RORIDUZ\\ZAHLSCHEIN.EXE", QStringList());
  ReportAll = new TReportAll(nullptr);
  DMReportZahlschein = new TDMReportZahlschein();
  ASSERT_EQ(gLumo->AppStatus(), 0);
  ASSERT_FALSE(DMReportZahlschein->DataModuleDestroy());

  ZahlscheinMain::FreeModules();
  EXPECT_EQ(DMReportZahlschein, nullptr);
  EXPECT_EQ(ReportAll, nullptr);
  EXPECT_TRUE(QFileInfo::exists(handover));
  registries.reset();
  EXPECT_EQ(gInitAllVcl, nullptr);
  EXPECT_EQ(gInitAll, nullptr);
  EXPECT_EQ(gLumo, nullptr);
}

// Runs the real program the way the suite starts it, on the test's own drives.
class ProgramRunTest : public ::testing::Test {
 protected:
  // An automatic run; its messages (no printer here, for one) are answered.
  TProgramResult Run(const QString& aExeSuitePath = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE") {
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"),
                             "[ZAHLSCHEIN]\r\nEsSeitenStopp=0\r\nEsPdfAusgabeSilent=1\r\n");
    TProgramOptions options;
    options.ExeSuitePath = aExeSuitePath;
    return RunProgram(ZAHLSCHEIN_EXE, fDrives, options);
  }

  void TearDown() override { sys::ReleaseInstanceLock(); }

  TTempDrives fDrives;
  TEnvVar fRuntime{"XDG_RUNTIME_DIR"};
};

// No printer here: the asked output fails, and the exit code says so.
TEST_F(ProgramRunTest, StartsSetsUpItsDirectoriesAndEndsWithExitCode3WithoutAPrinter) {
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished);
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus 0")) << r.Stderr.toStdString();
  EXPECT_TRUE(QFileInfo(fDrives.Native("C", "RORIDUZ/SYSTEM")).isDir());
}

TEST_F(ProgramRunTest, ASecondStartWhileTheFirstRunsEndsAtOnceAndTouchesNothing) {
  // The test process plays the first instance: it holds the program's lock.
  fRuntime.Set(fDrives.Scratch());
  ASSERT_TRUE(sys::AcquireInstanceLock("Zahlschein"));
  const TProgramResult second = Run();
  ASSERT_TRUE(second.Finished);
  EXPECT_EQ(second.ExitCode, 0);
  EXPECT_TRUE(second.Stderr.isEmpty()) << second.Stderr.toStdString();
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", "RORIDUZ/SYSTEM")));
  EXPECT_TRUE(QFileInfo::exists(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini")))
      << "the first instance's bill is not touched";

  sys::ReleaseInstanceLock();
  const TProgramResult next = Run();
  EXPECT_EQ(next.ExitCode, 3) << "a run of its own, without a printer";
  EXPECT_TRUE(QFileInfo(fDrives.Native("C", "RORIDUZ/SYSTEM")).isDir());
}

// Started over ssh or by a service without a screen: one German line and its
// own exit code, never the window kit's abort.
TEST_F(ProgramRunTest, WithoutAScreenItSaysSoInOneLineAndEndsWithExitCode4) {
  TProgramOptions options;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LUMO_MESSAGES"})
    options.Environment.append({name, QString()});
  const TProgramResult r = RunProgram(ZAHLSCHEIN_EXE, fDrives, options);
  ASSERT_TRUE(r.Finished);
  EXPECT_EQ(r.ExitCode, 4);
  EXPECT_EQ(r.Stderr.count('\n'), 1) << r.Stderr.toStdString();
  EXPECT_TRUE(r.Stderr.startsWith("zahlschein: kein Bildschirm")) << r.Stderr.toStdString();
  EXPECT_FALSE(QFileInfo::exists(fDrives.Native("C", "RORIDUZ/SYSTEM")));
}

// Nobody at the screen and nothing on standard input: no display is needed, the
// stopped window and its messages take their defaults, and the run ends.
TEST_F(ProgramRunTest, WithMessagesOnStderrAndNoInputTheRunEndsByItself) {
  TProgramOptions options;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    options.Environment.append({name, QString()});
  options.InputEnded = true;
  const TProgramResult r = RunProgram(ZAHLSCHEIN_EXE, fDrives, options);
  ASSERT_TRUE(r.Finished) << r.Stderr.toStdString();
  EXPECT_NE(r.ExitCode, 4);
  EXPECT_NE(r.ExitCode, -1);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: Meldung: gestoppt, weiter mit Knopfdruck"))
      << r.Stderr.toStdString();
}

TEST_F(ProgramRunTest, ExitCodeIs0AlsoWhenNoDataDriveIsUsable) {
  const TProgramResult r = Run("Q:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  ASSERT_TRUE(r.Finished);
  EXPECT_EQ(r.ExitCode, 0);
}

}  // namespace
