/*
 * Keeps a table of timed runs (time, seconds, what, counts, comment), newest first, created empty
 * on first use and written to the current directory when the object ends. init must run first: it
 * sets the data folder, where Data.ini gives the firm number and Errorlog.ini takes the log lines.
 * Add appends one row per run and, for runs with errors or for developers, also writes a line into
 * the current month's section of Errorlog.ini, after deleting sections older than about a year
 * once per object. Every public method catches and logs its own exceptions.
 */
#include "env/uAutoTest_lm.h"

#include <QDir>
#include <QStringList>
#include <cmath>
#include <exception>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "platform/table/uClientDataSet.h"

namespace {

// Three decimals with the local separator replaced: "1,500" becomes "1.500".
QString FixedThreeDecimals(double aValue) {
  // The file is read on other machines: always ".".
  QString s = rtl::FormatFloat("0.000", aValue);
  const QChar sep = rtl::FormatSettings().DecimalSeparator;
  if (sep != QChar('.')) s.replace(sep, QChar('.'));
  return s;
}

}  // namespace

TAutoTest::TAutoTest() : fCds(std::make_unique<table::TClientDataSet>("cdsAutoTest")) {
  fCds->AddFieldDef("Quand", table::ftDateTime);
  fCds->AddFieldDef("Secondes", table::ftFloat);
  fCds->AddFieldDef("Quoi", table::ftString, 30);
  fCds->AddFieldDef("NBData", table::ftInteger);
  fCds->AddFieldDef("NBError", table::ftInteger);
  fCds->AddFieldDef("Comment", table::ftString, 200);
  // Primary index on "Quand", descending, so the newest row comes first.
  fCds->AddIndex("CDSAutoTestIndex1", "Quand", table::ixPrimary | table::ixDescending);
}

// The table goes to the current directory, as the data-set component did with
// its bare file name; a directory outside every drive gets no file.
TAutoTest::~TAutoTest() {
  try {
    // A table never opened, because Add never ran, leaves no file.
    if (!fCds->Active()) return;
    const QString dir = fs::ToSuitePath(QDir::currentPath());
    if (dir.isEmpty()) return;
    // The file name is set only now, so the file lands in the directory that is current at
    // destruction.
    fCds->SetFileName(fs::IncludeTrailingPathDelimiter(dir) + cCdsFileName);
    fCds->Close();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TAutoTest::CreateTable() {
  fCds->CreateDataSet();
  fCds->SetIndexFieldNames("Quand;");
  fCds->FieldByName("Secondes")->SetDisplayLabel("secondes");
  fCds->FieldByName("Secondes")->SetDisplayFormat("000.000");
  fCds->FieldByName("NBError")->SetDisplayLabel("Erreurs");
  fCds->FieldByName("Comment")->SetDisplayWidth(80);
}

void TAutoTest::OpenTable() {
  if (!fCds->Active()) CreateTable();
}

void TAutoTest::init(const QString& aExeId, const QString& aDirData) {
  try {
    QString exeId = aExeId;
    // Default id: the first four characters of the executable's file name.
    if (exeId.isEmpty() && gLumo) exeId = fs::ExtractFileName(gLumo->AppExename()).left(4);
    fExeId = exeId;
    fDirData = aDirData;
    OpenTable();
    fID_TeilMachine = "PC-" + (gLumo ? gLumo->IdMachine() : QString());

    if (!fs::DirectoryExists(fDirData)) fs::ForceDirectories(fDirData);
    const QString dataIni = fDirData + (gLumo ? gLumo->X() : "\\") + "Data.ini";
    const TIniFileUtils ini;
    // When "UID-Nr" is empty it is taken from the VAT number with "MWST" removed and trimmed
    // ("CHE-123.456.789 MWST" gives "CHE-123.456.789") and stored, so the next init reads it
    // directly.
    fBetriebsNr = ini.LoadFromIni(dataIni, "MANDANT", "UID-Nr", "");
    if (fBetriebsNr.isEmpty()) {
      QString nr =
          rtl::UpperCase(ini.LoadFromIni(dataIni, "MWST", "MWSTNummer", "CHE-999.999.999"));
      nr.remove("MWST");
      fBetriebsNr = rtl::Trim(nr);
      ini.SaveToIni(dataIni, "MANDANT", "UID-Nr", fBetriebsNr);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

void TAutoTest::Add(int aNb, int aNbError, double aDuree, const QString& aQuoi,
                    const QString& aComment) {
  try {
    OpenTable();
    fCds->Append();
    // The duration comes in days: 0.0001 days are 8.64 seconds.
    const double seconds = aDuree * 86400;
    QString comment = aComment;
    // Tempo only for more than one item, a positive time and no errors, truncated: 100 items in
    // 8.64 seconds give 11.
    if (aNb > 1 && seconds > 0.000001 && aNbError == 0)
      comment +=
          ", Tempo = " + rtl::IntToStr(qint64(std::trunc(aNb / seconds))) + " count/seconde.";
    fCds->FieldByName("Quand")->SetAsDateTime(rtl::Now());
    fCds->FieldByName("Secondes")->SetAsFloat(seconds);
    fCds->FieldByName("NBData")->SetAsInteger(aNb);
    fCds->FieldByName("NBError")->SetAsInteger(aNbError);
    fCds->FieldByName("Quoi")->SetAsString(aQuoi);
    fCds->FieldByName("Comment")->SetAsString(comment);
    fCds->Post();

    // Error-free runs reach the log only for developers.
    if (aNbError != 0 || (gLumo && gLumo->IsDevelopeur())) {
      DeleteOldErrorLog();
      WriteErrorLine(aNbError, seconds, aQuoi + ", " + comment);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    // A row that could not be posted is dropped, so the next one starts clean.
    try {
      fCds->Cancel();
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
  }
}

void TAutoTest::AddEnde(int aAnzahl, double aDuree, const QString& aMethodenname,
                        const QString& aSubinfo) {
  try {
    // The application status is stored as the error count.
    const int status = gLumo ? gLumo->AppStatus() : 0;
    const QString exeName = gLumo ? fs::ExtractFileName(gLumo->AppExename()) : QString();
    Add(aAnzahl, status, aDuree, exeName + " - " + aMethodenname, aSubinfo);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

QString TAutoTest::ErrorLogFile() const {
  if (fDirData.isEmpty()) return QString();
  return fDirData + (gLumo ? gLumo->X() : "\\") + "Errorlog.ini";
}

// Once per object: about the last twelve months stay.
void TAutoTest::DeleteOldErrorLog() {
  if (fDeleteOldErrorLogOk) return;
  fDeleteOldErrorLogOk = true;
  const QString file = ErrorLogFile();
  if (file.isEmpty() || !fs::FileExists(file)) return;
  // Sections named by the months of 366 up to 801 days ago (366 + 15 × 29) are erased.
  rtl::TDateTime d = rtl::Now() - 366;
  for (int i = 0; i < 16; ++i) {
    const QString section = rtl::FormatDateTime("yyyy-mm", d);
    if (profile::SectionExists(file, section)) profile::EraseSection(file, section);
    d -= 29;
  }
}

void TAutoTest::WriteErrorLine(int aNbError, double aSeconds, const QString& aText) {
  const QString file = ErrorLogFile();
  if (file.isEmpty()) return;
  const QString section = rtl::FormatDateTime("yyyy-mm", rtl::Now());
  const QString key = rtl::FormatDateTime("dd_hh:nn:ss_zzz", rtl::Now());
  // The fields are joined by ", "; a comma inside the text is not escaped.
  QString value = QStringList{fID_TeilMachine,
                              fExeId,
                              fBetriebsNr,
                              QString::number(aNbError),
                              FixedThreeDecimals(aSeconds),
                              aText}
                      .join(", ");
  // A settings line cannot hold a line break; the line is kept, not refused.
  value.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
  profile::WriteString(file, section, key, value);
}
