// Arbitrary bytes as a ZIP archive unpacked into a folder: unpacking refuses them
// or unpacks them, never crashes, and never writes anything outside the target
// nor creates a link.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "data/uZipEtUnzip2019_lm.h"
#include "platform/fs/uFs.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// A drive of its own for the whole run.
const QTemporaryDir& Drive() {
  static QTemporaryDir dir;
  static const bool mapped = [] {
    qputenv("LUMO_DRIVES", ("T=" + dir.path()).toUtf8());
    return true;
  }();
  (void)mapped;
  return dir;
}

// Beside the target only the archive; inside it no links.
void CheckNothingOutside(const QString& aRoot) {
  QStringList top =
      QDir(aRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  top.removeAll("in.zip");
  top.removeAll("out");
  Check(top.isEmpty());
  QDirIterator it(aRoot + "/out",
                  QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    Check(!it.fileInfo().isSymLink());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const QString root = Drive().path();
  const QByteArray data(reinterpret_cast<const char*>(aData), qsizetype(aSize));
  Check(fs::WriteFileAtomic("T:\\in.zip", data));
  TZipEtUnzip2019 zip;
  const bool ok = zip.ExecuteUnzip("T:\\in.zip", "T:\\out");
  Check(ok ? zip.LastErrorStatusZip() == 0 : zip.LastErrorStatusZip() == -9);
  CheckNothingOutside(root);
  fs::DeleteTree("T:\\out");
  return 0;
}
