#pragma once
// TUtil (gInitAll->Util): forced copying and deleting, directory listings,
// path-name texts, date-time texts, file-name-safe texts, and a line-based
// settings-file reader and writer of its own. Paths are the suite's paths.
//
// Tree operations (ForceCopyDir, EmptyDir, ForceDeleteDirectory and the
// listings) stay inside the folders they were given: a start folder that is a
// link is refused, linked directories are not entered or written through, and
// an entry whose real place lies outside the folder (a link pointing elsewhere,
// a name that reads as ".." in a suite path) is left out.

#include <QString>
#include <QStringList>

#include "platform/rtl/uRtl.h"

class TUtil {
 public:
  TUtil() = default;
  TUtil(const TUtil&) = delete;
  TUtil& operator=(const TUtil&) = delete;

  // True when the target exists afterwards; a read-only target is replaced.
  bool ForceCopyFile(const QString& SourceFilename, const QString& TargetFilename);
  // True when the file no longer exists; read-only files go too.
  bool ForceDeleteFile(const QString& Filename);
  // The directory with everything in it; names shorter than 4 characters after
  // DirectoryNameChecked and drive roots are refused. True when it is gone.
  bool ForceDeleteDirectory(const QString& StartDirectoryName);
  // Copies the matching files (filter "*" when empty or "*.*") from DirFrom to
  // the same places below DirTo; true when all went through.
  bool ForceCopyDir(const QString& DirFrom, const QString& DirTo, const QString& Filter,
                    const QString& inverseFilter, bool withSubDir);
  // Deletes the matching files (not the directories); true when every one went.
  bool EmptyDir(const QString& StartDirectoryName, const QString& Filter,
                const QString& inverseFilter, bool withSubDir);
  // With every missing level.
  void CreateDirectory(const QString& DirectoryName);
  // Full paths, appended. False for an empty name or a directory that cannot be listed.
  bool ListFiles(const QString& DirectoryName, const QString& FileFilter, QStringList& aList);
  bool ListFilesIncludingSubDirs(const QString& StartDirectoryName, const QString& FileFilter,
                                 QStringList& aList);
  bool ListDirectoryNames(const QString& StartDirectoryName, QStringList& aList);
  // The drives ("C:\"), appended from the last to the first; true when not empty.
  bool ListDrives(QStringList& aList);
  // -1 when the listing fails.
  int CountFilesInDirectory(const QString& aDirectoryName, const QString& aFileFilter);

  // --- path texts (no file access) ---
  QString DirectoryNameChecked(const QString& aDir);
  QString PathnameChecked(const QString& aDir);
  QString DirectoryMitBackSlash(const QString& aDir) { return PathnameChecked(aDir); }
  QString PathNamePure(const QString& PathFileName);
  QString FileNamePure(const QString& PathFileName);
  QString FilenameOhneExtension(const QString& PathFileName) { return FileNamePure(PathFileName); }
  QString FileNameMitExtension(const QString& PathFileName);
  QString ExtentionNamePureOhnePunkt(const QString& PathFileName);
  // Position (from 1) of the last occurrence, 0 when none.
  int PosRetour(const QString& SubStr, const QString& MainStr);
  // "report.pdf" -> "report_1.pdf", "report_3.pdf" -> "report_4.pdf",
  // "report_9.pdf" -> "" (no number left).
  QString FilenamePlusNextNumber(const QString& FileNameComplet);

  // "yyyy-mm-dd hh:nn:ss" and "dd.mm.yyyy hh:nn:ss" (short forms such as
  // "1.2.25 14:05:00" completed); 0 for an invalid date-time.
  rtl::TDateTime DatumZeitStrInternationalInDateTime(const QString& aDatumZeitStr);
  rtl::TDateTime DatumZeitStrSwissInDateTime(const QString& aDatumZeitStr);

  // File-name-safe texts: letters, digits and "%" stay, separators and
  // punctuation become "_" or "-", common accented letters their base letter.
  QString ChinesischToSearchValue(const QString& Value);
  // As ChinesischToSearchValue, and "%" becomes "-".
  QString ChinesischToFilename(const QString& Value);
  QString ChinesischToFilenameIncludingExtention(const QString& Value);

  // A settings file read and written as lines, without the profile functions.
  QString LoadFromIniFmx(const QString& aFileName, const QString& SectionTitel,
                         const QString& IdZeile, const QString& Default);
  bool SaveToIniFmx(const QString& aFileName, const QString& SectionTitel, const QString& IdZeile,
                    const QString& Value);
  // Set by a successful SaveToIniFmx.
  bool IniFmxGespeichert() const { return fIniFmxGespeichert; }

 private:
  bool ListFilesFiltered(const QString& aDir, const QString& aFilter, const QString& aInverseFilter,
                         bool aWithSubDir, QStringList& aList);

  bool fIniFmxGespeichert = false;
};
