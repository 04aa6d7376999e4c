#include "env/uFolder.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/fs/uFs.h"

namespace {

// A native directory in the program's own path form where possible.
QString AsProgramPath(const QString& aNative) {
  if (aNative.isEmpty()) return QString();
  const QString suite = fs::ToSuitePath(aNative);
  return suite.isEmpty() ? aNative : suite;
}

}  // namespace

QString TFolderFromSystem::DirectoryDownloads() const {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return AsProgramPath(dir);
}

QString TFolderFromSystem::DirectoryProgramDritte() const {
  const QString dir = "/opt";
  return QDir(dir).exists() ? AsProgramPath(dir) : QString();
}
