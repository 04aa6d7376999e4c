#pragma once
// TUtilVcl (gInitAllVcl->UtilVcl): deleting, listing and dating files. No state.
// Paths are the suite's paths; every operation reports by result.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/rtl/uRtl.h"

class TUtilVcl {
 public:
  TUtilVcl() = default;
  TUtilVcl(const TUtilVcl&) = delete;
  TUtilVcl& operator=(const TUtilVcl&) = delete;

  // True when the file no longer exists.
  bool DateiLoeschen(const QString& aFileName);
  // Deletes the files in Dir (one level) matching FileFilter; the sum of the
  // deleted files' sizes. -1 while the application's tag is negative (the
  // suite's stop marker); 0 for an empty Dir or filter.
  qint64 DateienLoeschenAll(const QString& Dir, const QString& FileFilter);
  qint64 DateienLoeschen(const QString& Dir, const QString& FileFilter) {
    return DateienLoeschenAll(Dir, FileFilter);
  }
  // 0 when missing.
  qint64 FileGroesse(const QString& aFileName);
  // The argument in lower case with every occurrence of its extension removed.
  QString FilenameOhneExtension(const QString& aFilename);
  // The directory with all it holds, silently. Links inside are removed, not followed.
  bool DelDir(const QString& aDir);
  bool DeleteDir(const QString& aDirName) { return DelDir(aDirName); }
  // Full paths of the sub-directories not beginning with "."; one level / all
  // levels, each directory before its own. Linked directories are not entered.
  void ListPaths(const QString& StartDir, QStringList& aList);
  void ListPathsAll(const QString& StartDir, QStringList& aList);
  // Full paths of the matching files (filter "*.*" when empty). False for an
  // empty or missing directory; true when the search found any entry.
  bool ListFiles(const QString& DirSource, const QString& FileFilter, QStringList& aList);
  // The same in the start directory and every directory of ListPathsAll that
  // is not a link; false when the start directory is empty, missing or a link.
  bool ListFilesAll(const QString& StartDir, const QString& FileFilter, QStringList& aList);
  // Plain settings-file access; Default when the value is empty. Writes only a changed value.
  QString LoadFromIni(const QString& aFileName, const QString& SectionTitel, const QString& IdZeile,
                      const QString& Default);
  bool SaveToIni(const QString& aFileName, const QString& SectionTitel, const QString& IdZeile,
                 const QString& Value);
  // Clears every element of aListe (its size is its capacity) and fills it with
  // the names of the sub-directories matching StartTeilSubDir (all when empty)
  // not beginning with "."; the number stored.
  int LadeSubDirListe(const QString& StartDirMitBackslash, const QString& StartTeilSubDir,
                      QVector<QString>& aListe);
  // The last-write time, 0 when missing.
  rtl::TDateTime FileDateTime(const QString& aFileName);
  // False when the time cannot be set (also for a missing file).
  bool FileSetDateTime(const QString& aFileName, rtl::TDateTime xDateTime);
};
