#pragma once
// The suite's date forms: the Lumo date "DD.MM.YYYY", the international date
// "YYYY-MM-DD" and the time stamp "YYYY-MM-DD_hh-nn-ss", loosely typed dates, and
// small calendar questions. Today's date comes from the runtime's clock
// (rtl::Date), read at each call.
// Only DatumLumoInDate throws (rtl::EConvertError); everything else reports by result.

#include <QString>
#include <array>
#include <cstdint>

#include "platform/rtl/uRtl.h"

class TDatum {
 public:
  TDatum();

  // Short German month names, indexed 1 to 12 (element 0 is empty).
  std::array<QString, 13> MonthnamesShort;
  // The short name of a month, empty outside 1 to 12.
  QString MonthnameShort(int aMonth) const;

  // "DD.MM.YYYY"; "00.00.0000" when the value is no date of the years 1 to 9999.
  QString DateInLumoDatum(rtl::TDateTime aDateWert) const;
  // The date in the global short date format; "00.00.0000" as above.
  QString DateInDatum(rtl::TDateTime aDateWert) const;
  // Reads the exact Lumo form: day from characters 1-2, month 4-5, year 7-10; a part
  // that is no number counts as 0. Throws rtl::EConvertError for an impossible date.
  rtl::TDateTime DatumLumoInDate(const QString& aDatumLumo) const;

  // Whatever a user typed, made into a valid Lumo date; missing parts come from the
  // defaults (all three 0: today). Never fails.
  QString DatumPlausiInDatumDef(const QString& aDatumLumo, uint16_t aDefaultTag,
                                uint16_t aDefaultMonat, uint16_t aDefaultJahr) const;
  QString DatumPlausiInDatum(const QString& aDatumLumo) const;
  rtl::TDateTime DatumPlausiInDate(const QString& aDatumLumo) const;
  // The text looks like a date: digits and "." (with at least one "." and more than
  // two characters), or 4, 6 or 8 digits.
  bool IsNearDatum(const QString& aDatumLumo) const;

  // "05.03.2025" -> "2025-03-05" / "250305"; a text without "." is returned unchanged.
  QString LumoIntoInternationalStr(const QString& aDatumStr) const;
  QString LumoIntoMiniStrInternational(const QString& aDatumStr) const;
  // "YYYY-MM-DD_hh-nn-ss"; empty when the value is no date-time of the years 1 to 9999.
  QString DateTimeInStringInternational(rtl::TDateTime aDateTime) const;
  // "YYYY-MM-DD hh:nn" with the time separator of the format settings; empty as above.
  QString DateTimeInStringAnzeigeartOhneSekunden(rtl::TDateTime aDateTime) const;
  // Reads a time stamp (the time part may be missing); 0 when the text has 9
  // characters or fewer or gives no valid date-time.
  rtl::TDateTime DatumZeitStrInternationalInDateTime(const QString& aDatumZeitStr) const;
  // Compare the time stamps, so fractions of a second do not count.
  bool DateTimeOneIsOlder(rtl::TDateTime aDateTime1, rtl::TDateTime aDateTime2) const;
  bool DateTimeOneIsYounger(rtl::TDateTime aDateTime1, rtl::TDateTime aDateTime2) const;
  bool DateTimeOneIsTheSame(rtl::TDateTime aDateTime1, rtl::TDateTime aDateTime2) const;

  double GenauEineSekunde() const;
  double GenauEineStunde() const;

  // Calendar questions. A value that is no date of the years 1 to 9999 gives 0
  // (and false); so does a result that would leave that range.
  int DateYear(rtl::TDateTime aDateWert) const;
  bool IsDateJanuar(rtl::TDateTime aDateWert) const;
  int DayFromMonth(rtl::TDateTime aDate) const;
  rtl::TDateTime FirstDateInMonth(rtl::TDateTime aDate) const;
  rtl::TDateTime LastDateInMonth(rtl::TDateTime aDate) const;
  rtl::TDateTime LastDateInNextMonth(rtl::TDateTime aDate) const;
  // Days of the month (Gregorian leap years); 0 for a month outside 1 to 12.
  int LastDayinMonth(uint16_t aYear, uint16_t aMonth) const;
  int LastDayinMonthFromDate(rtl::TDateTime aDate) const;
  // Lumo date of the first / last day of the month before today's month.
  QString FirstDayDateFromLastMonth() const;
  QString LastDayDateFromLastMonth() const;

  // Last modification of a file (suite path) as "DD.MM.YYYY" / "YYYY-MM-DD" /
  // "YYYY-MM-DD_hh-nn-ss"; empty when the file does not exist or cannot be read.
  QString DatumStr(const QString& aPathFileName) const;
  QString DatumStrInternational(const QString& aPathFileName) const;
  QString DatumUndZeitStrInternational(const QString& aPathFileName) const;

 private:
  QChar fDatumTrennZeichen;
  QString MonthBeforeToday(uint16_t aTag) const;
};
