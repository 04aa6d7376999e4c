/*
 * ExecuteZip resets the result counters, creates the archive's folder, trims trailing separators
 * from the source and picks one of two packers. ZipWholeFolder packs every file and lets the
 * writer's entry callback drive ZipProgress, which turns the entry count into a percent and keeps
 * the windows alive. ZipFiltered lists the matching files, drops those whose path holds the
 * inverse text and lowers fLastErrorStatusZip once per failure. ExecuteUnzip checks its inputs,
 * extracts everything and removes a folder it created itself when extraction fails.
 */
#include "data/uZipEtUnzip2019_lm.h"

#include <cmath>

#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclForms.h"
#include "platform/zip/uZip.h"

namespace {

// Backslash and slash both count as separator.
bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

// The path below the source folder, with "/" between folders as ZIP names have it.
// The listed paths all begin with the source folder and a separator.
QString EntryName(const QString& aSourceDir, const QString& aPath) {
  // The +1 skips exactly one separator, so the source must have none at its end (ExecuteZip trims
  // them): "C:\Data" with "C:\Data\sub\a.txt" gives "sub/a.txt".
  return aPath.mid(aSourceDir.size() + 1).replace(u'\\', u'/');
}

}  // namespace

bool TZipEtUnzip2019::ExecuteZip(const QString& SourceStartDir, const QString& TargetFileZip,
                                 const QString& Filter, const QString& InverseFilter,
                                 bool InclAllSubDir) {
  // Reset first, so that a count or status from an earlier call is never reported for this one.
  fCountFilesLastZip = 0;
  fLastErrorStatusZip = 0;
  const QString targetDir = fs::ExtractFileDir(TargetFileZip);
  if (!targetDir.isEmpty() && !fs::DirectoryExists(targetDir)) fs::ForceDirectories(targetDir);
  // "C:\Data\" becomes "C:\Data", which EntryName needs.
  QString source = SourceStartDir;
  while (!source.isEmpty() && IsSeparator(source.back())) source.chop(1);
  // An empty filter and "*.*" both mean every file.
  const QString filter = Filter.isEmpty() || Filter == u"*.*" ? QStringLiteral("*") : Filter;
  // Only this exact combination packs the whole tree; any filter, inverse text or non-recursive
  // request goes through ZipFiltered.
  if (filter == u"*" && InverseFilter.isEmpty() && InclAllSubDir)
    return ZipWholeFolder(source, TargetFileZip);
  return ZipFiltered(source, TargetFileZip, filter, InverseFilter, InclAllSubDir);
}

bool TZipEtUnzip2019::ZipWholeFolder(const QString& aSourceDir, const QString& aTargetFile) {
  if (!fs::DirectoryExists(aSourceDir)) {
    fLastErrorStatusZip = -1;
    return false;
  }
  const QStringList files = archive::ListTree(aSourceDir, "*", true);
  // One less than the file count, so that the last entry reaches 100: with 5 files the counts 0..4
  // over 4 give 0, 25, 50, 75, 100.
  fProgressBarFilesSoll = int(files.size()) - 1;
  // Each packing counts from its own start.
  fPreviousFilename.clear();
  archive::TZipWriter writer;
  writer.OnEntry = [this](const QString& aName) { ZipProgress(aName); };
  bool ok = writer.Open(aTargetFile);
  // The && stops adding files after the first failure.
  for (const QString& file : files) ok = ok && writer.AddFile(file, EntryName(aSourceDir, file));
  ok = ok && writer.Close();
  // Any failure here gives -1, not a count of failed files.
  if (!ok) fLastErrorStatusZip = -1;
  return ok;
}

bool TZipEtUnzip2019::ZipFiltered(const QString& aSourceDir, const QString& aTargetFile,
                                  const QString& aFilter, const QString& aInverseFilter,
                                  bool aInclAllSubDir) {
  // An older archive of the same name is removed, so it holds only this selection.
  if (fs::FileExists(aTargetFile)) fs::DeleteFile(aTargetFile);
  QStringList files = archive::ListTree(aSourceDir, aFilter, aInclAllSubDir);
  QString inverse = aInverseFilter;
  // The wildcards are stripped, leaving a plain text matched anywhere in the upper-cased path:
  // "*.tmp" becomes ".tmp"; "*.*" alone leaves nothing and excludes no file.
  inverse.remove(QStringLiteral("*.*")).remove(u'*');
  if (!inverse.isEmpty()) {
    const QString upper = rtl::UpperCase(inverse);
    files.removeIf([&](const QString& f) { return rtl::UpperCase(f).contains(upper); });
  }
  archive::TZipWriter writer;
  if (!writer.Open(aTargetFile)) {
    --fLastErrorStatusZip;
    return false;
  }
  int added = 0;
  for (const QString& file : files) {
    // A file that cannot be added is skipped and counted in the status; the others are still
    // packed.
    if (writer.AddFile(file, EntryName(aSourceDir, file)))
      ++added;
    else
      --fLastErrorStatusZip;
  }
  if (!writer.Close()) {
    --fLastErrorStatusZip;
    return false;
  }
  // The count is kept only when the archive was closed successfully.
  fCountFilesLastZip = added;
  // An empty selection gives false with status 0.
  return added > 0;
}

void TZipEtUnzip2019::ZipProgress(const QString& aFileName) {
  // The writer may report a name more than once; each entry advances the count once.
  if (aFileName == fPreviousFilename) return;
  // The name cleared in ZipWholeFolder marks a new packing, so the counters start at zero.
  if (fPreviousFilename.isEmpty()) {
    fProgressBarPosition = 0;
    fProgressBarFilesCount = 0;
  }
  // Halves go to the even number, as the suite's rounding does.
  fProgressBarPosition =
      fProgressBarFilesSoll >= 1
          ? int(std::nearbyint(double(fProgressBarFilesCount) / fProgressBarFilesSoll * 100))
          : 1;
  // The count rises after the percent is taken, so the first entry shows 0; with one file (Soll 0)
  // or none, the position is 1.
  ++fProgressBarFilesCount;
  fPreviousFilename = aFileName;
  if (OnProgress) OnProgress(fProgressBarPosition);
  // Lets the window repaint and handle input while packing continues.
  vcl::Application()->ProcessMessages();
}

bool TZipEtUnzip2019::ExecuteUnzip(const QString& SourceFileUnzip, const QString& TargetDirUnzip) {
  fLastErrorStatusZip = 0;
  QString target = TargetDirUnzip;
  if (!target.isEmpty() && IsSeparator(target.back())) target.chop(1);
  // A target of three characters or fewer is refused, so "C:\" (trimmed to "C:") cannot be the
  // folder.
  if (!fs::FileExists(SourceFileUnzip) || target.size() <= 3) {
    fLastErrorStatusZip = -8;
    return false;
  }
  QString why;
  // Remembered before creating, so that only a folder made by this call is removed on failure.
  const bool made = !fs::DirectoryExists(target);
  if (!fs::ForceDirectories(target) || !archive::ExtractAll(SourceFileUnzip, target, why)) {
    rtl::LogFailure(__func__, SourceFileUnzip + ": " + why);
    // A refused archive leaves no folder behind either.
    if (made) fs::RemoveDir(target);
    fLastErrorStatusZip = -9;
    return false;
  }
  return true;
}
