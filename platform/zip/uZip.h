#pragma once
// The ZIP reader and writer (libzip, entries compressed with Deflate). Paths are
// suite paths, turned into native ones through platform/fs. Every operation reports
// by result and never throws.
//
// Extraction never writes outside the target folder: every entry name is checked
// before anything is written, so an archive with one bad entry writes nothing;
// links already in the target are never followed; link entries are written as plain
// files holding their target text (as the suite's platform does), and a link entry
// pointing outside refuses the archive.

#include <QString>
#include <QStringList>
#include <functional>

struct zip;

namespace archive {

// The files below aDir matching aMask (the suite's wildcard match), as suite paths
// built from aDir: the folder's own files first, sorted without regard to case,
// then each sub-folder's in turn when aSubDirs. Links to folders are not entered,
// so a link loop cannot trap the walk.
QStringList ListTree(const QString& aDir, const QString& aMask, bool aSubDirs);

// An archive being written. The entries' data is read and packed on Close, which
// writes a temporary file and renames it into place.
class TZipWriter {
 public:
  TZipWriter() = default;
  ~TZipWriter();  // discards an archive that was not closed
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  // A new archive at aPath (an existing file is replaced on Close).
  bool Open(const QString& aPath);
  // The file must be readable now; false leaves the archive as it was.
  // aEntryName uses "/" between folders.
  bool AddFile(const QString& aPath, const QString& aEntryName);
  // Writes the archive; one without entries is written as an empty archive.
  bool Close();
  int Count() const { return fCount; }
  QString LastError() const { return fError; }

  // Called with an entry's name when Close begins to pack its data.
  std::function<void(const QString&)> OnEntry;

 private:
  struct zip* fZip = nullptr;
  QString fPath;
  int fCount = 0;
  QString fError;
};

// An entry name as components below the target; false when the name is absolute,
// begins with a drive ("C:") or has a ".." component. "\" separates as "/" does;
// empty and "." components are skipped, so "./" gives no components.
bool EntryParts(const QString& aName, QStringList& aParts);
// A link entry at aLinkParts pointing to aTarget stays inside the target folder.
bool LinkStaysInside(const QStringList& aLinkParts, const QString& aTarget);

// Unpacks every entry of aArchive into the existing folder aTargetDir. On failure
// aError tells why; entries written before a failure during unpacking stay, but no
// file is ever left half-written. An archive that declares more than 8 GiB
// unpacked, or more than 64 MiB at over 200 times its own size, is refused before
// anything is written; no entry writes more than it declares.
bool ExtractAll(const QString& aArchive, const QString& aTargetDir, QString& aError);

}  // namespace archive
