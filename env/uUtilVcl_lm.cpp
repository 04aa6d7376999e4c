/*
 * Wraps the platform file-system and profile calls for deleting, listing, sizing and dating files.
 * Listing works in layers: ListPaths gives one level of sub-directories, ListPathsAll recurses
 * through it, and ListFilesAll runs ListFiles over the start directory and each directory found.
 * Deletion helpers report by result, either a success flag taken from the file's absence or a
 * summed size. No member keeps state between calls.
 */
#include "env/uUtilVcl_lm.h"

#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/widgets/uVclForms.h"

namespace {

QString Sub(const QString& aDir, const QString& aName) {
  // A delimiter is added only when aDir lacks one, so "C:\a" and "C:\a\" both give "C:\a\x".
  return fs::IncludeTrailingPathDelimiter(aDir) + aName;
}

}  // namespace

bool TUtilVcl::DateiLoeschen(const QString& aFileName) {
  fs::DeleteFile(aFileName);
  // Success is judged by the file's absence afterwards, not by DeleteFile's own result; a link
  // still in place counts as not deleted.
  return !fs::FileExists(aFileName) && !fs::IsLink(aFileName);
}

qint64 TUtilVcl::DateienLoeschenAll(const QString& Dir, const QString& FileFilter) {
  if (vcl::Application()->Tag < 0) return -1;
  // An empty directory would mean the root of the drive.
  if (Dir.trimmed().isEmpty() || FileFilter.isEmpty()) return 0;
  QString dir = Dir;
  while (dir.endsWith(u'\\') || dir.endsWith(u'/')) dir.chop(1);
  dir += u'\\';
  qint64 sum = 0;
  const QStringList names = fs::ListFiles(dir, FileFilter);
  for (const QString& name : names) {
    const QString path = dir + name;
    const qint64 size = fs::FileSize(path);
    // Only files actually deleted count, and a negative size adds 0.
    if (fs::DeleteFile(path)) sum += qMax<qint64>(size, 0);
  }
  return sum;
}

qint64 TUtilVcl::FileGroesse(const QString& aFileName) {
  return qMax<qint64>(fs::FileSize(aFileName), 0);
}

QString TUtilVcl::FilenameOhneExtension(const QString& aFilename) {
  const QString ext = rtl::LowerCase(fs::ExtractFileExt(aFilename));
  QString result = rtl::LowerCase(aFilename);
  // Every occurrence is removed, not just the final one: "A.txt.TXT" gives ext ".txt" and the
  // lowered name "a.txt.txt", hence "a".
  if (!ext.isEmpty()) result.remove(ext);
  return result;
}

bool TUtilVcl::DelDir(const QString& aDir) { return fs::DeleteTree(aDir); }

void TUtilVcl::ListPaths(const QString& StartDir, QStringList& aList) {
  const QStringList names = fs::ListDirs(StartDir);
  for (const QString& name : names)
    if (!name.startsWith(u'.')) aList.append(Sub(StartDir, name));
}

void TUtilVcl::ListPathsAll(const QString& StartDir, QStringList& aList) {
  QStringList level;
  ListPaths(StartDir, level);
  for (const QString& path : level) {
    aList.append(path);
    // A linked directory may lead back up the tree; it is listed, not entered.
    if (!fs::IsLink(path)) ListPathsAll(path, aList);
  }
}

bool TUtilVcl::ListFiles(const QString& DirSource, const QString& FileFilter, QStringList& aList) {
  if (DirSource.isEmpty() || !fs::DirectoryExists(DirSource)) return false;
  const QString filter = FileFilter.isEmpty() ? QStringLiteral("*.*") : FileFilter;
  const QStringList files = fs::ListFiles(DirSource, filter);
  // A true result may still append no path when only a sub-directory matched the filter.
  for (const QString& name : files) aList.append(Sub(DirSource, name));
  // The search also meets the directory's own "." entry and its sub-directories.
  return !files.isEmpty() || fs::MatchesMask(QStringLiteral("."), filter) ||
         !fs::ListDirs(DirSource, filter).isEmpty();
}

bool TUtilVcl::ListFilesAll(const QString& StartDir, const QString& FileFilter,
                            QStringList& aList) {
  // The only error here is a start directory that cannot be listed; a linked
  // one would list another place.
  if (StartDir.isEmpty() || !fs::DirectoryExists(StartDir) ||
      fs::IsLink(fs::ExcludeTrailingPathDelimiter(StartDir)))
    return false;
  ListFiles(StartDir, FileFilter, aList);
  QStringList dirs;
  ListPathsAll(StartDir, dirs);
  for (const QString& dir : dirs)
    if (!fs::IsLink(dir)) ListFiles(dir, FileFilter, aList);
  return true;
}

QString TUtilVcl::LoadFromIni(const QString& aFileName, const QString& SectionTitel,
                              const QString& IdZeile, const QString& Default) {
  const QString value = profile::ReadString(aFileName, SectionTitel, IdZeile, QString());
  return value.isEmpty() ? Default : value;
}

bool TUtilVcl::SaveToIni(const QString& aFileName, const QString& SectionTitel,
                         const QString& IdZeile, const QString& Value) {
  // Reading first skips a write that would change nothing; KeyExists keeps a missing key apart
  // from an empty one, so an empty Value is still written for a missing key.
  if (profile::KeyExists(aFileName, SectionTitel, IdZeile) &&
      profile::ReadString(aFileName, SectionTitel, IdZeile, QString()) == Value)
    return true;
  return profile::WriteString(aFileName, SectionTitel, IdZeile, Value);
}

int TUtilVcl::LadeSubDirListe(const QString& StartDirMitBackslash, const QString& StartTeilSubDir,
                              QVector<QString>& aListe) {
  // The vector's size is never changed: at most aListe.size() names are stored in listing order,
  // and the rest stay empty.
  for (QString& entry : aListe) entry.clear();
  if (StartDirMitBackslash.isEmpty()) return 0;
  const QString pattern = StartTeilSubDir.isEmpty() ? QStringLiteral("*.*") : StartTeilSubDir;
  int count = 0;
  const QStringList names = fs::ListDirs(StartDirMitBackslash, pattern);
  for (const QString& name : names) {
    if (count >= aListe.size()) break;
    if (name.startsWith(u'.')) continue;
    aListe[count++] = name;
  }
  return count;
}

rtl::TDateTime TUtilVcl::FileDateTime(const QString& aFileName) {
  rtl::TDateTime age = 0;
  // 0 also stands for a file whose age cannot be read.
  return fs::FileAge(aFileName, age) ? age : 0;
}

bool TUtilVcl::FileSetDateTime(const QString& aFileName, rtl::TDateTime xDateTime) {
  return fs::SetFileAge(aFileName, xDateTime);
}
