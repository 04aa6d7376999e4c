#pragma once
// TIniFileUtils: typed access to the suite settings file (…Lumo…), the data
// settings file (…Data…) and any given settings file (…Ini…). No state of its
// own: the file names come from gLumo at each call, and every call opens and
// closes the file, so other programs of the suite may change it in between.
//
// Loads never fail: a missing file, section or key, an empty value or one that
// does not convert gives the caller's default. Saves report failure by result
// and write only when the stored text differs. Encodings: switches "1"/"0"
// (read: ON/YES/1 and OFF/NO/0 in any case), reals with ".", dates
// "dd.mm.yyyy", date-times "dd.mm.yyyy hh:nn:ss".

#include <QString>
#include <stdexcept>

#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"

// Raised only by DeleteIniGruppe / LoeschenIniGruppe when the erase fails.
class EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIniFileUtils {
 public:
  TIniFileUtils() = default;

  // --- any given file -------------------------------------------------------
  QString LoadFromIni(const QString& aPathFileName, const QString& aSectionTitel,
                      const QString& aIdZeile, const QString& aStandardValue) const;
  bool LoadFromIniSwitch(const QString& aPathFileName, const QString& aSectionTitel,
                         const QString& aIdZeile, bool aDefault) const;
  bool SaveToIni(const QString& aPathFileName, const QString& aSectionTitel,
                 const QString& aIdZeile, const QString& aValue) const;

  // --- suite and data settings files ----------------------------------------------
  QString LoadFromLumo(const QString& aSectionTitel, const QString& aIdZeile,
                       const QString& aStandardValue) const;
  QString LoadFromData(const QString& aSectionTitel, const QString& aIdZeile,
                       const QString& aStandardValue) const;
  // The data settings file's value, else the suite settings file's, else the default.
  QString LoadFromDataOrLumo(const QString& aSectionTitel, const QString& aIdZeile,
                             const QString& aStandardValue) const;

  int LoadFromLumoNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                             int aStandardValue) const;
  int LoadFromDataNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                             int aStandardValue) const;
  double LoadFromLumoFloat(const QString& aSectionTitel, const QString& aIdZeile,
                           double aStandardValue) const;
  double LoadFromDataFloat(const QString& aSectionTitel, const QString& aIdZeile,
                           double aStandardValue) const;
  bool LoadFromLumoSwitch(const QString& aSectionTitel, const QString& aIdZeile,
                          bool aDefault) const;
  bool LoadFromDataSwitch(const QString& aSectionTitel, const QString& aIdZeile,
                          bool aDefault) const;
  rtl::TDateTime LoadFromLumoDateTime(const QString& aSectionTitel, const QString& aIdZeile,
                                      rtl::TDateTime aStandardValue) const;
  rtl::TDateTime LoadFromDataDateTime(const QString& aSectionTitel, const QString& aIdZeile,
                                      rtl::TDateTime aStandardValue) const;

  bool SaveToLumo(const QString& aSectionTitel, const QString& aIdZeile,
                  const QString& aValue) const;
  bool SaveToData(const QString& aSectionTitel, const QString& aIdZeile,
                  const QString& aValue) const;
  bool SaveToLumoNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                            int aValue) const;
  bool SaveToDataNummerisch(const QString& aSectionTitel, const QString& aIdZeile,
                            int aValue) const;
  bool SaveToLumoFloat(const QString& aSectionTitel, const QString& aIdZeile, double aValue) const;
  bool SaveToDataFloat(const QString& aSectionTitel, const QString& aIdZeile, double aValue) const;
  bool SaveToLumoSwitch(const QString& aSectionTitel, const QString& aIdZeile, bool aValue) const;
  bool SaveToDataSwitch(const QString& aSectionTitel, const QString& aIdZeile, bool aValue) const;
  // Only the date part is written.
  bool SaveToLumoDatum(const QString& aSectionTitel, const QString& aIdZeile,
                       rtl::TDateTime aValue) const;
  bool SaveToDataDatum(const QString& aSectionTitel, const QString& aIdZeile,
                       rtl::TDateTime aValue) const;
  bool SaveToLumoDatumZeit(const QString& aSectionTitel, const QString& aIdZeile,
                           rtl::TDateTime aValue) const;
  bool SaveToDataDatumZeit(const QString& aSectionTitel, const QString& aIdZeile,
                           rtl::TDateTime aValue) const;
  // Several keys of one section of the data settings file in one write, all or
  // none, the texts as given; an unchanged file is not touched. Plain writes are
  // not synced: for a state that is about to be written again.
  bool SaveToDataWerte(const QString& aSectionTitel, const profile::TKeyValues& aWerte,
                       fs::TSync aSync = fs::TSync::Durable) const;
  // The text SaveToDataDatumZeit writes for a value.
  static QString DatumZeitText(rtl::TDateTime aValue);

  // --- erasing ---------------------------------------------------------------------
  // True when the section had at least one key and was erased; a header without
  // keys counts as absent and stays. Throws EIniFileError when the erase fails.
  bool DeleteIniGruppe(const QString& aPathFileName, const QString& aSectionTitel) const;
  // True when the key existed and its line was removed.
  bool DeleteIniZeile(const QString& aPathFileName, const QString& aSectionTitel,
                      const QString& aIdZeile) const;
  bool LoeschenIniGruppe(const QString& aPathFileName, const QString& aSectionTitel) const {
    return DeleteIniGruppe(aPathFileName, aSectionTitel);
  }
  bool LoeschenIniZeile(const QString& aPathFileName, const QString& aSectionTitel,
                        const QString& aIdZeile) const {
    return DeleteIniZeile(aPathFileName, aSectionTitel, aIdZeile);
  }

  // The encodings, for callers that convert on their own.
  static QString FloatToIniText(double aValue);
  static bool TryIniTextToFloat(const QString& aText, double& aValue);

 private:
  static QString LumoFile();
  static QString DataFile();
};
