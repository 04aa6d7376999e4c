#pragma once
// TZipEtUnzip2019 packs a folder, or a filtered selection of its files, into a ZIP
// archive (Deflate) and unpacks an archive into a folder. One instance lives in
// gInitAll as ZipEtUnzip2019. No message is shown; failures are results and
// LastErrorStatusZip: -8 archive missing or target folder name too short, -9
// unpacking failed (also an archive whose entries would land outside the target,
// or that would unpack to more than 8 GiB or, above 64 MiB, to more than 200 times
// its size: then nothing is written), a negative count of files that could not
// be added.

#include <QString>
#include <functional>

class TZipEtUnzip2019 {
 public:
  TZipEtUnzip2019() = default;
  TZipEtUnzip2019(const TZipEtUnzip2019&) = delete;
  TZipEtUnzip2019& operator=(const TZipEtUnzip2019&) = delete;

  // The whole folder tree when Filter is "*" (or empty, or "*.*"), InverseFilter is
  // empty and InclAllSubDir is set; true unless packing failed. Otherwise the files
  // matching Filter, without those whose path contains InverseFilter; true when at
  // least one file was added. Entry names are relative to SourceStartDir.
  bool ExecuteZip(const QString& SourceStartDir, const QString& TargetFileZip,
                  const QString& Filter, const QString& InverseFilter, bool InclAllSubDir);
  // Unpacks every entry into TargetDirUnzip, created when missing.
  bool ExecuteUnzip(const QString& SourceFileUnzip, const QString& TargetDirUnzip);

  int CountFilesLastZip() const { return fCountFilesLastZip; }
  int LastErrorStatusZip() const { return fLastErrorStatusZip; }
  // Percent of the running whole-folder packing.
  int ProgressBarPosition() const { return fProgressBarPosition; }
  // Told each new position of a whole-folder packing, for a progress bar.
  std::function<void(int)> OnProgress;

 private:
  bool ZipWholeFolder(const QString& aSourceDir, const QString& aTargetFile);
  bool ZipFiltered(const QString& aSourceDir, const QString& aTargetFile, const QString& aFilter,
                   const QString& aInverseFilter, bool aInclAllSubDir);
  void ZipProgress(const QString& aFileName);

  QString fPreviousFilename;
  int fCountFilesLastZip = 0;
  int fLastErrorStatusZip = 0;
  int fProgressBarPosition = 0;
  int fProgressBarFilesSoll = 0;
  int fProgressBarFilesCount = 0;
};
