#pragma once
// The raw facts of the machine that the suite's system rules read: screen
// density, default printer, version, registry, drive kinds, fonts and two
// special folders. The rules that turn them into texts live above; they take a
// TSystemFacts, so a test can replace single members.

#include <QString>
#include <QStringList>
#include <functional>

// The kind of a drive as the drive-name rule shows it.
enum TDriveKind { dkNoRoot, dkRemovable, dkFixed, dkRemote, dkCdRom, dkRamDisk, dkUnknown };

struct TSystemFacts {
  // Version query: Known is false when the query fails.
  struct TVersion {
    bool Known = false;
    int Platform = 0;  // 0 16-bit host, 1 the 9x family, 2 the NT family, others unknown
    int Major = 0;
    int Minor = 0;
    quint32 Build = 0;    // the build value as the query reports it
    QString ServicePack;  // the service-pack text
  };
  std::function<double()> LogicalDpi;
  // The default-printer entry: name, driver and port, separated by commas.
  std::function<QString()> DefaultPrinterEntry;
  std::function<QString()> WindowsDir;
  std::function<TVersion()> Version;
  // A text value under the machine's registry; false when it cannot be read.
  std::function<bool(const QString& aPath, const QString& aKey, QString& aValue)> RegistryMachine;
  std::function<TDriveKind(const QString& aDrive)> DriveKind;
  std::function<QStringList()> Fonts;

  // The real system: the primary screen, the print scheduler's default
  // printer, no Windows directory, a version query whose platform the
  // version table does not know, an empty registry, the drive map, fontconfig.
  static TSystemFacts FromSystem();
};

namespace sys {

// The user's downloads folder (XDG user directories), else the desktop; a
// native path, empty when neither is known.
QString DownloadsDir();
// Where programs of third parties live ("/opt"); a native path, empty when missing.
QString ProgramsDir();

}  // namespace sys
