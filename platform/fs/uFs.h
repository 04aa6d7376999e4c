#pragma once
// The file layer: suite paths ("C:\RORIDUZ\lumo.ini") are turned into native
// paths at the moment a file is touched. All file, directory, drive and
// file-time operations of the program go through here. Every operation reports
// by result and never throws; a bad path (empty, unmapped drive, a component
// that is a file) simply fails.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/rtl/uRtl.h"

namespace fs {

// One mapped drive: "C:" -> native root directory.
struct TDrive {
  QString Letter;      // "C:"
  QString NativeRoot;  // "/srv/lumo/c", no trailing slash
};

// The drive map of LUMO_DRIVES ("C=/srv/lumo/c;D=/media/usb"); without it,
// C: is $XDG_DATA_HOME/lumo/C (created when missing). Read anew at each call,
// so tests can set the variable per case.
QList<TDrive> DriveMap();
// Mapped and its root directory exists. Accepts "C", "C:", "c:\..." (first letter).
bool DriveExists(const QString& aDrive);
// The letters of the existing drives, "C:" form, in letter order.
QStringList Drives();

// Suite path -> native path: the drive's root, then each component, taking an
// existing entry under another letter case in its real case. "\" and "/" both
// separate. Empty result when the path is empty, relative or on an unmapped drive.
QString ToNativePath(const QString& aSuitePath);
// Native path under a mapped root -> suite path with "\"; empty otherwise.
QString ToSuitePath(const QString& aNativePath);
// LUMO_EXE, else the reverse mapping of the real executable, else
// "C:\RORIDUZ\" + the executable's file name.
QString ExeSuitePath();

// --- queries -------------------------------------------------------------------
bool FileExists(const QString& aPath);       // a file (not a directory)
bool DirectoryExists(const QString& aPath);  // a directory
qint64 FileSize(const QString& aPath);       // -1 when missing
// Last modification time as local date-time; false when missing.
bool FileAge(const QString& aPath, rtl::TDateTime& aAge);
bool SetFileAge(const QString& aPath, rtl::TDateTime aAge);

enum TFileAttr : int {
  faReadOnly = 0x01,
  faHidden = 0x02,   // name begins with "."
  faDirectory = 0x10,
  faArchive = 0x20,  // an ordinary file
};
// Bit set of TFileAttr, -1 when missing.
int FileGetAttr(const QString& aPath);
bool FileSetReadOnly(const QString& aPath, bool aReadOnly);

// Names (not paths) of the files / directories in aDir matching aMask
// ("*.ini", "Errorlog*.cds", "?"), compared without regard to case, sorted
// without regard to case. "." and ".." never appear.
QStringList ListFiles(const QString& aDir, const QString& aMask = "*");
QStringList ListDirs(const QString& aDir, const QString& aMask = "*");
// The suite's wildcard match: "*" any run, "?" one character, case-insensitive.
bool MatchesMask(const QString& aName, const QString& aMask);

// --- changes -------------------------------------------------------------------
bool CreateDir(const QString& aPath);          // one level; true when it exists afterwards
bool ForceDirectories(const QString& aPath);   // with all missing parents
bool RemoveDir(const QString& aPath);          // empty directory only
bool DeleteTree(const QString& aPath);         // directory with everything in it
bool DeleteFile(const QString& aPath);
bool CopyFile(const QString& aFrom, const QString& aTo, bool aFailIfExists);
bool RenameFile(const QString& aFrom, const QString& aTo);  // replaces an existing target

// Whole-file reading and writing. WriteFileAtomic writes a temporary file in the
// same directory and renames it over the target, so a crash leaves the old or the
// new content, never a torn file. The directory must exist.
bool ReadFile(const QString& aPath, QByteArray& aData);
bool WriteFileAtomic(const QString& aPath, const QByteArray& aData);

// --- suite path texts (pure, no file access) ---------------------------------------
// The directory part with its final separator ("C:\A\b.ini" -> "C:\A\").
QString ExtractFilePath(const QString& aPath);
// The directory part without the final separator ("C:\A\b.ini" -> "C:\A").
QString ExtractFileDir(const QString& aPath);
QString ExtractFileName(const QString& aPath);
QString ExtractFileExt(const QString& aPath);  // ".ini", "" when none
QString ExtractFileDrive(const QString& aPath);  // "C:" or ""
QString ChangeFileExt(const QString& aPath, const QString& aExt);
QString IncludeTrailingPathDelimiter(const QString& aPath);
QString ExcludeTrailingPathDelimiter(const QString& aPath);

}  // namespace fs
