/*
 * Tests packing and unpacking in TZipEtUnzip2019 against real files on a temporary drive C,
 * checking the results with the unzip and zipinfo tools and with archives built entry by entry
 * through libzip. ZipTest gives each test its own TTempDrives and TZipEtUnzip2019, plus helpers
 * that map drive-relative paths to native ones, list a folder tree, run a tool and write a raw
 * archive. Packing tests watch the progress callback, the filters and the status codes. Unpacking
 * tests check that short targets, unsafe names, links, damaged data and oversized contents are
 * refused and what is left on disk afterwards. A last test calls archive::EntryParts and
 * archive::LinkStaysInside directly.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include "data/uZipEtUnzip2019_lm.h"
#include "platform/fs/uFs.h"
#include "platform/zip/uZip.h"
#include "tests/support/uTempDrives.h"

namespace {

// One entry of a hand-made archive; a link entry carries its target as data.
struct TRawEntry {
  QByteArray Name;
  QByteArray Data;
  // Marks the entry as a Unix symbolic link in MakeArchive; Data is then the link's target.
  bool Link = false;
};

// The same file is named two ways: as a drive path such as "C:\\QUELLE" for fZip, and through
// Native for direct checks.
class ZipTest : public ::testing::Test {
 protected:
  QString Native(const QString& aRelative) const { return fDrives.Native("C", aRelative); }
  void Write(const QString& aRelative, const QByteArray& aData) const {
    TTempDrives::WriteNative(Native(aRelative), aData);
  }
  // The files below a native folder, relative and sorted, links marked with "@".
  static QStringList Tree(const QString& aNative) {
    QStringList result;
    // Hidden and System include dot files; without FollowSymlinks the iterator does not descend
    // through a linked folder, so a link loop ends.
    QDirIterator it(aNative, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      const QFileInfo info = it.fileInfo();
      // Real folders are left out, so only files and links appear; a link to a folder is still
      // listed and marked.
      if (info.isDir() && !info.isSymLink()) continue;
      result << QDir(aNative).relativeFilePath(info.filePath()) + (info.isSymLink() ? "@" : "");
    }
    // Sorting makes the comparison independent of the order the iterator visits entries.
    result.sort();
    return result;
  }
  // Runs a standard tool; the exit code and what it wrote.
  static int Run(const QString& aProgram, const QStringList& aArgs, QString* aOutput = nullptr) {
    QProcess p;
    p.start(aProgram, aArgs);
    // A tool that fails to start or runs past 30 seconds gives -1.
    if (!p.waitForFinished(30000)) return -1;
    if (aOutput) *aOutput = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
  }
  // An archive written by libzip itself, with names exactly as given.
  void MakeArchive(const QString& aRelative, const std::vector<TRawEntry>& aEntries) const {
    QDir().mkpath(QFileInfo(Native(aRelative)).path());
    int error = 0;
    // ZIP_TRUNCATE replaces an archive of the same name, which the loop over unsafe names relies
    // on.
    zip_t* z = zip_open(QFile::encodeName(Native(aRelative)).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                        &error);
    ASSERT_NE(z, nullptr);
    for (const TRawEntry& e : aEntries) {
      // libzip references the buffer without taking ownership; it is read at zip_close, while
      // aEntries is still alive.
      zip_source_t* s = zip_source_buffer(z, e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
      // ZIP_FL_ENC_RAW stores the name byte for byte, so names like "..\\boese.txt" or
      // "C:boese.txt" reach the archive unchanged.
      const zip_int64_t i = zip_file_add(z, e.Name.constData(), s, ZIP_FL_ENC_RAW);
      ASSERT_GE(i, 0) << e.Name.constData();
      // 0120777 is the Unix link file type with all permissions, kept in the upper 16 bits of the
      // external attributes for a Unix host, which is how unzip tools recognise a link.
      if (e.Link)
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(0120777) << 16);
    }
    // The archive is written here; a failure aborts the calling test.
    ASSERT_EQ(zip_close(z), 0);
  }

  TTempDrives fDrives;
  TZipEtUnzip2019 fZip;
};

TEST_F(ZipTest, AWholeTreeIsPackedWithItsProgressAndOpensInStandardTools) {
  Write("QUELLE/a.txt", "alpha");
  Write("QUELLE/Z.txt", "zulu");
  Write("QUELLE/b/c.txt", QByteArray(20000, 'c'));
  Write("QUELLE/b/d/e.txt", "echo");
  QList<int> positions;
  fZip.OnProgress = [&](int aPosition) { positions << aPosition; };

  // Trailing separators are dropped; the archive's folder is created.
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE\\/", "C:\\ARCHIV\\neu\\t.zip", "*.*", "", true));
  EXPECT_EQ(fZip.LastErrorStatusZip(), 0);
  // Four files, three steps: 1/3 and 2/3 of the way rounded to whole percents.
  EXPECT_EQ(positions, (QList<int>{0, 33, 67, 100}));
  EXPECT_EQ(fZip.ProgressBarPosition(), 100);

  const QString archive = Native("ARCHIV/neu/t.zip");
  // -tq tests every entry's check sum quietly; exit code 0 means all passed.
  EXPECT_EQ(Run("unzip", {"-tq", archive}), 0);
  QString listing;
  ASSERT_EQ(Run("zipinfo", {archive}, &listing), 0);
  EXPECT_EQ(listing.count(" def"), 4) << listing.toStdString();  // every entry deflated
  ASSERT_EQ(Run("zipinfo", {"-1", archive}, &listing), 0);
  // The expected order has a.txt before Z.txt and the folder's own files before its subfolder's,
  // so it pins the order entries are written, not a plain sort.
  EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts),
            (QStringList{"a.txt", "Z.txt", "b/c.txt", "b/d/e.txt"}));

  // A second packing counts from its own start.
  positions.clear();
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE\\b", "C:\\ARCHIV\\b.zip", "", "", true));
  // The b folder holds c.txt and d/e.txt: two files, one step, so only 0 and 100.
  EXPECT_EQ(positions, (QList<int>{0, 100}));
}

TEST_F(ZipTest, ASingleFileTreeReportsPositionOne) {
  Write("QUELLE/nur.txt", "x");
  QList<int> positions;
  fZip.OnProgress = [&](int aPosition) { positions << aPosition; };
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE", "C:\\t.zip", "*", "", true));
  // Unlike two files, which report 0 and 100, a single file reports only position 1.
  EXPECT_EQ(positions, QList<int>{1});
}

TEST_F(ZipTest, AMissingSourceFolderPacksNothing) {
  EXPECT_FALSE(fZip.ExecuteZip("C:\\FEHLT", "C:\\t.zip", "*", "", true));
  // A missing source gives -1, and no archive file is created.
  EXPECT_EQ(fZip.LastErrorStatusZip(), -1);
  EXPECT_FALSE(fs::FileExists("C:\\t.zip"));
}

TEST_F(ZipTest, AFilterThatFindsNothingWritesAnEmptyArchive) {
  Write("QUELLE/a.txt", "alpha");
  Write("alt.zip", "old archive");
  // The call reports false although the status stays 0; the old alt.zip is still overwritten.
  EXPECT_FALSE(fZip.ExecuteZip("C:\\QUELLE", "C:\\alt.zip", "*.xyz", "", true));
  EXPECT_EQ(fZip.CountFilesLastZip(), 0);
  EXPECT_EQ(fZip.LastErrorStatusZip(), 0);
  const QByteArray empty = TTempDrives::ReadNative(Native("alt.zip"));
  // 22 bytes is an end-of-central-directory record with no comment and no entries.
  EXPECT_EQ(empty.size(), 22);
  EXPECT_TRUE(empty.startsWith("PK\x05\x06"));
  QString listing;
  Run("unzip", {"-l", Native("alt.zip")}, &listing);
  EXPECT_FALSE(listing.contains("a.txt"));
}

TEST_F(ZipTest, AnInverseFilterDropsEveryPathContainingIt) {
  Write("QUELLE/a.txt", "a");
  Write("QUELLE/a.bak", "old");
  Write("QUELLE/sub/b.BAK", "old");
  Write("QUELLE/sub/c.txt", "c");
  Write("QUELLE/x.bakup", "contains it too");
  Write("QUELLE/alt.bak/keep.txt", "its folder contains it");
  // Matching is case-blind and by containment anywhere in the path: a.bak, sub/b.BAK, x.bakup and
  // all of alt.bak/ go, leaving 2 files.
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE", "C:\\t.zip", "*", "*.bak", true));
  EXPECT_EQ(fZip.CountFilesLastZip(), 2);
  EXPECT_EQ(fZip.LastErrorStatusZip(), 0);
  QString listing;
  ASSERT_EQ(Run("zipinfo", {"-1", Native("t.zip")}, &listing), 0);
  EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts), (QStringList{"a.txt", "sub/c.txt"}));
  EXPECT_EQ(Run("unzip", {"-tq", Native("t.zip")}), 0);
}

TEST_F(ZipTest, FilteredPackingWithoutSubFoldersAndAnInverseOfOnlyStars) {
  Write("QUELLE/a.cds", "a");
  Write("QUELLE/b.txt", "b");
  Write("QUELLE/sub/c.cds", "c");
  // "*.*" and "*" leave nothing of the inverse filter, so nothing is dropped.
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE", "C:\\t.zip", "*.CDS", "*.*", false));
  EXPECT_EQ(fZip.CountFilesLastZip(), 1);
  QString listing;
  ASSERT_EQ(Run("zipinfo", {"-1", Native("t.zip")}, &listing), 0);
  EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts), QStringList{"a.cds"});
}

TEST_F(ZipTest, AFolderLinkLoopDoesNotTrapThePacking) {
  Write("QUELLE/a.txt", "a");
  // The link points to its own folder; packing ends and the link adds no entry.
  ASSERT_TRUE(QFile::link(Native("QUELLE"), Native("QUELLE/schleife")));
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE", "C:\\t.zip", "*", "", true));
  QString listing;
  ASSERT_EQ(Run("zipinfo", {"-1", Native("t.zip")}, &listing), 0);
  EXPECT_EQ(listing.split('\n', Qt::SkipEmptyParts), QStringList{"a.txt"});
}

TEST_F(ZipTest, UnpackingRefusesAMissingArchiveOrAShortTarget) {
  MakeArchive("t.zip", {{"a.txt", "a"}});
  const struct {
    const char* Archive;
    const char* Target;
  } cases[] = {
      {"C:\\t.zip", "C:\\"},          // three characters
      {"C:\\t.zip", "C:\\\\"},        // one separator goes, three characters stay
      {"C:\\t.zip", "C:"},            // two
      {"C:\\fehlt.zip", "C:\\ZIEL"},  // no archive
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(fZip.ExecuteUnzip(c.Archive, c.Target)) << c.Target;
    // A short target and a missing archive both give -8.
    EXPECT_EQ(fZip.LastErrorStatusZip(), -8) << c.Archive << " " << c.Target;
  }
  // No refused call leaves anything on drive C.
  EXPECT_EQ(Tree(fDrives.Root("C")), QStringList{"t.zip"});
  // Four characters are enough.
  EXPECT_TRUE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\Z\\"));
  EXPECT_EQ(fZip.LastErrorStatusZip(), 0);
  EXPECT_EQ(TTempDrives::ReadNative(Native("Z/a.txt")), "a");
}

TEST_F(ZipTest, ATreeWithUmlautsMakesTheRoundTrip) {
  const QList<QPair<QString, QByteArray>> files = {
      {"Müller Ärger.txt", "Grüsse"},
      {"Übersicht/Größe.cds", QByteArray(70000, '\x7f')},
      {"Übersicht/leer.txt", ""},
      {"deep/er/still/é.bin", QByteArray("\0\1\2\3", 4)},
  };
  for (const auto& f : files) Write("QUELLE/" + f.first, f.second);
  ASSERT_TRUE(fZip.ExecuteZip("C:\\QUELLE", "C:\\ARCHIV\\t.zip", "*", "", true));
  EXPECT_EQ(Run("unzip", {"-tq", Native("ARCHIV/t.zip")}), 0);

  ASSERT_TRUE(fZip.ExecuteUnzip("C:\\ARCHIV\\t.zip", "C:\\ZIEL\\neu"));
  EXPECT_EQ(fZip.LastErrorStatusZip(), 0);
  EXPECT_EQ(Tree(Native("ZIEL/neu")), Tree(Native("QUELLE")));
  for (const auto& f : files)
    EXPECT_EQ(TTempDrives::ReadNative(Native("ZIEL/neu/" + f.first)), f.second)
        << qPrintable(f.first);
  // Zip times have two-second resolution, so times are compared in whole two-second units.
  EXPECT_EQ(QFileInfo(Native("ZIEL/neu/Müller Ärger.txt")).lastModified().toSecsSinceEpoch() / 2,
            QFileInfo(Native("QUELLE/Müller Ärger.txt")).lastModified().toSecsSinceEpoch() / 2);

  // Unpacking again replaces what is there.
  Write("ZIEL/neu/Übersicht/leer.txt", "changed");
  // The second unpacking overwrites the changed file with the archive's empty one.
  ASSERT_TRUE(fZip.ExecuteUnzip("C:\\ARCHIV\\t.zip", "C:\\ZIEL\\neu"));
  EXPECT_EQ(TTempDrives::ReadNative(Native("ZIEL/neu/Übersicht/leer.txt")), "");
}

// Each archive has a sound entry first: a refused archive writes nothing at all.
TEST_F(ZipTest, EntriesLandingOutsideTheTargetRefuseTheWholeArchive) {
  const struct {
    const char* Name;
    bool Link;
    const char* Data;
  } cases[] = {
      {"../boese.txt", false, "x"},
      {"a/../../boese.txt", false, "x"},
      {"..\\boese.txt", false, "x"},
      {"a\\..\\..\\boese.txt", false, "x"},
      {"/tmp/boese.txt", false, "x"},
      {"\\boese.txt", false, "x"},
      {"C:\\boese.txt", false, "x"},
      {"C:boese.txt", false, "x"},
      {"..", false, "x"},
      {"link", true, "../../ausserhalb"},
      {"sub/link", true, "/etc"},
      {"sub/link", true, "../.."},
  };
  // Each case rebuilds t.zip with the sound entry first, followed by the bad entry.
  for (const auto& c : cases) {
    MakeArchive("t.zip", {{"gut.txt", "gut"}, {c.Name, c.Data, c.Link}});
    EXPECT_FALSE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\ZIEL\\innen")) << c.Name;
    // Every unsafe name or link target is refused with -9, before gut.txt is written.
    EXPECT_EQ(fZip.LastErrorStatusZip(), -9) << c.Name;
    // Nothing anywhere in the test's folder but the archive.
    EXPECT_EQ(Tree(fDrives.Root("C") + "/.."), QStringList{"drive_C/t.zip"}) << c.Name;
  }
}

// Link entries become plain files holding their target text; "sub/../sub" is accepted because it
// stays inside.
TEST_F(ZipTest, LinksInsideTheArchiveBecomePlainFiles) {
  MakeArchive("t.zip",
              {{"sub/x.txt", "x"}, {"sub/link", "x.txt", true}, {"oben", "sub/../sub", true}});
  ASSERT_TRUE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\ZIEL"));
  EXPECT_EQ(Tree(Native("ZIEL")), (QStringList{"oben", "sub/link", "sub/x.txt"}));
  EXPECT_EQ(TTempDrives::ReadNative(Native("ZIEL/sub/link")), "x.txt");
}

TEST_F(ZipTest, ALinkAlreadyInTheTargetIsNeverFollowed) {
  QDir().mkpath(fDrives.Scratch() + "/draussen");
  Write("ZIEL/platzhalter", "");
  ASSERT_TRUE(QFile::link(fDrives.Scratch() + "/draussen", Native("ZIEL/ausgang")));
  ASSERT_TRUE(QFile::link(fDrives.Scratch() + "/draussen/datei", Native("ZIEL/datei")));
  MakeArchive("t.zip", {{"ausgang/x.txt", "x"}});
  // The entry would go through the existing link ausgang into draussen, so the whole archive is
  // refused with -9.
  EXPECT_FALSE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\ZIEL"));
  EXPECT_EQ(fZip.LastErrorStatusZip(), -9);
  EXPECT_TRUE(QDir(fDrives.Scratch() + "/draussen").isEmpty());

  // A file entry replaces a link of its name instead of writing through it.
  MakeArchive("t.zip", {{"datei", "neu"}});
  // The file entry replaces the link datei itself; draussen stays empty.
  ASSERT_TRUE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\ZIEL"));
  EXPECT_TRUE(QDir(fDrives.Scratch() + "/draussen").isEmpty());
  EXPECT_EQ(TTempDrives::ReadNative(Native("ZIEL/datei")), "neu");
  EXPECT_FALSE(QFileInfo(Native("ZIEL/datei")).isSymLink());
}

TEST_F(ZipTest, ADamagedArchiveLeavesNoHalfWrittenFile) {
  const QByteArray data(5000, 'd');
  MakeArchive("t.zip", {{"a.txt", "a"}, {"b.txt", data}});
  QByteArray bytes = TTempDrives::ReadNative(Native("t.zip"));
  // One changed byte in the middle of the second entry's data breaks its stream
  // or its check sum.
  const qsizetype header = bytes.indexOf("PK\x03\x04", 4);
  ASSERT_GT(header, 0);
  // Reads aSize bytes at aAt as a little-endian number, as zip headers store them.
  const auto le = [&](qsizetype aAt, int aSize) {
    quint32 v = 0;
    for (int i = aSize - 1; i >= 0; --i) v = v << 8 | quint8(bytes[aAt + i]);
    return qsizetype(v);
  };
  // A local header is 30 fixed bytes followed by the name (length at offset 26) and the extra
  // field (length at 28); the compressed size is at 18, so this points halfway into b.txt's data.
  const qsizetype at =
      header + 30 + le(header + 26, 2) + le(header + 28, 2) + le(header + 18, 4) / 2;
  // XOR with 0x55 always changes the byte.
  bytes[at] = char(bytes[at] ^ 0x55);
  Write("t.zip", bytes);
  EXPECT_FALSE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\ZIEL"));
  EXPECT_EQ(fZip.LastErrorStatusZip(), -9);
  // a.txt, unpacked before the damage, stays; no partial b.txt is left.
  EXPECT_EQ(Tree(Native("ZIEL")), QStringList{"a.txt"});

  // A local header signature followed by junk is also refused with -9.
  Write("kaputt.zip", "PK\x03\x04 not really an archive");
  EXPECT_FALSE(fZip.ExecuteUnzip("C:\\kaputt.zip", "C:\\ZIEL2"));
  EXPECT_EQ(fZip.LastErrorStatusZip(), -9);
}

TEST_F(ZipTest, AnArchiveBuiltToFillTheDiskIsRefusedBeforeAnythingIsWritten) {
  // 80 MiB of zeros deflates to under 1 MiB; the whole archive is refused before gut.txt is
  // written and ZIEL is created.
  MakeArchive("bombe.zip", {{"gut.txt", "gut"}, {"null.bin", QByteArray(80 << 20, '\0')}});
  ASSERT_LT(QFileInfo(Native("bombe.zip")).size(), 1 << 20);
  EXPECT_FALSE(fZip.ExecuteUnzip("C:\\bombe.zip", "C:\\ZIEL"));
  EXPECT_EQ(fZip.LastErrorStatusZip(), -9);
  EXPECT_EQ(Tree(fDrives.Root("C")), QStringList{"bombe.zip"});
  EXPECT_FALSE(QFileInfo::exists(Native("ZIEL")));
  // Text that packs as well but stays small unpacks as always.
  MakeArchive("text.zip", {{"viel.txt", QByteArray(4 << 20, 'a')}});
  EXPECT_TRUE(fZip.ExecuteUnzip("C:\\text.zip", "C:\\ZIEL"));
  EXPECT_EQ(QFileInfo(Native("ZIEL/viel.txt")).size(), 4 << 20);
}

TEST_F(ZipTest, UnpackingMeetsExistingNamesWithoutRegardToCase) {
  Write("ZIEL/DATA1001/KUNDEN.CDS", "alt");
  // Names made by the archive itself are met the same way by later entries.
  MakeArchive("t.zip", {{"data1001/kunden.cds", "neu"},
                        {"data1001/neu.cds", "n"},
                        {"Data1001/NEU.CDS", "n2"},
                        {"neu/a.txt", "a"},
                        {"NEU/b.txt", "b"}});
  // The existing DATA1001 and KUNDEN.CDS are reused under their old spelling; neu.cds is written
  // first and then overwritten by NEU.CDS, and neu/ and NEU/ merge into neu/.
  ASSERT_TRUE(fZip.ExecuteUnzip("C:\\t.zip", "C:\\ziel"));
  EXPECT_EQ(Tree(Native("ZIEL")),
            (QStringList{"DATA1001/KUNDEN.CDS", "DATA1001/neu.cds", "neu/a.txt", "neu/b.txt"}));
  EXPECT_EQ(TTempDrives::ReadNative(Native("ZIEL/DATA1001/neu.cds")), "n2");
  EXPECT_EQ(TTempDrives::ReadNative(Native("ZIEL/DATA1001/KUNDEN.CDS")), "neu");
}

// Line carries __LINE__ so a failing case can be found.
TEST(ZipNamesTest, EntryNamesBecomeComponentsBelowTheTarget) {
  const struct {
    int Line;
    const char* Name;
    bool Ok;
    QStringList Parts;
  } cases[] = {
      {__LINE__, "a.txt", true, {"a.txt"}},
      {__LINE__, "a/b/c.txt", true, {"a", "b", "c.txt"}},
      {__LINE__, "a\\b.txt", true, {"a", "b.txt"}},
      {__LINE__, "./a//b/./c", true, {"a", "b", "c"}},
      {__LINE__, "dir/", true, {"dir"}},
      {__LINE__, "./", true, {}},
      {__LINE__, "a..b/..c", true, {"a..b", "..c"}},
      {__LINE__, "ab:c", true, {"ab:c"}},
      {__LINE__, "x:y", false, {}},
      {__LINE__, "", false, {}},
      {__LINE__, "/", false, {}},
      {__LINE__, "/etc/passwd", false, {}},
      {__LINE__, "\\\\server\\share", false, {}},
      {__LINE__, "D:", false, {}},
      {__LINE__, "d:/x", false, {}},
      {__LINE__, "a/..", false, {}},
      {__LINE__, "a/../b", false, {}},
  };
  for (const auto& c : cases) {
    QStringList parts;
    // Names split on both separators, and "." and empty parts are dropped; a single letter before
    // a colon counts as a drive, and any ".." component is refused even when it would stay inside.
    EXPECT_EQ(archive::EntryParts(c.Name, parts), c.Ok) << "line " << c.Line;
    EXPECT_EQ(parts, c.Parts) << "line " << c.Line;
  }
  // The link sits in a/b, so "../../x" climbs to the target's top level and stays inside; one more
  // ".." leaves it.
  EXPECT_TRUE(archive::LinkStaysInside({"a", "b", "l"}, "../../x"));
  EXPECT_FALSE(archive::LinkStaysInside({"a", "b", "l"}, "../../../x"));
  // From the top level, "x/../.." ends one level above it, so the link is refused; an empty target
  // is refused too.
  EXPECT_FALSE(archive::LinkStaysInside({"l"}, "x/../../y"));
  EXPECT_FALSE(archive::LinkStaysInside({"l"}, ""));
}

}  // namespace
