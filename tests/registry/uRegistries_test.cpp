/*
 * Checks what the program's start builds on the globals. The fixture creates gLumo as the main
 * block does, and the tests then create TInitAll and TInitAllVcl to see what TInitAllVcl sets up
 * and releases. TearDown frees the globals in reverse order. Further tests cover TLumoVcl's font
 * lookup and its Delay, the title MonoUse_LM derives from a path, and where and how the
 * single-instance lock file is made.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <ctime>

#include "env/MonoUse_LM.h"
#include "env/uLumoVcl.h"
#include "env/uLumo_Common.h"
#include "platform/sys/uSys.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "tests/support/uEnvVar.h"
#include "tests/support/uTempDrives.h"

namespace {

// The registries work on the globals, as the main block creates them.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE"); }
  // Frees in the reverse of the order of creation; it also runs after a test has already freed a
  // global itself, as the first test does.
  void TearDown() override {
    FreeAndNil(gInitAllVcl);
    FreeAndNil(gInitAll);
    FreeAndNil(gLumo);
  }
  TTempDrives fDrives;
};

TEST_F(RegistryTest, VisualRegistryCreatesLumoVclAndSettlesTheNarrowFont) {
  gInitAll = new TInitAll();
  gInitAllVcl = new TInitAllVcl();
  ASSERT_NE(gLumoVcl, nullptr);
  EXPECT_EQ(gLumo->AppStatus(), 0);
  EXPECT_NE(gInitAllVcl->UtilVcl, nullptr);
  EXPECT_NE(gInitAllVcl->Aufruf, nullptr);
  // The small font is Arial Narrow where that font is installed, otherwise plain Arial.
  const QString expected = gLumoVcl->SchriftExist("Arial Narrow") ? "Arial Narrow" : "Arial";
  EXPECT_EQ(gLumo->SchriftnameSmall(), expected);
  FreeAndNil(gInitAllVcl);
  // Freeing the visual registry also clears gLumoVcl, which the registry created.
  EXPECT_EQ(gLumoVcl, nullptr);
}

TEST_F(RegistryTest, VisualRegistryKeepsANegativeStatus) {
  // A negative status set before TInitAllVcl stays unchanged and stops it from creating its
  // helpers.
  gLumo->SetAppStatus(-9);
  gInitAllVcl = new TInitAllVcl();
  EXPECT_EQ(gLumo->AppStatus(), -9);
  EXPECT_EQ(gInitAllVcl->UtilVcl, nullptr);
  EXPECT_EQ(gInitAllVcl->Aufruf, nullptr);
}

TEST(LumoVclTest, SchriftExistComparesWithoutCase) {
  TLumoVcl vcl;
  const QStringList fonts = sys::InstalledFonts();
  ASSERT_FALSE(fonts.isEmpty()) << "fontconfig lists no fonts";
  // An upper-cased installed name must still match; "liberation sans" expects that family to be
  // installed on the test machine.
  EXPECT_TRUE(vcl.SchriftExist(fonts.first().toUpper()));
  EXPECT_TRUE(vcl.SchriftExist("liberation sans"));
  EXPECT_FALSE(vcl.SchriftExist("No Such Font 4711"));
  // An empty name matches no font.
  EXPECT_FALSE(vcl.SchriftExist(""));
}

TEST(LumoVclTest, DelayKeepsHandlingEvents) {
  TLumoVcl vcl;
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  vcl.Delay(0);  // returns at once, before the timer had its turn
  EXPECT_FALSE(fired);
  // 30 ms gives the zero-delay timer its turn, so Delay must handle events while it waits.
  vcl.Delay(30);
  EXPECT_TRUE(fired);
}

TEST(LumoVclTest, DelaySleepsInsteadOfPolling) {
  TLumoVcl vcl;
  // clock() counts processor time, not wall time, so a sleeping wait adds almost nothing to it.
  const std::clock_t before = std::clock();
  vcl.Delay(300);
  // A polling wait would burn about the whole 300 ms of processor time.
  EXPECT_LT(double(std::clock() - before) / CLOCKS_PER_SEC, 0.15);
}

TEST(MonoUseTest, DefaultTitleIsTheFileNameWithOneCapital) {
  EXPECT_EQ(MonoUse_LM::DefaultTitle("/opt/lumo/zahlschein"), "Zahlschein");
  // The folder and extension are dropped and only the first letter stays capital, so
  // "KOVAZAHLSCHEIN.EXE" gives "Kovazahlschein".
  EXPECT_EQ(MonoUse_LM::DefaultTitle("C:/RORIDUZ/KOVAZAHLSCHEIN.EXE"), "Kovazahlschein");
}

TEST(MonoUseTest, LockFileNameIsSafeAndTheLockCanBeTaken) {
  TTempDrives drives;
  TEnvVar runtime("XDG_RUNTIME_DIR", drives.Scratch());
  // Each "/" and "." becomes "_", so "Zahl/../schein" gets four underscores and cannot point
  // outside the runtime folder.
  EXPECT_EQ(sys::InstanceLockPath("Zahl/../schein"), drives.Scratch() + "/Zahl____schein.lock");
  EXPECT_TRUE(sys::AcquireInstanceLock("Zahlschein"));
  sys::ReleaseInstanceLock();
}

// Without a private runtime folder the lock lives in the user's cache folder,
// where nobody else can plant a link or hold the name.
TEST(MonoUseTest, TheLockLivesInAPrivateFolderAndNeverFollowsALink) {
  TTempDrives drives;
  const QString shared = drives.Scratch() + "/shared";
  QDir().mkpath(shared);
  ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777)));  // for everyone
  TEnvVar cache("XDG_CACHE_HOME", drives.Scratch() + "/cache");
  // Records the variable's current state without changing it, so the Unset and Set in the loop are
  // undone when the test ends.
  TEnvVar runtime("XDG_RUNTIME_DIR");
  const QString lock = drives.Scratch() + "/cache/lumo-locks/Zahlschein.lock";
  // An unset runtime folder and a world-writable one must both lead to the cache folder.
  for (const QString& value : {QString(), shared}) {
    SCOPED_TRACE(value.toStdString());
    if (value.isEmpty())
      runtime.Unset();
    else
      runtime.Set(value);
    EXPECT_EQ(sys::InstanceLockPath("Zahlschein"), lock);
  }
  // Nobody but the user may write into the lock's folder.
  EXPECT_FALSE(QFileInfo(QFileInfo(lock).path()).permissions() &
               (QFileDevice::WriteGroup | QFileDevice::WriteOther));

  const QString target = shared + "/planted";
  // A symbolic link sits where the lock file belongs and points into the shared folder.
  ASSERT_TRUE(QFile::link(target, lock));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(sys::AcquireInstanceLock("Zahlschein"));  // runs, without a lock
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a plain file"), std::string::npos);
  sys::ReleaseInstanceLock();
  // The link's target was never created, so the lock was not opened through the link.
  EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
