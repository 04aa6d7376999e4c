// File, directory, listing, time and attribute operations on temporary drives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "platform/fs/uFs.h"
#include "tests/support/uQStringPrint.h"
#include "tests/support/uTempDrives.h"

// Readable texts in failure messages.
namespace {

// Runs aStep with writes to regular files cut off after aBytes, so a write fails
// half-way the way a full disk makes it fail.
bool WithFileSizeLimit(rlim_t aBytes, const std::function<bool()>& aStep) {
  // The current limits are read first so that the exact soft and hard values can be put back after
  // the step; if they cannot be read, the step is never run and false comes back.
  struct rlimit old;
  if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return false;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one back afterwards without privilege.
  struct rlimit limited = old;
  limited.rlim_cur = aBytes;
  // A write past the limit makes the kernel send SIGXFSZ, whose default action ends the process.
  // With the signal ignored, the write returns an error instead, so the code under test sees an
  // ordinary failed write. The earlier handler is kept so it can be restored.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limited);
  // The limit and then the handler are restored after the step, whatever it returned, so later
  // tests write without a limit.
  const bool result = aStep();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return result;
}

// Each test gets a fresh TTempDrives. The helpers turn a path relative to the root of C: into a
// native path, so a test can set up and inspect files directly, beside the fs calls under test,
// which take drive paths such as "C:\\RORIDUZ\\x".
class FsFiles : public ::testing::Test {
 protected:
  // Native path below the root of C:.
  QString N(const QString& aRelative) const { return fDrives.Native("C", aRelative); }
  void Write(const QString& aRelative, const QByteArray& aData) const {
    TTempDrives::WriteNative(N(aRelative), aData);
  }
  // Reads and writes go straight to the native file, bypassing the fs layer under test.
  QByteArray Read(const QString& aRelative) const { return TTempDrives::ReadNative(N(aRelative)); }
  bool Exists(const QString& aRelative) const { return QFileInfo::exists(N(aRelative)); }
  void MakeDir(const QString& aRelative) const { QDir().mkpath(N(aRelative)); }
  // Every entry name in a native directory, temporary files included.
  QStringList Entries(const QString& aRelative) const {
    // The names are sorted without regard to case, so comparing against an exact list also proves
    // that no temporary or extra file is left.
    return QDir(N(aRelative))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name | QDir::IgnoreCase);
  }
  // Only the permission bits are returned; the mask 07777 drops the file-type bits. A failed stat
  // gives 0. stat follows links, so this is the mode of a link's target.
  mode_t Mode(const QString& aRelative) const {
    struct stat st;
    return ::stat(QFile::encodeName(N(aRelative)).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
  void SetMode(const QString& aRelative, mode_t aMode) const {
    ASSERT_EQ(::chmod(QFile::encodeName(N(aRelative)).constData(), aMode), 0);
  }
  // lstat gives a link's own inode, not its target's, and 0 when the name is missing; the rename
  // test uses this to show the file itself took the new name.
  ino_t Inode(const QString& aRelative) const {
    struct stat st;
    return ::lstat(QFile::encodeName(N(aRelative)).constData(), &st) == 0 ? st.st_ino : 0;
  }

  TTempDrives fDrives;
};

// --- bad paths -----------------------------------------------------------------------

TEST_F(FsFiles, EveryOperationFailsCleanlyOnABadPath) {
  Write("RORIDUZ/lumo.ini", "keep");
  Write("RORIDUZ/good.txt", "good");
  // Every operation below must refuse each of these paths. They cover a file used as a directory,
  // an empty path, a path without a drive, an unmapped drive, ".." above the root, and an embedded
  // NUL character.
  const QString bad[] = {
      "C:\\RORIDUZ\\lumo.ini\\sub\\x.txt",  // a file used as a directory
      "C:\\RORIDUZ\\lumo.ini\\",
      "",
      "relative\\x.txt",
      "D:\\x.txt",  // unmapped
      "C:\\..\\x.txt",
      QString("C:\\x") + QChar(0) + "y",
  };
  const QString good = "C:\\RORIDUZ\\good.txt";
  for (const QString& p : bad) {
    SCOPED_TRACE(p.toStdString());
    rtl::TDateTime age = 0;
    // data starts out non-empty, so the test can see that a failed ReadFile clears it.
    QByteArray data = "old";
    EXPECT_FALSE(fs::FileExists(p));
    EXPECT_FALSE(fs::DirectoryExists(p));
    EXPECT_EQ(fs::FileSize(p), -1);
    EXPECT_FALSE(fs::FileAge(p, age));
    // 45000.5 is any valid day number with a half-day time; only the refusal matters here.
    EXPECT_FALSE(fs::SetFileAge(p, 45000.5));
    EXPECT_EQ(fs::FileGetAttr(p), -1);
    EXPECT_FALSE(fs::FileSetReadOnly(p, true));
    EXPECT_TRUE(fs::ListFiles(p).isEmpty());
    EXPECT_TRUE(fs::ListDirs(p).isEmpty());
    EXPECT_FALSE(fs::CreateDir(p));
    EXPECT_FALSE(fs::ForceDirectories(p));
    EXPECT_FALSE(fs::RemoveDir(p));
    EXPECT_FALSE(fs::DeleteTree(p));
    EXPECT_FALSE(fs::DeleteFile(p));
    // The good file is used as source and as rename source, so a wrongly accepted bad target would
    // change it; the checks after the loop catch that.
    EXPECT_FALSE(fs::CopyFile(good, p, false));
    EXPECT_FALSE(fs::CopyFile(p, "C:\\RORIDUZ\\copy.txt", false));
    EXPECT_FALSE(fs::RenameFile(p, "C:\\RORIDUZ\\moved.txt"));
    EXPECT_FALSE(fs::RenameFile(good, p));
    EXPECT_FALSE(fs::ReadFile(p, data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(fs::WriteFileAtomic(p, "new"));
  }
  // Nothing was changed on the way.
  EXPECT_EQ(Read("RORIDUZ/lumo.ini"), "keep");
  EXPECT_EQ(Read("RORIDUZ/good.txt"), "good");
  // The exact listings prove that no copy, moved file or temporary file appeared anywhere on C:.
  EXPECT_EQ(Entries("RORIDUZ"), (QStringList{"good.txt", "lumo.ini"}));
  EXPECT_EQ(Entries(""), QStringList{"RORIDUZ"});
}

TEST_F(FsFiles, DriveRootIsNeverRemovedOrRenamed) {
  Write("RORIDUZ/lumo.ini", "x");
  // All three spellings name the root of C:, the last one only after "..' is resolved.
  for (const char* root : {"C:\\", "C:", "C:\\RORIDUZ\\.."}) {
    SCOPED_TRACE(root);
    EXPECT_FALSE(fs::DeleteTree(root));
    EXPECT_FALSE(fs::RemoveDir(root));
    EXPECT_FALSE(fs::RenameFile(root, "C:\\moved"));
    EXPECT_FALSE(fs::WriteFileAtomic(root, "x"));
    // CreateDir counts an existing directory as success, and a root always exists.
    EXPECT_TRUE(fs::CreateDir(root));  // exists already
    EXPECT_TRUE(fs::DirectoryExists(root));
  }
  EXPECT_EQ(Read("RORIDUZ/lumo.ini"), "x");
}

// --- directories ---------------------------------------------------------------------

TEST_F(FsFiles, ForceDirectoriesCreatesEveryMissingLevelInTheRealCase) {
  MakeDir("RORIDUZ");
  // "roriduz" must find the existing "RORIDUZ". Only the missing levels are created with the
  // spelling given, and the root listing proves that no second directory in another case was made.
  EXPECT_TRUE(fs::ForceDirectories("C:\\roriduz\\Temp\\A\\B"));
  EXPECT_TRUE(QDir(N("RORIDUZ/Temp/A/B")).exists());
  EXPECT_EQ(Entries(""), QStringList{"RORIDUZ"});
  EXPECT_TRUE(fs::ForceDirectories("C:\\RORIDUZ\\TEMP\\a"));  // all there already
  EXPECT_TRUE(fs::DirectoryExists("c:\\roriduz\\temp\\a\\b"));

  // A drive whose root is missing is not brought into being.
  const QString missingRoot = fDrives.Scratch() + "/usb";
  // The drive map is replaced through LUMO_DRIVES, so that E: points to a folder that does not
  // exist. Neither call may create it.
  qputenv("LUMO_DRIVES", ("C=" + fDrives.Root("C") + ";E=" + missingRoot).toUtf8());
  EXPECT_FALSE(fs::ForceDirectories("E:\\RORIDUZ"));
  EXPECT_FALSE(fs::CreateDir("E:\\"));
  EXPECT_FALSE(QFileInfo::exists(missingRoot));
}

TEST_F(FsFiles, CreateDirAndRemoveDirWorkOneLevel) {
  Write("file.txt", "x");
  // CreateDir makes exactly one level and never a missing parent; ForceDirectories is the call
  // that makes many.
  EXPECT_FALSE(fs::CreateDir("C:\\A\\B"));  // parent missing
  EXPECT_FALSE(Exists("A"));
  EXPECT_TRUE(fs::CreateDir("C:\\A"));
  // Existence is checked ignoring case, so "a" counts as the "A" just made.
  EXPECT_TRUE(fs::CreateDir("C:\\a"));  // exists (other case)
  EXPECT_FALSE(fs::CreateDir("C:\\file.txt"));
  EXPECT_TRUE(fs::CreateDir("C:\\A\\B"));

  // RemoveDir takes only empty directories and never files; a second removal of the same name
  // fails.
  EXPECT_FALSE(fs::RemoveDir("C:\\A"));  // not empty
  EXPECT_FALSE(fs::RemoveDir("C:\\file.txt"));
  EXPECT_TRUE(fs::RemoveDir("C:\\a\\b"));
  EXPECT_TRUE(fs::RemoveDir("C:\\A"));
  EXPECT_FALSE(fs::RemoveDir("C:\\A"));
  EXPECT_EQ(Entries(""), QStringList{"file.txt"});
}

TEST_F(FsFiles, DeleteTreeRemovesEverythingButNeverFollowsLinks) {
  Write("outside/precious.txt", "keep");
  Write("Tree/a.txt", "a");
  Write("Tree/.hidden", "h");
  Write("Tree/Sub/Deeper/b.txt", "b");
  MakeDir("Tree/Empty");
  // A read-only file inside the tree must still go with the tree.
  SetMode("Tree/a.txt", 0444);
  // Three links inside the tree: one to a directory outside it, one to a file outside it, and one
  // dangling. DeleteTree must remove each link as a link and leave what it points to.
  ASSERT_TRUE(QFile::link(N("outside"), N("Tree/Sub/linkdir")));
  ASSERT_TRUE(QFile::link(N("outside/precious.txt"), N("Tree/linkfile")));
  ASSERT_TRUE(QFile::link(N("nowhere"), N("Tree/dangling")));

  // DeleteTree takes directories only, and a missing name is a failure.
  EXPECT_FALSE(fs::DeleteTree("C:\\Tree\\a.txt"));  // a file, not a tree
  EXPECT_FALSE(fs::DeleteTree("C:\\Missing"));
  EXPECT_TRUE(fs::DeleteTree("C:\\tree"));
  EXPECT_FALSE(Exists("Tree"));
  EXPECT_EQ(Read("outside/precious.txt"), "keep");

  // A link in place of the directory itself is refused and nothing behind it goes.
  ASSERT_TRUE(QFile::link(N("outside"), N("dirlink")));
  EXPECT_FALSE(fs::DeleteTree("C:\\dirlink"));
  EXPECT_EQ(Read("outside/precious.txt"), "keep");
}

// --- files ---------------------------------------------------------------------------

TEST_F(FsFiles, DeleteFileTakesFilesAndLinksOnly) {
  Write("a.txt", "a");
  Write("target.txt", "t");
  MakeDir("Dir");
  ASSERT_TRUE(QFile::link(N("target.txt"), N("link.txt")));
  EXPECT_FALSE(fs::DeleteFile("C:\\Dir"));
  EXPECT_FALSE(fs::DeleteFile("C:\\missing.txt"));
  // The name is matched without case, so "A.TXT" removes "a.txt".
  EXPECT_TRUE(fs::DeleteFile("C:\\A.TXT"));
  EXPECT_FALSE(Exists("a.txt"));
  // Deleting a link removes the link only; its target keeps its content.
  EXPECT_TRUE(fs::DeleteFile("C:\\link.txt"));
  EXPECT_EQ(Read("target.txt"), "t");

  // Read-only goes only after the attribute is taken away.
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\target.txt", true));
  // DeleteFile refuses a file marked read-only, even though the folder would allow it to be
  // removed.
  EXPECT_FALSE(fs::DeleteFile("C:\\target.txt"));
  EXPECT_TRUE(Exists("target.txt"));
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\target.txt", false));
  EXPECT_TRUE(fs::DeleteFile("C:\\target.txt"));
  EXPECT_EQ(Entries(""), QStringList{"Dir"});
}

TEST_F(FsFiles, CopyFileKeepsRightsAndTimeAndHonoursFailIfExists) {
  Write("RORIDUZ/Vorlage.fr3", "template");
  SetMode("RORIDUZ/Vorlage.fr3", 0640);
  // The 250 ms in the time prove that the copy keeps the modification time to the millisecond.
  const QDateTime when(QDate(2021, 6, 1), QTime(8, 30, 15, 250));
  {
    QFile f(N("RORIDUZ/Vorlage.fr3"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  MakeDir("Out");

  // Both paths are given in a different case from the names on disk. Existing folders are matched
  // without case, while the new file keeps the spelling it was given.
  EXPECT_TRUE(fs::CopyFile("C:\\roriduz\\vorlage.FR3", "C:\\OUT\\Kopie.fr3", true));
  EXPECT_EQ(Read("Out/Kopie.fr3"), "template");
  EXPECT_EQ(Mode("Out/Kopie.fr3"), 0640u);
  EXPECT_EQ(QFileInfo(N("Out/Kopie.fr3")).lastModified(), when);

  Write("Out/Old.fr3", "old");
  // With fail-if-exists set, a target that differs only in case counts as existing and stays
  // untouched.
  EXPECT_FALSE(fs::CopyFile("C:\\RORIDUZ\\Vorlage.fr3", "C:\\Out\\old.fr3", true));
  EXPECT_EQ(Read("Out/Old.fr3"), "old");
  EXPECT_TRUE(fs::CopyFile("C:\\RORIDUZ\\Vorlage.fr3", "C:\\Out\\old.fr3", false));
  // Without the flag, the target is replaced under its spelling on disk ("Old.fr3"), not the one
  // given ("old.fr3").
  EXPECT_EQ(Read("Out/Old.fr3"), "template");  // replaced under its real name

  struct TCase {
    const char* From;
    const char* To;
  };
  const TCase refused[] = {
      {"C:\\RORIDUZ\\missing.fr3", "C:\\Out\\x.fr3"},
      {"C:\\RORIDUZ", "C:\\Out\\x.fr3"},                   // source is a directory
      {"C:\\RORIDUZ\\Vorlage.fr3", "C:\\Nowhere\\x.fr3"},  // target directory missing
      {"C:\\RORIDUZ\\Vorlage.fr3", "C:\\Out"},             // target is a directory
  };
  for (const TCase& c : refused) {
    SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
    EXPECT_FALSE(fs::CopyFile(c.From, c.To, false));
  }
  // A read-only target stays as it is.
  Write("Out/Locked.fr3", "locked");
  SetMode("Out/Locked.fr3", 0444);
  // A read-only target blocks the copy, even without fail-if-exists, and its content stays.
  EXPECT_FALSE(fs::CopyFile("C:\\RORIDUZ\\Vorlage.fr3", "C:\\Out\\Locked.fr3", false));
  EXPECT_EQ(Read("Out/Locked.fr3"), "locked");

  // No temporary files are left behind.
  EXPECT_EQ(Entries("Out"), (QStringList{"Kopie.fr3", "Locked.fr3", "Old.fr3"}));
}

TEST_F(FsFiles, RenameFileReplacesInOneStepAndChangesCase) {
  Write("Temp/new.ini", "new");
  Write("Temp/lumo.ini", "old");
  const ino_t moved = Inode("Temp/new.ini");
  // Both names are given in another case than on disk. The source "new.ini" replaces "lumo.ini",
  // and only one entry remains.
  EXPECT_TRUE(fs::RenameFile("C:\\TEMP\\NEW.INI", "C:\\temp\\LUMO.INI"));
  EXPECT_EQ(Read("Temp/lumo.ini"), "new");
  EXPECT_EQ(Inode("Temp/lumo.ini"), moved);  // the file itself took the name, no copy
  EXPECT_EQ(Entries("Temp"), QStringList{"lumo.ini"});

  // A rename that changes only the case must change the spelling on disk, in either direction.
  EXPECT_TRUE(fs::RenameFile("C:\\Temp\\lumo.ini", "C:\\Temp\\Lumo.INI"));
  EXPECT_EQ(Entries("Temp"), QStringList{"Lumo.INI"});
  EXPECT_TRUE(fs::RenameFile("C:\\Temp\\Lumo.INI", "C:\\Temp\\lumo.ini"));
  EXPECT_EQ(Entries("Temp"), QStringList{"lumo.ini"});

  // Directories move too, but never onto an existing directory.
  MakeDir("Other");
  MakeDir("Busy/inside");
  // Whole directories can be renamed, content included.
  EXPECT_TRUE(fs::RenameFile("C:\\Temp", "C:\\Moved"));
  EXPECT_EQ(Read("Moved/lumo.ini"), "new");
  // An existing target directory, even an empty one, is never replaced, and neither a file nor a
  // directory may move onto it.
  EXPECT_FALSE(fs::RenameFile("C:\\Moved", "C:\\Other"));
  EXPECT_FALSE(fs::RenameFile("C:\\Moved\\lumo.ini", "C:\\Busy"));
  EXPECT_FALSE(fs::RenameFile("C:\\Moved\\missing.ini", "C:\\x.ini"));
  EXPECT_FALSE(fs::RenameFile("C:\\Moved\\lumo.ini", "C:\\Nowhere\\x.ini"));

  Write("locked.ini", "locked");
  SetMode("locked.ini", 0444);
  // A read-only target refuses the rename, and both files keep their content.
  EXPECT_FALSE(fs::RenameFile("C:\\Moved\\lumo.ini", "C:\\locked.ini"));
  EXPECT_EQ(Read("locked.ini"), "locked");
  EXPECT_EQ(Read("Moved/lumo.ini"), "new");
}

TEST_F(FsFiles, QueriesTellFilesFromDirectories) {
  Write("RORIDUZ/lumo.ini", "12345");
  Write("RORIDUZ/empty.ini", "");
  EXPECT_TRUE(fs::FileExists("C:\\roriduz\\LUMO.INI"));
  EXPECT_FALSE(fs::FileExists("C:\\RORIDUZ"));
  EXPECT_FALSE(fs::FileExists("C:\\RORIDUZ\\missing.ini"));
  EXPECT_TRUE(fs::DirectoryExists("C:\\roriduz"));
  // A trailing backslash still names the directory.
  EXPECT_TRUE(fs::DirectoryExists("C:\\roriduz\\"));
  EXPECT_FALSE(fs::DirectoryExists("C:\\RORIDUZ\\lumo.ini"));
  EXPECT_EQ(fs::FileSize("C:\\RORIDUZ\\Lumo.ini"), 5);
  EXPECT_EQ(fs::FileSize("C:\\RORIDUZ\\empty.ini"), 0);
  // FileSize gives -1 both for a directory and for a missing name, and 0 for an empty file.
  EXPECT_EQ(fs::FileSize("C:\\RORIDUZ"), -1);
  EXPECT_EQ(fs::FileSize("C:\\RORIDUZ\\missing.ini"), -1);
}

// --- listing -------------------------------------------------------------------------

TEST_F(FsFiles, ListFilesAndDirsMatchMasksAndSortWithoutCase) {
  for (const char* name : {"lumo.ini", "Lumo.INI.bak", "data.ini", "README", "Errorlog1.cds",
                           "ErrorLog22.CDS", ".hidden", "b", "A"}) {
    Write(QString("D/") + name, "x");
  }
  MakeDir("D/SubDir.ini");
  MakeDir("D/sub2");
  // A dangling link and a link to a file in the same folder; only the second counts as a file in
  // the listings.
  ASSERT_TRUE(QFile::link(N("D/nowhere"), N("D/dangling.ini")));
  ASSERT_TRUE(QFile::link(N("D/lumo.ini"), N("D/linked.ini")));

  struct TCase {
    const char* Mask;
    QStringList Files;
  };
  // The expected full listing has hidden files and the link to a file, but no directories and no
  // dangling link. Names are sorted without case.
  const QStringList all{".hidden",        "A",          "b",        "data.ini",     "Errorlog1.cds",
                        "ErrorLog22.CDS", "linked.ini", "lumo.ini", "Lumo.INI.bak", "README"};
  // Masks match without case. "*.*", "*" and "" match every name, dotless ones included, and
  // "README.*" matches "README". "?" stands for exactly one character, so "ERRORLOG?.cds" misses
  // "ErrorLog22.CDS".
  const TCase cases[] = {
      {"*", all},
      {"*.*", all},
      {"", all},
      {"*.ini", {"data.ini", "linked.ini", "lumo.ini"}},
      {"ERRORLOG?.cds", {"Errorlog1.cds"}},
      {"errorlog*.cds", {"Errorlog1.cds", "ErrorLog22.CDS"}},
      {"lumo.*", {"lumo.ini", "Lumo.INI.bak"}},
      {"README.*", {"README"}},
      {"?", {"A", "b"}},
      {"nothing*", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mask);
    EXPECT_EQ(fs::ListFiles("C:\\d", c.Mask), c.Files);
  }
  // ListDirs lists only directories, sorted without case ("sub2" before "SubDir.ini"), with the
  // same mask rules; a trailing backslash is accepted.
  EXPECT_EQ(fs::ListDirs("C:\\D"), (QStringList{"sub2", "SubDir.ini"}));
  EXPECT_EQ(fs::ListDirs("C:\\D\\", "*.INI"), QStringList{"SubDir.ini"});
  EXPECT_TRUE(fs::ListFiles("C:\\Missing").isEmpty());
  // A missing folder and a path that names a file both give an empty list.
  EXPECT_TRUE(fs::ListFiles("C:\\D\\lumo.ini").isEmpty());
}

// --- time and attributes -------------------------------------------------------------

TEST_F(FsFiles, FileAgeRoundTripsToTheMillisecond) {
  Write("a.txt", "a");
  MakeDir("Dir");
  const QDate day(2023, 3, 14);
  const QTime time(15, 9, 26, 535);
  // A TDateTime counts days, with the time as a fraction of a day, so this is the day number plus
  // 15:09:26.535.
  const rtl::TDateTime age = rtl::EncodeDate(2023, 3, 14) + rtl::EncodeTime(15, 9, 26, 535);
  // Half a millisecond in days is 0.5 / 86400000, about 5.8e-9, so EXPECT_NEAR accepts only the
  // same millisecond.
  const double halfMs = 0.5 / 86400000.0;
  for (const char* path : {"C:\\A.TXT", "C:\\dir"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs::SetFileAge(path, age));
    rtl::TDateTime back = 0;
    ASSERT_TRUE(fs::FileAge(path, back));
    EXPECT_NEAR(back, age, halfMs);
    // The native time must equal QDateTime(day, time) exactly, so SetFileAge reads the value as
    // local time, as that QDateTime is.
    EXPECT_EQ(QFileInfo(fs::ToNativePath(path)).lastModified(), QDateTime(day, time));
  }

  // A time the file system gives is read back as it is.
  const QDateTime stamp(QDate(2019, 12, 31), QTime(23, 59, 59, 999));
  {
    QFile f(N("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  rtl::TDateTime read = 0;
  ASSERT_TRUE(fs::FileAge("C:\\a.txt", read));
  EXPECT_NEAR(read, rtl::EncodeDate(2019, 12, 31) + rtl::EncodeTime(23, 59, 59, 999), halfMs);

  // A failed FileAge leaves the output unchanged (still 7), unlike ReadFile, which clears its
  // output.
  rtl::TDateTime untouched = 7;
  EXPECT_FALSE(fs::FileAge("C:\\missing.txt", untouched));
  EXPECT_EQ(untouched, 7);
  EXPECT_FALSE(fs::SetFileAge("C:\\missing.txt", age));
  // NaN and 1e12 days, far beyond any date QDateTime can hold, are refused; the last check shows
  // the file's time stayed the stamp.
  EXPECT_FALSE(fs::SetFileAge("C:\\a.txt", std::nan("")));
  EXPECT_FALSE(fs::SetFileAge("C:\\a.txt", 1e12));
  EXPECT_EQ(QFileInfo(N("a.txt")).lastModified(), stamp);
}

TEST_F(FsFiles, AttributesFollowModeNameAndKind) {
  Write("plain.txt", "x");
  Write(".hidden", "x");
  MakeDir("Dir");
  MakeDir(".hiddendir");
  struct TCase {
    const char* Path;
    int Attr;
  };
  // A leading dot makes a name hidden. Files carry faArchive, directories carry faDirectory only,
  // the root is a directory, and a missing name gives -1.
  const TCase cases[] = {
      {"C:\\Plain.txt", fs::faArchive}, {"C:\\.HIDDEN", fs::faArchive | fs::faHidden},
      {"C:\\dir", fs::faDirectory},     {"C:\\.hiddendir", fs::faDirectory | fs::faHidden},
      {"C:\\", fs::faDirectory},        {"C:\\missing", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(fs::FileGetAttr(c.Path), c.Attr);
  }

  // Read-only takes every write bit away (0664 to 0444). Clearing it gives write back to the owner
  // only (0444 to 0644), not the group's earlier bit.
  SetMode("plain.txt", 0664);
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\plain.txt", true));
  EXPECT_EQ(Mode("plain.txt"), 0444u);
  EXPECT_EQ(fs::FileGetAttr("C:\\plain.txt"), fs::faArchive | fs::faReadOnly);
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\plain.txt", false));
  EXPECT_EQ(Mode("plain.txt"), 0644u);
  EXPECT_EQ(fs::FileGetAttr("C:\\plain.txt"), fs::faArchive);
  EXPECT_FALSE(fs::FileSetReadOnly("C:\\missing", true));
}

// --- whole-file reading and writing --------------------------------------------------

TEST_F(FsFiles, WriteFileAtomicReplacesAndKeepsRights) {
  MakeDir("RORIDUZ");
  // The folder is matched without case; the new file gets the spelling given, "Lumo.ini".
  EXPECT_TRUE(fs::WriteFileAtomic("C:\\roriduz\\Lumo.ini", "[A]\r\nx=1\r\n"));
  EXPECT_EQ(Read("RORIDUZ/Lumo.ini"), "[A]\r\nx=1\r\n");
  QByteArray data;
  EXPECT_TRUE(fs::ReadFile("C:\\RORIDUZ\\LUMO.INI", data));
  EXPECT_EQ(data, "[A]\r\nx=1\r\n");

  SetMode("RORIDUZ/Lumo.ini", 0640);
  // Writing "lumo.ini" replaces the existing "Lumo.ini" under its spelling on disk and keeps its
  // mode 0640.
  EXPECT_TRUE(fs::WriteFileAtomic("C:\\RORIDUZ\\lumo.ini", "second"));
  EXPECT_EQ(Read("RORIDUZ/Lumo.ini"), "second");
  EXPECT_EQ(Mode("RORIDUZ/Lumo.ini"), 0640u);
  // A plain write differs only in not waiting for the disk.
  EXPECT_TRUE(fs::WriteFileAtomic("C:\\RORIDUZ\\lumo.ini", "plain", fs::TSync::Plain));
  EXPECT_EQ(Read("RORIDUZ/Lumo.ini"), "plain");
  EXPECT_EQ(Mode("RORIDUZ/Lumo.ini"), 0640u);

  // An empty content is a valid write and reads back as empty.
  EXPECT_TRUE(fs::WriteFileAtomic("C:\\RORIDUZ\\lumo.ini", QByteArray()));
  EXPECT_TRUE(fs::ReadFile("C:\\RORIDUZ\\lumo.ini", data));
  EXPECT_TRUE(data.isEmpty());

  // Bytes of every value come back unchanged.
  QByteArray binary;
  // i * 7 % 256 runs through all 256 byte values in turn, since 7 and 256 share no factor, so NUL
  // and high bytes are all in the 300000 bytes.
  for (int i = 0; i < 300000; ++i) binary.append(static_cast<char>(i * 7 % 256));
  EXPECT_TRUE(fs::WriteFileAtomic("C:\\RORIDUZ\\blob.bin", binary));
  EXPECT_TRUE(fs::ReadFile("C:\\RORIDUZ\\blob.bin", data));
  EXPECT_EQ(data, binary);
  // The listing is sorted without case, and it proves that neither write left a temporary file.
  EXPECT_EQ(Entries("RORIDUZ"), (QStringList{"blob.bin", "Lumo.ini"}));
}

TEST_F(FsFiles, WriteFileAtomicLeavesTheOldContentWhenItCannotWrite) {
  Write("RORIDUZ/lumo.ini", "old");
  Write("RORIDUZ/locked.ini", "locked");
  SetMode("RORIDUZ/locked.ini", 0444);
  MakeDir("RORIDUZ/Dir.ini");
  struct TCase {
    const char* Path;
  };
  // Each case must fail without creating the missing folder, replacing the directory, or touching
  // the read-only file.
  const TCase cases[] = {
      {"C:\\RORIDUZ\\Missing\\lumo.ini"},   // directory missing, not created
      {"C:\\RORIDUZ\\lumo.ini\\lumo.ini"},  // path through a file
      {"C:\\RORIDUZ\\Dir.ini"},             // a directory in the way
      {"C:\\RORIDUZ\\locked.ini"},          // read-only
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_FALSE(fs::WriteFileAtomic(c.Path, "new"));
  }
  // A write that breaks off half-way.
  const QByteArray big(qsizetype{64} * 1024, 'x');
  // big.bin is written before any limit is set, so the setup itself is not cut off.
  Write("big.bin", big);
  // With a 1024-byte limit, each 64 KiB write breaks off part-way, and each of the three steps
  // must report the failure.
  EXPECT_FALSE(WithFileSizeLimit(1024, [] {
    return fs::WriteFileAtomic("C:\\RORIDUZ\\lumo.ini", QByteArray(qsizetype{64} * 1024, 'n'));
  }));
  EXPECT_FALSE(WithFileSizeLimit(
      1024, [] { return fs::CopyFile("C:\\big.bin", "C:\\RORIDUZ\\lumo.ini", false); }));
  EXPECT_FALSE(WithFileSizeLimit(
      1024, [] { return fs::CopyFile("C:\\big.bin", "C:\\RORIDUZ\\new.bin", true); }));

  // The old contents and the exact listing show that no partial file, new.bin or temporary file
  // remains.
  EXPECT_EQ(Read("RORIDUZ/lumo.ini"), "old");
  EXPECT_EQ(Read("RORIDUZ/locked.ini"), "locked");
  EXPECT_EQ(Entries("RORIDUZ"), (QStringList{"Dir.ini", "locked.ini", "lumo.ini"}));
}

// --- links at the name of a write ------------------------------------------------------

// A folder shared as /tmp is: everyone may write, only owners may remove.
constexpr mode_t kShared = 01777;
constexpr uid_t kOther = 65534;  // "nobody"

bool IsRoot() { return ::geteuid() == 0; }

void GiveAway(const QString& aNative, uid_t aUid) {
  // lchown changes the owner of the link itself, not of its target.
  ASSERT_EQ(::lchown(QFile::encodeName(aNative).constData(), aUid, aUid), 0);
}

TEST_F(FsFiles, WriteFileAtomicWritesThroughTheUsersOwnLink) {
  Write("real/data.ini", "old");
  MakeDir("RORIDUZ");
  SetMode("RORIDUZ", kShared);
  ASSERT_TRUE(QFile::link(N("real/data.ini"), N("RORIDUZ/data.ini")));
  // The link belongs to the user running the test, so the write goes through it to the target and
  // the link stays a link.
  EXPECT_TRUE(fs::WriteFileAtomic("C:\\RORIDUZ\\data.ini", "new"));
  EXPECT_TRUE(QFileInfo(N("RORIDUZ/data.ini")).isSymLink());
  EXPECT_EQ(Read("real/data.ini"), "new");
}

TEST_F(FsFiles, WriteFileAtomicFollowsAnotherUsersLinkOnlyWhereTheKernelWould) {
  // Giving a link to another user needs chown rights, so without root the test cannot set up its
  // cases.
  if (!IsRoot()) GTEST_SKIP() << "only root can give a link to another user";
  struct TCase {
    const char* Folder;
    mode_t Mode;
    bool FolderOfOther;  // the link's owner also owns the folder
    bool Followed;
  };
  const TCase cases[] = {
      {"shared", kShared, false, false},  // planted by anyone: refused
      {"plain", 0755, false, true},       // only its owner could have put it there
      {"theirs", kShared, true, true},    // the folder's owner set it up
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Folder);
    const QString folder = QString(c.Folder);
    Write("real/" + folder + ".ini", "old");
    MakeDir(folder);
    SetMode(folder, c.Mode);
    // For "theirs", the folder and the link belong to the same other user.
    if (c.FolderOfOther) GiveAway(N(folder), kOther);
    ASSERT_TRUE(QFile::link(N("real/" + folder + ".ini"), N(folder + "/Data.ini")));
    GiveAway(N(folder + "/Data.ini"), kOther);
    ::testing::internal::CaptureStderr();
    // The result must be true exactly when the link is followed, and only then may the target get
    // "new".
    EXPECT_EQ(fs::WriteFileAtomic("C:\\" + folder + "\\Data.ini", "new"), c.Followed);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read("real/" + folder + ".ini"), c.Followed ? "new" : "old");
    // Whether followed or refused, the link itself stays in place.
    EXPECT_TRUE(QFileInfo(N(folder + "/Data.ini")).isSymLink());
    if (!c.Followed) {
      EXPECT_NE(log.find("Verknüpfung eines anderen Benutzers"), std::string::npos);
    }
  }
}

TEST_F(FsFiles, AnOutputReplacesALinkAtItsNameAndLeavesTheLinksTargetAlone) {
  QTemporaryDir outside;
  const QString precious = outside.path() + "/precious";
  TTempDrives::WriteNative(precious, "PRECIOUS");
  MakeDir("OUT");
  SetMode("OUT", kShared);
  ASSERT_TRUE(QFile::link(precious, N("OUT/bill.pdf")));
  // Only root can make the link another user's; without root it stays the test user's, and it must
  // be replaced all the same.
  if (IsRoot()) GiveAway(N("OUT/bill.pdf"), kOther);
  // A dangling link; replacing it must not create its target "nowhere".
  ASSERT_TRUE(QFile::link(N("OUT/nowhere"), N("OUT/dangling.pdf")));
  for (const char* name : {"bill.pdf", "dangling.pdf"}) {
    SCOPED_TRACE(name);
    ::testing::internal::CaptureStderr();
    // With TLink::Ersetzen, a link at the output's name is swapped for a regular file holding the
    // new content, and a note naming the link goes to stderr.
    EXPECT_TRUE(fs::WriteFileAtomic(QString("C:\\OUT\\") + name, "%PDF-1.7", fs::TSync::Durable,
                                    fs::TLink::Ersetzen));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Verknüpfung"), std::string::npos) << log;
    EXPECT_FALSE(QFileInfo(N(QString("OUT/") + name)).isSymLink());
    EXPECT_EQ(Read(QString("OUT/") + name), "%PDF-1.7");
  }
  // The file behind the link, outside every drive, keeps its content.
  EXPECT_EQ(TTempDrives::ReadNative(precious), "PRECIOUS");
  EXPECT_FALSE(Exists("OUT/nowhere"));
}

// Both when the output's name was just looked up in a folder that had been
// quiet (the clean-up then uses what that look-up saw) and in a busy one.
TEST_F(FsFiles, AnOutputRemovesTheFoldersTemporaryFilesOlderThanADay) {
  const rtl::TDateTime now = rtl::EncodeDate(2026, 12, 17) + rtl::EncodeTime(12, 0, 0, 0);
  rtl::SetClock([now] { return now; });
  struct TCase {
    const char* Name;
    double AgeDays;
    bool Gone;
  };
  // Going by these cases, only names of the form ".tmp-" plus six lowercase letters or digits that
  // are more than a day old are removed: the 2-day and 1.5-day ones go, while the half-day,
  // upper-case and three-character ones stay.
  const TCase cases[] = {
      {"bill.pdf.tmp-a1b2c3", 2, true},     // left by a killed run
      {"data.ini.tmp-zzzzzz", 1.5, true},   // any name of ours
      {"bill.pdf.tmp-q9q9q9", 0.5, false},  // a write may still be running
      {"bill.pdf.tmp-ABCDEF", 2, false},    // not a name we make
      {"bill.pdf.tmp-abc", 2, false},      {"notes.txt", 2, false},
  };
  for (const QString dir : {"OUT", "QUIET"}) {
    SCOPED_TRACE(dir.toStdString());
    const QString suite = "C:\\" + dir + "\\";
    MakeDir(dir);
    for (const TCase& c : cases) {
      Write(dir + "/" + c.Name, "x");
      // The age is set as now minus a number of days, since TDateTime counts in days.
      ASSERT_TRUE(fs::SetFileAge(suite + c.Name, now - c.AgeDays));
    }
    // A link with our pattern is not a file of ours, nor is another user's file.
    ASSERT_TRUE(QFile::link(N(dir + "/notes.txt"), N(dir + "/link.pdf.tmp-llllll")));
    if (IsRoot()) {
      Write(dir + "/theirs.pdf.tmp-tttttt", "x");
      ASSERT_TRUE(fs::SetFileAge(suite + "theirs.pdf.tmp-tttttt", now - 2));
      GiveAway(N(dir + "/theirs.pdf.tmp-tttttt"), kOther);
    }
    // A settings file written there leaves them; the next output clears the old ones.
    ASSERT_TRUE(fs::WriteFileAtomic(suite + "data.ini", "[A]"));
    EXPECT_TRUE(Exists(dir + "/bill.pdf.tmp-a1b2c3"));
    if (dir == "QUIET") {
      // In QUIET, the pause and then the look-up of the output's name come before the write, which
      // is the case the comment above the test describes.
      QThread::msleep(250);
      EXPECT_EQ(fs::ToNativePath(suite + "new.pdf"), N(dir + "/new.pdf"));
    }
    ASSERT_TRUE(
        fs::WriteFileAtomic(suite + "new.pdf", "%PDF", fs::TSync::Durable, fs::TLink::Ersetzen));
    for (const TCase& c : cases) {
      EXPECT_EQ(Exists(dir + "/" + c.Name), !c.Gone) << c.Name;
    }
    EXPECT_TRUE(QFileInfo(N(dir + "/link.pdf.tmp-llllll")).isSymLink());
    if (IsRoot()) {
      EXPECT_TRUE(Exists(dir + "/theirs.pdf.tmp-tttttt"));
    }
  }
  // An empty function takes the fixed clock away again, so later tests see the real time.
  rtl::SetClock({});
}

// Descriptors this process holds open on files below aRoot.
int HeldBelow(const QString& aRoot) {
  // Each entry in /proc/self/fd is a link to the file a descriptor holds open; the count is of
  // targets below aRoot.
  int held = 0;
  for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
    held += fd.symLinkTarget().startsWith(aRoot + "/");
  return held;
}

// While syncs are deferred, a durable write keeps its file's descriptor for the
// sync (the latest write of a name only); SyncPending syncs and lets them all
// go, and later writes sync at once again.
TEST_F(FsFiles, DeferredSyncsWaitForSyncPendingAndThenStop) {
  // The canonical path is needed because descriptor targets are fully resolved paths, so a
  // temporary root reached through a link would never match.
  const QString root = QFileInfo(fDrives.Root("C")).canonicalFilePath();
  MakeDir("OUT");
  MakeDir("GONE");
  fs::DeferSyncs();
  // Three writes of the same name keep only the latest descriptor. Together with bill.pdf and
  // GONE/x.ini this makes three; the Plain write of probe keeps none.
  for (const char* data : {"[A]\r\nx=1\r\n", "[A]\r\nx=2\r\n", "[A]\r\nx=3\r\n"})
    ASSERT_TRUE(fs::WriteFileAtomic("C:\\OUT\\data.ini", data));
  ASSERT_TRUE(
      fs::WriteFileAtomic("C:\\OUT\\bill.pdf", "%PDF", fs::TSync::Durable, fs::TLink::Ersetzen));
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\OUT\\probe", "x", fs::TSync::Plain));
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\GONE\\x.ini", "x"));
  // The three files kept, and perhaps a copy the sync's thread holds meanwhile.
  EXPECT_GE(HeldBelow(root), 3);
  EXPECT_LE(HeldBelow(root), 4);
  EXPECT_EQ(Read("OUT/data.ini"), "[A]\r\nx=3\r\n");
  // A folder that went before the sync needs none.
  ASSERT_TRUE(fs::DeleteTree("C:\\GONE"));
  const rtl::TFehler fehler = fs::SyncPending();
  EXPECT_TRUE(fehler.Ok()) << fehler.Text().toStdString();
  // After SyncPending no descriptor is held, and a durable write made now syncs at once and keeps
  // none.
  EXPECT_EQ(HeldBelow(root), 0);
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\OUT\\data.ini", "[A]\r\nx=4\r\n"));
  EXPECT_EQ(HeldBelow(root), 0);
  EXPECT_TRUE(fs::SyncPending().Ok()) << "nothing left to do";
}

TEST_F(FsFiles, ReadFileTakesRegularFilesOnlyAndNeverWaits) {
  MakeDir("Dir");
  ASSERT_EQ(::mkfifo(QFile::encodeName(N("pipe")).constData(), 0600), 0);
  // data starts out non-empty, so the test can see that the refusal clears it.
  QByteArray data = "stale";
  EXPECT_FALSE(fs::ReadFile("C:\\pipe", data));  // would block forever if opened plainly
  EXPECT_TRUE(data.isEmpty());
  EXPECT_FALSE(fs::ReadFile("C:\\Dir", data));
  EXPECT_FALSE(fs::ReadFile("C:\\missing", data));
  // CopyFile refuses a pipe as source and creates no target file.
  EXPECT_FALSE(fs::CopyFile("C:\\pipe", "C:\\copy", false));
  EXPECT_FALSE(Exists("copy"));
}

}  // namespace
