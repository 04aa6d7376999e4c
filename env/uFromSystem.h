#pragma once
// TFromSystem: facts about the machine (screen zoom, default printer, version,
// drives, fonts, registry, protected files). The raw facts come from a
// replaceable source (platform/sys/uSysFacts); the rules that turn them into
// texts live here.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "env/uFolder.h"
#include "platform/sys/uSysFacts.h"

namespace vcl {
class TComboBox;
}

// Raised by the printer and font readings ("Error bei \"...\"").
class EFromSystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFromSystem {
 public:
  TFromSystem();
  explicit TFromSystem(const TSystemFacts& aFacts);
  ~TFromSystem() = default;
  TFromSystem(const TFromSystem&) = delete;
  TFromSystem& operator=(const TFromSystem&) = delete;

  TFolderFromSystem Folder;

  double ZoomFaktorBildschirm() const { return fZoomFaktorBildschirm; }
  // The text before the first comma of the default-printer entry; read anew
  // on each call. Raises EFromSystemError when the reading fails.
  QString StandardDruckerWindows() const;
  QString DirWindows() const { return fDirWindows; }
  QString WindowsVersion() const;
  bool IsVista() const { return fIsVista; }
  bool IsWin7() const { return fIsWin7; }
  bool IsWin8() const { return fIsWin8; }
  bool IsWin10() const { return fIsWin10; }
  bool IsWin11() const { return fIsWin11; }
  bool IsWin12() const { return fIsWin12; }
  QString LastPrinter() const { return QString(); }

  // "C:  (Festplatte)"; empty for an empty argument.
  QString GetDriveName(const QString& aDrive) const;
  void LoadDriveNames(vcl::TComboBox& aDoChange) const;
  void LoadDriveNamesOnlyForWrite(vcl::TComboBox& aDoChange);

  // Font rules; failures of the font list raise EFromSystemError.
  bool SchriftExist(const QString& aSchrift) const;
  bool SchriftenEinlesen(const QString& aWunschSchrift, vcl::TComboBox& aKlappfenster) const;
  bool SchriftOCRBEinlesen(vcl::TComboBox& aKlappfenster) const;

  QString ReadStringFromRegistryMachine(const QString& aPath, const QString& aKey) const;
  // Read-only or hidden entries below a directory (suite path), sub-directories
  // not beginning with "." walked; 0 when it does not exist.
  int SchreibSchutzDirAndSubDirCount(const QString& aStartDir) const;

  // The build class: 12, 11, 10 or 8 from the registry's build values.
  int BuildClass() const;

 private:
  QString ComputeVersion() const;
  QStringList FontList(const char* aWhere) const;

  TSystemFacts fFacts;
  double fZoomFaktorBildschirm = 1.0;
  QString fDirWindows;
  QString fVersion;
  QString fSaveLaufwerkAktuell;
  bool fIsVista = false, fIsWin7 = false, fIsWin8 = false, fIsWin10 = false, fIsWin11 = false,
       fIsWin12 = false;
};
