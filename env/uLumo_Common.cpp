/*
 * Builds the environment object gLumo: the constructor derives the program, data, output and
 * settings-file paths from the upper-cased executable path and an optional Boot.ini, probes the
 * data drive by writing and deleting a file, and sets the developer and debug flags from marker
 * folders. The drive setters keep the paths consistent: a program-drive change re-prefixes the
 * program paths, a data-drive change rebuilds every data path from data set 1001, and SetDbDataNr
 * and SetDrivePDF rebuild or re-prefix the output paths. Settings go through the static
 * ReadIni/WriteIni helpers. Errors go into a log with one section per month, pruned once per
 * process, and causes caught in other units reach it through the log sink set in the constructor.
 */
#include "env/uLumo_Common.h"

#include <exception>

#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/profile/uProfileText.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSys.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclForms.h"

TLumo* gLumo = nullptr;

namespace {

const QString cCRLF = QStringLiteral("\r\n");

// Compares char values, so only upper-case letters pass; DriveRule upper-cases before calling
// this.
bool IsLetterAZ(QChar c) { return c >= QChar('A') && c <= QChar('Z'); }

// Error-log pruning: the month sections of aStepCount dates, 29 days apart,
// going back from aStart.
void EraseOldMonthSections(const QString& aFile, rtl::TDateTime aStart, int aStepCount) {
  rtl::TDateTime d = aStart;
  for (int i = 0; i < aStepCount; ++i) {
    const QString section = rtl::FormatDateTime("yyyy-mm", d);
    if (profile::SectionExists(aFile, section)) profile::EraseSection(aFile, section);
    // Each step moves 29 days back; with DeleteOldErrorLog's start of 124 days ago and 25 steps,
    // the dates run from 124 to 124 + 24 × 29 = 820 days back, and SectionExists keeps a month
    // that two dates share from being erased twice.
    d -= 29;
  }
}

// Causes that units log go into the error log of the environment object there is.
void WriteCauseToErrorLog(const QString& aWhere, int aCode, const QString& aCause) {
  // The cause's code becomes the error number and the run time is 0; with no gLumo the cause is
  // dropped.
  if (gLumo) gLumo->WriteError(aWhere, aCode, 0, aCause);
}

}  // namespace

// --- construction ----------------------------------------------------------------

TLumo::TLumo(const QString& aAppTitelForClients, const QString& aAppExename) {
  // Step 1: status, flags and the pruning marker are at their initial values already.
  fX = "\\";
  InitColours();
  // From here on, rtl::LogCaught calls in any unit are routed to WriteCauseToErrorLog.
  rtl::SetLogSink(WriteCauseToErrorLog);

  fAppTitelForClients = aAppTitelForClients;
  fAppExename = rtl::UpperCase(aAppExename);
  // An empty name still gets a path on C: so the directory set-up has a drive, and status -999
  // makes FormActivateFinishEveryForm return false and TInitAllVcl skip its members.
  if (aAppExename.isEmpty()) {
    fAppExename = "C:" + fX + "Test ohne AppExeName";
    sys::ShowSystemMessage("Application-Execute-Name fehlt: " + fAppExename);
    fAppStatus = -999;
  }
  CRLF = cCRLF;
  // With "." as decimal separator this is "0.00"; with "," it is "0,00".
  LumoStrNullKommaNullNull = QString("0") + rtl::FormatSettings().DecimalSeparator + "00";

  fSchriftnameSmall = "Arial Narrow";

  LumosoftStr = "lumosoft";
  LumosoftChAdminStr = "support@lumosoft.example";
  LumosoftChWwwStr = "www.lumosoft.example";

  // False when no candidate drive passes CheckDriveData; the drives and data paths then stay
  // empty.
  fDriveDataOK = InitDirectories();
  // Runs after InitDirectories because it reads fTestProjekt and fDirProgram, both set there.
  ComputeDebugFlags();
}

void TLumo::InitColours() {
  clFineSilver = QColor(211, 211, 211);
  clDezentSilver = QColor(242, 242, 242);
  clFineYellow = QColor(255, 255, 191);
  clDezentYellow = QColor(255, 255, 221);
  clYellowWithHandPoint = QColor(255, 255, 128);
  clFineLime = QColor(236, 255, 128);
  clDezentLime = QColor(223, 255, 223);
  clFineLimePlus = QColor(186, 254, 84);
  clOrange = QColor(255, 128, 0);
  clFineOrange = QColor(255, 196, 136);
  clMarkieren = QColor(254, 255, 191);
  clMarkierenFocused = QColor(254, 255, 0);
  clFocused = QColor(166, 202, 240);
  clFineRed = QColor(255, 0, 0);
  clFeldOpen = QColor(228, 255, 179);
  // Copies clFineYellow's value as it is now; a later change to clFineYellow does not carry over,
  // and the same holds for clSortON below.
  clFeldClose = clFineYellow;
  clTitleFontON = QColor(0, 0, 0);
  clTitleFontDruckStatusGrau = QColor(128, 128, 128);
  clColumnsON = QColor(255, 255, 255);
  clColumnsDruckStatusGrau = QColor(192, 192, 192);
  clSortON = clFineLime;
}

QString TLumo::ReadBootDrive(const QString& aBootIni, const QString& aKey,
                             const QString& aDefault) {
  // Only the first two characters count, upper-cased: a stored "d:\data" gives "D:"; an empty
  // value falls back to the first two characters of aDefault.
  QString v = rtl::UpperCase(ReadIniString(aBootIni, "DIRECTORY", aKey, aDefault).left(2));
  // A single letter such as "e" becomes "E:" and is written back, so Boot.ini holds the
  // two-character form afterwards.
  if (v.size() == 1) {
    v += ":";
    WriteIniString(aBootIni, "DIRECTORY", aKey, v);
  }
  return v;
}

bool TLumo::InitDirectories() {
  try {
    fDirectoryDataExists = false;
    fTestProjekt = false;
    fBase = "RORIDUZ";
    const QString exeDir = fs::ExtractFileDir(fAppExename);
    // The drive is the first two characters of the executable's folder, e.g. "D:" for
    // D:\RORIDUZ\PROG.EXE.
    QString drive = exeDir.left(2);

    if (fAppExename.contains(fX + "TESTCODE" + fX) ||
        fAppExename.contains(fX + "_TESTPROJEKTE" + fX)) {
      // Drops "X:\" and the build folder: D:\TESTCODE\FOO\WIN32\DEBUG gives the base TESTCODE\FOO,
      // so a test build uses its own project tree in place of RORIDUZ.
      QString base = exeDir.mid(3, 255);
      base.replace(fX + "WIN32" + fX + "DEBUG", "");
      base.replace(fX + "WIN32" + fX + "RELEASE", "");
      fBase = base;
      fTestProjekt = true;
    } else if (fs::ExtractFileName(fAppExename) == "INSTALL.EXE") {
      // The installer works against C:, whatever drive it runs from.
      drive = "C:";
    }

    fDirProgram = drive + fX + fBase;
    fDirProgramSystem = fDirProgram + fX + "SYSTEM";
    fDirProgramNorm = fDirProgram + fX + "Norm";
    fDirProv = drive + fX + "Prov";

    QString candidate;
    const QString bootIni = fDirProgram + fX + "Boot.ini";
    // Boot.ini in the program folder can move the data drive: DriveProgram (defaulting to the exe
    // drive) becomes the default for DriveData, and a DriveData that fails the probe falls back to
    // the exe drive.
    if (fs::FileExists(bootIni)) {
      const QString p = ReadBootDrive(bootIni, "DriveProgram", drive);
      candidate = ReadBootDrive(bootIni, "DriveData", p);
      if (!CheckDriveData(candidate)) candidate = drive;
    }
    if (candidate.isEmpty()) candidate = drive;
    // Without a usable drive nothing is set: fDriveProgram, fDriveData and every data path stay
    // empty, and the constructor stores fDriveDataOK as false.
    if (!CheckDriveData(candidate)) return false;

    // Program drive first, because SetDriveData builds fErrorTexteIniFilename from fDriveProgram.
    SetDriveProgram(drive);
    SetDriveData(candidate);
    if (!fs::DirectoryExists(fDirProgramSystem)) fs::ForceDirectories(fDirProgramSystem);
    if (!fs::DirectoryExists(fDirProgramNorm)) fs::ForceDirectories(fDirProgramNorm);
    // Test mode comes from GENERAL/TESTMODUS in lumo.ini only when the file exists; any nonzero
    // integer turns it on, and a missing or non-numeric value leaves it off.
    if (fs::FileExists(fLumoIniFilename))
      fTestmodus = ReadIniInteger(fLumoIniFilename, "GENERAL", "TESTMODUS", 0) != 0;
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

bool TLumo::CheckDriveData(const QString& aDriveData) {
  // Only the drive part is probed: "E:\x" checks E:.
  const QString d = aDriveData.left(2);
  const QString missing = "Achtung: Das DATEN-Laufwerk \"" + d + "\" + fehlt";
  // Checks the root folder, e.g. "E:\", so an absent drive fails before any write is tried.
  if (d.isEmpty() || !fs::DirectoryExists(d + fX)) {
    fLastMeldung = missing;
    return false;
  }
  const QString probeDir = d + fX + "LUMO$TEST$" + fX;
  const QString probeFile = probeDir + "Test$Drive$Lumo.ini";
  // Probe: a settings file written in a scratch folder on the drive shows that the drive is
  // writable, not merely present.
  fs::ForceDirectories(probeDir);
  // A probe file left from an earlier run is removed first so that the write result reflects this
  // attempt.
  if (fs::FileExists(probeFile)) fs::DeleteFile(probeFile);
  // Deleted again at once: nothing to keep over a power cut, so no sync.
  const bool ok = profile::WriteString(probeFile, "TEST", "WRITEDRIVE", d, fs::TSync::Plain);
  if (!ok) fLastMeldung = missing;
  // The probe file and its folder are removed whether or not the write worked.
  fs::DeleteFile(probeFile);
  fs::RemoveDir(probeDir);
  return ok;
}

void TLumo::ComputeDebugRoriduz() {
  // Recomputed whenever fDirProgram moves, since the marker is a Debug folder inside the program
  // folder.
  fIsDebugRoriduz = fs::DirectoryExists(fDirProgram + fX + "Debug");
  // fIsDebugAll is derived here; SetIsDebugAll can override it until the next recompute.
  fIsDebugAll = fIsDebugProv || fIsDebugRoriduz || fIsDebugLumoCode;
}

void TLumo::ComputeDebugFlags() {
  fIsDevelopeur = fAppExename.contains(fX + "LUMOCODE" + fX) || fTestProjekt;
  // These marker folders are looked up on C: whatever the program drive is.
  fIsDebugProv = fs::DirectoryExists("C:" + fX + "Prov" + fX + "Debug");
  fIsDebugLumoCode = fs::DirectoryExists("C:" + fX + "LumoCode" + fX + "Debug");
  // Called last so that fIsDebugAll sees the two flags just set; the call made earlier from
  // SetDriveProgram ran before they were set.
  ComputeDebugRoriduz();
}

// --- drive rule and setters ------------------------------------------------------------

QString TLumo::DriveRule(const QString& aValue) {
  // Examples: "d" gives "D:", "e:\data" gives "E:", "" or "1:" gives "C:".
  QString v = rtl::UpperCase(aValue.left(2));
  if (v.isEmpty() || !IsLetterAZ(v[0])) return "C:";
  if (v.size() == 1) v += ":";
  return v;
}

QString TLumo::RePrefix(const QString& aPath, const QString& aDrive) const {
  // Replaces the first two characters with aDrive: RePrefix("D:\RORIDUZ", "E:") gives
  // "E:\RORIDUZ"; the path is taken to start with a two-character drive, and the rest is capped at
  // 253 characters.
  return aDrive + aPath.mid(2, 253);
}

void TLumo::SetDriveProgram(const QString& aValue) {
  const QString v = DriveRule(aValue);
  // An unchanged drive rebuilds nothing.
  if (v == fDriveProgram) return;
  fDriveProgram = v;
  // The four program paths move to the new drive; the data paths and settings-file names keep
  // their drive.
  fDirProgram = RePrefix(fDirProgram, v);
  fDirProgramSystem = RePrefix(fDirProgramSystem, v);
  fDirProgramNorm = RePrefix(fDirProgramNorm, v);
  fDirProv = RePrefix(fDirProv, v);
  // fDirProgram has moved, so the Debug marker is looked up again.
  ComputeDebugRoriduz();
}

void TLumo::BuildDataPaths() {
  // Every data-set path carries the number: with fDbDataNr 1001 and ground D:\RORIDUZ these become
  // D:\RORIDUZ\DATA1001, D:\RORIDUZ\_PDF1001 and D:\RORIDUZ\_CSV1001. The output paths are rebuilt
  // on the data drive, which undoes any earlier SetDrivePDF.
  const QString nr = QString::number(fDbDataNr);
  fDirDataOnly = "DATA" + nr;
  fDirDataMitDbNr = fDirDataGround + fX + fDirDataOnly;
  fDirDataDownloaded = fDirDataGround + fX + "DataDownloaded";
  fDataIniFilename = fDirDataMitDbNr + fX + "data.ini";
  fDirOutputPDFBasis = fDirDataGround + fX + "_PDF" + nr;
  fDirOutputPDFTemporaer = fDirOutputPDFBasis + fX + "Temporaer";
  fDirOutputPDFEinzahlungsscheine = fDirOutputPDFBasis + fX + "Einzahlungsscheine";
  fDirOutputPDFAuftraege = fDirOutputPDFBasis + fX + "Auftraege";
  fDirOutputCsv = fDirDataGround + fX + "_CSV" + nr;
  fDirOutputExport = fDirDataGround + fX + "_Export" + nr;
}

void TLumo::SetDriveData(const QString& aValue) {
  const QString v = DriveRule(aValue);
  if (v == fDriveData) return;
  fDriveData = v;
  // All data paths hang off drive + "\" + fBase: "E:" with base RORIDUZ gives E:\RORIDUZ.
  fDirDataGround = v + fX + fBase;
  fDirBilder = fDirDataGround + fX + "BILDER";
  fDirMainDATA1001 = fDirDataGround + fX + "DATA1001";
  // A change of data drive always returns to data set 1001.
  fDbDataNr = 1001;
  // Cleared so that a later SetDrivePDF with the same drive is not skipped as unchanged, because
  // BuildDataPaths puts the PDF paths back on the data drive.
  fDrivePDF.clear();
  BuildDataPaths();
  // True only when data.ini of data set 1001 exists on the new drive.
  fDirectoryDataExists = fs::FileExists(fDataIniFilename);
  // The history drive follows the data drive on every change; SetDriveHistory can move it
  // afterwards.
  SetDriveHistory(v);
  // lumo.ini and ERRORLOG.INI live under the data drive's base, so each data drive has its own
  // settings and error log.
  fLumoIniFilename = v + fX + fBase + fX + "lumo.ini";
  fErrorLogIniFilename = v + fX + fBase + fX + "ERRORLOG.INI";
  fErrorTexteIniFilename = fDriveProgram + fX + fBase + fX + "SYSTEM" + fX + "ERRORTEXTE.INI";
  SetDriveTempExtern(v);
  fDirTemporaer = v + fX + fBase + fX + "TEMP_DIRECTORY_LUMO";
  fDirTemporaerForExport = v + fX + fBase + fX + "TEMP_FOR_EXPORT";
  fDirTempImport = v + fX + fBase + fX + "TEMPIMPORT";
}

void TLumo::SetDriveTempExtern(const QString& aValue) {
  // Pads before cutting, unlike DriveRule: "e" gives "E:", "e:\x" gives "E:", "" stays empty, and
  // a non-letter is kept rather than replaced with C:.
  QString v = aValue;
  if (v.size() == 1) v += ":";
  v = rtl::UpperCase(v.left(2));
  if (v != fDriveTempExtern) fDriveTempExtern = v;
}

void TLumo::SetDriveHistory(const QString& aValue) {
  // Always rebuilds fDirHistory, even for an unchanged drive; the history folder sits at the drive
  // root, not under fBase.
  fDriveHistory = DriveRule(aValue);
  fDirHistory = fDriveHistory + fX + "RORIDUZ_HISTORY";
}

void TLumo::SetDrivePDF(const QString& aValue) {
  const QString v = DriveRule(aValue);
  if (v == fDrivePDF) return;
  fDrivePDF = v;
  // Moves the PDF, CSV and export paths to the PDF drive; the data-set folders stay on the data
  // drive.
  fDirOutputPDFBasis = RePrefix(fDirOutputPDFBasis, v);
  fDirOutputPDFTemporaer = RePrefix(fDirOutputPDFTemporaer, v);
  fDirOutputPDFEinzahlungsscheine = RePrefix(fDirOutputPDFEinzahlungsscheine, v);
  fDirOutputPDFAuftraege = RePrefix(fDirOutputPDFAuftraege, v);
  fDirOutputCsv = RePrefix(fDirOutputCsv, v);
  fDirOutputExport = RePrefix(fDirOutputExport, v);
}

void TLumo::SetDbDataNr(int aValue) {
  if (aValue == fDbDataNr) return;
  // Range 1001 to 9999: a value outside it beeps and leaves the number and the paths unchanged.
  if (aValue < 1001 || aValue > 9999) {
    BeepFix();
    return;
  }
  fDbDataNr = aValue;
  // Rebuilt from the data drive, so a PDF drive set earlier is dropped.
  fDrivePDF.clear();
  BuildDataPaths();
}

void TLumo::SetDbDataNrInString(const QString& aValue) {
  // Takes the four characters after the first "DATA": "E:\RORIDUZ\DATA1002" sets 1002. A value
  // without "DATA" does nothing. A non-number gives 0, which SetDbDataNr rejects with a beep
  // unless the number is already 0.
  const int p = aValue.indexOf("DATA");
  if (p < 0) return;
  int nr = 0;
  if (!rtl::TryStrToInt(aValue.mid(p + 4, 4), nr)) nr = 0;
  SetDbDataNr(nr);
}

void TLumo::SetCountTestModus(int aValue) {
  fCountTestModus = aValue;
  // Test mode turns on at a count of 6 or more; the count itself is stored as given.
  fTestmodus = aValue >= 6;
}

bool TLumo::AutoStart() {
  const bool v = fAutoStart;
  fAutoStart = false;
  return v;
}

// --- lazily created directories ----------------------------------------------------------

QString TLumo::EnsureDirectory(const QString& aPath) {
  if (fs::DirectoryExists(aPath)) return aPath;
  // An empty path or an absent drive throws rather than trying to create anything; the message
  // names the path.
  if (aPath.isEmpty() || !fs::DriveExists(fs::ExtractFileDrive(aPath)))
    throw EDirectoryNotFound("Das Verzeichnis \"" + aPath.toStdString() +
                             "\" ist nicht erreichbar");
  fs::ForceDirectories(aPath);
  return aPath;
}

// Each of these getters makes sure its folder exists on every call, so a fresh data set needs no
// separate set-up for them.
QString TLumo::DirTemporaer() const { return EnsureDirectory(fDirTemporaer); }
QString TLumo::DirTempImport() const { return EnsureDirectory(fDirTempImport); }
QString TLumo::DirOutputPDFTemporaer() const { return EnsureDirectory(fDirOutputPDFTemporaer); }
QString TLumo::DirOutputPDFEinzahlungsscheine() const {
  return EnsureDirectory(fDirOutputPDFEinzahlungsscheine);
}
QString TLumo::DirOutputPDFAuftraege() const { return EnsureDirectory(fDirOutputPDFAuftraege); }

QString TLumo::DirOutputExport() const {
  // Unlike the other getters this never throws: an empty path, or a folder that still does not
  // exist after the create attempt, gives an empty string.
  if (fDirOutputExport.isEmpty()) return QString();
  if (!fs::DirectoryExists(fDirOutputExport)) fs::ForceDirectories(fDirOutputExport);
  return fs::DirectoryExists(fDirOutputExport) ? fDirOutputExport : QString();
}

// --- printer names, machine, screen ----------------------------------------------------------

QString TLumo::StandardDruckernameLumosoft() const {
  // Without data.ini the printer name is empty, even when lumo.ini holds one.
  if (!fs::FileExists(fDataIniFilename)) return QString();
  QString name = ReadIniString(fDataIniFilename, "AUSGABE", "AuftragsPrinter", "");
  // lumo.ini is used only when data.ini has no name.
  if (name.isEmpty() && fs::FileExists(fLumoIniFilename))
    name = ReadIniString(fLumoIniFilename, "AUSGABE", "AuftragsPrinter", "");
  return name;
}

void TLumo::SetStandardDruckernameLumosoft(const QString& aValue) {
  if (!fs::FileExists(fDataIniFilename)) return;
  // Writes only on a change, and only into an existing data.ini.
  if (ReadIniString(fDataIniFilename, "AUSGABE", "AuftragsPrinter", "") == aValue) return;
  WriteIniString(fDataIniFilename, "AUSGABE", "AuftragsPrinter", aValue);
}

QString TLumo::StandardDruckernameWindows() {
  // Cached: lumo.ini is read while the cache is empty, so a name missing from the file is looked
  // up again on each call.
  if (fStandardDruckernameWindows.isEmpty() && fs::FileExists(fLumoIniFilename))
    fStandardDruckernameWindows =
        ReadIniString(fLumoIniFilename, "AUSGABE", "StandardDruckernameWindows", "");
  return fStandardDruckernameWindows;
}

void TLumo::SetStandardDruckernameWindows(const QString& aValue) {
  // An empty name is ignored, so this setter cannot clear the cache.
  if (aValue.isEmpty()) return;
  fStandardDruckernameWindows = aValue;
  if (fs::FileExists(fLumoIniFilename))
    WriteIniString(fLumoIniFilename, "AUSGABE", "StandardDruckernameWindows", aValue);
}

QString TLumo::IdMachine() {
  // "Empty" marks an unknown id and triggers a re-read on every call until lumo.ini yields an id.
  if (fIdMachine.isEmpty() || fIdMachine == "Empty") {
    fIdMachine = "Empty";
    if (fs::FileExists(fLumoIniFilename))
      fIdMachine = ReadIniString(fLumoIniFilename, "GENERAL", "IDMachine", "Empty");
  }
  return fIdMachine;
}

bool TLumo::TouchScreen() const {
  // Read from lumo.ini on every call; not cached.
  return ReadIniSwitch(fLumoIniFilename, "Bildschirm", "TouchScreen", false);
}

// --- booking year ------------------------------------------------------------------------

QString TLumo::BuchungsJahrStr() {
  // Compared as text: an empty or unset year sorts below "1980" and is replaced through the setter
  // by the current year.
  if (fBuchungsJahrStr < QString("1980"))
    SetBuchungsJahrStr(rtl::FormatDateTime("yyyy", rtl::Date()));
  return fBuchungsJahrStr;
}

void TLumo::SetBuchungsJahrStr(const QString& aValue) {
  // The booking locks are cleared before the check, so even a rejected year leaves both false
  // until CheckBuchSperreNeu runs again.
  BuchSperreAktuellesJahr = false;
  BuchSperreVorjahr = false;
  if (aValue < QString("1980")) return;
  fBuchungsJahrStr = aValue;
  // Zeroed so that dates from the previous year never survive a failed read below.
  HauptbuchDateVon = 0;
  HauptbuchDateBis = 0;
  try {
    // Everything below needs a numeric year; fBuchungsJahrStr is already stored when StrToInt
    // throws.
    const int year = rtl::StrToInt(aValue);
    BuchungsVorjahrStr = QString::number(year - 1);
    BuchungsFolgeStr = QString::number(year + 1);

    // Each booking year has its own section in data.ini: BUCHUNGSPERIODE followed by the year.
    const QString section = "BUCHUNGSPERIODE" + aValue;
    const QString von = ReadIniString(fDataIniFilename, section, "HauptbuchDateVon", "");
    const QString bis = ReadIniString(fDataIniFilename, section, "HauptbuchDateBis", "");
    rtl::TDateTime d = 0;
    // An empty or unreadable date keeps 0, which the check below treats as missing.
    if (!von.isEmpty() && rtl::TryStrToDate(von, d)) HauptbuchDateVon = d;
    if (!bis.isEmpty() && rtl::TryStrToDate(bis, d)) HauptbuchDateBis = d;

    MWSTpflicht = ReadIniSwitch(fDataIniFilename, "MWST", "MWSTPflicht", false);
    // The year's VAT flag defaults to the general MWST flag; the two rates default to 8.1 and 2.6
    // when the year is liable, else to 0.
    MWSTpflichtHBJahr = ReadIniSwitch(fDataIniFilename, section, "MWSTPflicht", MWSTpflicht);
    HauptbuchMWSTBasisSatz = ReadIniReal(fDataIniFilename, section, "HauptbuchMwstBasisSatz",
                                         MWSTpflichtHBJahr ? 8.1 : 0);
    HauptbuchMWSTKleinSatz = ReadIniReal(fDataIniFilename, section, "HauptbuchMwstKleinSatz",
                                         MWSTpflichtHBJahr ? 2.6 : 0);

    // Period repair: if either date is missing, or Bis + 0.125 day is not later than Von, the
    // calendar year is used and written back as dd.mm.yyyy. Von and Bis on the same day pass; Bis
    // one day before Von fails.
    if (HauptbuchDateVon < 1 || HauptbuchDateBis < 1 ||
        !(HauptbuchDateBis + 0.125 > HauptbuchDateVon)) {
      HauptbuchDateVon = rtl::EncodeDate(year, 1, 1);
      HauptbuchDateBis = rtl::EncodeDate(year, 12, 31);
      WriteIniString(fDataIniFilename, section, "HauptbuchDateVon",
                     rtl::FormatDateTime("dd.mm.yyyy", HauptbuchDateVon));
      WriteIniString(fDataIniFilename, section, "HauptbuchDateBis",
                     rtl::FormatDateTime("dd.mm.yyyy", HauptbuchDateBis));
    }
    // Runs after the year is stored because it reads fBuchungsJahrStr.
    CheckBuchSperreNeu();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    // A booking year that is no number ends the step silently.
  }
}

void TLumo::CheckBuchSperreNeu() {
  // The locks come from the BUCHHALTUNG keys Buchungssperre<year> and Buchungssperre<year - 1> in
  // data.ini; a non-numeric year clears the previous-year lock.
  BuchSperreAktuellesJahr =
      ReadIniSwitch(fDataIniFilename, "BUCHHALTUNG", "Buchungssperre" + fBuchungsJahrStr, false);
  int year = 0;
  if (rtl::TryStrToInt(fBuchungsJahrStr, year))
    BuchSperreVorjahr = ReadIniSwitch(fDataIniFilename, "BUCHHALTUNG",
                                      "Buchungssperre" + QString::number(year - 1), false);
  else
    BuchSperreVorjahr = false;
}

// --- operations ------------------------------------------------------------------------------

bool TLumo::FormActivateFinishEveryForm() {
  // A positive status is a passing note and is reset to 0; only a negative one, such as -5 from a
  // failed member creation or -999 from a missing exe name, makes this false.
  if (fAppStatus > 0) fAppStatus = 0;
  if (fAppStatus == 0) return true;
  // Developers hear a beep; other users get only the false result.
  if (fIsDevelopeur) BeepFix();
  return false;
}

bool TLumo::CheckFirstFormViaKundenTitel(const QString& aAppTitelForClients) const {
  // An empty title matches any program; otherwise the titles are compared without regard to case.
  return aAppTitelForClients.isEmpty() || rtl::SameText(aAppTitelForClients, fAppTitelForClients);
}

void TLumo::BeepFix() const { sys::Beep(); }

QString TLumo::MeldungZusatzNoDatenbankAndReorganisation() const {
  return cCRLF + "Auf diese Daten kann nicht zugegriffen werden." + cCRLF +
         "Ein Durchlauf der \"Datenbank\" / \"Reorganisation\" kann helfen.";
}

QString TLumo::MeldungAchtungBeiDerAktuellenDatenbank() const {
  return "Achtung, bei der Datenbank: " + cCRLF + "\"" + fDirDataMitDbNr + "\":";
}

QString TLumo::MeldungAchtungBeiDenAktuellenDaten(const QString& aCdsFilename) const {
  return "Achtung, bei den DATEN: " + cCRLF + "\"" + fDirDataMitDbNr + fX + aCdsFilename + "\"";
}

void TLumo::LastCreatedUnitName(const QString& aUnitname) const {
  try {
    // Written only on developer machines and only into an existing lumo.ini; a failure is logged,
    // never thrown.
    if (fIsDevelopeur && !aUnitname.isEmpty() && fs::FileExists(fLumoIniFilename))
      WriteIniString(fLumoIniFilename, "Application", "LastCreatedUnitName", aUnitname);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TLumo::LastDestroyedUnitName(const QString& aUnitname) const {
  try {
    // Uses a fixed C:\Roriduz\Lumo.ini, independent of the current drives, and writes only on
    // machines with a C:\LumoCode folder.
    const QString fixedIni = "C:" + fX + "Roriduz" + fX + "Lumo.ini";
    if (gLumo && fs::DirectoryExists("C:" + fX + "LumoCode") && !aUnitname.isEmpty() &&
        fs::FileExists(fixedIni))
      WriteIniString(fixedIni, "Application", "LastDestroyedUnitName", aUnitname);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

// --- error log ----------------------------------------------------------------------------

void TLumo::DeleteOldErrorLog() {
  // The flag is set before the work, so pruning is tried at most once per process, even when the
  // log is missing or a step throws.
  if (fDeleteOldErrorLogOk) return;
  fDeleteOldErrorLogOk = true;
  if (!fs::FileExists(fErrorLogIniFilename)) return;
  // The newest 124 days are left alone; older month sections are erased going back over 25 dates.
  EraseOldMonthSections(fErrorLogIniFilename, rtl::Now() - 124, 25);
  // The status and day-counter sections are dropped as a whole.
  for (const char* s : {"STATUS", "ERRORDAYDATE", "ERRORDAYCOUNT"})
    if (profile::SectionExists(fErrorLogIniFilename, s))
      profile::EraseSection(fErrorLogIniFilename, s);
}

void TLumo::WriteError(const QString& aFormKurzname, int aErrorNr, double aLaufzeit,
                       const QString& aErrorText) {
  try {
    // Pruning happens on the first error written in the process, not at start-up.
    DeleteOldErrorLog();
    const QString section = rtl::FormatDateTime("yyyy-mm", rtl::Now());
    // One section per month and one key per millisecond: an error on day 09 at 14:03:07.045 goes
    // to key 09_14:03:07_045.
    const QString key = rtl::FormatDateTime("dd_hh:nn:ss_zzz", rtl::Now());
    // The fields are joined by ", ": internal short program name, form or unit name, error number,
    // run time formatted as minutes:seconds_milliseconds, and the text.
    QString value = QStringList{fProgKurznameIntern, aFormKurzname, QString::number(aErrorNr),
                                rtl::FormatDateTime("nn:ss_zzz", aLaufzeit), aErrorText}
                        .join(", ");
    // A line break would break the settings line; the text keeps its words.
    value.replace('\r', ' ').replace('\n', ' ');
    profile::WriteString(fErrorLogIniFilename, section, key, value);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TLumo::WriteErrorByCreateInit(const vcl::TForm* aForm) {
  if (aForm) WriteError(UnitNameOfForm(aForm), fAppStatus, 0, aForm->Name() + " / CreateInit");
}

void TLumo::WriteErrorByActivateInit(const vcl::TForm* aForm) {
  if (aForm) WriteError(UnitNameOfForm(aForm), fAppStatus, 0, aForm->Name() + " / ActivateInit");
}

QString TLumo::FehlerText(int aErrorNr) const {
  // Number 0 means no error and has no text.
  if (aErrorNr == 0) return QString();
  try {
    if (!fs::FileExists(fErrorTexteIniFilename)) return QString();
    const QString key = QString::number(aErrorNr);
    // Looks in the section of the current language first, then falls back to section D; a missing
    // file gives an empty text.
    QString text = ReadIniString(fErrorTexteIniFilename, fLanguageFDIE, key, "");
    if (text.isEmpty() && fLanguageFDIE != "D")
      text = ReadIniString(fErrorTexteIniFilename, "D", key, "");
    return text;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return QString();
  }
}

int TLumo::TestExceptionStart() const {
  // On a debug machine this deliberately raises the runtime's conversion error.
  if (fIsDebugRoriduz) return rtl::StrToInt("94:99");
  return 0;
}

// --- settings-file access ------------------------------------------------------------------

QString TLumo::ReadIniString(const QString& aFile, const QString& aSection, const QString& aKey,
                             const QString& aDefault) {
  // Trimmed, so a value made only of spaces counts as missing and yields aDefault.
  const QString v = rtl::Trim(profile::ReadString(aFile, aSection, aKey, QString()));
  return v.isEmpty() ? aDefault : v;
}

bool TLumo::ReadIniSwitch(const QString& aFile, const QString& aSection, const QString& aKey,
                          bool aDefault) {
  // Reads with an empty default so that SwitchFromText alone applies aDefault.
  return profile::SwitchFromText(ReadIniString(aFile, aSection, aKey, ""), aDefault);
}

int TLumo::ReadIniInteger(const QString& aFile, const QString& aSection, const QString& aKey,
                          int aDefault) {
  int v = 0;
  // A missing or empty value, or one TryStrToInt cannot read, gives aDefault.
  return rtl::TryStrToInt(ReadIniString(aFile, aSection, aKey, ""), v) ? v : aDefault;
}

double TLumo::ReadIniReal(const QString& aFile, const QString& aSection, const QString& aKey,
                          double aDefault) {
  double v = 0;
  return rtl::TryStrToFloat(ReadIniString(aFile, aSection, aKey, ""), v) ? v : aDefault;
}

bool TLumo::WriteIniString(const QString& aFile, const QString& aSection, const QString& aKey,
                           const QString& aValue) {
  return profile::WriteString(aFile, aSection, aKey, aValue);
}

QString UnitNameOfForm(const vcl::TForm* aForm) {
  if (!aForm) return QString();
  // A window that also derives from TUnitNamed names its unit itself; for any other window the
  // cross-cast yields null.
  if (const auto* Named = dynamic_cast<const TUnitNamed*>(aForm)) return Named->UnitName();
  const QString Name = aForm->Name();
  // Otherwise a leading "fm" is dropped: fmMainKovaZahlschein gives MainKovaZahlschein. A name
  // that is exactly "fm", or has no such prefix, is returned whole.
  return Name.size() > 2 && Name.startsWith(QStringLiteral("fm")) ? Name.mid(2) : Name;
}
