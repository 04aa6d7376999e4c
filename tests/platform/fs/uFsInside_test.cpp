// Links and the question whether an entry really lies inside a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/fs/uFs.h"
#include "tests/support/uTempDrives.h"

namespace {

TEST(FsInside, LinksAndRealPlaces) {
  TTempDrives drives;
  const QString c = drives.Root("C");
  TTempDrives::WriteNative(c + "/A/eigen.txt", "x");
  TTempDrives::WriteNative(drives.Scratch() + "/fremd.txt", "x");
  ASSERT_TRUE(QFile::link(drives.Scratch() + "/fremd.txt", c + "/A/raus.txt"));
  ASSERT_TRUE(QFile::link(c + "/A/eigen.txt", c + "/A/drin.txt"));
  ASSERT_TRUE(QFile::link(c + "/A", c + "/AB"));

  EXPECT_TRUE(fs::IsLink("C:\\A\\raus.txt"));
  EXPECT_FALSE(fs::IsLink("C:\\A\\eigen.txt"));
  EXPECT_FALSE(fs::IsLink("C:\\A\\fehlt.txt"));

  EXPECT_TRUE(fs::IsInside("C:\\A\\eigen.txt", "C:\\A"));
  EXPECT_TRUE(fs::IsInside("C:\\A\\drin.txt", "c:\\a\\"));
  EXPECT_TRUE(fs::IsInside("C:\\A", "C:\\A"));
  EXPECT_TRUE(fs::IsInside("C:\\A", "C:\\"));
  EXPECT_FALSE(fs::IsInside("C:\\A\\raus.txt", "C:\\A"));
  EXPECT_FALSE(fs::IsInside("C:\\A\\..", "C:\\A"));
  EXPECT_FALSE(fs::IsInside("C:\\", "C:\\A"));
  // A name that only begins like the folder is not inside it.
  QDir().mkpath(c + "/AC");
  EXPECT_FALSE(fs::IsInside("C:\\AC", "C:\\A"));
  // Through the link the folder is the same one.
  EXPECT_TRUE(fs::IsInside("C:\\AB\\eigen.txt", "C:\\A"));
  EXPECT_FALSE(fs::IsInside("C:\\A\\fehlt.txt", "C:\\A"));
  EXPECT_FALSE(fs::IsInside("C:\\A\\eigen.txt", "C:\\Fehlt"));
  EXPECT_FALSE(fs::IsInside("", "C:\\A"));
}

// On Linux "\\" is an ordinary letter in a name; joined to a suite path it
// would read as a separator, so listings leave such names out.
TEST(FsInside, ListingsLeaveOutNamesNoSuitePathCanAddress) {
  TTempDrives drives;
  const QString c = drives.Root("C");
  TTempDrives::WriteNative(c + "/A/eigen.txt", "x");
  TTempDrives::WriteNative(c + "/A/..\\opfer.txt", "x");
  QDir().mkpath(c + "/A/x\\y");
  EXPECT_EQ(fs::ListFiles("C:\\A"), QStringList({"eigen.txt"}));
  EXPECT_TRUE(fs::ListDirs("C:\\A").isEmpty());
}

}  // namespace
