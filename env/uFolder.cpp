#include "env/uFolder.h"

#include "platform/fs/uFs.h"
#include "platform/sys/uSysFacts.h"

namespace {

// A native directory in the program's own path form where possible.
QString AsProgramPath(const QString& aNative) {
  if (aNative.isEmpty()) return QString();
  const QString suite = fs::ToSuitePath(aNative);
  return suite.isEmpty() ? aNative : suite;
}

}  // namespace

QString TFolderFromSystem::DirectoryDownloads() const { return AsProgramPath(sys::DownloadsDir()); }

QString TFolderFromSystem::DirectoryProgramDritte() const {
  return AsProgramPath(sys::ProgramsDir());
}
