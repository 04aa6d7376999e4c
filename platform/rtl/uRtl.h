#pragma once
// The runtime layer: process-wide format settings and every conversion the rules
// call "the runtime's". Nothing here depends on the C or Qt locale.

#include <QString>
#include <QDateTime>
#include <functional>
#include <stdexcept>

namespace rtl {

// Days since 30.12.1899 00:00; the fraction is the time of day.
using TDateTime = double;

// The runtime's conversion error (an impossible date, a text that is no number).
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TFormatSettings {
  QChar DecimalSeparator = '.';
  QChar ThousandSeparator = '\'';
  QChar DateSeparator = '.';
  QString ShortDateFormat = "dd.mm.yyyy";
  QChar TimeSeparator = ':';
  QString LongTimeFormat = "hh:nn:ss";
};

// The process-wide settings; start-up sets them once.
TFormatSettings& FormatSettings();
// Back to the values a fresh process has (for tests).
void ResetFormatSettings();

// --- texts -----------------------------------------------------------------
// Trimming removes every character up to U+0020 at the end concerned.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
// Plain casing: only a-z and A-Z change.
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
bool SameText(const QString& a, const QString& b);
// <0, 0, >0 like the runtime's CompareText (plain upper-casing, then code units).
int CompareText(const QString& a, const QString& b);
// 1-based position of aSub in s, 0 when missing (the suite's Pos).
int Pos(const QString& aSub, const QString& s);
// 1-based copy as the suite's Copy: out-of-range start or count is clipped.
QString Copy(const QString& s, int aIndex, int aCount);

// --- numbers ---------------------------------------------------------------
// Optional blanks around, optional sign, digits with at most one decimal
// separator (of the settings given), optional exponent. No thousands separators.
bool TryStrToFloat(const QString& s, double& aValue);
bool TryStrToFloat(const QString& s, double& aValue, const TFormatSettings& aSettings);
double StrToFloatDef(const QString& s, double aDefault);
double StrToFloat(const QString& s);  // throws EConvertError

// Optional blanks around, optional sign, decimal digits, 32-bit range.
bool TryStrToInt(const QString& s, int& aValue);
int StrToIntDef(const QString& s, int aDefault);
int StrToInt(const QString& s);  // throws EConvertError
bool TryStrToInt64(const QString& s, qint64& aValue);
QString IntToStr(qint64 aValue);

// Format masks of the runtime: "0" digit, "#" optional digit, "." decimal
// separator, "," thousands grouping, "E+00" exponent, '...' / "..." literals,
// ";" sections for positive;negative;zero. Rounds half away from zero on the
// exact decimal value. Uses the current separators.
QString FormatFloat(const QString& aFormat, double aValue);
// Shortest general form with up to 15 significant digits ("1.5", "1E20", "0.1").
QString FloatToStr(double aValue);

// --- dates and times ---------------------------------------------------------
bool IsLeapYear(int aYear);
int DaysInAMonth(int aYear, int aMonth);
bool TryEncodeDate(int aYear, int aMonth, int aDay, TDateTime& aDate);
TDateTime EncodeDate(int aYear, int aMonth, int aDay);  // throws EConvertError
bool TryEncodeTime(int aHour, int aMin, int aSec, int aMSec, TDateTime& aTime);
TDateTime EncodeTime(int aHour, int aMin, int aSec, int aMSec);  // throws EConvertError
// Negative values: the whole part is the day, the fraction's size the time.
void DecodeDate(TDateTime aDate, int& aYear, int& aMonth, int& aDay);
void DecodeTime(TDateTime aTime, int& aHour, int& aMin, int& aSec, int& aMSec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime aDate);

// Date-time masks: d dd m mm yy yyyy h hh n nn s ss z zzz, "/" is the date
// separator and ":" the time separator of the settings, '...' / "..." literals.
QString FormatDateTime(const QString& aFormat, TDateTime aValue);
QString DateToStr(TDateTime aDate);          // ShortDateFormat
QString TimeToStr(TDateTime aTime);          // LongTimeFormat
QString DateTimeToStr(TDateTime aDateTime);  // date, and the time when not midnight

// Reads a date in the order of ShortDateFormat with its separator; day and month
// of one or two digits, a year of two (2000-based window: < 50 is 20xx) or four.
bool TryStrToDate(const QString& s, TDateTime& aDate);
TDateTime StrToDate(const QString& s);  // throws EConvertError
// "hh:nn" or "hh:nn:ss" with the time separator.
bool TryStrToTime(const QString& s, TDateTime& aTime);
// A date, optionally followed by blanks and a time.
bool TryStrToDateTime(const QString& s, TDateTime& aDateTime);
TDateTime StrToDateTime(const QString& s);  // throws EConvertError

// The clock. Tests replace it; an empty function restores the system clock.
TDateTime Now();
TDateTime Date();
void SetClock(std::function<TDateTime()> aClock);

// Edges to Qt (local time).
QDateTime ToQDateTime(TDateTime aValue);
TDateTime FromQDateTime(const QDateTime& aValue);

}  // namespace rtl
