/*
 * Builds the suite's start-up state on the shared gLumo object. Each constructor calls Run, which
 * sets number and date formats and then, only when gLumo reports the data drive as usable, reads
 * the command line, takes the data drive from the suite settings file, creates the service
 * members, loads suite, data and VAT values and the history drive, and finally reports. Every step
 * runs under a catch and marks failure as a negative application status, and later steps still
 * run, so Report shows the text StartReportText gives for the last code set. The destructor frees
 * the members, ending with AutoTest, then writes an end note on developer machines.
 */
#include "registry/uInitAll.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>

#include "config/uConfigWerte.h"
#include "data/uBilder.h"
#include "data/uCdsUtil.h"
#include "data/uZipEtUnzip2019_lm.h"
#include "env/uAutoTest_lm.h"
#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "env/uMandantDaten.h"
#include "env/uUtil_lm.h"
#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "text/uCheckString.h"
#include "text/uDatum.h"
#include "text/uZahl.h"
#include "ui/uDbGridUtil.h"
#include "ui/uFeldfocus.h"
#include "ui/uLumolook.h"
#include "ui/uLumolookDBGrid.h"
#include "ui/uToene.h"

TInitAll* gInitAll = nullptr;

namespace {

const QString cCRLF = QStringLiteral("\r\n");
const QString cAbbruch = QStringLiteral("Es wird abgebrochen. Ihr Programmautor /lm");

QString X() { return gLumo->X(); }

// Two characters, upper-cased; a single letter gets its colon.
QString CutDrive(const QString& aValue) {
  // Example: "d:\data" gives "D:", "e" gives "E:", and an empty value stays empty.
  QString v = rtl::UpperCase(aValue.left(2));
  if (v.size() == 1) v += ":";
  return v;
}

// The drive the start asked for: the data drive, or, when none passed the
// write test, the one of "Boot.ini" or else the executable's drive.
QString RequestedDataDrive() {
  // Without a data drive the choice falls to Boot.ini, where DriveData defaults to DriveProgram
  // and that to the executable's drive; Boot.ini with only DriveProgram=e gives "E:".
  if (!gLumo->DriveData().isEmpty()) return gLumo->DriveData();
  QString exeDrive = gLumo->DirProgram().left(2);
  const QString bootIni = gLumo->DirProgram() + X() + "Boot.ini";
  if (!fs::FileExists(bootIni)) return exeDrive;
  const QString p = CutDrive(TLumo::ReadIniString(bootIni, "DIRECTORY", "DriveProgram", exeDrive));
  return CutDrive(TLumo::ReadIniString(bootIni, "DIRECTORY", "DriveData", p));
}

// On Linux a drive is a folder named by LUMO_DRIVES: the line says which
// folder was tried, or that the drive has none.
QString LinuxDriveLine(const QString& aDrive) {
  // The first map entry with this letter returns its folder; otherwise every entry is listed as
  // letter without colon, "=", root, joined by ";".
  const QString letter = CutDrive(aDrive);
  QStringList map;
  for (const fs::TDrive& d : fs::DriveMap()) {
    if (d.Letter == letter)
      return "Linux: LUMO_DRIVES ordnet " + letter + " den Ordner \"" + d.NativeRoot +
             "\" zu; er fehlt oder ist nicht beschreibbar.";
    map << d.Letter.left(1) + "=" + d.NativeRoot;
  }
  return "Linux: LUMO_DRIVES ordnet " + letter + " keinen Ordner zu (\"" + map.join(';') + "\").";
}

QString DriveMissingText() {
  // This is the text for status -9. RequestedDataDrive is evaluated again for the LUMO_DRIVES
  // line, which is appended on every platform.
  const QString roriduz = "\"C:" + X() + "Roriduz\"";
  return "Achtung: " + cCRLF + "Das gewünschte Datenlaufwerk \"" + RequestedDataDrive() +
         "\" ist nicht verfügbar. " + cCRLF +
         "Schliessen Sie das Datenlaufwerk an und starten Sie Lumosoft nochmals. " + cCRLF +
         "Das Programm versucht jetzt provisorisch auf das Programm-Laufwerk umzustellen. " +
         cCRLF + "Info für spezielles Laufwerk, resp. Anpassungen: " + cCRLF +
         "In der Datei \"boot.ini\" im Verzeichnis " + roriduz +
         " können Sie auch ein anderes gewünschtes schreibfähiges Laufwerk einstellen. " + cCRLF +
         "Standard: " + cCRLF +
         "Für ein \"Daten\"-Start ab Laufwerk C: löschen Sie bitte die Datei \"boot.ini\" im "
         "Verzeichnis " +
         roriduz + ". " + cCRLF + "Ihr Programmautor /lm" + cCRLF +
         LinuxDriveLine(RequestedDataDrive());
}

QString AbortText(const QString& aLine) { return "Achtung: " + cCRLF + aLine + cCRLF + cAbbruch; }

QString NowAsText() {
  const rtl::TDateTime now = rtl::Now();
  return rtl::DateToStr(now) + " " + rtl::TimeToStr(now);
}

// Values at or below 0.1 fall back to aDefault; with aKeepPointOne, exactly 0.1 is kept. Examples:
// 0 or -1 give aDefault, and 0.1 gives 0.1 only when the flag is set.
double RateOrDefault(double aValue, double aDefault, bool aKeepPointOne) {
  if (aKeepPointOne ? aValue < 0.1 : aValue <= 0.1) return aDefault;
  return aValue;
}

}  // namespace

// --- construction ---------------------------------------------------------------------

TInitAll::TInitAll() { Run(); }

TInitAll::TInitAll(const QStringList& aParameters)
    : fHasParameters(true), fParameters(aParameters) {
  Run();
}

// No step looks at the status an earlier one left; the last failure's code stands.
void TInitAll::Run() {
  // Without gLumo nothing runs, not even Report.
  if (!gLumo) return;
  SetFormatSettings();
  // Status -9 replaces any -1 from the format step. All steps but Report are skipped, so every
  // member stays null.
  if (!gLumo->DriveDataOK()) {
    gLumo->SetAppStatus(-9);
  } else {
    // Command line first, then the settings file: a DriveData entry in the suite settings file
    // replaces a drive given as a command-line word.
    ReadCommandLine();
    DriveDataFromLumoIni();
    CreateMembers();
    // The look and the sounds read their own settings right after the members exist.
    try {
      // A member is null when CreateMembers threw before reaching it, hence the checks.
      if (Lumolook) Lumolook->Init(gLumo->LumoIniFilename());
      if (Toene) Toene->Init(gLumo->LumoIniFilename());
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
    // The value steps have no code of their own; a failure only ends the step.
    try {
      LoadSuiteValues();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
    try {
      LoadDataValues();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
    try {
      LoadVatRates();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
    InitDriveHistory();
  }
  // Report also runs after -9, so a failed start always gets its message box.
  Report();
}

void TInitAll::SetFormatSettings() {
  try {
    rtl::TFormatSettings& f = rtl::FormatSettings();
    // Decimal point and dd.mm.yyyy dates; if setting them throws, the status becomes -1.
    f.DecimalSeparator = '.';
    f.DateSeparator = '.';
    f.ShortDateFormat = "dd.mm.yyyy";
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    gLumo->SetAppStatus(-1);
  }
}

// Last word first, so of two data sets the first one given wins.
void TInitAll::ReadCommandLine() {
  try {
    // A list passed to the constructor is used even when empty. Only the default constructor reads
    // the application's arguments, and without an application object it keeps the empty list.
    QStringList words = fParameters;
    if (!fHasParameters && QCoreApplication::instance())
      words = QCoreApplication::arguments().mid(1);
    for (int i = words.size() - 1; i >= 0; --i) {
      const QString& word = words.at(i);
      // The keywords compare upper-cased, but "DATA" is searched in the word as given, so
      // "data1002" is ignored.
      const QString upper = rtl::UpperCase(word);
      if (upper == "TESTEXCEPTION") {
        gLumo->SetTestException(true);
      } else if (upper == "LINKSPERRE") {
        gLumo->SetLinkSperre(true);
      } else if (upper == "READCAMT") {
        gLumo->SetReadCamt(true);
      } else if (upper == "TESTMODUS") {
        gLumo->SetCountTestModus(6);
      } else if (word.contains("DATA")) {
        int nr = 0;
        // The four characters after the last "DATA" are read: "E:DATA1002" gives 1002 and drive
        // "E:". "DATA12" gives 12, and "DATAX" fails to parse and gives 0; both are out of range
        // and skipped.
        if (!rtl::TryStrToInt(word.mid(word.lastIndexOf("DATA") + 4, 4), nr)) nr = 0;
        if (nr < 1001 || nr > 9999) continue;
        gLumo->SetDbDataNr(nr);
        // A new drive returns the data set to 1001.
        if (word.size() > 1 && word.at(1) == QChar(':')) gLumo->SetDriveData(word.left(2));
      }
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    // Any exception here sets status -20, shown as the command-line message.
    gLumo->SetAppStatus(-20);
  }
}

void TInitAll::DriveDataFromLumoIni() {
  try {
    const QString lumoIni = gLumo->LumoIniFilename();
    if (!fs::FileExists(lumoIni)) return;
    // The current data drive is the default, so a missing entry changes nothing. Only two
    // characters are kept, upper-cased: "e:\x" gives "E:".
    QString drive = rtl::UpperCase(
        TLumo::ReadIniString(lumoIni, "Directory", "DriveData", gLumo->DriveData()).left(2));
    bool ok = true;
    // A bare letter is completed and written back at once.
    if (drive.size() == 1) {
      drive += ":";
      ok = TLumo::WriteIniString(lumoIni, "Directory", "DriveData", drive);
    }
    if (drive != gLumo->DriveData()) {
      // No write test here: the suite settings file asked for this drive.
      gLumo->SetDriveData(drive);
      // The write comes first in the expression so it runs even when ok is already false; either
      // failed write gives -3.
      ok = TLumo::WriteIniString(lumoIni, "Directory", "DriveData", gLumo->DriveData()) && ok;
    }
    if (!ok) gLumo->SetAppStatus(-3);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    gLumo->SetAppStatus(-3);
  }
}

namespace {

template <class T, class... TArgs>
void CreateMember(const QString& aName, T*& aMember, TArgs&&... aArgs) {
  // The trace runs before new, so a throw from it leaves this member and every later one null and
  // ends CreateMembers with -5.
  if (TInitAll::MemberTrace) TInitAll::MemberTrace(aName, true);
  aMember = new T(std::forward<TArgs>(aArgs)...);
}

// Each member in its own guard; one that fails to go does not keep the next.
template <class T>
void FreeMember(const QString& aName, T*& aMember) {
  // Members never created are passed over without a trace call; the trace hears of a member only
  // after it is freed and its pointer cleared.
  if (!aMember) return;
  FreeAndNil(aMember);
  try {
    if (TInitAll::MemberTrace) TInitAll::MemberTrace(aName, false);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

}  // namespace

// Empty by default, so no tracing happens until a caller assigns it.
std::function<void(const QString&, bool)> TInitAll::MemberTrace;

void TInitAll::CreateMembers() {
  try {
    CreateMember("AutoTest", AutoTest);
    // AutoTest is initialised at once with gLumo's DirDataMitDbNr as it stands now, before
    // LoadSuiteValues may change the data set number.
    AutoTest->init(QString(), gLumo->DirDataMitDbNr());
    CreateMember("Util", Util);
    CreateMember("ConfigWerte", ConfigWerte);
    CreateMember("Zahl", Zahl, gLumo->DataIniFilename());
    CreateMember("Toene", Toene);
    CreateMember("Bilder", Bilder);
    CreateMember("CheckString", CheckString);
    CreateMember("IniFileUtils", IniFileUtils);
    CreateMember("Datum", Datum);
    CreateMember("Lumolook", Lumolook);
    CreateMember("FeldFocus", FeldFocus);
    CreateMember("Mandant", Mandant);
    CreateMember("ZipEtUnzip2019", ZipEtUnzip2019);
    CreateMember("CdsUtil", CdsUtil);
    CreateMember("LumolookDbGrid", LumolookDbGrid);
    CreateMember("DbGridUtil", DbGridUtil);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    // A throw from any creation or from AutoTest's init leaves the members after it null and sets
    // -5.
    gLumo->SetAppStatus(-5);
  }
}

void TInitAll::LoadSuiteValues() {
  const TIniFileUtils ini;
  // The settings file's MandantNr is consulted only when the command line left the number at 1001
  // or below; a value outside 1001 to 9999 is ignored. With "DATA1005" on the command line the
  // file is not read.
  if (gLumo->DbDataNr() <= 1001) {
    const int nr = ini.LoadFromLumoNummerisch("Mandant", "MandantNr", 1001);
    if (nr >= 1001 && nr <= 9999) gLumo->SetDbDataNr(nr);
  }

  QString dir = rtl::Trim(
      ini.LoadFromLumo("Directory", "MainDataDir", "C:" + X() + "RORIDUZ" + X() + "DATA1001"));
  while (dir.endsWith('\\') || dir.endsWith('/')) dir.chop(1);
  gLumo->SetDirMainDATA1001(dir);

  // Only exactly "1" switches test mode on; nothing here switches it off.
  if (ini.LoadFromLumo("GENERAL", "TESTMODUS", "0") == "1") gLumo->SetTestmodus(true);
  // Only the first letter is kept, upper-cased: "franz" gives "F".
  gLumo->SetLanguageFDIE(rtl::UpperCase(ini.LoadFromLumo("GENERAL", "LANGUAGE", "D").left(1)));

  // Small size is held to 6..10; large must exceed it (else small+2) and is capped at 12; medium
  // is their integer mean. Example: small 12 and large 9 give 10, 12 and 11; small 8 and large 20
  // give 8, 12 and 10.
  const int klein =
      std::clamp(ini.LoadFromLumoNummerisch("SCHRIFTGROESSE", "KLEINBASIS", 8), 6, 10);
  int gross = ini.LoadFromLumoNummerisch("SCHRIFTGROESSE", "GROSSBASIS", 10);
  if (gross <= klein) gross = klein + 2;
  gross = std::min(gross, 12);
  gLumo->KleinFontSizeClient = klein;
  gLumo->GrossFontSizeClient = gross;
  gLumo->MittelFontSizeClient = (klein + gross) / 2;
}

void TInitAll::LoadDataValues() {
  const TIniFileUtils ini;
  const QString year =
      ini.LoadFromData("BUCHHALTUNG", "Buchungsjahr", rtl::FormatDateTime("yyyy", rtl::Date()));
  gLumo->SetBuchungsJahrStr(year);
  int y = 0;
  // The previous year is set only when the year text is a number; otherwise BuchungsVorjahrStr
  // keeps its old value.
  if (rtl::TryStrToInt(year, y)) gLumo->BuchungsVorjahrStr = QString::number(y - 1);

  // Each switch defaults to on when the data settings file has no entry.
  gLumo->Fremdwaehrung = ini.LoadFromDataSwitch("STANDARD", "Fremdwaehrung", true);
  gLumo->Zweitsprache = ini.LoadFromDataSwitch("GENERAL", "Zweitsprache", true);
  gLumo->ArtikelLager = ini.LoadFromDataSwitch("ARTIKEL", "ArtikelLager", true);
  gLumo->ArtikelPackEinheit = ini.LoadFromDataSwitch("ARTIKEL", "ArtikelPackEinheit", true);
  gLumo->MWSTpflicht = ini.LoadFromDataSwitch("MWST", "MWSTpflicht", true);
  gLumo->Waehrung = ini.LoadFromData("STANDARD", "WAEHRUNG", "Fr.");
}

void TInitAll::LoadVatRates() {
  const TIniFileUtils ini;
  // Each rate goes through RateOrDefault, so a zero or negative entry yields the built-in rate;
  // only the small additional rate keeps an entry of exactly 0.1.
  gLumo->MWSTBasisSatz =
      RateOrDefault(ini.LoadFromDataFloat("MWST", "MWSTBasisProzent", 8.1), 8.1, false);
  gLumo->MWSTKleinSatz =
      RateOrDefault(ini.LoadFromDataFloat("MWST", "MWSTKleinProzent", 2.6), 2.6, false);
  gLumo->MWSTBasisSatzAb2011 =
      RateOrDefault(ini.LoadFromDataFloat("MWST", "MWSTBasisZusatzProzent", 7.7), 7.7, false);
  gLumo->MWSTKleinSatzAb2011 =
      RateOrDefault(ini.LoadFromDataFloat("MWST", "MWSTKleinZusatzProzent", 2.5), 2.5, true);
  // The texts are made from the rates after the fallback, with one decimal and at least one digit
  // before the point.
  gLumo->MWSTBasisSatzText = rtl::FormatFloat("#0.0", gLumo->MWSTBasisSatz);
  gLumo->MWSTKleinSatzText = rtl::FormatFloat("#0.0", gLumo->MWSTKleinSatz);
  gLumo->MWSTBasisSatzAb2011Text = rtl::FormatFloat("#0.0", gLumo->MWSTBasisSatzAb2011);
  gLumo->MWSTKleinSatzAb2011Text = rtl::FormatFloat("#0.0", gLumo->MWSTKleinSatzAb2011);
}

void TInitAll::InitDriveHistory() {
  if (!gLumo) return;
  try {
    const QString lumoIni = gLumo->LumoIniFilename();
    // Without the settings file the history drive stays as it is; "f:\hist" in the file gives
    // "F:".
    if (!fs::FileExists(lumoIni)) return;
    const QString drive =
        CutDrive(TLumo::ReadIniString(lumoIni, "DIRECTORY", "DriveHistory", gLumo->DriveHistory()));
    if (drive != gLumo->DriveHistory()) gLumo->SetDriveHistory(drive);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    gLumo->SetAppStatus(-4);
  }
}

QString TInitAll::StartReportText(int aStatus) {
  // Zero or positive status, or no gLumo, gives an empty text.
  if (aStatus >= 0 || !gLumo) return QString();
  switch (aStatus) {
    case -20:
      return AbortText("Die Start-Kommandozeile für Lumosoft konnte nicht gelesen werden. ");
    case -9:
      return DriveMissingText();
    case -5:
      return AbortText(
          "Die allgemeinen Bibliotheks-Objekte von Lumosoft konnten nicht aktiviert werden. ");
    case -4:
      return AbortText(
          "Das Sicherungs-Verzeichnis (History) für Lumosoft konnte nicht eingestellt werden. ");
    case -3:
      return AbortText(
          "Das verlangte Daten-Laufwerk für Lumosoft konnte nicht eingestellt werden. ");
    case -1:
      return AbortText("Das System ist für Lumosoft nicht kompatibel eingestellt." + cCRLF +
                       "Dezimalpunkt und Datumsformat (Ländereinstellung Schweiz).");
    // A negative code not listed above gets the general start-up failure text.
    default:
      return AbortText("Bei der Start-Initialisierung von Lumosoft ist ein Fehler aufgetreten. ");
  }
}

// The report stops nothing; the main block looks at the status.
void TInitAll::Report() {
  try {
    const int status = gLumo->AppStatus();
    // On failure the message is shown and the start stamp is not written.
    if (status < 0) {
      sys::ShowSystemMessage(StartReportText(status));
      return;
    }
    const QString lumoIni = gLumo->LumoIniFilename();
    // The stamp is written only into an existing settings file; the results of SaveToIni are not
    // looked at.
    if (!fs::FileExists(lumoIni)) return;
    const TIniFileUtils ini;
    ini.SaveToIni(lumoIni, "Application", "LastStartedProgramName", gLumo->AppExename());
    ini.SaveToIni(lumoIni, "Application", "LastStartedProgramDate", NowAsText());
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

// --- storing a new data drive ---------------------------------------------------------------

bool TInitAll::WriteNewDriveData(const QString& aLaufwerk) {
  if (!gLumo || aLaufwerk.isEmpty()) return false;
  try {
    // The settings file's path without its two-character drive, reused on each drive. With program
    // drive C:, data drive D: and aLaufwerk E:, it writes C: (which must succeed), D:, and E: only
    // if that file already exists.
    const QString rest = gLumo->LumoIniFilename().mid(2);
    if (rest.isEmpty()) return false;
    const TIniFileUtils ini;
    const QString programDrive = gLumo->DriveProgram();
    const QString dataDrive = gLumo->DriveData();
    if (!ini.SaveToIni(programDrive + rest, "Directory", "DriveData", aLaufwerk)) return false;
    // SameText compares without regard to case, so "c:" and "C:" count as the same drive.
    if (!rtl::SameText(programDrive, dataDrive))
      ini.SaveToIni(dataDrive + rest, "Directory", "DriveData", aLaufwerk);
    if (!rtl::SameText(aLaufwerk, programDrive) && !rtl::SameText(aLaufwerk, dataDrive) &&
        fs::FileExists(aLaufwerk + rest))
      ini.SaveToIni(aLaufwerk + rest, "Directory", "DriveData", aLaufwerk);
    return true;
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// --- destruction --------------------------------------------------------------------------

TInitAll::~TInitAll() {
  // Members go first; the end note then needs only gLumo.
  FreeMembers();
  WriteEndNote();
}

void TInitAll::FreeMembers() {
  FreeMember("CdsUtil", CdsUtil);
  FreeMember("LumolookDbGrid", LumolookDbGrid);
  FreeMember("DbGridUtil", DbGridUtil);
  FreeMember("ZipEtUnzip2019", ZipEtUnzip2019);
  FreeMember("Mandant", Mandant);
  FreeMember("FeldFocus", FeldFocus);
  FreeMember("Lumolook", Lumolook);
  FreeMember("Datum", Datum);
  FreeMember("IniFileUtils", IniFileUtils);
  FreeMember("CheckString", CheckString);
  FreeMember("Bilder", Bilder);
  FreeMember("Toene", Toene);
  FreeMember("Zahl", Zahl);
  FreeMember("ConfigWerte", ConfigWerte);
  FreeMember("Util", Util);
  // Last: freeing it saves the timing table.
  FreeMember("AutoTest", AutoTest);
}

// Unlike Report, this writes regardless of the start status, and only when gLumo reports a
// developer machine.
void TInitAll::WriteEndNote() {
  try {
    if (!gLumo || !gLumo->IsDevelopeur()) return;
    QString file = gLumo->LumoIniFilename();
    // An empty settings filename falls back to the fixed Roriduz path on C:.
    if (file.isEmpty()) file = "C:" + X() + "Roriduz" + X() + "Lumo.ini";
    const TIniFileUtils ini;
    ini.SaveToIni(file, "Application", "LastEndedProgramName", gLumo->AppExename());
    ini.SaveToIni(file, "Application", "LastEndedProgramDate", rtl::DateTimeToStr(rtl::Now()));
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}
