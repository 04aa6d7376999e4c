#pragma once
// The file layer: suite paths ("C:\RORIDUZ\lumo.ini") are turned into native
// paths at the moment a file is touched. All file, directory, drive and
// file-time operations of the program go through here. Every operation reports
// by result and never throws; a bad path (empty, unmapped drive, a component
// that is a file) simply fails.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/rtl/uFehler.h"
#include "platform/rtl/uRtl.h"

namespace fs {

// One mapped drive: "C:" -> native root directory.
struct TDrive {
  QString Letter;      // "C:"
  QString NativeRoot;  // "/srv/lumo/c", no trailing slash
};

// The drive map of LUMO_DRIVES ("C=/srv/lumo/c;D=/media/usb"); without it,
// C: is $XDG_DATA_HOME/lumo/C (created when missing). Read anew at each call,
// so tests can set the variable per case. Letters "c", "C" or "C:", blanks
// around trimmed; an entry without "=", with another letter or with a relative
// root is skipped; the first entry of a letter wins. Roots are cleaned ("/"
// stays "/"). An empty or blank variable counts as unset.
QList<TDrive> DriveMap();
// Mapped and its root directory exists. Accepts "C", "C:", "c:\..." (first letter).
bool DriveExists(const QString& aDrive);
// The letters of the existing drives, "C:" form, in letter order.
QStringList Drives();

// Suite path -> native path: the drive's root, then each component, taking an
// existing entry under another letter case in its real case (the exact name
// wins when both exist); a missing component keeps the case given. "\" and "/"
// both separate, repeated separators count once, "." is skipped, ".." goes up
// one level. Empty result when the path is empty, relative, drive-relative
// ("C:x"), without drive ("\x"), on an unmapped drive, holds a NUL character or
// climbs with ".." above the drive root. "C:" alone is the drive root. A final
// separator stays ("C:\A\" -> "<root>/A/"), so such a path names a directory only.
// The result is textual: a component that is a file still resolves, and every
// operation on such a path then fails.
QString ToNativePath(const QString& aSuitePath);
// Resolves aSuitePath on a thread of its own, so that a later use of the same
// path finds the look-ups of its names done: a name that does not exist yet
// costs a pass over its folder, which may hold a hundred thousand earlier
// outputs. Changes nothing; a folder that changes meanwhile is read again at
// the use.
void Prefetch(const QString& aSuitePath);
// Native path under a mapped root -> suite path with "\" ("C:\A\b", the root
// itself "C:\"); the longest matching root wins, a root behind a symbolic link
// also matches by its real path. Empty for relative paths, paths under no root
// and native names holding "\".
QString ToSuitePath(const QString& aNativePath);
// The real executable's full native path (/proc/self/exe, else the
// application's); empty when neither is known.
QString ExecutablePath();
// LUMO_EXE, else the reverse mapping of the real executable, else
// "C:\RORIDUZ\" + the executable's file name; empty when that is unknown.
// LUMO_EXE is used as given when not empty.
QString ExeSuitePath();
// A file that the installation ships beside the program, outside every drive:
// <prefix>/share/<executable's name>/<aName> for an executable in <prefix>/bin.
// Reads it whole; false (and aData empty) when there is none.
bool ReadInstalledFile(const QString& aName, QByteArray& aData);

// --- queries -------------------------------------------------------------------
// The read-only attribute is the missing owner write bit. As on the suite's
// platform, a read-only file is neither replaced, overwritten nor deleted by
// this layer (clear it with FileSetReadOnly first).
bool FileExists(const QString& aPath);       // a file (not a directory)
bool DirectoryExists(const QString& aPath);  // a directory
qint64 FileSize(const QString& aPath);       // -1 when missing
// Last modification time as local date-time, to the millisecond; false when
// missing. SetFileAge changes only the modification time; false for a time
// outside the years 1 to 9999.
bool FileAge(const QString& aPath, rtl::TDateTime& aAge);
bool SetFileAge(const QString& aPath, rtl::TDateTime aAge);

// The entry itself is a symbolic link (the link is not followed).
bool IsLink(const QString& aPath);
// aPath, with every link and ".." resolved, is aDir itself or lies inside it,
// also resolved. False when either does not exist. Guards tree operations
// against entries that lead out of the folder they were given.
bool IsInside(const QString& aPath, const QString& aDir);

enum TFileAttr : int {
  faReadOnly = 0x01,
  faHidden = 0x02,  // name begins with "."
  faDirectory = 0x10,
  faArchive = 0x20,  // an ordinary file
};
// Bit set of TFileAttr, -1 when missing.
int FileGetAttr(const QString& aPath);
// Read-only takes every write bit away; writable gives the owner's back.
bool FileSetReadOnly(const QString& aPath, bool aReadOnly);

// Names (not paths) of the files / directories in aDir matching aMask
// ("*.ini", "Errorlog*.cds", "?"), compared without regard to case, sorted
// without regard to case. "." and ".." never appear. Files are regular files
// (also through a link), hidden names included. An empty mask means "*";
// a missing directory gives an empty list. Native names holding "\" are left
// out: no suite path can address them.
QStringList ListFiles(const QString& aDir, const QString& aMask = "*");
QStringList ListDirs(const QString& aDir, const QString& aMask = "*");
// The suite's wildcard match: "*" any run, "?" one character, case-insensitive.
// A mask ending in ".*" also matches names without that part, so "*.*" matches
// every name and "lumo.*" matches "lumo".
bool MatchesMask(const QString& aName, const QString& aMask);

// --- changes -------------------------------------------------------------------
// A drive root is never created, removed or renamed by these.
bool CreateDir(const QString& aPath);         // one level; true when it exists afterwards
bool ForceDirectories(const QString& aPath);  // with all missing parents; the drive must exist
// The same, with the reason when it fails (kind Datei: the path and what the
// system said).
rtl::TFehler ForceDirectoriesChecked(const QString& aPath);
bool RemoveDir(const QString& aPath);  // empty directory only
// A directory with everything in it. Links inside are removed, never followed;
// a link in place of the directory itself is refused. Goes on after a failure
// and then reports false.
bool DeleteTree(const QString& aPath);
bool DeleteFile(const QString& aPath);  // files and links, never a directory
// The copy keeps the source's permission bits and modification time and appears
// complete or not at all. The target's directory must exist.
bool CopyFile(const QString& aFrom, const QString& aTo, bool aFailIfExists);
// Files and directories. An existing file target is replaced in one step; an
// existing directory target is never replaced. A change of letter case only is
// done. Across file systems a file is copied, then the source deleted.
bool RenameFile(const QString& aFrom, const QString& aTo);

// Whole-file reading and writing. WriteFileAtomic writes a temporary file
// ("<name>.tmp-xxxxxx") in the same directory and renames it over the target, so
// a crash leaves the old or the new content, never a torn file. The directory
// must exist. An existing target keeps its permission bits.
// ReadFile reads regular files only and empties aData on failure.
// Durable writes reach the disk before they return (file and folder synced), so
// a power cut after them keeps the new content; while syncs are deferred (see
// DeferSyncs), they reach it at SyncPending instead. Plain writes skip the
// syncs: for content nobody misses when the machine dies (a probe, a state that
// is about to be written again), where the syncs would cost more than the write.
enum class TSync { Durable, Plain };
// From now on durable writes (also copies and moves across file systems) leave
// their syncs for SyncPending, so that a program does not wait on the disk
// while its user waits. The file's descriptor is kept until then; a later
// write of the same name drops the earlier one's sync, whose file is gone.
void DeferSyncs();
// Syncs every file and folder left by deferred writes, and ends the deferral:
// later durable writes sync at once again. Nothing is pending afterwards, also
// after a failure. The first failure comes back (kind Datei: the path and what
// the system said); a folder that no longer exists needs no sync.
rtl::TFehler SyncPending();
// How a write meets a symbolic link at the target's name. A refusal leaves its
// cause in the log.
// Folgen: a file that already exists (a settings file) may be a link its owner
// set up; it is written through only where the kernel's protected_symlinks rule
// would follow it: the link belongs to this process's user or to the folder's
// owner, or the folder is not both world-writable and sticky.
// Ersetzen: a file the program makes under a new name (an output such as a PDF);
// a link at that name is replaced by the file, never followed. Such a write also
// removes this user's temporary files of the folder that are older than a day
// (left behind by a killed run).
enum class TLink { Folgen, Ersetzen };
bool ReadFile(const QString& aPath, QByteArray& aData);

// What tells a file's content apart from an earlier one without reading it:
// device, inode, size, modification and change time. Settled: the file had
// not changed for longer than the file system's time stamps are coarse when
// the stamp was taken, so that any later change shows in the stamp.
struct TStamp {
  quint64 Dev = 0, Ino = 0;
  qint64 Size = -1, MTimeNs = 0, CTimeNs = 0;
  bool Settled = false;

  bool SameAs(const TStamp& aOther) const {
    return Dev == aOther.Dev && Ino == aOther.Ino && Size == aOther.Size &&
           MTimeNs == aOther.MTimeNs && CTimeNs == aOther.CTimeNs;
  }
};
// One stat of the file (a regular file, through links); false when it is none.
bool Stamp(const QString& aPath, TStamp& aStamp);
// ReadFile, with the stamp of the very file that was read.
bool ReadFile(const QString& aPath, QByteArray& aData, TStamp& aStamp);
bool WriteFileAtomic(const QString& aPath, const QByteArray& aData, TSync aSync = TSync::Durable,
                     TLink aLink = TLink::Folgen);
// The same, with the reason when it fails: kind Datei, the path and what the
// system said ("No space left on device", "Read-only file system").
// aWritten, when given, gets the stamp of the file as written (never settled),
// or stays invalid (Size -1) when the file changed again at once.
rtl::TFehler WriteFileChecked(const QString& aPath, const QByteArray& aData,
                              TSync aSync = TSync::Durable, TLink aLink = TLink::Folgen,
                              TStamp* aWritten = nullptr);

// --- suite path texts (pure, no file access) ---------------------------------------
// "\", "/" and the drive's ":" all end a directory part.
// The directory part with its final separator ("C:\A\b.ini" -> "C:\A\").
QString ExtractFilePath(const QString& aPath);
// The directory part without the final separator ("C:\A\b.ini" -> "C:\A").
QString ExtractFileDir(const QString& aPath);
QString ExtractFileName(const QString& aPath);
QString ExtractFileExt(const QString& aPath);    // ".ini", "" when none
QString ExtractFileDrive(const QString& aPath);  // "C:" or ""
QString ChangeFileExt(const QString& aPath, const QString& aExt);
QString IncludeTrailingPathDelimiter(const QString& aPath);
QString ExcludeTrailingPathDelimiter(const QString& aPath);

// The longest file name, in bytes of its native form, that WriteFileAtomic can
// write: the file system's 255 less the suffix of its temporary file.
int MaxFileNameBytes();
// aHead + aCuttable + aTail, with aCuttable cut at its end (whole characters)
// so that the name's native form fits MaxFileNameBytes. Empty when even
// aHead + aTail do not fit.
QString FitFileName(const QString& aHead, const QString& aCuttable, const QString& aTail);

}  // namespace fs
