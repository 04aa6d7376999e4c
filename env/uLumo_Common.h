#pragma once
// TLumo, the suite's environment object: identity, flags, drives, directories,
// settings-file names, printer names, booking year and VAT values, look base
// values, colours and the application status. One instance per process: gLumo.

#include <QColor>
#include <QString>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/rtl/uRtl.h"

namespace vcl {
class TForm;
}  // namespace vcl

// A window that names the unit of its class itself. Windows without it follow
// the suite's naming: component name "fm" + unit name (fmMainKovaZahlschein
// lives in MainKovaZahlschein).
class TUnitNamed {
 public:
  virtual ~TUnitNamed() = default;
  virtual QString UnitName() const = 0;
};

// The unit name of a window's class: its own when it is TUnitNamed, else its
// component name without a leading "fm"; empty for null.
QString UnitNameOfForm(const vcl::TForm* aForm);

// A lazily created directory on a drive that does not exist.
class EDirectoryNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TLumo {
 public:
  TLumo(const QString& aAppTitelForClients, const QString& aAppExename);
  ~TLumo() = default;
  TLumo(const TLumo&) = delete;
  TLumo& operator=(const TLumo&) = delete;

  // --- identity and status ---------------------------------------------------
  QString AppTitelForClients() const { return fAppTitelForClients; }
  QString AppExename() const { return fAppExename; }
  int AppStatus() const { return fAppStatus; }
  void SetAppStatus(int aValue) { fAppStatus = aValue; }
  QString ProgKurznameIntern() const { return fProgKurznameIntern; }
  void SetProgKurznameIntern(const QString& aValue) { fProgKurznameIntern = aValue; }
  QString LastMeldung() const { return fLastMeldung; }
  QString StatusAnzeige() const { return fStatusAnzeige; }
  void SetStatusAnzeige(const QString& aValue) { fStatusAnzeige = aValue; }
  QString X() const { return fX; }

  QString CRLF;
  QString LumoStrNullKommaNullNull;
  QString LumosoftStr;
  QString LumosoftChAdminStr;
  QString LumosoftChWwwStr;

  // --- flags -------------------------------------------------------------------
  bool IsDevelopeur() const { return fIsDevelopeur; }
  bool IsDebugProv() const { return fIsDebugProv; }
  bool IsDebugRoriduz() const { return fIsDebugRoriduz; }
  bool IsDebugLumoCode() const { return fIsDebugLumoCode; }
  bool IsDebugAll() const { return fIsDebugAll; }
  void SetIsDebugAll(bool aValue) { fIsDebugAll = aValue; }
  bool TestProjekt() const { return fTestProjekt; }
  bool Testmodus() const { return fTestmodus; }
  void SetTestmodus(bool aValue) { fTestmodus = aValue; }
  int CountTestModus() const { return fCountTestModus; }
  void SetCountTestModus(int aValue);
  bool TestException() const { return fTestException; }
  void SetTestException(bool aValue) { fTestException = aValue; }
  bool LinkSperre() const { return fLinkSperre; }
  void SetLinkSperre(bool aValue) { fLinkSperre = aValue; }
  bool ReadCamt() const { return fReadCamt; }
  void SetReadCamt(bool aValue) { fReadCamt = aValue; }
  bool DriveDataOK() const { return fDriveDataOK; }
  bool DirectoryDataExists() const { return fDirectoryDataExists; }
  // Read-once: reading returns the value and clears it.
  bool AutoStart();
  void SetAutoStart(bool aValue) { fAutoStart = aValue; }

  // Plain values for other programs of the suite.
  bool AutoFormStartFlag = false;
  bool AutoPrintPossible = false;
  bool GoAutoPrint = false;
  bool DBMeldeSperre = false;
  bool KassenAuftrag = false;
  int AktuelleAuftragsNr = 0;
  int OldestBuchYear = 0;

  // --- drives, directories, files --------------------------------------------
  QString DriveProgram() const { return fDriveProgram; }
  void SetDriveProgram(const QString& aValue);
  QString DirProgram() const { return fDirProgram; }
  QString DirProgramSystem() const { return fDirProgramSystem; }
  QString DirProgramNorm() const { return fDirProgramNorm; }
  QString DirProv() const { return fDirProv; }
  QString DriveData() const { return fDriveData; }
  void SetDriveData(const QString& aValue);
  QString DirDataGround() const { return fDirDataGround; }
  QString DirBilder() const { return fDirBilder; }
  QString DirMainDATA1001() const { return fDirMainDATA1001; }
  void SetDirMainDATA1001(const QString& aValue) { fDirMainDATA1001 = aValue; }
  QString DirDataOnly() const { return fDirDataOnly; }
  QString DirDataMitDbNr() const { return fDirDataMitDbNr; }
  QString DirDataDownloaded() const { return fDirDataDownloaded; }
  QString DataIniFilename() const { return fDataIniFilename; }
  QString LumoIniFilename() const { return fLumoIniFilename; }
  QString ErrorLogIniFilename() const { return fErrorLogIniFilename; }
  QString ErrorTexteIniFilename() const { return fErrorTexteIniFilename; }
  QString DirOutputPDFBasis() const { return fDirOutputPDFBasis; }
  // The next five getters create their directory; on a drive that does not
  // exist they throw EDirectoryNotFound (the caller's step fails).
  QString DirOutputPDFTemporaer() const;
  QString DirOutputPDFEinzahlungsscheine() const;
  QString DirOutputPDFAuftraege() const;
  QString DirTemporaer() const;
  QString DirTempImport() const;
  // Empty when the path is empty or its directory cannot be made.
  QString DirOutputExport() const;
  QString DirOutputCsv() const { return fDirOutputCsv; }
  QString DirTemporaerForExport() const { return fDirTemporaerForExport; }
  QString DriveTempExtern() const { return fDriveTempExtern; }
  void SetDriveTempExtern(const QString& aValue);
  QString DriveHistory() const { return fDriveHistory; }
  void SetDriveHistory(const QString& aValue);
  QString DirHistory() const { return fDirHistory; }
  QString DrivePDF() const { return fDrivePDF; }
  void SetDrivePDF(const QString& aValue);
  int DbDataNr() const { return fDbDataNr; }
  void SetDbDataNr(int aValue);
  void SetDbDataNrInString(const QString& aValue);

  // --- printer names, machine, screen ----------------------------------------------
  QString StandardDruckernameLumosoft() const;
  void SetStandardDruckernameLumosoft(const QString& aValue);
  QString StandardDruckernameWindows();
  void SetStandardDruckernameWindows(const QString& aValue);
  QString IdMachine();
  bool TouchScreen() const;
  QString LanguageFDIE() const { return fLanguageFDIE; }
  void SetLanguageFDIE(const QString& aValue) { fLanguageFDIE = aValue; }
  QString UsedLanguage;

  // --- look base values ---------------------------------------------------------
  int ButtonFontSizeBase() const { return 12; }
  int ButtonFontSizeNarrow() const { return 10; }
  int ButtonSmallHeightBase() const { return 24; }
  int ButtonNormalHeightBase() const { return 44; }
  QString SchriftnameSmall() const { return fSchriftnameSmall; }
  void SetSchriftnameSmall(const QString& aValue) { fSchriftnameSmall = aValue; }
  int KleinFontSizeClient = 0;
  int MittelFontSizeClient = 0;
  int GrossFontSizeClient = 0;
  int BildschirmZoomBreite = 0;
  int BildschirmZoomHoehe = 0;
  int ZoomBreitePixel() const { return BildschirmZoomBreite; }
  void SetZoomBreitePixel(int aValue) { BildschirmZoomBreite = aValue; }
  int ZoomHoehePixel() const { return BildschirmZoomHoehe; }
  void SetZoomHoehePixel(int aValue) { BildschirmZoomHoehe = aValue; }
  double FaktorCmInFastReport() const { return 37.7953; }

  // --- colours ---------------------------------------------------------------------
  QColor clFineSilver, clDezentSilver, clFineYellow, clDezentYellow, clYellowWithHandPoint;
  QColor clFineLime, clDezentLime, clFineLimePlus, clOrange, clFineOrange;
  QColor clMarkieren, clMarkierenFocused, clFocused, clFineRed, clFeldOpen, clFeldClose;
  QColor clTitleFontON, clTitleFontDruckStatusGrau, clColumnsON, clColumnsDruckStatusGrau;
  QColor clSortON;

  // --- booking year and VAT ------------------------------------------------------------
  QString BuchungsJahrStr();
  void SetBuchungsJahrStr(const QString& aValue);
  QString BuchungsVorjahrStr;
  QString BuchungsFolgeStr;
  rtl::TDateTime HauptbuchDateVon = 0;
  rtl::TDateTime HauptbuchDateBis = 0;
  bool MWSTpflicht = false;
  bool MWSTpflichtHBJahr = false;
  double HauptbuchMWSTBasisSatz = 0;
  double HauptbuchMWSTKleinSatz = 0;
  double MWSTBasisSatz = 0;
  double MWSTKleinSatz = 0;
  double MWSTBasisSatzAb2011 = 0;
  double MWSTKleinSatzAb2011 = 0;
  QString MWSTBasisSatzText;
  QString MWSTKleinSatzText;
  QString MWSTBasisSatzAb2011Text;
  QString MWSTKleinSatzAb2011Text;
  bool BuchSperreAktuellesJahr = false;
  bool BuchSperreVorjahr = false;
  bool Fremdwaehrung = false;
  bool Zweitsprache = false;
  bool ArtikelLager = false;
  bool ArtikelPackEinheit = false;
  QString Waehrung = "Fr.";

  // --- operations -------------------------------------------------------------------------
  bool CheckDriveData(const QString& aDriveData);
  bool FormActivateFinishEveryForm();
  bool CheckFirstFormViaKundenTitel(const QString& aAppTitelForClients) const;
  void BeepFix() const;
  void CheckBuchSperreNeu();
  QString MeldungZusatzNoDatenbankAndReorganisation() const;
  QString MeldungAchtungBeiDerAktuellenDatenbank() const;
  QString MeldungAchtungBeiDenAktuellenDaten(const QString& aCdsFilename) const;
  void LastCreatedUnitName(const QString& aUnitname) const;
  void LastDestroyedUnitName(const QString& aUnitname) const;

  // The error log: one line per failure in ERRORLOG.INI; never shows, never raises.
  void WriteError(const QString& aFormKurzname, int aErrorNr, double aLaufzeit,
                  const QString& aErrorText);
  // WriteError for a window whose set-up step failed: unit name, the current
  // status, no run time, "<name> / CreateInit" (or ActivateInit). Null writes nothing.
  void WriteErrorByCreateInit(const vcl::TForm* aForm);
  void WriteErrorByActivateInit(const vcl::TForm* aForm);
  QString FehlerText(int aErrorNr) const;
  int TestExceptionStart() const;

  // The settings-file access of this object (section/key/default, values
  // trimmed, an empty value counts as missing). Public for the start-up steps.
  static QString ReadIniString(const QString& aFile, const QString& aSection, const QString& aKey,
                               const QString& aDefault);
  static bool ReadIniSwitch(const QString& aFile, const QString& aSection, const QString& aKey,
                            bool aDefault);
  static int ReadIniInteger(const QString& aFile, const QString& aSection, const QString& aKey,
                            int aDefault);
  static double ReadIniReal(const QString& aFile, const QString& aSection, const QString& aKey,
                            double aDefault);
  static bool WriteIniString(const QString& aFile, const QString& aSection, const QString& aKey,
                             const QString& aValue);

  // The drive rule of the drive setters: two upper-cased characters, "C:" for an
  // empty value or one not starting with A-Z, ":" added to a single letter.
  static QString DriveRule(const QString& aValue);

 private:
  bool InitDirectories();
  void InitColours();
  void ComputeDebugFlags();
  void ComputeDebugRoriduz();
  QString RePrefix(const QString& aPath, const QString& aDrive) const;
  void BuildDataPaths();
  void DeleteOldErrorLog();
  static QString EnsureDirectory(const QString& aPath);
  static QString ReadBootDrive(const QString& aBootIni, const QString& aKey,
                               const QString& aDefault);

  QString fAppTitelForClients;
  QString fAppExename;
  int fAppStatus = 0;
  QString fProgKurznameIntern;
  QString fLastMeldung;
  QString fStatusAnzeige;
  QString fX = "\\";

  bool fIsDevelopeur = false;
  bool fIsDebugProv = false;
  bool fIsDebugRoriduz = false;
  bool fIsDebugLumoCode = false;
  bool fIsDebugAll = false;
  bool fTestProjekt = false;
  bool fTestmodus = false;
  int fCountTestModus = 0;
  bool fTestException = false;
  bool fLinkSperre = false;
  bool fReadCamt = false;
  bool fDriveDataOK = false;
  bool fDirectoryDataExists = false;
  bool fAutoStart = false;
  bool fDeleteOldErrorLogOk = false;

  QString fBase = "RORIDUZ";
  QString fDriveProgram;
  QString fDirProgram;
  QString fDirProgramSystem;
  QString fDirProgramNorm;
  QString fDirProv;
  QString fDriveData;
  QString fDirDataGround;
  QString fDirBilder;
  QString fDirMainDATA1001;
  QString fDirDataOnly;
  QString fDirDataMitDbNr;
  QString fDirDataDownloaded;
  QString fDataIniFilename;
  QString fLumoIniFilename;
  QString fErrorLogIniFilename;
  QString fErrorTexteIniFilename;
  QString fDirOutputPDFBasis;
  QString fDirOutputPDFTemporaer;
  QString fDirOutputPDFEinzahlungsscheine;
  QString fDirOutputPDFAuftraege;
  QString fDirOutputCsv;
  QString fDirOutputExport;
  QString fDirTemporaer;
  QString fDirTemporaerForExport;
  QString fDirTempImport;
  QString fDriveTempExtern;
  QString fDriveHistory;
  QString fDirHistory;
  QString fDrivePDF;
  int fDbDataNr = 0;

  QString fStandardDruckernameWindows;
  QString fIdMachine;
  QString fLanguageFDIE = "D";
  QString fSchriftnameSmall = "Arial Narrow";
  QString fBuchungsJahrStr;
};

extern TLumo* gLumo;

// One value of the environment object for code that can run without one (before
// start-up, after shutdown, in tests): aRead applied to gLumo, else aDefault.
// LumoOr(&TLumo::X, QStringLiteral("\\")) or LumoOr(&TLumo::AppStatus, -1).
template <class F, class R = std::invoke_result_t<F, const TLumo&>>
R LumoOr(F aRead, std::type_identity_t<R> aDefault = R{}) {
  if (!gLumo) return aDefault;
  return std::invoke(aRead, std::as_const(*gLumo));
}

// Frees one instance and sets the pointer to null; null does nothing.
// Destructors do not throw: one that can fail guards its own body.
template <class T>
void FreeAndNil(T*& aInstance) noexcept {
  T* p = aInstance;
  aInstance = nullptr;
  delete p;
}
