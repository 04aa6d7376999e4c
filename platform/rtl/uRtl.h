#pragma once
// The runtime layer: process-wide format settings and every conversion the rules
// call "the runtime's". Nothing here depends on the C or Qt locale.

#include <QDateTime>
#include <QString>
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
// Windows-1252, the suite's 8-bit code page: 0x80..0x9F by the code page, its
// five undefined bytes as the C1 controls of the same number (so every byte
// survives a read and a write), the rest as Latin-1.
QString FromWindows1252(const QByteArray& aData);
// False when the code page has no byte for aUnit.
bool ToWindows1252Byte(char16_t aUnit, char& aByte);
// A character without a byte becomes aReplacement.
QByteArray ToWindows1252(const QString& aText, char aReplacement = '?');
// <0, 0, >0 like the runtime's CompareText (plain upper-casing, then code units).
int CompareText(const QString& a, const QString& b);
// 1-based position of aSub in s, 0 when missing or aSub is empty (the suite's Pos).
int Pos(const QString& aSub, const QString& s);
// 1-based copy as the suite's Copy: a start below 1 counts as 1, a count below
// 1 or a start beyond the end gives the empty text, a long count is clipped.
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
// separator, "," thousands grouping, "E+00" / "E-00" exponent, '...' / "..."
// literals, other characters as they are, ";" sections for positive;negative;zero.
// The value is first taken to 15 significant digits (1.005 counts as 1.005), then
// rounded half away from zero to the mask's decimals. A value that rounds to zero
// shows no sign and takes the zero section when there is one. With "#" alone,
// zero gives the empty text. An empty mask gives FloatToStr; so does a value of
// 1E18 or more under a mask without exponent. NaN and infinities give "NAN",
// "INF", "-INF". Uses the current separators.
QString FormatFloat(const QString& aFormat, double aValue);
// Shortest general form with up to 15 significant digits ("1.5", "1E20", "0.1");
// exponent form when the decimal exponent is 15 or more or below -4 ("1.5E-5").
QString FloatToStr(double aValue);

// --- dates and times ---------------------------------------------------------
bool IsLeapYear(int aYear);
int DaysInAMonth(int aYear, int aMonth);
bool TryEncodeDate(int aYear, int aMonth, int aDay, TDateTime& aDate);
TDateTime EncodeDate(int aYear, int aMonth, int aDay);  // throws EConvertError
bool TryEncodeTime(int aHour, int aMin, int aSec, int aMSec, TDateTime& aTime);
TDateTime EncodeTime(int aHour, int aMin, int aSec, int aMSec);  // throws EConvertError
// Negative values: the whole part is the day, the fraction's size the time.
// Values are first rounded to whole milliseconds (45000.99999999999 is the next
// day). Values outside the years 1..9999 (and NaN) decode to all zeros.
void DecodeDate(TDateTime aDate, int& aYear, int& aMonth, int& aDay);
void DecodeTime(TDateTime aTime, int& aHour, int& aMin, int& aSec, int& aMSec);
// 1 = Sunday ... 7 = Saturday; 0 outside the years 1..9999.
int DayOfWeek(TDateTime aDate);

// Date-time masks: d dd m mm yy yyyy h hh n nn s ss z zzz, "/" is the date
// separator and ":" the time separator of the settings, '...' / "..." literals.
// Letters in any case; "m" after an hour means minutes ("hh:mm"); longer runs of
// d, m, h, n, s print two digits; other characters are copied. An empty mask is
// DateTimeToStr. A value outside the years 1..9999 prints with all parts 0.
QString FormatDateTime(const QString& aFormat, TDateTime aValue);
QString DateToStr(TDateTime aDate);          // ShortDateFormat
QString TimeToStr(TDateTime aTime);          // LongTimeFormat
QString DateTimeToStr(TDateTime aDateTime);  // date, and the time when not midnight

// Reads a date in the order of ShortDateFormat with its separator; day and month
// of one or two digits, a year of one to four digits, where one or two digits
// are taken in a window (< 50 is 20xx, else 19xx). Without the year part the
// year of the clock's today is taken. Blanks around are allowed.
bool TryStrToDate(const QString& s, TDateTime& aDate);
TDateTime StrToDate(const QString& s);  // throws EConvertError
// "h:n" or "h:n:s" with the time separator (one or two digits each), optionally
// ".zzz" milliseconds (three digits); hours 0-23.
bool TryStrToTime(const QString& s, TDateTime& aTime);
// A date, optionally followed by blanks and a time.
bool TryStrToDateTime(const QString& s, TDateTime& aDateTime);
TDateTime StrToDateTime(const QString& s);  // throws EConvertError

// The clock. Tests replace it; an empty function restores the system clock
// (local time). Date() is the whole day of Now().
TDateTime Now();
TDateTime Date();
void SetClock(std::function<TDateTime()> aClock);

// Edges to Qt (local time, exact to the millisecond). Out-of-range values give
// an invalid QDateTime; an invalid QDateTime gives 0.
QDateTime ToQDateTime(TDateTime aValue);
TDateTime FromQDateTime(const QDateTime& aValue);

// A failure that a unit caught and went on from: one line with the place and
// the cause on standard error, and the same to the log sink. Shows nothing,
// never raises.
void LogCaught(const char* aWhere, const std::exception& aError) noexcept;
// The same for a failure a step reported as a value; aCode is its number in
// the error log.
void LogFailure(const char* aWhere, const QString& aReason, int aCode = -901) noexcept;

// Error-log numbers of the causes logged above.
constexpr int cLogCodeCaught = -900;
constexpr int cLogCodeFailure = -901;
// Written files did not reach the disk before the program ended.
constexpr int cLogCodeSync = -902;

// Where logged causes go besides standard error: the environment points it at
// the suite's error log. It runs on the application's thread only (a cause
// logged on another thread reaches it through the event loop), never for a
// cause it logs itself, and whatever it throws is swallowed. An empty sink
// leaves standard error alone. Returns the one it replaced.
using TLogSink = std::function<void(const QString& aWhere, int aCode, const QString& aCause)>;
TLogSink SetLogSink(TLogSink aSink);

}  // namespace rtl
