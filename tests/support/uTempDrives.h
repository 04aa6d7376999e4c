#pragma once
// Temporary drive roots for one test: LUMO_DRIVES points at fresh directories
// and is restored when the object goes. Never touches the user's own drives.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TTempDrives {
 public:
  // aLetters such as {"C", "D"}; each gets an existing empty root directory.
  explicit TTempDrives(const QStringList& aLetters = {"C"});
  ~TTempDrives();
  TTempDrives(const TTempDrives&) = delete;
  TTempDrives& operator=(const TTempDrives&) = delete;

  // Native root of a drive letter ("C").
  QString Root(const QString& aLetter) const;
  // Native path of a suite path's rest below a drive ("C", "RORIDUZ/lumo.ini").
  QString Native(const QString& aLetter, const QString& aRelative) const;
  // Writes a native file with the given bytes, creating parent directories.
  static void WriteNative(const QString& aNativePath, const QByteArray& aData);
  static QByteArray ReadNative(const QString& aNativePath);
  // A directory outside every drive, for things like lock files.
  QString Scratch() const;

 private:
  QTemporaryDir fDir;
  QByteArray fOldDrives;
  bool fHadDrives = false;
  QByteArray fOldExe;
  bool fHadExe = false;
};
