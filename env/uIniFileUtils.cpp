/*
 * Implements TIniFileUtils on top of the profile functions. Every typed load goes through
 * LoadFromIni, which trims the text and retries with upper-cased names. Every typed save turns its
 * value into text and goes through SaveToIni, which writes only a changed value. The Lumo and Data
 * variants differ only in the file name, taken from gLumo at each call. Exceptions from the
 * profile layer are logged and turned into the default or false, except in the two erase methods,
 * which catch nothing; DeleteIniGruppe also raises EIniFileError itself.
 */
#include "env/uIniFileUtils.h"

#include <cmath>
#include <exception>

#include "env/uLumo_Common.h"
#include "platform/profile/uProfile.h"
#include "platform/profile/uProfileText.h"
#include "platform/rtl/uRtl.h"

namespace {

// Both write formats are in rtl::FormatDateTime notation; DatumZeitText and both Save…DatumZeit
// methods share the second one.
const char* const cDatumFormat = "dd.mm.yyyy";
const char* const cDatumZeitFormat = "dd.mm.yyyy hh:nn:ss";

// The default passed to ReadString is empty, so a missing key and an empty value both give an
// empty text, which callers turn into their own default.
QString ReadTrimmed(const QString& aFile, const QString& aSection, const QString& aKey) {
  return rtl::Trim(profile::ReadString(aFile, aSection, aKey, QString()));
}

}  // namespace

// Both names are looked up at each call. Without gLumo they are empty, and SaveToIni and
// SaveToDataWerte then return false.
QString TIniFileUtils::LumoFile() { return gLumo ? gLumo->LumoIniFilename() : QString(); }
QString TIniFileUtils::DataFile() { return gLumo ? gLumo->DataIniFilename() : QString(); }

// --- encodings ---------------------------------------------------------------------

QString TIniFileUtils::FloatToIniText(double aValue) {
  // The files are shared by the suite: always "." whatever the process format says.
  QString s = rtl::FloatToStr(aValue);
  // Only the process's decimal separator is replaced: with "," as separator, 1.5 is formatted
  // "1,5" and stored as "1.5".
  const QChar sep = rtl::FormatSettings().DecimalSeparator;
  if (sep != QChar('.')) s.replace(sep, QChar('.'));
  return s;
}

bool TIniFileUtils::TryIniTextToFloat(const QString& aText, double& aValue) {
  // A copy of the process format with "." as decimal separator, so reading does not depend on the
  // process setting. Infinity and NaN are refused, and aValue is left untouched on any failure.
  rtl::TFormatSettings dot = rtl::FormatSettings();
  dot.DecimalSeparator = '.';
  double v = 0;
  if (!rtl::TryStrToFloat(aText, v, dot) || !std::isfinite(v)) return false;
  aValue = v;
  return true;
}

// --- any given file -------------------------------------------------------------------

QString TIniFileUtils::LoadFromIni(const QString& aPathFileName, const QString& aSectionTitel,
                                   const QString& aIdZeile, const QString& aStandardValue) const {
  QString result;
  try {
    // The tries run in this order: section and key as given, then the upper-cased section, then
    // both upper-cased. For example: [Drucker] Name, then [DRUCKER] Name, then [DRUCKER] NAME. The
    // first non-empty trimmed text wins.
    result = ReadTrimmed(aPathFileName, aSectionTitel, aIdZeile);
    // The retries keep a store with case-sensitive names working.
    if (result.isEmpty())
      result = ReadTrimmed(aPathFileName, rtl::UpperCase(aSectionTitel), aIdZeile);
    if (result.isEmpty())
      result = ReadTrimmed(aPathFileName, rtl::UpperCase(aSectionTitel), rtl::UpperCase(aIdZeile));
  } catch (const std::exception& e) {
    // A failing read is logged and treated as empty, so the default comes back.
    rtl::LogCaught(__func__, e);
  }
  // An empty text in the file also yields the default, so a stored empty value never replaces a
  // non-empty default.
  return result.isEmpty() ? aStandardValue : result;
}

bool TIniFileUtils::LoadFromIniSwitch(const QString& aPathFileName, const QString& aSectionTitel,
                                      const QString& aIdZeile, bool aDefault) const {
  // An empty default is passed so that SwitchFromText sees a missing value as empty and falls back
  // to aDefault.
  return profile::SwitchFromText(LoadFromIni(aPathFileName, aSectionTitel, aIdZeile, QString()),
                                 aDefault);
}

bool TIniFileUtils::SaveToIni(const QString& aPathFileName, const QString& aSectionTitel,
                              const QString& aIdZeile, const QString& aValue) const {
  // No file name, as when gLumo is missing, fails without touching anything.
  if (aPathFileName.isEmpty()) return false;
  try {
    // Writing only a changed value leaves the file and its time alone.
    const QString current = profile::ReadString(aPathFileName, aSectionTitel, aIdZeile, QString());
    // The stored text is compared untrimmed and exactly. Saving "" for a missing key counts as
    // unchanged and returns true without creating the key.
    if (current == aValue) return true;
    return profile::WriteString(aPathFileName, aSectionTitel, aIdZeile, aValue);
  } catch (const std::exception& e) {
    // Any exception from reading or writing is logged and reported as false.
    rtl::LogCaught(__func__, e);
    return false;
  }
}

// --- suite and data settings files: texts ------------------------------------------------

QString TIniFileUtils::LoadFromLumo(const QString& aSectionTitel, const QString& aIdZeile,
                                    const QString& aStandardValue) const {
  return LoadFromIni(LumoFile(), aSectionTitel, aIdZeile, aStandardValue);
}

QString TIniFileUtils::LoadFromData(const QString& aSectionTitel, const QString& aIdZeile,
                                    const QString& aStandardValue) const {
  return LoadFromIni(DataFile(), aSectionTitel, aIdZeile, aStandardValue);
}

QString TIniFileUtils::LoadFromDataOrLumo(const QString& aSectionTitel, const QString& aIdZeile,
                                          const QString& aStandardValue) const {
  // Only an empty or missing data value falls back: data "0" wins over suite "5", while data ""
  // with suite "5" gives "5".
  QString v = LoadFromData(aSectionTitel, aIdZeile, QString());
  if (v.isEmpty()) v = LoadFromLumo(aSectionTitel, aIdZeile, QString());
  return v.isEmpty() ? aStandardValue : v;
}

bool TIniFileUtils::SaveToLumo(const QString& aSectionTitel, const QString& aIdZeile,
                               const QString& aValue) const {
  return SaveToIni(LumoFile(), aSectionTitel, aIdZeile, aValue);
}

bool TIniFileUtils::SaveToData(const QString& aSectionTitel, const QString& aIdZeile,
                               const QString& aValue) const {
  return SaveToIni(DataFile(), aSectionTitel, aIdZeile, aValue);
}

// --- whole numbers ----------------------------------------------------------------------

int TIniFileUtils::LoadFromLumoNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                                          int aStandardValue) const {
  int v = 0;
  // The trimmed text goes through rtl::TryStrToInt; a text it refuses, and an empty one, give the
  // default.
  return rtl::TryStrToInt(LoadFromLumo(aSectionTitel, aIdZeile, QString()), v) ? v : aStandardValue;
}

int TIniFileUtils::LoadFromDataNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                                          int aStandardValue) const {
  int v = 0;
  return rtl::TryStrToInt(LoadFromData(aSectionTitel, aIdZeile, QString()), v) ? v : aStandardValue;
}

bool TIniFileUtils::SaveToLumoNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                                         int aValue) const {
  return SaveToLumo(aSectionTitel, aIdZeile, QString::number(aValue));
}

bool TIniFileUtils::SaveToDataNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                                         int aValue) const {
  return SaveToData(aSectionTitel, aIdZeile, QString::number(aValue));
}

// --- reals ----------------------------------------------------------------------------

double TIniFileUtils::LoadFromLumoFloat(const QString& aSectionTitel, const QString& aIdZeile,
                                        double aStandardValue) const {
  double v = 0;
  // The text is read with "." as decimal point whatever the process format, so "2.5" gives 2.5
  // everywhere.
  return TryIniTextToFloat(LoadFromLumo(aSectionTitel, aIdZeile, QString()), v) ? v
                                                                                : aStandardValue;
}

double TIniFileUtils::LoadFromDataFloat(const QString& aSectionTitel, const QString& aIdZeile,
                                        double aStandardValue) const {
  double v = 0;
  return TryIniTextToFloat(LoadFromData(aSectionTitel, aIdZeile, QString()), v) ? v
                                                                                : aStandardValue;
}

bool TIniFileUtils::SaveToLumoFloat(const QString& aSectionTitel, const QString& aIdZeile,
                                    double aValue) const {
  // A value that could not be read back is not written.
  if (!std::isfinite(aValue)) return false;
  return SaveToLumo(aSectionTitel, aIdZeile, FloatToIniText(aValue));
}

bool TIniFileUtils::SaveToDataFloat(const QString& aSectionTitel, const QString& aIdZeile,
                                    double aValue) const {
  // Infinity and NaN are refused here as in SaveToLumoFloat.
  if (!std::isfinite(aValue)) return false;
  return SaveToData(aSectionTitel, aIdZeile, FloatToIniText(aValue));
}

// --- switches -------------------------------------------------------------------------

bool TIniFileUtils::LoadFromLumoSwitch(const QString& aSectionTitel, const QString& aIdZeile,
                                       bool aDefault) const {
  return profile::SwitchFromText(LoadFromLumo(aSectionTitel, aIdZeile, QString()), aDefault);
}

bool TIniFileUtils::LoadFromDataSwitch(const QString& aSectionTitel, const QString& aIdZeile,
                                       bool aDefault) const {
  return profile::SwitchFromText(LoadFromData(aSectionTitel, aIdZeile, QString()), aDefault);
}

bool TIniFileUtils::SaveToLumoSwitch(const QString& aSectionTitel, const QString& aIdZeile,
                                     bool aValue) const {
  return SaveToLumo(aSectionTitel, aIdZeile, aValue ? "1" : "0");
}

bool TIniFileUtils::SaveToDataSwitch(const QString& aSectionTitel, const QString& aIdZeile,
                                     bool aValue) const {
  return SaveToData(aSectionTitel, aIdZeile, aValue ? "1" : "0");
}

// --- dates --------------------------------------------------------------------------------

rtl::TDateTime TIniFileUtils::LoadFromLumoDateTime(const QString& aSectionTitel,
                                                   const QString& aIdZeile,
                                                   rtl::TDateTime aStandardValue) const {
  rtl::TDateTime v = 0;
  // The text is converted by rtl::TryStrToDateTime, not with the write formats above; a failed
  // conversion gives the default.
  return rtl::TryStrToDateTime(LoadFromLumo(aSectionTitel, aIdZeile, QString()), v)
             ? v
             : aStandardValue;
}

rtl::TDateTime TIniFileUtils::LoadFromDataDateTime(const QString& aSectionTitel,
                                                   const QString& aIdZeile,
                                                   rtl::TDateTime aStandardValue) const {
  rtl::TDateTime v = 0;
  return rtl::TryStrToDateTime(LoadFromData(aSectionTitel, aIdZeile, QString()), v)
             ? v
             : aStandardValue;
}

bool TIniFileUtils::SaveToLumoDatum(const QString& aSectionTitel, const QString& aIdZeile,
                                    rtl::TDateTime aValue) const {
  return SaveToLumo(aSectionTitel, aIdZeile, rtl::FormatDateTime(cDatumFormat, aValue));
}

bool TIniFileUtils::SaveToDataDatum(const QString& aSectionTitel, const QString& aIdZeile,
                                    rtl::TDateTime aValue) const {
  return SaveToData(aSectionTitel, aIdZeile, rtl::FormatDateTime(cDatumFormat, aValue));
}

bool TIniFileUtils::SaveToLumoDatumZeit(const QString& aSectionTitel, const QString& aIdZeile,
                                        rtl::TDateTime aValue) const {
  return SaveToLumo(aSectionTitel, aIdZeile, rtl::FormatDateTime(cDatumZeitFormat, aValue));
}

bool TIniFileUtils::SaveToDataWerte(const QString& aSectionTitel, const profile::TKeyValues& aWerte,
                                    fs::TSync aSync) const {
  const QString file = DataFile();
  // Without a data file name nothing is read or written, and the result is false.
  if (file.isEmpty()) return false;
  try {
    // As SaveToIni does per key: only changed values are written, so an empty
    // value for a missing key creates neither the key nor the file.
    profile::TKeyValues changed;
    // Each key is read on its own for the comparison; only the differing pairs go into the single
    // write.
    for (const auto& [key, value] : aWerte)
      if (profile::ReadString(file, aSectionTitel, key, QString()) != value)
        changed.append({key, value});
    // No change returns true with the file untouched. Otherwise all changed keys go in one
    // WriteStrings call with the caller's sync choice.
    return changed.isEmpty() || profile::WriteStrings(file, aSectionTitel, changed, aSync);
  } catch (const std::exception& e) {
    // A failure is logged and reported as false.
    rtl::LogCaught(__func__, e);
    return false;
  }
}

QString TIniFileUtils::DatumZeitText(rtl::TDateTime aValue) {
  // Uses the same format as SaveToDataDatumZeit, so a caller can compare a stored text with a
  // value.
  return rtl::FormatDateTime(cDatumZeitFormat, aValue);
}

bool TIniFileUtils::SaveToDataDatumZeit(const QString& aSectionTitel, const QString& aIdZeile,
                                        rtl::TDateTime aValue) const {
  return SaveToData(aSectionTitel, aIdZeile, rtl::FormatDateTime(cDatumZeitFormat, aValue));
}

// --- erasing ------------------------------------------------------------------------------

bool TIniFileUtils::DeleteIniGruppe(const QString& aPathFileName,
                                    const QString& aSectionTitel) const {
  // A section without keys returns false before any erase is tried.
  if (profile::Keys(aPathFileName, aSectionTitel).isEmpty()) return false;
  // A failed erase raises, naming section and file, instead of returning false.
  if (!profile::EraseSection(aPathFileName, aSectionTitel))
    throw EIniFileError("Der Abschnitt [" + aSectionTitel.toStdString() + "] in \"" +
                        aPathFileName.toStdString() + "\" konnte nicht gelöscht werden");
  return true;
}

bool TIniFileUtils::DeleteIniZeile(const QString& aPathFileName, const QString& aSectionTitel,
                                   const QString& aIdZeile) const {
  // A missing key returns false without touching the file.
  if (!profile::KeyExists(aPathFileName, aSectionTitel, aIdZeile)) return false;
  // A key that could not be removed is not reported as removed.
  return profile::EraseKey(aPathFileName, aSectionTitel, aIdZeile);
}
