#include "app/uZahlscheinMain.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/sys/uSys.h"
#include "tests/support/uProgramRun.h"
#include "tests/support/uTempDrives.h"

namespace {

TEST(TeardownTest, EveryStepRunsEvenWhenOneFails) {
  QStringList ran;
  const QStringList failed = ZahlscheinMain::RunTeardown({
      {"DMReportZahlschein",
       [&] {
         ran << "DM";
         throw std::runtime_error("file locked");
       }},
      {"ReportAll", [&] { ran << "ReportAll"; }},
      {"gInitAllVcl",
       [&] {
         ran << "gInitAllVcl";
         throw 42;
       }},
      {"gInitAll", [&] { ran << "gInitAll"; }},
      {"gLumo", [&] { ran << "gLumo"; }},
  });
  EXPECT_EQ(ran, QStringList({"DM", "ReportAll", "gInitAllVcl", "gInitAll", "gLumo"}));
  EXPECT_EQ(failed, QStringList({"DMReportZahlschein", "gInitAllVcl"}));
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

  void TearDown() override {
    sys::ReleaseInstanceLock();
    qunsetenv("XDG_RUNTIME_DIR");
  }

  TTempDrives fDrives;
};

TEST_F(ProgramRunTest, StartsSetsUpItsDirectoriesAndEndsWithExitCode0) {
  const TProgramResult r = Run();
  ASSERT_TRUE(r.Finished);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_TRUE(r.Stderr.contains("zahlschein: AppStatus 0")) << r.Stderr.toStdString();
  EXPECT_TRUE(QFileInfo(fDrives.Native("C", "RORIDUZ/SYSTEM")).isDir());
}

TEST_F(ProgramRunTest, ASecondStartWhileTheFirstRunsEndsAtOnceAndTouchesNothing) {
  // The test process plays the first instance: it holds the program's lock.
  qputenv("XDG_RUNTIME_DIR", fDrives.Scratch().toUtf8());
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
  EXPECT_EQ(next.ExitCode, 0);
  EXPECT_TRUE(QFileInfo(fDrives.Native("C", "RORIDUZ/SYSTEM")).isDir());
}

TEST_F(ProgramRunTest, ExitCodeIs0AlsoWhenNoDataDriveIsUsable) {
  const TProgramResult r = Run("Q:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  ASSERT_TRUE(r.Finished);
  EXPECT_EQ(r.ExitCode, 0);
}

}  // namespace
