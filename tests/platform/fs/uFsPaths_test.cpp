// Drive map, suite path <-> native path, the executable's suite path and the
// pure path texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/fs/uFs.h"
#include "tests/support/uEnvVar.h"
#include "tests/support/uQStringPrint.h"
#include "tests/support/uTempDrives.h"

// Readable texts in failure messages.
namespace {

// Joins each drive as Letter=NativeRoot with ";" so a whole map compares as one text. For example,
// C: at /srv/x and D: at /y/z give "C:=/srv/x;D:=/y/z". An empty map gives "", which the "garbage"
// row expects.
QString MapText(const QList<fs::TDrive>& aMap) {
  QStringList parts;
  for (const fs::TDrive& d : aMap) parts << d.Letter + "=" + d.NativeRoot;
  return parts.join(";");
}

// --- drive map ---------------------------------------------------------------------

TEST(FsDriveMap, ParsesEntriesAndSkipsMalformedOnes) {
  // Each row pairs a raw LUMO_DRIVES value with the MapText that DriveMap must give for it.
  struct TCase {
    const char* Value;
    const char* Expected;  // Letter=root;...
  };
  // The parser upper-cases the letter, adds the colon and trims blanks. It also drops doubled and
  // trailing slashes, so "  c = /srv/x/ " becomes "C:=/srv/x", though a lone "/" stays. Only the
  // first "=" splits, so "/a=b" stays whole. In the long row only G survives. Dropped are an entry
  // without "=", one with an empty letter, two letters or a digit, a relative or empty root, and a
  // non-ASCII letter.
  const TCase cases[] = {
      {"C=/srv/lumo/c;D=/media/usb", "C:=/srv/lumo/c;D:=/media/usb"},
      {"  c = /srv/x/ ;  d:=/y//z/  ", "C:=/srv/x;D:=/y/z"},
      {"C=/", "C:=/"},
      {"C=///", "C:=/"},
      {";;C=/a;;", "C:=/a"},
      {"C=/a;c=/b", "C:=/a"},  // first entry of a letter wins
      {"C=/a=b", "C:=/a=b"},
      {"C/srv;=/x;CD=/x;1=/x;E=relative;F=;G=/g;Ä=/u", "G:=/g"},
      {"X:=/x", "X:=/x"},
      {"garbage", ""},
  };
  TTempDrives drives;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    // The variable changes between calls and each call must reflect it, so DriveMap reads the
    // environment every time and does not keep an earlier answer.
    qputenv("LUMO_DRIVES", c.Value);
    EXPECT_EQ(MapText(fs::DriveMap()), QString::fromUtf8(c.Expected));
  }
}

// Without a usable LUMO_DRIVES, C: falls back to a folder under the data home, and DriveMap
// creates that folder itself.
TEST(FsDriveMap, WithoutVariableCIsUnderXdgDataHomeAndCreated) {
  TTempDrives drives;
  TEnvVar xdg("XDG_DATA_HOME");
  TEnvVar home("HOME");
  // Fresh temporary folders make the fallback path predictable and let the test see that it was
  // created.
  QTemporaryDir dataHome, homeDir;
  xdg.Set(dataHome.path());
  home.Set(homeDir.path());
  const QString expected = dataHome.path() + "/lumo/C";
  // Unset, empty and blank-only values all count as no mapping.
  for (const char* value : {"<unset>", "", "   "}) {
    SCOPED_TRACE(value);
    if (QByteArray(value) == "<unset>")
      qunsetenv("LUMO_DRIVES");
    else
      qputenv("LUMO_DRIVES", value);
    // Removing the folder first proves that this round's DriveMap call created it, not an earlier
    // round.
    QDir(expected).removeRecursively();
    EXPECT_EQ(MapText(fs::DriveMap()), "C:=" + expected);
    EXPECT_TRUE(QDir(expected).exists());
    EXPECT_EQ(fs::Drives(), QStringList{"C:"});
  }

  // Unset or relative XDG_DATA_HOME: the home's ~/.local/share.
  qunsetenv("LUMO_DRIVES");
  // Used when XDG_DATA_HOME gives no absolute folder: the home's .local/share takes its place.
  const QString underHome = homeDir.path() + "/.local/share/lumo/C";
  xdg.Unset();
  EXPECT_EQ(MapText(fs::DriveMap()), "C:=" + underHome);
  EXPECT_TRUE(QDir(underHome).exists());
  // A relative XDG_DATA_HOME is ignored just like an unset one.
  xdg.Set("relative/data");
  EXPECT_EQ(MapText(fs::DriveMap()), "C:=" + underHome);
}

// A drive exists only when it is mapped and its native root folder is present.
TEST(FsDriveMap, DriveExistsNeedsMappingAndRoot) {
  TTempDrives drives({"C", "D"});
  // D is mapped before C, yet Drives lists C: then D:. E is mapped to a folder that is never made
  // and is left out of the list.
  qputenv("LUMO_DRIVES", ("D=" + drives.Root("D") + ";C=" + drives.Root("C") +
                          ";E=" + drives.Scratch() + "/missing")
                             .toUtf8());
  EXPECT_EQ(fs::Drives(), (QStringList{"C:", "D:"}));
  struct TCase {
    const char* Drive;
    bool Exists;
  };
  // The colon and the letter's case are optional, and anything after "X:" is ignored. Texts that
  // are not one ASCII letter plus an optional colon give false.
  const TCase cases[] = {
      {"C", true},   {"c:", true},  {"D:", true},  {"d:\\RORIDUZ\\x", true},
      {"E:", false},  // mapped, root missing
      {"F:", false},  // not mapped
      {"", false},   {"CD", false}, {"1:", false}, {":", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Drive);
    EXPECT_EQ(fs::DriveExists(c.Drive), c.Exists);
  }
}

// --- suite path -> native path -----------------------------------------------------

class FsResolve : public ::testing::Test {
 protected:
  // The fixture builds one known file and the pair "Both"/"BOTH" to check that an exact name beats
  // a case-folded one. It also builds "Ärger" to check case folding outside ASCII.
  void SetUp() override {
    QDir root(fDrives.Root("C"));
    root.mkpath("RORIDUZ/Data1001");
    root.mkpath("Both");
    root.mkpath("BOTH");
    root.mkpath(QString::fromUtf8("Ärger"));
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/Data1001/Lumo.ini"), "x");
  }
  // Turns a path below C:'s native root into the full native path; an empty text means the root
  // itself, as "C:\\" and "C:" expect.
  QString N(const QString& aRelative) const {
    return aRelative.isEmpty() ? fDrives.Root("C") : fDrives.Native("C", aRelative);
  }
  TTempDrives fDrives;
};

TEST_F(FsResolve, TakesRealCaseAndKeepsGivenCaseOfMissingParts) {
  struct TCase {
    const char* Suite;
    const char* Native;  // below the root of C:
  };
  // Existing parts take the case found on disk, while missing ones keep the given case. Once a
  // part is missing, later parts are not matched either, so "NEU\\data1001" stays as written. "."
  // and ".." are resolved as text, even through a missing part. A trailing delimiter survives as a
  // trailing "/", and "/" and doubled delimiters are accepted.
  const TCase cases[] = {
      {"C:\\RORIDUZ\\Data1001\\Lumo.ini", "RORIDUZ/Data1001/Lumo.ini"},
      {"C:\\roriduz\\DATA1001\\LUMO.INI", "RORIDUZ/Data1001/Lumo.ini"},
      {"c:/roriduz//data1001\\\\lumo.ini", "RORIDUZ/Data1001/Lumo.ini"},
      {"C:\\RORIDUZ\\Missing\\Sub.TXT", "RORIDUZ/Missing/Sub.TXT"},
      {"C:\\roriduz\\NEU\\data1001", "RORIDUZ/NEU/data1001"},
      {"C:\\RORIDUZ\\.\\Data1001\\..\\x", "RORIDUZ/x"},
      {"C:\\missing\\..\\roriduz", "RORIDUZ"},
      {"C:\\RORIDUZ\\", "RORIDUZ/"},
      {"C:\\Both", "Both"},  // the exact name wins over another case
      {"C:\\BOTH", "BOTH"},
      {"C:\\ärger\\X", "Ärger/X"},
      {"C:\\", ""},
      {"C:", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Suite);
    EXPECT_EQ(fs::ToNativePath(QString::fromUtf8(c.Suite)), N(QString::fromUtf8(c.Native)));
  }
}

// Names outside ASCII that fold onto ASCII letters, in the name looked for and
// in the folder: both sides of the case-insensitive match.
TEST_F(FsResolve, FoldsLikeTheCaseInsensitiveCompareOnBothSides) {
  // Folder F holds names mixing ASCII with the Kelvin sign, sharp s and long s, so matching is
  // checked in both directions.
  QDir root(fDrives.Root("C"));
  root.mkpath("F");
  for (const char* name : {"k.txt",
                           "\xE2\x84\xAA"
                           "e.txt",
                           "s\xC3\x9F.txt",
                           "\xC5\xBF"
                           "x.txt"})
    TTempDrives::WriteNative(fDrives.Native("C", QString::fromUtf8("F/") + QString::fromUtf8(name)),
                             "");
  struct TCase {
    const char* Suite;
    const char* Native;
  };
  // The Kelvin sign and long s fold onto k and s, and the capital sharp s folds onto the small
  // one. Sharp s never expands to "ss". A name that matches nothing, such as "k.txt." or "k.tx",
  // keeps its given spelling.
  const TCase cases[] = {
      {"C:\\f\\\xE2\x84\xAA.TXT", "F/k.txt"},  // Kelvin sign looked for, ASCII on disk
      {"C:\\f\\KE.txt",
       "F/\xE2\x84\xAA"
       "e.txt"},  // ASCII looked for, Kelvin sign on disk
      {"C:\\f\\SX.TXT",
       "F/\xC5\xBF"
       "x.txt"},                                        // long s on disk
      {"C:\\f\\S\xE1\xBA\x9E.TXT", "F/s\xC3\x9F.txt"},  // capital sharp s
      {"C:\\f\\sss.txt", "F/sss.txt"},                  // sharp s is not "ss"
      {"C:\\f\\k.txt.", "F/k.txt."},
      {"C:\\f\\k.tx", "F/k.tx"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Suite);
    EXPECT_EQ(fs::ToNativePath(QString::fromUtf8(c.Suite)), N(QString::fromUtf8(c.Native)));
  }
}

// A name looked up before is looked up again after the folder changed, by the
// calling program or anyone else, also when the folder had been quiet for a
// while (then the earlier answer is kept as long as the folder stays so).
TEST_F(FsResolve, AnswersFollowTheFolderAfterItChanges) {
  // Fifty files make the folder more than trivially small; whatever the resolver keeps per folder
  // must still notice a single new name.
  QDir root(fDrives.Root("C"));
  root.mkpath("PDF");
  for (int i = 0; i < 50; ++i)
    TTempDrives::WriteNative(fDrives.Native("C", QString("PDF/alt%1.pdf").arg(i)), "");
  const QString suite = "C:\\PDF\\neu.pdf";
  // A 250 ms pause lets the folder go quiet before the next lookup.
  const auto settle = [] { QThread::msleep(250); };
  settle();
  // Nothing matches yet, so the given case comes back, twice in a row.
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/neu.pdf"));
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/neu.pdf"));
  // The file appears right after two lookups, and the very next lookup must already see it.
  TTempDrives::WriteNative(N("PDF/NEU.PDF"), "");
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/NEU.PDF"));
  settle();
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/NEU.PDF"));
  // A rename that changes only the case must show up at once.
  ASSERT_TRUE(QFile::rename(N("PDF/NEU.PDF"), N("PDF/Neu.Pdf")));
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/Neu.Pdf"));
  settle();
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/Neu.Pdf"));
  ASSERT_TRUE(QFile::remove(N("PDF/Neu.Pdf")));
  // Once the file is gone, the answer falls back to the given spelling "neu.pdf".
  EXPECT_EQ(fs::ToNativePath(suite), N("PDF/neu.pdf"));
}

// A path resolved ahead on another thread resolves at its use as it would have
// without, also when its folder changed after the prefetch.
TEST_F(FsResolve, APrefetchedPathResolvesAsWithout) {
  QDir(fDrives.Root("C")).mkpath("AUSGABE");
  for (int i = 0; i < 50; ++i)
    TTempDrives::WriteNative(fDrives.Native("C", QString("AUSGABE/alt%1.pdf").arg(i)), "");
  QThread::msleep(250);
  const QString suite = "C:\\ausgabe\\neu.pdf";
  // Prefetch resolves on another thread, and the short sleep lets that run before the real lookup.
  // The real lookup must give what a plain lookup would.
  fs::Prefetch(suite);
  QThread::msleep(50);
  EXPECT_EQ(fs::ToNativePath(suite), N("AUSGABE/neu.pdf"));
  // The file is created after the second prefetch, so a prefetched answer would be stale. The use
  // must still see "Neu.PDF".
  fs::Prefetch(suite);
  TTempDrives::WriteNative(N("AUSGABE/Neu.PDF"), "");
  QThread::msleep(50);
  EXPECT_EQ(fs::ToNativePath(suite), N("AUSGABE/Neu.PDF"));
}

TEST_F(FsResolve, RefusesPathsOutsideTheDrives) {
  // Each of these gives an empty QString. They are relative, rooted or UNC paths, drive-relative
  // "C:RORIDUZ", a bare or digit letter, and an unmapped drive. Any ".." that climbs above the
  // drive root is refused too, even if the text would lead back into the drive folder. So is an
  // embedded NUL.
  const QString refused[] = {
      "",
      "RORIDUZ\\lumo.ini",
      "\\RORIDUZ\\lumo.ini",
      "\\\\server\\share\\x",
      "C:RORIDUZ",
      "C",
      "1:\\x",
      "D:\\RORIDUZ",  // not mapped
      "C:\\..",
      "C:\\..\\drive_C\\RORIDUZ",
      "C:\\RORIDUZ\\..\\..\\etc\\passwd",
      "C:/a/b/../../../x",
      QString("C:\\RORIDUZ") + QChar(0) + "x",
  };
  for (const QString& path : refused) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(fs::ToNativePath(path), QString());
  }
}

// --- native path -> suite path -----------------------------------------------------

TEST(FsToSuitePath, LongestRootWinsAndRealNamesAreKept) {
  TTempDrives drives({"C"});
  const QString c = drives.Root("C");
  // D's root lies inside C's root, so a path under it fits both. The longer root must win.
  qputenv("LUMO_DRIVES", ("C=" + c + ";D=" + c + "/usb").toUtf8());
  struct TCase {
    QString Native;
    QString Suite;
  };
  // "/usbx" is not under "/usb", because a root only matches up to a separator. ".", ".." and
  // doubled slashes are normalized while the native case stays. A "\\" inside a native name, or a
  // path outside every root, relative or empty, gives "".
  const TCase cases[] = {
      {c + "/RORIDUZ/Lumo.ini", "C:\\RORIDUZ\\Lumo.ini"},
      {c + "/usb/x", "D:\\x"},
      {c + "/usb", "D:\\"},
      {c + "/usbx/y", "C:\\usbx\\y"},
      {c, "C:\\"},
      {c + "/", "C:\\"},
      {c + "//A/./B/../b", "C:\\A\\b"},
      {c + "/a\\b", ""},  // no suite form for a "\" inside a name
      {drives.Scratch() + "/x", ""},
      {"relative/x", ""},
      {"", ""},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Native.toStdString());
    EXPECT_EQ(fs::ToSuitePath(t.Native), t.Suite);
  }
}

TEST(FsToSuitePath, RootOfTheFileSystemAndRootsBehindLinks) {
  TTempDrives drives({"C"});
  // With "/" as the root, every absolute path maps to C:, and "/" itself becomes "C:\\".
  qputenv("LUMO_DRIVES", "C=/");
  EXPECT_EQ(fs::ToSuitePath("/etc/passwd"), "C:\\etc\\passwd");
  EXPECT_EQ(fs::ToSuitePath("/"), "C:\\");

  const QString link = drives.Scratch() + "/linkroot";
  // C:'s root is given as a link; both the link path and the real, canonical path must map back to
  // C:.
  ASSERT_TRUE(QFile::link(drives.Root("C"), link));
  qputenv("LUMO_DRIVES", ("C=" + link).toUtf8());
  EXPECT_EQ(fs::ToSuitePath(link + "/A"), "C:\\A");
  EXPECT_EQ(fs::ToSuitePath(QDir(drives.Root("C")).canonicalPath() + "/A"), "C:\\A");
}

TEST(FsToSuitePath, RoundTripGivesTheRealCase) {
  TTempDrives drives;
  QDir(drives.Root("C")).mkpath("RORIDUZ/Temp_Directory_Lumo");
  // ToNativePath takes the disk's case for the existing folders and keeps the given case for the
  // missing file; ToSuitePath returns exactly those names.
  const QString native = fs::ToNativePath("C:\\roriduz\\TEMP_DIRECTORY_LUMO\\Zahlschein.ini");
  EXPECT_EQ(fs::ToSuitePath(native), "C:\\RORIDUZ\\Temp_Directory_Lumo\\Zahlschein.ini");
}

// --- executable ---------------------------------------------------------------------

TEST(FsExeSuitePath, EnvironmentThenMappingThenDefault) {
  TTempDrives drives;
  // The test binary's own path, used to predict what ExeSuitePath derives.
  const QString exe = QFile::symLinkTarget("/proc/self/exe");
  ASSERT_FALSE(exe.isEmpty());

  // A non-empty LUMO_EXE is returned as it stands.
  qputenv("LUMO_EXE", "C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  EXPECT_EQ(fs::ExeSuitePath(), "C:\\LUMOCODE\\ZAHLSCHEIN.EXE");

  // With LUMO_EXE empty, the drives here do not cover the test binary. Only its file name is kept,
  // placed under C:\RORIDUZ.
  qputenv("LUMO_EXE", "");  // empty counts as unset
  EXPECT_EQ(fs::ExeSuitePath(), "C:\\RORIDUZ\\" + QFileInfo(exe).fileName());

  // Once C= "/" covers every absolute path, the executable's real path is returned, with "\\" for
  // "/".
  qputenv("LUMO_DRIVES", "C=/");
  EXPECT_EQ(fs::ExeSuitePath(), "C:" + QString(exe).replace('/', '\\'));
}

// --- path texts ----------------------------------------------------------------------

TEST(FsPathText, SplitsSuitePaths) {
  struct TCase {
    const char* Path;
    const char* FilePath;
    const char* FileDir;
    const char* FileName;
    const char* FileExt;
    const char* FileDrive;
  };
  // FilePath keeps the last delimiter. FileDir drops it except at a drive root or when it follows
  // another delimiter. "/" counts as a delimiter. The extension starts at the name's last dot, so
  // ".profile" is all extension. Only an ASCII letter plus colon is a drive, so "1:" and UNC paths
  // give "".
  const TCase cases[] = {
      {"C:\\A\\b.ini", "C:\\A\\", "C:\\A", "b.ini", ".ini", "C:"},
      {"C:\\b.ini", "C:\\", "C:\\", "b.ini", ".ini", "C:"},
      {"C:b.ini", "C:", "C:", "b.ini", ".ini", "C:"},
      {"b.ini", "", "", "b.ini", ".ini", ""},
      {"C:\\A.d\\b", "C:\\A.d\\", "C:\\A.d", "b", "", "C:"},
      {"c:/A/b.tar.gz", "c:/A/", "c:/A", "b.tar.gz", ".gz", "c:"},
      {"C:\\A\\", "C:\\A\\", "C:\\A", "", "", "C:"},
      {"C:\\A\\\\b", "C:\\A\\\\", "C:\\A\\\\", "b", "", "C:"},
      {"\\\\srv\\share\\x.y", "\\\\srv\\share\\", "\\\\srv\\share", "x.y", ".y", ""},
      {".profile", "", "", ".profile", ".profile", ""},
      {"1:\\x", "1:\\", "1:\\", "x", "", ""},
      {"", "", "", "", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(fs::ExtractFilePath(c.Path), c.FilePath);
    EXPECT_EQ(fs::ExtractFileDir(c.Path), c.FileDir);
    EXPECT_EQ(fs::ExtractFileName(c.Path), c.FileName);
    EXPECT_EQ(fs::ExtractFileExt(c.Path), c.FileExt);
    EXPECT_EQ(fs::ExtractFileDrive(c.Path), c.FileDrive);
  }
}

TEST(FsPathText, ChangesExtensionsAndTrailingDelimiters) {
  struct TCase {
    const char* Path;
    const char* Ext;
    const char* Changed;
  };
  // Only a dot in the name part counts: the dot in "A.d" is ignored, so ".ini" is appended. An
  // empty extension removes it, and an empty path gives the extension alone.
  const TCase ext[] = {
      {"C:\\A\\b.ini", ".bak", "C:\\A\\b.bak"},
      {"C:\\A.d\\b", ".ini", "C:\\A.d\\b.ini"},
      {"b.ini", "", "b"},
      {"b.tar.gz", ".zip", "b.tar.zip"},
      {"", ".ini", ".ini"},
  };
  for (const TCase& c : ext) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(fs::ChangeFileExt(c.Path, c.Ext), c.Changed);
  }

  struct TDelim {
    const char* Path;
    const char* Included;
    const char* Excluded;
  };
  // Include adds "\\" only when the text does not already end in "\\" or "/". Exclude removes
  // exactly one delimiter, so "C:\\" becomes "C:".
  const TDelim delims[] = {
      {"C:\\A", "C:\\A\\", "C:\\A"}, {"C:\\A\\", "C:\\A\\", "C:\\A"},
      {"C:/A/", "C:/A/", "C:/A"},    {"C:\\A\\\\", "C:\\A\\\\", "C:\\A\\"},  // only one goes
      {"C:\\", "C:\\", "C:"},        {"", "\\", ""},
  };
  for (const TDelim& c : delims) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(fs::IncludeTrailingPathDelimiter(c.Path), c.Included);
    EXPECT_EQ(fs::ExcludeTrailingPathDelimiter(c.Path), c.Excluded);
  }
}

TEST(FsMask, MatchesLikeTheSuitesWildcards) {
  struct TCase {
    const char* Name;
    const char* Mask;
    bool Matches;
  };
  // Matching ignores case, also for "Ä". "*" takes any run, even an empty one, and "?" takes
  // exactly one character. A ".*" tail also matches a name with no dot at all. An empty mask
  // matches only an empty name. The last row must fail because the name ends in b and the mask in
  // c.
  const TCase cases[] = {
      {"lumo.ini", "*.ini", true},
      {"LUMO.INI", "*.ini", true},
      {"lumo.ini.bak", "*.ini", false},
      {"README", "*.*", true},  // "*.*" takes names without a dot too
      {"a.b.c", "*.*", true},
      {"lumo", "lumo.*", true},
      {"lumox", "lumo.*", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      {"Errorlog12.cds", "ERRORLOG*.CDS", true},
      {"Errorlog.cds", "Errorlog?.cds", false},
      {"aaa", "a*a*a", true},
      {"aa", "a*a*a", false},
      {"", "*", true},
      {"a", "", false},
      {"", "", true},
      {"x", "?", true},
      {"", "?", false},
      {"Äpfel.TXT", "ä*.txt", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " ~ " + c.Mask);
    EXPECT_EQ(fs::MatchesMask(QString::fromUtf8(c.Name), QString::fromUtf8(c.Mask)), c.Matches);
  }
}

}  // namespace

// Only the middle part is shortened so that the whole name fits MaxFileNameBytes in UTF-8. The cut
// falls on whole characters, and head and tail stay intact.
TEST(FsPathText, FitFileNameCutsOnlyTheMiddleAndWholeCharacters) {
  const int max = fs::MaxFileNameBytes();
  ASSERT_LT(max, 255) << "room for the temporary file's suffix";
  const QString head = "Zahlschein_vom_2026-12-17_Zur_DruckNr_";
  const QString tail = "_DATA1001.pdf";
  // Head and tail are ASCII, 38 and 13 characters, so frei is max minus 51 bytes left for the
  // middle.
  const int frei = max - int(head.size() + tail.size());
  struct TCase {
    const char* Name;
    QString Cuttable;
    QString Kept;
  };
  // Each ü takes two bytes, so frei of them fill 2·frei bytes and only frei/2 fit. For example,
  // frei 100 keeps 50.
  const QString umlaute = QString(frei, QChar(0x00FC));         // 2 bytes each
  // The emoji is four UTF-8 bytes. After frei−2 x's only two bytes remain, so the whole pair is
  // dropped, never half of it.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, a surrogate pair
  const TCase cases[] = {
      {"short", "4711", "4711"},
      {"exactly fitting", QString(frei, 'x'), QString(frei, 'x')},
      {"one too many", QString(frei + 1, 'x'), QString(frei, 'x')},
      {"300 characters", QString(300, '7'), QString(frei, '7')},
      {"two-byte characters", umlaute, umlaute.left(frei / 2)},
      {"a pair never split", QString(frei - 2, 'x') + emoji, QString(frei - 2, 'x')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = fs::FitFileName(head, c.Cuttable, tail);
    EXPECT_EQ(name, head + c.Kept + tail);
    EXPECT_LE(name.toUtf8().size(), max);
  }
  // A head that already uses all max bytes leaves no room for ".pdf", so the result is empty.
  EXPECT_EQ(fs::FitFileName(QString(max, 'h'), "x", ".pdf"), QString()) << "no room at all";
}
