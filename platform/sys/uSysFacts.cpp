/*
 * Fills a TSystemFacts for the running machine, where each member is a lambda or function that
 * asks the system only when it is called. RealDriveKind judges a drive by the file-system type
 * mounted at its native root, then by where that root is mounted. Two small lookups supply the
 * downloads and programs folders.
 */
#include "platform/sys/uSysFacts.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>

#include "platform/fs/uFs.h"
#include "platform/report/uPrinters.h"
#include "platform/sys/uSys.h"

namespace {

// The order of checks decides mixed cases: network types come first, then optical, then memory
// file systems, then the mount place. A "udf" disc mounted under /media therefore counts as
// dkCdRom, not dkRemovable; any other type elsewhere is dkFixed.
TDriveKind RealDriveKind(const QString& aDrive) {
  if (!fs::DriveExists(aDrive)) return dkNoRoot;
  const QString root = fs::ToNativePath(aDrive.left(1) + ":\\");
  const QByteArray type = QStorageInfo(root).fileSystemType().toLower();
  if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
      type.startsWith("fuse.sshfs"))
    return dkRemote;
  if (type == "iso9660" || type == "udf") return dkCdRom;
  if (type == "tmpfs" || type == "ramfs") return dkRamDisk;
  if (root.startsWith("/media/") || root.startsWith("/run/media/")) return dkRemovable;
  return dkFixed;
}

}  // namespace

TSystemFacts TSystemFacts::FromSystem() {
  TSystemFacts facts;
  facts.LogicalDpi = [] {
    // A core-only or missing application has no screen to ask, so 96 is used.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->logicalDotsPerInch() : 96.0;
  };
  // The catalogue's answer: one request to the print server per list, not one more.
  facts.DefaultPrinterEntry = [] { return report::Printers().DefaultName(); };
  facts.WindowsDir = [] { return QString(); };
  facts.Version = [] {
    TSystemFacts::TVersion version;
    version.Known = true;
    version.Platform = -1;  // Linux: no row of the version table
    return version;
  };
  facts.RegistryMachine = [](const QString&, const QString&, QString&) { return false; };
  facts.DriveKind = RealDriveKind;
  facts.Fonts = [] { return sys::InstalledFonts(); };
  return facts;
}

namespace sys {

QString DownloadsDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // When both locations are unknown, the empty text is returned.
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return dir;
}

QString ProgramsDir() {
  const QString dir = "/opt";
  return QDir(dir).exists() ? dir : QString();
}

}  // namespace sys
