// Test entry: one application object for the whole test program (a plain core
// application for programs that build with LUMO_TEST_CORE), the offscreen
// platform unless the caller chose another, and a private folder for every
// place the program or Qt would otherwise write below the user's home.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>

#ifdef LUMO_TEST_CORE
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fprintf(stderr, "no temporary folder for the test run\n");
    return 1;
  }
  // Drive C: and every XDG place of this process live in the private folder;
  // a test that needs its own drive map sets LUMO_DRIVES again (uTempDrives).
  const QByteArray root = home.path().toLocal8Bit();
  qputenv("LUMO_DRIVES", "C=" + root + "/C");
  for (const char* name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
    qputenv(name, root + "/" + QByteArray(name).mid(4).toLower());
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  TTestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
