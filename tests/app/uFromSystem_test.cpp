// System facts turned into the suite's texts, with injected facts; folders
// and fonts from the real system where a test can pin them down.

#include "env/uFromSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <ostream>

#include "platform/fs/uFs.h"
#include "platform/widgets/uVclControls.h"
#include "tests/support/uEnvVar.h"
#include "tests/support/uQStringPrint.h"
#include "tests/support/uTempDrives.h"

namespace {

using TVersion = TSystemFacts::TVersion;

// Version builds a record marked as known; the "query failed" case passes a default TVersion
// instead, for which the expected text is empty.
TVersion Version(int aPlatform, int aMajor, int aMinor, quint32 aBuild = 0,
                 const QString& aServicePack = "") {
  TVersion v;
  v.Known = true;
  v.Platform = aPlatform;
  v.Major = aMajor;
  v.Minor = aMinor;
  v.Build = aBuild;
  v.ServicePack = aServicePack;
  return v;
}

// Facts with a registry holding the two build values (negative: missing).
TSystemFacts Facts(const TVersion& aVersion, int aCurrentBuild = -1, int aCurrentBuildNumber = -1) {
  TSystemFacts facts;
  // The version is captured by value, so the lambda stays valid after the caller's argument is
  // gone.
  facts.Version = [aVersion] { return aVersion; };
  // [=] copies both build numbers into the lambda; aValue is written only on the path that returns
  // true.
  facts.RegistryMachine = [=](const QString& aPath, const QString& aKey, QString& aValue) {
    if (aPath != "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion") return false;
    const int value = aKey == "CurrentBuild"         ? aCurrentBuild
                      : aKey == "CurrentBuildNumber" ? aCurrentBuildNumber
                                                     : -1;
    // Unknown keys map to -1, so this one check covers both an unknown key and a build passed as
    // missing.
    if (value < 0) return false;
    aValue = QString::number(value);
    return true;
  };
  return facts;
}

TEST(FromSystem, VersionTextsAndFlags) {
  struct TCase {
    const char* What;
    TSystemFacts Facts;
    QString Text;
    bool Win10, Win11;
  };
  // The last row asks the real host, which is not Windows, so the expected text is the generic
  // unknown one. The "4.90 other build" row expects an empty text, so ME is expected only with the
  // packed build value of the row before it.
  const TCase cases[] = {
      {"query failed", Facts(TVersion()), "", false, false},
      {"16-bit host", Facts(Version(0, 3, 10)), "Windows 3.1x", false, false},
      {"95 OSR2", Facts(Version(1, 4, 0, 0, " B")), "Windows-95-OSR2", false, false},
      {"95", Facts(Version(1, 4, 0, 0, " C")), "Windows-95", false, false},
      {"98 SE", Facts(Version(1, 4, 10, 0, " A")), "Windows-98SE", false, false},
      {"ME", Facts(Version(1, 4, 90, (4u << 24) | (90u << 16) | 3000u)), "Windows-ME", false,
       false},
      {"4.90 other build", Facts(Version(1, 4, 90, 2222)), "", false, false},
      {"9x other", Facts(Version(1, 4, 50)), "Windows-32-Bit (unbekannt)", false, false},
      {"NT4", Facts(Version(2, 4, 0)), "Windows-NT4", false, false},
      {"2000", Facts(Version(2, 5, 0)), "Windows-2000", false, false},
      {"XP", Facts(Version(2, 5, 1), 2600, 2600), "Windows-XP", false, false},
      {"5.1 on a new build", Facts(Version(2, 5, 1), 19045, 19045), "Windows 10", true, false},
      {"Server 2003", Facts(Version(2, 5, 2)), "Windows-Server-2003", false, false},
      {"Vista", Facts(Version(2, 6, 0)), "Windows Vista", false, false},
      {"6.2, build 22631", Facts(Version(2, 6, 2), 22631, 22631), "Windows 11", false, true},
      {"6.2, build 19045", Facts(Version(2, 6, 2), 19045, -1), "Windows 10", true, false},
      {"6.2, build 30000", Facts(Version(2, 6, 3), -1, 30000), "Windows 12", false, false},
      {"6.2 without registry", Facts(Version(2, 6, 2)), "Windows 8", false, false},
      {"NT 10", Facts(Version(2, 10, 0)), "Windows 10", true, false},
      {"NT 9", Facts(Version(2, 9, 0)), "Windows-NT-32-Bit (unbekannt)", false, false},
      {"platform 3", Facts(Version(3, 1, 0)), "Windows-NT-Basis (unbekannt)", false, false},
      {"Linux", TSystemFacts::FromSystem(), "Windows (unbekannt)", false, false},
  };
  // The drives start empty, so C:\Windows\System32\Boot does not exist here. That directory turns
  // the XP row into Windows 7, as the next test shows.
  TTempDrives drives;
  for (const TCase& c : cases) {
    // SCOPED_TRACE adds the case name to any failing expectation, so a failure shows which row
    // broke.
    SCOPED_TRACE(c.What);
    TFromSystem system(c.Facts);
    EXPECT_EQ(system.WindowsVersion(), c.Text);
    EXPECT_EQ(system.IsWin10(), c.Win10);
    EXPECT_EQ(system.IsWin11(), c.Win11);
  }
  // Vista and Windows 7 have no flag column in the table, so they are checked here on their own.
  EXPECT_TRUE(TFromSystem(Facts(Version(2, 6, 0))).IsVista());
  EXPECT_TRUE(TFromSystem(Facts(Version(2, 6, 1))).IsWin7());
}

// Version 5.1 with build 2600 is XP in the table. A Boot directory under C:\Windows\System32 makes
// the expected answer "Windows 7, 32-Bit" instead.
TEST(FromSystem, XpWithBootDirectoryIsSeven) {
  TTempDrives drives;
  ASSERT_TRUE(fs::ForceDirectories("C:\\Windows\\System32\\Boot"));
  TFromSystem system(Facts(Version(2, 5, 1), 2600, 2600));
  EXPECT_EQ(system.WindowsVersion(), "Windows 7, 32-Bit");
  EXPECT_TRUE(system.IsWin7());
}

// The expected factor is logical DPI over 96: 96 gives 1.0, 120 gives 1.25 and 144 gives 1.5.
TEST(FromSystem, ZoomFactorFromTheScreen) {
  for (double dpi : {96.0, 120.0, 144.0}) {
    SCOPED_TRACE(dpi);
    TSystemFacts facts;
    facts.LogicalDpi = [dpi] { return dpi; };
    EXPECT_DOUBLE_EQ(TFromSystem(facts).ZoomFaktorBildschirm(), dpi / 96);
  }
}

// Printer entries have the form name,driver,port. The text before the first comma is expected, or
// the whole text when there is no comma. A leading comma gives an empty name.
TEST(FromSystem, DefaultPrinterIsTheTextBeforeTheFirstComma) {
  struct TCase {
    QString Entry, Expected;
  };
  const TCase cases[] = {
      {"HP LaserJet 4,winspool,Ne01:", "HP LaserJet 4"},
      {"Buero-Drucker", "Buero-Drucker"},
      {"", ""},
      {",winspool,LPT1:", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Entry.toStdString());
    TSystemFacts facts;
    facts.DefaultPrinterEntry = [c] { return c.Entry; };
    EXPECT_EQ(TFromSystem(facts).StandardDruckerWindows(), c.Expected);
  }
  // None of the facts in none are set, so with no DefaultPrinterEntry the call is expected to
  // throw EFromSystemError rather than return an empty name.
  TSystemFacts none;
  EXPECT_THROW(TFromSystem(none).StandardDruckerWindows(), EFromSystemError);
}

TEST(FromSystem, DriveNamesFromTheDriveMap) {
  TTempDrives drives({"C", "D", "E"});
  TSystemFacts facts;
  // Any drive other than C:, D: and E: gets dkNoRoot.
  facts.DriveKind = [](const QString& aDrive) {
    return aDrive == "C:"   ? dkFixed
           : aDrive == "D:" ? dkCdRom
           : aDrive == "E:" ? dkRemovable
                            : dkNoRoot;
  };
  TFromSystem system(facts);
  // GetDriveName takes the letter from any path and upper-cases it: "c" and "e:\daten" both
  // resolve. An empty path gives an empty name.
  EXPECT_EQ(system.GetDriveName(""), "");
  EXPECT_EQ(system.GetDriveName("c"), "C:  (Festplatte)");
  EXPECT_EQ(system.GetDriveName("e:\\daten"), "E:  (Stick)");
  // Q: is not one of the temp drives and DriveKind answers dkNoRoot for it, yet "(Speicher)" is
  // expected.
  EXPECT_EQ(system.GetDriveName("Q:"), "Q:  (Speicher)");
  vcl::TComboBox box(nullptr);
  system.LoadDriveNames(box);
  EXPECT_EQ(box.Items(),
            QStringList({"C:  (Festplatte)", "D:  (CD-ROM)", "E:  (Stick)", "X:", "Z:"}));
  // The same box is filled again. The expected list is the previous one without the CD-ROM drive
  // D:, so the old items are replaced, not appended to.
  system.LoadDriveNamesOnlyForWrite(box);
  EXPECT_EQ(box.Items(), QStringList({"C:  (Festplatte)", "E:  (Stick)", "X:", "Z:"}));
}

TEST(FromSystem, FontSelection) {
  TSystemFacts facts;
  // The list holds "Arial Black" before "Arial", and "OCR-B 10 BT" beside " ocr-b " with blanks
  // and lower case. This checks exact-before-prefix matching and case-insensitive matching.
  facts.Fonts = [] {
    return QStringList({"Arial Black", "Courier New", "Arial", "OCR-B 10 BT", " ocr-b "});
  };
  TFromSystem system(facts);
  EXPECT_TRUE(system.SchriftExist("ARIAL"));
  EXPECT_FALSE(system.SchriftExist("Helvetica"));
  vcl::TComboBox box(nullptr);
  // "arial" matches both Arial fonts; the exact name is expected to win. "courier" has no exact
  // match, so Courier New is picked by its start.
  EXPECT_TRUE(system.SchriftenEinlesen("arial", box));
  EXPECT_EQ(box.Text(), "Arial") << "the exact name wins over Arial Black";
  EXPECT_TRUE(box.Sorted());
  EXPECT_TRUE(system.SchriftenEinlesen("courier", box));
  EXPECT_EQ(box.Text(), "Courier New");
  // A wish that matches nothing among several fonts returns false and leaves no item selected
  // (index -1). An empty wish still returns true.
  EXPECT_FALSE(system.SchriftenEinlesen("Helvetica", box));
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_TRUE(system.SchriftenEinlesen("", box));
  // Only the two entries containing OCR-B, ignoring case, are expected in the box.
  EXPECT_TRUE(system.SchriftOCRBEinlesen(box));
  EXPECT_EQ(box.count(), 2);
  for (const QString& item : box.Items())
    EXPECT_TRUE(item.toUpper().contains("OCR-B")) << item.toStdString();
  // One font listed: a wish that matches nothing still selects it.
  TSystemFacts one;
  one.Fonts = [] { return QStringList({"Liberation Sans"}); };
  EXPECT_TRUE(TFromSystem(one).SchriftenEinlesen("Arial", box));
  EXPECT_EQ(box.Text(), "Liberation Sans");
  TSystemFacts none;
  // Without a Fonts function, the lookup is expected to throw instead of reporting the font as
  // missing.
  EXPECT_THROW(TFromSystem(none).SchriftExist("Arial"), EFromSystemError);
  // The real font list knows the metric twin of Arial.
  EXPECT_TRUE(TFromSystem().SchriftExist("Liberation Sans"));
}

TEST(FromSystem, ProtectedEntriesAreCountedThroughTheTree) {
  TTempDrives drives;
  // The tree mixes plain, read-only and dot-named files, and a dot-named directory with a file
  // inside it, so the count shows what is included and what is skipped.
  ASSERT_TRUE(fs::ForceDirectories("C:\\START\\Sub\\Tief"));
  ASSERT_TRUE(fs::ForceDirectories("C:\\START\\.versteckt\\innen"));
  for (const char* file :
       {"C:\\START\\a.txt", "C:\\START\\b.txt", "C:\\START\\.c", "C:\\START\\Sub\\d.txt",
        "C:\\START\\Sub\\Tief\\e.txt", "C:\\START\\.versteckt\\innen\\f.txt"})
    ASSERT_TRUE(fs::WriteFileAtomic(file, "x"));
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\START\\b.txt", true));
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\START\\Sub\\Tief\\e.txt", true));
  // Braces are needed here: system(TSystemFacts()) would declare a function, not an object. No
  // facts are set, so the count walks the real files.
  TFromSystem system{TSystemFacts()};
  // b.txt, .c, e.txt, and the hidden directory as one entry (not walked).
  EXPECT_EQ(system.SchreibSchutzDirAndSubDirCount("C:\\START\\/"), 4);
  // A missing directory and an empty path both count 0 instead of failing.
  EXPECT_EQ(system.SchreibSchutzDirAndSubDirCount("C:\\FEHLT"), 0);
  EXPECT_EQ(system.SchreibSchutzDirAndSubDirCount(""), 0);
  // With no RegistryMachine set, a registry read gives an empty text.
  EXPECT_EQ(system.ReadStringFromRegistryMachine("SOFTWARE", "X"), "");
}

TEST(FromSystem, DownloadsFromTheUserDirectories) {
  TTempDrives drives;
  const QString config = drives.Root("C") + "/config";
  const QString downloads = drives.Root("C") + "/Heim/Herunterladen";
  QDir().mkpath(downloads);
  // The user-dirs file names the download folder by its host path. XDG_CONFIG_HOME points the
  // lookup at this config directory, and the result is expected in drive form under C:.
  TTempDrives::WriteNative(config + "/user-dirs.dirs",
                           ("XDG_DOWNLOAD_DIR=\"" + downloads + "\"\n").toUtf8());
  TEnvVar xdgConfig("XDG_CONFIG_HOME", config);
  TFolderFromSystem folder;
  EXPECT_EQ(folder.DirectoryDownloads(), "C:\\Heim\\Herunterladen");
}

}  // namespace
