#include "env/uUtil_lm.h"

#include <QByteArray>
#include <algorithm>

#include "platform/fs/uFs.h"
#include "platform/profile/uProfileText.h"

namespace {

const QString kX = QStringLiteral("\\");

QString NormalFilter(const QString& aFilter) {
  return (aFilter.isEmpty() || aFilter == u"*.*") ? QStringLiteral("*") : aFilter;
}

// The part of the inverse filter that a listed path must not contain; empty
// when the inverse filter is not in use.
QString InverseRest(const QString& aInverseFilter) {
  if (aInverseFilter.isEmpty() || aInverseFilter == u"*.*" || aInverseFilter == u"*")
    return QString();
  QString rest = aInverseFilter;
  rest.remove(QStringLiteral("*.*"));
  rest.remove(u'*');
  return rtl::LowerCase(rest);
}

// Files of aDir (and below) inside aRoot; linked directories are not entered,
// linked files pointing outside aRoot are left out.
void CollectFiles(const QString& aDir, const QString& aRoot, const QString& aMask,
                  const QString& aInverse, bool aWithSubDir, QStringList& aList) {
  const QStringList names = fs::ListFiles(aDir, aMask);
  for (const QString& name : names) {
    const QString path = aDir + kX + name;
    // Plain entries below plain directories are inside by construction; only a
    // link can lead elsewhere.
    if (fs::IsLink(path) && !fs::IsInside(path, aRoot)) continue;
    if (!aInverse.isEmpty() && rtl::LowerCase(rtl::Trim(path)).contains(aInverse)) continue;
    aList.append(path);
  }
  if (!aWithSubDir) return;
  const QStringList dirs = fs::ListDirs(aDir);
  for (const QString& name : dirs) {
    const QString path = aDir + kX + name;
    if (!fs::IsLink(path)) CollectFiles(path, aRoot, aMask, aInverse, true, aList);
  }
}

void CollectDirs(const QString& aDir, QStringList& aList) {
  const QStringList dirs = fs::ListDirs(aDir);
  for (const QString& name : dirs) {
    const QString path = aDir + kX + name;
    if (fs::IsLink(path)) continue;
    aList.append(path);
    CollectDirs(path, aList);
  }
}

// The start folder or a folder between it and aPath is a link, which would lead
// the operation out of the folder it was given. aPath begins with aStart.
bool LinkOnTheWay(const QString& aStart, const QString& aPath) {
  QString level = aStart;
  if (fs::IsLink(level)) return true;
  const QStringList names = aPath.mid(aStart.size()).split(u'\\', Qt::SkipEmptyParts);
  for (const QString& name : names) {
    level += kX + name;
    if (fs::IsLink(level)) return true;
  }
  return false;
}

// Both name the same existing file or directory.
bool SameEntry(const QString& a, const QString& b) {
  return fs::IsInside(a, b) && fs::IsInside(b, a);
}

// The file-name rule for one character.
QChar FilenameChar(QChar c) {
  const char16_t u = c.unicode();
  if (u == u'%' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
    return c;
  if (QStringView(u" ,./:;\\_").contains(c)) return u'_';
  if (u <= 128) return u'-';
  struct TRow {
    const char16_t* From;
    char16_t To;
  };
  static const TRow kAbove128[] = {
      {u"öÖ", u'O'}, {u"üÜ", u'U'}, {u"äàÄÀ", u'A'}, {u"éèêÉÈÊ", u'E'}, {u"ç", u'C'},
  };
  for (const TRow& row : kAbove128)
    if (QStringView(row.From).contains(c)) return row.To;
  return u'-';
}

int NumberAt(const QString& s, int aPos, int aLen) {
  return rtl::StrToIntDef(rtl::Copy(s, aPos, aLen), 0);
}

rtl::TDateTime EncodeOrZero(int aYear, int aMonth, int aDay, int aHour, int aMin, int aSec) {
  rtl::TDateTime date = 0, time = 0;
  if (!rtl::TryEncodeDate(aYear, aMonth, aDay, date) ||
      !rtl::TryEncodeTime(aHour, aMin, aSec, 0, time))
    return 0;
  // Days before 30.12.1899 are negative; the time of day still counts forward.
  return date < 0 ? date - time : date + time;
}

// The lines of a settings file; false when it cannot be read.
bool ReadLines(const QString& aFileName, QStringList& aLines) {
  QByteArray data;
  if (!fs::ReadFile(aFileName, data)) return false;
  const profile::TDocument doc = profile::Decode(data);
  aLines.clear();
  for (const profile::TLine& line : doc.fLines) aLines.append(line.fText);
  return true;
}

struct TKeyPlace {
  qsizetype Section = -1;  // index of the section's header line
  qsizetype Key = -1;      // index of the key's line
  qsizetype End = -1;      // index of the next header, or the number of lines
};

TKeyPlace FindKey(const QStringList& aLines, const QString& aSection, const QString& aKey) {
  TKeyPlace place;
  const QString header = "[" + rtl::UpperCase(aSection) + "]";
  for (qsizetype i = 0; i < aLines.size() && place.Section < 0; ++i)
    if (rtl::UpperCase(aLines[i]) == header) place.Section = i;
  if (place.Section < 0) return place;
  place.End = aLines.size();
  for (qsizetype i = place.Section + 1; i < aLines.size(); ++i) {
    if (aLines[i].startsWith(u'[')) {
      place.End = i;
      break;
    }
    const qsizetype eq = aLines[i].indexOf(u'=');
    if (place.Key < 0 && eq >= 0 && rtl::SameText(aLines[i].left(eq), aKey)) place.Key = i;
  }
  return place;
}

bool HasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

}  // namespace

// --- forced copying and deleting -------------------------------------------------------------

bool TUtil::ForceCopyFile(const QString& SourceFilename, const QString& TargetFilename) {
  // Deleting the target first would destroy the source itself.
  if (SameEntry(SourceFilename, TargetFilename)) return true;
  if (!fs::FileExists(TargetFilename) && fs::CopyFile(SourceFilename, TargetFilename, true))
    return true;
  if (fs::FileExists(SourceFilename)) {
    const QString dir = fs::ExtractFileDir(TargetFilename);
    if (!fs::DirectoryExists(dir)) {
      fs::ForceDirectories(dir);
    } else if (fs::FileExists(TargetFilename)) {
      if (!fs::IsLink(TargetFilename)) fs::FileSetReadOnly(TargetFilename, false);
      fs::DeleteFile(TargetFilename);
    }
    fs::CopyFile(SourceFilename, TargetFilename, true);
  }
  return fs::FileExists(TargetFilename);
}

bool TUtil::ForceDeleteFile(const QString& Filename) {
  if (fs::FileExists(Filename)) {
    // A link goes as a link; its target's attributes stay as they are.
    if (!fs::IsLink(Filename)) fs::FileSetReadOnly(Filename, false);
    fs::DeleteFile(Filename);
  }
  return !fs::FileExists(Filename);
}

bool TUtil::ForceDeleteDirectory(const QString& StartDirectoryName) {
  const QString dir = DirectoryNameChecked(StartDirectoryName);
  if (dir.size() < 4) return false;
  // "C:\." and the like are long enough and still name the drive's root.
  const QString root = fs::ExtractFileDrive(dir) + kX;
  if (SameEntry(dir, root)) return false;
  // A link in place of the directory would lead the deletion elsewhere.
  if (fs::IsLink(dir)) return false;
  if (fs::DirectoryExists(dir)) fs::DeleteTree(dir);
  return !fs::DirectoryExists(dir);
}

bool TUtil::ForceCopyDir(const QString& DirFrom, const QString& DirTo, const QString& Filter,
                         const QString& inverseFilter, bool withSubDir) {
  const QString from = DirectoryNameChecked(DirFrom);
  const QString to = DirectoryNameChecked(DirTo);
  if (from.isEmpty() || to.isEmpty() || !fs::DirectoryExists(from)) return false;
  // Copying a folder onto itself would delete each file before copying it.
  if (SameEntry(from, to) || fs::IsLink(to)) return false;
  const QString filter = NormalFilter(Filter);
  QStringList files;
  if (!ListFilesFiltered(from, filter, inverseFilter, withSubDir, files)) return false;
  bool ok = fs::DirectoryExists(to) || fs::ForceDirectories(to);
  if (filter == u"*" && InverseRest(inverseFilter).isEmpty() && withSubDir) {
    // The whole tree, empty folders included.
    QStringList dirs;
    CollectDirs(from, dirs);
    for (const QString& d : dirs) {
      const QString target = to + d.mid(from.size());
      ok = !LinkOnTheWay(to, target) && fs::ForceDirectories(target) && ok;
    }
  }
  for (const QString& file : files) {
    // Every listed path begins with the source folder; only that part changes.
    const QString target = to + file.mid(from.size());
    const QString targetDir = fs::ExtractFileDir(target);
    // A linked folder in the target tree is not written through.
    if (LinkOnTheWay(to, targetDir)) {
      ok = false;
      continue;
    }
    if (!fs::DirectoryExists(targetDir)) fs::ForceDirectories(targetDir);
    ok = ForceCopyFile(file, target) && ok;
  }
  return ok;
}

bool TUtil::EmptyDir(const QString& StartDirectoryName, const QString& Filter,
                     const QString& inverseFilter, bool withSubDir) {
  QStringList files;
  if (!ListFilesFiltered(DirectoryNameChecked(StartDirectoryName), NormalFilter(Filter),
                         inverseFilter, withSubDir, files))
    return false;
  bool ok = true;
  for (qsizetype i = files.size() - 1; i >= 0; --i) ok = fs::DeleteFile(files[i]) && ok;
  return ok;
}

void TUtil::CreateDirectory(const QString& DirectoryName) {
  QString dir = DirectoryName;
  dir.replace(QStringLiteral("\\\\"), kX);
  if (dir.endsWith(u'\\') || dir.endsWith(u'/')) dir.chop(1);
  if (!dir.isEmpty() && !fs::DirectoryExists(dir)) fs::ForceDirectories(dir);
}

// --- listings ---------------------------------------------------------------------------------

bool TUtil::ListFilesFiltered(const QString& aDir, const QString& aFilter,
                              const QString& aInverseFilter, bool aWithSubDir, QStringList& aList) {
  if (aDir.isEmpty() || !fs::DirectoryExists(aDir) || fs::IsLink(aDir)) return false;
  CollectFiles(aDir, aDir, NormalFilter(aFilter), InverseRest(aInverseFilter), aWithSubDir, aList);
  return true;
}

bool TUtil::ListFiles(const QString& DirectoryName, const QString& FileFilter, QStringList& aList) {
  return ListFilesFiltered(DirectoryNameChecked(DirectoryName), FileFilter, QString(), false,
                           aList);
}

bool TUtil::ListFilesIncludingSubDirs(const QString& StartDirectoryName, const QString& FileFilter,
                                      QStringList& aList) {
  return ListFilesFiltered(DirectoryNameChecked(StartDirectoryName), FileFilter, QString(), true,
                           aList);
}

bool TUtil::ListDirectoryNames(const QString& StartDirectoryName, QStringList& aList) {
  const QString dir = DirectoryNameChecked(StartDirectoryName);
  if (dir.isEmpty() || !fs::DirectoryExists(dir) || fs::IsLink(dir)) return false;
  CollectDirs(dir, aList);
  return true;
}

bool TUtil::ListDrives(QStringList& aList) {
  const QStringList drives = fs::Drives();
  for (auto it = drives.crbegin(); it != drives.crend(); ++it) aList.append(*it + kX);
  return !aList.isEmpty();
}

int TUtil::CountFilesInDirectory(const QString& aDirectoryName, const QString& aFileFilter) {
  QStringList files;
  return ListFiles(aDirectoryName, aFileFilter, files) ? static_cast<int>(files.size()) : -1;
}

// --- path texts -------------------------------------------------------------------------------

QString TUtil::DirectoryNameChecked(const QString& aDir) {
  QString dir = rtl::Trim(aDir);
  while (dir.endsWith(u'\\') || dir.endsWith(u'/')) dir.chop(1);
  return dir;
}

QString TUtil::PathnameChecked(const QString& aDir) {
  const QString dir = DirectoryNameChecked(aDir);
  return dir.isEmpty() ? QString() : dir + kX;
}

QString TUtil::PathNamePure(const QString& PathFileName) {
  return fs::ExtractFilePath(PathFileName);
}

QString TUtil::FileNamePure(const QString& PathFileName) {
  return fs::ChangeFileExt(fs::ExtractFileName(PathFileName), QString());
}

QString TUtil::FileNameMitExtension(const QString& PathFileName) {
  return fs::ExtractFileName(PathFileName);
}

QString TUtil::ExtentionNamePureOhnePunkt(const QString& PathFileName) {
  return fs::ExtractFileExt(PathFileName).remove(u'.');
}

int TUtil::PosRetour(const QString& SubStr, const QString& MainStr) {
  if (SubStr.isEmpty()) return 0;
  return static_cast<int>(MainStr.lastIndexOf(SubStr)) + 1;
}

QString TUtil::FilenamePlusNextNumber(const QString& FileNameComplet) {
  QString base = FileNamePure(FileNameComplet);
  int n = 0;
  const qsizetype len = base.size();
  if (len >= 3 && base[len - 2] == u'_' && base[len - 1] >= u'1' && base[len - 1] <= u'9') {
    n = base[len - 1].unicode() - u'0';
    base.chop(2);
  }
  if (n + 1 > 9) return QString();
  return PathNamePure(FileNameComplet) + base + u'_' + QString::number(n + 1) +
         fs::ExtractFileExt(FileNameComplet);
}

// --- date-time texts --------------------------------------------------------------------------

rtl::TDateTime TUtil::DatumZeitStrInternationalInDateTime(const QString& aDatumZeitStr) {
  const QString& s = aDatumZeitStr;
  return EncodeOrZero(NumberAt(s, 1, 4), NumberAt(s, 6, 2), NumberAt(s, 9, 2), NumberAt(s, 12, 2),
                      NumberAt(s, 15, 2), NumberAt(s, 18, 2));
}

rtl::TDateTime TUtil::DatumZeitStrSwissInDateTime(const QString& aDatumZeitStr) {
  QString s = aDatumZeitStr;
  if (s.size() < 19) {
    if (s.size() >= 2 && s[1] == u'.') s.prepend(u'0');                    // day
    if (s.size() >= 5 && s[2] == u'.' && s[4] == u'.') s.insert(3, u'0');  // month
    if (s.indexOf(u' ') == 8) s.insert(6, QStringLiteral("20"));           // two-digit year
  }
  return EncodeOrZero(NumberAt(s, 7, 4), NumberAt(s, 4, 2), NumberAt(s, 1, 2), NumberAt(s, 12, 2),
                      NumberAt(s, 15, 2), NumberAt(s, 18, 2));
}

// --- file-name-safe texts ---------------------------------------------------------------------

QString TUtil::ChinesischToSearchValue(const QString& Value) {
  QString result = Value;
  std::transform(result.begin(), result.end(), result.begin(), FilenameChar);
  return result;
}

QString TUtil::ChinesischToFilename(const QString& Value) {
  return ChinesischToSearchValue(Value).replace(u'%', u'-');
}

QString TUtil::ChinesischToFilenameIncludingExtention(const QString& Value) {
  const QString ext = fs::ExtractFileExt(Value);
  const QString name = Value.left(Value.size() - ext.size());
  const QString extName = ChinesischToFilename(ext.mid(1));
  return ChinesischToFilename(name) + (extName.isEmpty() ? QString() : "." + extName);
}

// --- the line-based settings file -------------------------------------------------------------

QString TUtil::LoadFromIniFmx(const QString& aFileName, const QString& SectionTitel,
                              const QString& IdZeile, const QString& Default) {
  QStringList lines;
  if (!ReadLines(aFileName, lines)) return Default;
  const TKeyPlace place = FindKey(lines, SectionTitel, IdZeile);
  if (place.Key < 0) return Default;
  const QString& line = lines[place.Key];
  const QString value = line.mid(line.indexOf(u'=') + 1).left(255);
  return value.isEmpty() ? Default : value;
}

bool TUtil::SaveToIniFmx(const QString& aFileName, const QString& SectionTitel,
                         const QString& IdZeile, const QString& Value) {
  // Names and values that would change the file's structure are refused.
  if (HasLineBreak(SectionTitel) || SectionTitel.contains(u']') || HasLineBreak(IdZeile) ||
      IdZeile.isEmpty() || IdZeile.contains(u'=') || IdZeile.startsWith(u'[') ||
      HasLineBreak(Value))
    return false;
  QStringList lines;
  if (!ReadLines(aFileName, lines)) return false;
  const TKeyPlace place = FindKey(lines, SectionTitel, IdZeile);
  if (place.Key >= 0) {
    const QString& line = lines[place.Key];
    lines[place.Key] = line.left(line.indexOf(u'=')) + "=" + Value;
  } else if (place.Section >= 0) {
    // Before the next header; in the last section, at the end of the file.
    lines.insert(place.End, IdZeile + "=" + Value);
  } else {
    lines.append("[" + rtl::UpperCase(SectionTitel) + "]");
    lines.append(IdZeile + "=" + Value);
  }
  // UTF-8 with its mark, so that a later read does not take it for the 8-bit code page.
  QByteArray data("\xEF\xBB\xBF");
  for (const QString& line : lines) data += line.toUtf8() + "\r\n";
  if (!fs::WriteFileAtomic(aFileName, data)) return false;
  fIniFmxGespeichert = true;
  return true;
}
