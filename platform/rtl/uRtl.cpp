/*
 * Text, number and date helpers that keep one process-wide TFormatSettings for separators and date
 * formats, read by the parsers and formatters. A double is formatted by turning it into a 15-digit
 * TDecimal, choosing a section of the mask, rounding it, and laying the digits into that section's
 * places. Dates are doubles whose whole part counts days from 30.12.1899 and whose fraction is the
 * time of day; SplitDateTime checks and splits them before any decoding. Now can be served by a
 * replaceable clock. Log messages go to standard error and then to one replaceable sink, on the
 * application's thread when there is one.
 */
#include "platform/rtl/uRtl.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

namespace {

// Milliseconds per day; the fraction of a date value times this is the time of day, so 0.5 is
// 43200000 ms, noon.
constexpr qint64 cMSecsPerDay = 86400000;
// Day 1 is 1.1.0001 in the proleptic Gregorian calendar when counted like this,
// so the value 0 (30.12.1899) is day 693594.
constexpr int cDateDelta = 693594;
// Day value of the earliest date that SplitDateTime accepts; DayIndex(1, 1, 1) gives exactly this.
constexpr int cMinDay = 1 - cDateDelta;  // 01.01.0001
// Day value of the last date accepted; beyond it SplitDateTime fails.
constexpr int cMaxDay = 2958465;         // 31.12.9999
// Up to this many significant digits a double's decimal form is trusted.
constexpr int cFloatPrecision = 15;

// One instance for the whole process, built on first use; FormatSettings hands out this same
// object, so a change there affects every later parse and format.
TFormatSettings& Settings() {
  static TFormatSettings gSettings;
  return gSettings;
}

// Empty until SetClock installs a function; Now reads it on each call and falls back to the system
// clock while it is empty.
std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()> gClock;
  return gClock;
}

// Every code unit up to space counts as blank, so tabs and line breaks are trimmed, while
// non-ASCII spaces are kept.
bool IsBlank(QChar c) { return c.unicode() <= 0x20; }
bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
int DigitValue(QChar c) { return c.unicode() - '0'; }

// Only a to z change; letters outside ASCII stay as they are, which makes UpperCase and
// CompareText ASCII-only.
QChar AsciiUpper(QChar c) {
  return (c.unicode() >= 'a' && c.unicode() <= 'z') ? QChar(c.unicode() - 32) : c;
}

// --- decimal form of a double ------------------------------------------------

// value = 0.fDigits * 10^fExponent; no leading or trailing zeros in fDigits,
// empty fDigits is zero.
struct TDecimal {
  bool fNegative = false;
  std::string fDigits;
  // Example: 1.25 is digits "125" with exponent 1, and 0.05 is "5" with exponent -1.
  int fExponent = 0;
};

void StripTrailingZeros(TDecimal& aDec) {
  while (!aDec.fDigits.empty() && aDec.fDigits.back() == '0') aDec.fDigits.pop_back();
  // Zero gets a single form, exponent 0, so a check of fDigits.empty() alone finds it.
  if (aDec.fDigits.empty()) aDec.fExponent = 0;
}

// The double rounded to 15 significant digits, so that 1.005 counts as 1.005.
TDecimal ToDecimal(double aValue) {
  TDecimal result;
  char buffer[64];
  // Scientific form with 14 digits after the point gives 15 significant digits, such as
  // 1.00500000000000e+00 for 1.005, which hides the binary error below the 15th digit.
  const auto conv = std::to_chars(buffer, buffer + sizeof buffer, aValue,
                                  std::chars_format::scientific, cFloatPrecision - 1);
  const std::string text(buffer, conv.ptr);
  std::size_t i = 0;
  if (text[i] == '-') {
    result.fNegative = true;
    ++i;
  }
  const std::size_t ePos = text.find('e');
  for (std::size_t k = i; k < ePos; ++k)
    if (text[k] != '.') result.fDigits += text[k];
  // d.ddd times 10^e equals 0.dddd times 10^(e+1), hence the added one; 1.005 becomes "1005" with
  // exponent 1 once the zeros go.
  result.fExponent = std::stoi(text.substr(ePos + 1)) + 1;
  StripTrailingZeros(result);
  // Negative zero ends up as plain zero, so it never prints a minus sign.
  if (result.fDigits.empty()) result.fNegative = false;
  return result;
}

// Keeps aKeep leading digits, rounding half away from zero on the decimal digits.
void RoundDigits(TDecimal& aDec, int aKeep) {
  const int length = static_cast<int>(aDec.fDigits.size());
  if (aKeep >= length) return;
  // A negative count means the first digit lies at least two places beyond the last kept one, so
  // the value rounds to zero: 0.004 with one decimal keeps -1 digits.
  if (aKeep < 0) {
    aDec.fDigits.clear();
    StripTrailingZeros(aDec);
    return;
  }
  // Only the first dropped digit decides, so 0.1249 to two decimals gives 0.12 and 0.125 gives
  // 0.13.
  const bool up = aDec.fDigits[aKeep] >= '5';
  aDec.fDigits.resize(aKeep);
  if (up) {
    int k = aKeep - 1;
    while (k >= 0 && aDec.fDigits[k] == '9') aDec.fDigits[k--] = '0';
    if (k >= 0) {
      ++aDec.fDigits[k];
    } else {
      // All kept digits were nines, or none were kept, so the carry adds a new leading digit:
      // "999" with exponent 1 (9.99) kept to two digits becomes "1" with exponent 2, that is 10,
      // and 0.06 kept to zero digits becomes "1" with exponent 0, that is 0.1.
      aDec.fDigits.insert(aDec.fDigits.begin(), '1');
      ++aDec.fExponent;
    }
  }
  StripTrailingZeros(aDec);
}

void RoundToDecimals(TDecimal& aDec, int aDecimals) {
  if (aDec.fDigits.empty()) return;
  // fExponent digits stand before the point, so keeping fExponent + aDecimals digits ends at the
  // wanted decimal place: 1.005 ("1005", exponent 1) with two decimals keeps three digits and
  // rounds up to 1.01.
  RoundDigits(aDec, aDec.fExponent + aDecimals);
}

// Digit at a position counted from the decimal point (0 = first after the point,
// -1 = units); zeros outside the stored digits.
char DigitAt(const TDecimal& aDec, int aIndex) {
  // Index -1 with exponent 1 reads fDigits[0], the units digit of 1.25.
  const int k = aDec.fExponent + aIndex;
  if (k < 0 || k >= static_cast<int>(aDec.fDigits.size())) return '0';
  return aDec.fDigits[k];
}

QString SpecialFloat(double aValue) {
  if (std::isnan(aValue)) return "NAN";
  return aValue < 0 ? "-INF" : "INF";
}

// --- format masks for numbers ------------------------------------------------

std::vector<QString> SplitSections(const QString& aFormat) {
  // Always at least one section, possibly empty; quote characters stay in the section text for the
  // later scans.
  std::vector<QString> sections(1);
  QChar quote;
  for (QChar c : aFormat) {
    // Inside quotes a semicolon is text; an unclosed quote runs to the end of the format.
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      // A fourth semicolon ends the split, and what follows it is ignored.
      if (sections.size() == 3) break;
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

bool IsExponentAt(const QString& aSection, int i) {
  // An E or e without a following sign is plain text, not an exponent.
  return (aSection[i] == 'E' || aSection[i] == 'e') && i + 1 < aSection.size() &&
         (aSection[i + 1] == '+' || aSection[i + 1] == '-');
}

// What a section asks for, gathered in one scan.
struct TNumberMask {
  int fIntPlaces = 0;     // digit places before the decimal point
  int fMinIntDigits = 0;  // places from the first "0" up to the point
  int fDecimals = 0;      // digit places after the point
  int fMinDecimals = 0;   // up to the last "0" after the point
  bool fGrouping = false;
  bool fScientific = false;
  int fExponentAt = -1;  // index of the "E" of "E+00" / "E-00"
};

// One pass over the section; for "#,##0.0#" it finds 4 integer places with 1 required, 2 decimal
// places with 1 required, and grouping.
TNumberMask ScanMask(const QString& aSection) {
  TNumberMask mask;
  bool afterPoint = false;
  bool zeroSeen = false;
  for (int i = 0; i < aSection.size(); ++i) {
    const QChar c = aSection[i];
    if (c == '\'' || c == '"') {
      const int end = aSection.indexOf(c, i + 1);
      // An unclosed quote ends the scan, so no place after it counts.
      if (end < 0) break;
      i = end;
    } else if (IsExponentAt(aSection, i)) {
      mask.fScientific = true;
      mask.fExponentAt = i;
      break;  // the exponent ends the digit places
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++mask.fDecimals;
        if (c == '0') mask.fMinDecimals = mask.fDecimals;
      } else {
        ++mask.fIntPlaces;
        if (c == '0') zeroSeen = true;
        // Once a 0 has appeared, every later integer place is required, so "0#" demands two
        // digits.
        if (zeroSeen) ++mask.fMinIntDigits;
      }
    } else if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      // A comma anywhere, even after the point, switches on grouping; ApplyMask writes nothing for
      // the comma itself.
      mask.fGrouping = true;
    }
  }
  return mask;
}

// Lays the prepared digits into the section's places.
QString ApplyMask(const QString& aSection, const TNumberMask& aMask, const QString& aIntDigits,
                  const QString& aDecDigits, const QString& aExponent) {
  const TFormatSettings& settings = Settings();
  QString result;
  const int intCount = aIntDigits.size();
  int intPlace = 0;  // integer places met so far
  int decPlace = 0;  // decimal places met so far
  bool afterPoint = false;
  // Writes one integer digit and, when the digits still to its right are a positive multiple of
  // three, the thousands separator: "1234567" gives 1.234.567 with '.' as separator.
  auto emitIntDigit = [&](int aIndex) {
    result += aIntDigits[aIndex];
    const int rest = intCount - 1 - aIndex;
    if (aMask.fGrouping && rest > 0 && rest % 3 == 0 && !settings.ThousandSeparator.isNull())
      result += settings.ThousandSeparator;
  };
  for (int i = 0; i < aSection.size(); ++i) {
    const QChar c = aSection[i];
    if (c == '\'' || c == '"') {
      int end = aSection.indexOf(c, i + 1);
      if (end < 0) end = aSection.size();
      // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
      // section.
      result += aSection.mid(i + 1, end - i - 1);
      i = end;
    } else if (IsExponentAt(aSection, i)) {
      result += aExponent;
      // Steps past the sign and every 0 of the exponent mask, which FormatSection has already
      // turned into aExponent.
      ++i;
      while (i + 1 < aSection.size() && aSection[i + 1] == '0') ++i;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        // Decimal places beyond the prepared digits write nothing, which is how trailing # places
        // vanish.
        if (decPlace < aDecDigits.size()) result += aDecDigits[decPlace];
        ++decPlace;
      } else {
        // The first place takes every digit the mask has no room for.
        const int first = intCount - (aMask.fIntPlaces - intPlace);
        // With mask "#0" and digits "12345", place 0 gets first = 3 and writes "1234", and place 1
        // gets first = 4 and writes "5"; with digits "7", place 0 writes nothing and place 1
        // writes "7". Zeros for required places arrive already padded into aIntDigits.
        if (intPlace == 0)
          for (int k = 0; k <= first && k < intCount; ++k) emitIntDigit(k);
        else if (first >= 0)
          emitIntDigit(first);
        ++intPlace;
      }
    } else if (c == '.') {
      if (!afterPoint) {
        // A mask without integer places still shows the integer digits.
        if (aMask.fIntPlaces == 0)
          for (int k = 0; k < intCount; ++k) emitIntDigit(k);
        // No separator when all decimals were trimmed away, so "0.##" formats 3 as "3".
        if (!aDecDigits.isEmpty()) result += settings.DecimalSeparator;
      }
      afterPoint = true;
    } else if (c == ',') {
      // grouping flag only
    } else {
      result += c;
    }
  }
  return result;
}

QString FormatSection(const QString& aSection, const TDecimal& aDec) {
  const TNumberMask mask = ScanMask(aSection);
  QString intDigits;
  QString decDigits;
  QString exponent;
  if (mask.fScientific) {
    TDecimal dec = aDec;
    // Scientific masks round to as many significant digits as the mask has places, at most 15.
    RoundDigits(dec, std::min(mask.fIntPlaces + mask.fDecimals, cFloatPrecision));
    // shift is the printed exponent: with mask "0.00E+00", 1234.5 rounds to "123" with exponent 4,
    // so shift = 3, and the digits then read 1.23, giving 1.23E+03.
    const int shift = dec.fDigits.empty() ? 0 : dec.fExponent - mask.fIntPlaces;
    dec.fExponent = mask.fIntPlaces;  // now the digits read as d..d.d..d
    for (int k = -mask.fIntPlaces; k < 0; ++k) intDigits += QChar(DigitAt(dec, k));
    for (int k = 0; k < mask.fDecimals; ++k) decDigits += QChar(DigitAt(dec, k));
    // The exponent's own mask: sign style and number of digits.
    const int ePos = mask.fExponentAt;
    int expDigits = 0;
    // Zeros after the sign set the exponent's minimum width, at most four.
    for (int i = ePos + 2; i < aSection.size() && aSection[i] == '0' && expDigits < 4; ++i)
      ++expDigits;
    exponent = aSection[ePos];
    // A minus appears for negative exponents with either sign style; a plus only with E+.
    if (shift < 0)
      exponent += '-';
    else if (aSection[ePos + 1] == '+')
      exponent += '+';
    exponent += QString::number(std::abs(shift)).rightJustified(expDigits, '0');
  } else {
    TDecimal dec = aDec;
    RoundToDecimals(dec, mask.fDecimals);
    // Integer digits come from the places before the point; values below one have none, and the
    // padding below supplies the required zeros, so 0.5 in "0.00" gets "0" and prints 0.50.
    for (int k = -std::max(dec.fExponent, 0); k < 0; ++k) intDigits += QChar(DigitAt(dec, k));
    while (intDigits.size() < mask.fMinIntDigits) intDigits.prepend('0');
    // Every decimal place is filled here; the shared trim after both branches then drops zeros
    // beyond the last required place, so 1.5 in "0.##" prints 1.5.
    for (int k = 0; k < mask.fDecimals; ++k) decDigits += QChar(DigitAt(dec, k));
  }
  while (decDigits.size() > mask.fMinDecimals && decDigits.endsWith('0')) decDigits.chop(1);
  return ApplyMask(aSection, mask, intDigits, decDigits, exponent);
}

// Takes aDec by value because rounding changes it. A scientific mask keeps any non-zero value,
// since it moves the exponent instead of dropping digits.
bool RoundsToZero(const QString& aSection, TDecimal aDec) {
  const TNumberMask mask = ScanMask(aSection);
  if (mask.fScientific) return aDec.fDigits.empty();
  RoundToDecimals(aDec, mask.fDecimals);
  return aDec.fDigits.empty();
}

// --- number texts ------------------------------------------------------------

// Scans optional sign and decimal digits; the text is already trimmed.
bool ParseInteger(const QString& s, qint64 aMin, qint64 aMax, qint64& aValue) {
  int i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // A sign alone is no number.
  if (i >= s.size()) return false;
  // Accumulate on the negative side, which holds the larger magnitude.
  qint64 value = 0;
  for (; i < s.size(); ++i) {
    if (!IsAsciiDigit(s[i])) return false;
    const int digit = DigitValue(s[i]);
    // Stops before value * 10 - digit could pass the lowest qint64; "-9223372036854775808" still
    // fits exactly.
    if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return false;
    value = value * 10 - digit;
  }
  if (!negative) {
    // Its positive counterpart does not fit, so "9223372036854775808" fails here.
    if (value == std::numeric_limits<qint64>::min()) return false;
    value = -value;
  }
  // Callers pass the target type's range, so TryStrToInt rejects 3000000000 here even though it
  // fit the accumulation.
  if (value < aMin || value > aMax) return false;
  aValue = value;
  return true;
}

// --- dates ---------------------------------------------------------------------

int DayIndex(int aYear, int aMonth, int aDay) {
  int day = aDay;
  for (int m = 1; m < aMonth; ++m) day += DaysInAMonth(aYear, m);
  const int y = aYear - 1;
  // Days of the full years before aYear, counting Gregorian leap days, plus the day within the
  // year, moved so that 30.12.1899 is 0; 1.1.0001 gives 1 - 693594.
  return y * 365 + y / 4 - y / 100 + y / 400 + day - cDateDelta;
}

// Splits a value into the day (as the whole part) and the milliseconds of the
// day, rounding to whole milliseconds first. False for values beyond 1..9999.
bool SplitDateTime(TDateTime aValue, int& aDay, int& aMSec) {
  if (!std::isfinite(aValue)) return false;
  // trunc rounds toward zero, so for a negative value the day is the whole part nearer zero and
  // the time comes from the absolute fraction: -1.25 is day -1 at 06:00.
  const double whole = std::trunc(aValue);
  // A margin of one day on each side keeps the cast below from overflowing while still allowing
  // the rounding carry.
  if (whole < cMinDay - 1.0 || whole > cMaxDay + 1.0) return false;
  qint64 day = static_cast<qint64>(whole);
  qint64 msec = std::llround(std::fabs(aValue - whole) * cMSecsPerDay);
  // Rounding up to a full day moves on to the next day: 0.9999999999 becomes day 1 at 00:00.
  if (msec >= cMSecsPerDay) {
    msec -= cMSecsPerDay;
    ++day;
  }
  if (day < cMinDay || day > cMaxDay) return false;
  aDay = static_cast<int>(day);
  aMSec = static_cast<int>(msec);
  return true;
}

void DayToDate(int aDay, int& aYear, int& aMonth, int& aDayOfMonth) {
  // Days since 1.3.0000, counted in 400-year eras of 146097 days.
  const int z = aDay + cDateDelta - 1 + 306;
  // z is at least 306 for any accepted day, so the integer divisions never see negative values.
  const int era = z / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March, so February and its leap day end the year; mp 0 is March and mp
  // 11 February.
  const int mp = (5 * doy + 2) / 153;
  aDayOfMonth = doy - (153 * mp + 2) / 5 + 1;
  aMonth = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the year after the one counted from March. Day 0 comes out as z
  // = 693899, era 4, yoe 299, doy 304, mp 9, giving 30.12.1899.
  aYear = era * 400 + yoe + (aMonth <= 2 ? 1 : 0);
}

// Date and time parts joined the way the values are stored: before 30.12.1899
// the time counts away from zero.
TDateTime ComposeDateTime(TDateTime aDate, TDateTime aTime) {
  // Date -1 (29.12.1899) with 06:00 becomes -1.25, matching how SplitDateTime reads negative
  // values.
  return aDate < 0 ? aDate - aTime : aDate + aTime;
}

QString TwoDigits(int aValue) { return QString::number(aValue).rightJustified(2, '0'); }

// Order of day, month and year in ShortDateFormat, as a text like "DMY".
QString DateOrder() {
  QString order;
  for (QChar c : Settings().ShortDateFormat) {
    const QChar u = AsciiUpper(c);
    // Takes the first D, M and Y in the format, ignoring case, so "yyyy-mm-dd" gives "YMD".
    if ((u == 'D' || u == 'M' || u == 'Y') && !order.contains(u)) order += u;
  }
  // A format lacking one of the three falls back to day, month, year.
  if (order.size() != 3) return "DMY";
  return order;
}

// A run of 1..aMaxDigits ASCII digits, nothing else.
bool ReadNumberPart(const QString& aPart, int aMaxDigits, int& aValue) {
  if (aPart.isEmpty() || aPart.size() > aMaxDigits) return false;
  int value = 0;
  for (QChar c : aPart) {
    if (!IsAsciiDigit(c)) return false;
    value = value * 10 + DigitValue(c);
  }
  aValue = value;
  return true;
}

bool ParseDate(const QString& aText, TDateTime& aDate) {
  const QStringList parts = aText.split(Settings().DateSeparator);
  if (parts.size() != 2 && parts.size() != 3) return false;
  QString order = DateOrder();
  int year = 0;
  // Two parts mean the year is left out and taken from today's date, which follows any clock set
  // by SetClock.
  if (parts.size() == 2) {
    order.remove('Y');
    int dummyMonth = 0;
    int dummyDay = 0;
    DecodeDate(Date(), year, dummyMonth, dummyDay);
  }
  int month = 0;
  int day = 0;
  for (int i = 0; i < parts.size(); ++i) {
    if (order[i] == 'Y') {
      if (!ReadNumberPart(parts[i], 4, year)) return false;
      // One- and two-digit years map to 2000..2049 or 1950..1999, so "5" is 2005 and "75" is 1975;
      // three or four digits are taken as written.
      if (parts[i].size() <= 2) year += year < 50 ? 2000 : 1900;
    } else if (!ReadNumberPart(parts[i], 2, order[i] == 'D' ? day : month)) {
      return false;
    }
  }
  // Range and day-of-month checks happen only here, so a 31st of February passes the part checks
  // and then fails.
  return TryEncodeDate(year, month, day, aDate);
}

bool ParseTime(const QString& aText, TDateTime& aTime) {
  int msec = 0;
  const TFormatSettings& settings = Settings();
  const QStringList parts = aText.split(settings.TimeSeparator);
  // Hours and minutes are required; seconds, with optional milliseconds, come as a third part.
  if (parts.size() != 2 && parts.size() != 3) return false;
  QString secondsPart = parts.size() == 3 ? parts[2] : QString();
  if (parts.size() == 3) {
    // Milliseconds as written by "zzz": three digits after the decimal point.
    int dot = secondsPart.indexOf(settings.DecimalSeparator);
    // The settings' decimal separator is tried first, then a point.
    if (dot < 0) dot = secondsPart.indexOf('.');
    if (dot >= 0) {
      const QString msPart = secondsPart.mid(dot + 1);
      // Exactly three digits, so "12:00:05.5" fails rather than meaning 500 ms.
      if (msPart.size() != 3 || !ReadNumberPart(msPart, 3, msec)) return false;
      secondsPart.truncate(dot);
    }
  }
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!ReadNumberPart(parts[0], 2, hour) || !ReadNumberPart(parts[1], 2, minute)) return false;
  if (parts.size() == 3 && !ReadNumberPart(secondsPart, 2, second)) return false;
  // TryEncodeTime checks the ranges, so "24:00" fails.
  return TryEncodeTime(hour, minute, second, msec, aTime);
}

}  // namespace

// --- settings ------------------------------------------------------------------

TFormatSettings& FormatSettings() { return Settings(); }

// Replaces the shared settings with defaults; every later call sees them.
void ResetFormatSettings() { Settings() = TFormatSettings(); }

// --- texts -----------------------------------------------------------------------

QString Trim(const QString& s) { return TrimRight(TrimLeft(s)); }

QString TrimLeft(const QString& s) {
  int i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.mid(i);
}

QString TrimRight(const QString& s) {
  int n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.left(n);
}

QString UpperCase(const QString& s) {
  QString result = s;
  for (QChar& c : result) c = AsciiUpper(c);
  return result;
}

QString LowerCase(const QString& s) {
  QString result = s;
  for (QChar& c : result)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
  return result;
}

bool SameText(const QString& a, const QString& b) { return CompareText(a, b) == 0; }

namespace {
// Entry i is the code point for byte 0x80 + i; every other byte value maps to the code point of
// the same number.
const char16_t cCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace

QString FromWindows1252(const QByteArray& aData) {
  // One QChar per byte, so the text has exactly aData.size() units.
  QString text(aData.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < aData.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(aData[i]);
    out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(cCp1252High[b - 0x80]) : QChar(b);
  }
  return text;
}

bool ToWindows1252Byte(char16_t aUnit, char& aByte) {
  if (aUnit < 0x80 || (aUnit >= 0xA0 && aUnit <= 0xFF)) {
    aByte = static_cast<char>(aUnit);
    return true;
  }
  // Reverse lookup by linear search in the 32-entry table.
  for (int i = 0; i < 32; ++i) {
    if (cCp1252High[i] == aUnit) {
      aByte = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

QByteArray ToWindows1252(const QString& aText, char aReplacement) {
  // Works per UTF-16 unit: a character outside the BMP is two surrogate units, neither in the
  // table, and yields two replacement bytes.
  QByteArray bytes(aText.size(), aReplacement);
  for (qsizetype i = 0; i < aText.size(); ++i)
    if (!ToWindows1252Byte(aText[i].unicode(), bytes[i])) bytes[i] = aReplacement;
  return bytes;
}

int CompareText(const QString& a, const QString& b) {
  const int n = std::min(a.size(), b.size());
  for (int i = 0; i < n; ++i) {
    // Returns the difference of the first unequal code units after ASCII upper-casing, so only the
    // sign is meaningful: "abc" against "ABD" gives -1, and a shorter prefix sorts first.
    const int diff = AsciiUpper(a[i]).unicode() - AsciiUpper(b[i]).unicode();
    if (diff != 0) return diff;
  }
  return static_cast<int>(a.size() - b.size());
}

int Pos(const QString& aSub, const QString& s) {
  // 1-based: indexOf gives -1 when absent, so the result is then 0, as it is for an empty aSub.
  if (aSub.isEmpty()) return 0;
  return static_cast<int>(s.indexOf(aSub)) + 1;
}

QString Copy(const QString& s, int aIndex, int aCount) {
  // aIndex is 1-based; values below 1 count from the start without shortening aCount, and a count
  // past the end is cut by mid.
  if (aIndex < 1) aIndex = 1;
  if (aCount <= 0 || aIndex > s.size()) return QString();
  return s.mid(aIndex - 1, aCount);
}

// --- numbers ---------------------------------------------------------------------

bool TryStrToFloat(const QString& s, double& aValue) {
  return TryStrToFloat(s, aValue, Settings());
}

bool TryStrToFloat(const QString& s, double& aValue, const TFormatSettings& aSettings) {
  const QString text = Trim(s);
  // An ASCII copy in the one notation from_chars reads, whatever the separator.
  std::string ascii;
  int i = 0;
  // from_chars takes no leading plus, so only a minus is copied.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') ascii += '-';
    ++i;
  }
  int intDigits = 0;     // significant digits before the point
  int leadingZeros = 0;  // zeros after the point before the first other digit
  int digits = 0;
  bool point = false;
  bool nonZero = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (IsAsciiDigit(c)) {
      ascii += static_cast<char>(c.unicode());
      ++digits;
      if (c != '0') nonZero = true;
      if (!point && nonZero) ++intDigits;
      if (point && !nonZero) ++leadingZeros;
    } else if (c == aSettings.DecimalSeparator && !point) {
      // Only the settings' separator counts as decimal point; a second one, or a point when the
      // separator is a comma, ends the digits and makes the text invalid.
      ascii += '.';
      point = true;
    } else {
      break;
    }
  }
  // Texts with no digit, such as "." or "e5", fail; so do INF and NAN.
  if (digits == 0) return false;
  qint64 exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int expDigits = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i, ++expDigits)
      exponent = std::min<qint64>(exponent * 10 + DigitValue(text[i]), 1000000);
    if (expDigits == 0) return false;
    if (negative) exponent = -exponent;
    ascii += 'e';
    ascii += std::to_string(exponent);
  }
  if (i != text.size()) return false;
  double value = 0;
  const auto conv = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (conv.ptr != ascii.data() + ascii.size()) return false;
  if (conv.ec == std::errc::result_out_of_range) {
    // Too small to hold counts as zero; too large is no number.
    const qint64 magnitude = exponent + (intDigits > 0 ? intDigits : -leadingZeros);
    if (magnitude > 0) return false;
    value = ascii[0] == '-' ? -0.0 : 0.0;
  } else if (conv.ec != std::errc()) {
    return false;
  }
  aValue = value;
  return true;
}

double StrToFloatDef(const QString& s, double aDefault) {
  double value = 0;
  return TryStrToFloat(s, value) ? value : aDefault;
}

double StrToFloat(const QString& s) {
  double value = 0;
  if (!TryStrToFloat(s, value))
    throw EConvertError(QString("'%1' is not a valid floating point value").arg(s).toStdString());
  return value;
}

bool TryStrToInt(const QString& s, int& aValue) {
  qint64 value = 0;
  if (!ParseInteger(Trim(s), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                    value))
    return false;
  aValue = static_cast<int>(value);
  return true;
}

int StrToIntDef(const QString& s, int aDefault) {
  int value = 0;
  return TryStrToInt(s, value) ? value : aDefault;
}

int StrToInt(const QString& s) {
  int value = 0;
  if (!TryStrToInt(s, value))
    throw EConvertError(QString("'%1' is not a valid integer value").arg(s).toStdString());
  return value;
}

bool TryStrToInt64(const QString& s, qint64& aValue) {
  return ParseInteger(Trim(s), std::numeric_limits<qint64>::min(),
                      std::numeric_limits<qint64>::max(), aValue);
}

QString IntToStr(qint64 aValue) { return QString::number(aValue); }

QString FormatFloat(const QString& aFormat, double aValue) {
  if (!std::isfinite(aValue)) return SpecialFloat(aValue);
  if (aFormat.isEmpty()) return FloatToStr(aValue);
  const TDecimal dec = ToDecimal(aValue);
  const std::vector<QString> sections = SplitSections(aFormat);
  // A section counts only when it is non-empty, so "0.0;;" uses the first section for negatives
  // and zero.
  const bool hasNegative = sections.size() >= 2 && !sections[1].isEmpty();
  const bool hasZero = sections.size() >= 3 && !sections[2].isEmpty();
  const QString& positive = sections[0];
  const QString& section = dec.fDigits.empty() ? (hasZero ? sections[2] : positive)
                           : dec.fNegative     ? (hasNegative ? sections[1] : positive)
                                               : positive;
  // With "0.0", -0.04 rounds to zero and prints "0.0" without a sign.
  if (!dec.fDigits.empty() && RoundsToZero(section, dec)) {
    // What rounds to zero is shown as zero: no sign, the zero section if any.
    return FormatSection(hasZero ? sections[2] : positive, TDecimal());
  }
  // Beyond the digits a double holds, the general form says more than a mask.
  if (dec.fExponent > 18 && !ScanMask(section).fScientific) return FloatToStr(aValue);
  QString result = FormatSection(section, dec);
  // section refers to an element of sections, so its address tells the first section from the
  // others even when their texts are equal; only the first gets an added minus, and a negative
  // section writes its own.
  if (dec.fNegative && &section == &positive) result.prepend('-');
  return result;
}

QString FloatToStr(double aValue) {
  if (!std::isfinite(aValue)) return SpecialFloat(aValue);
  const TDecimal dec = ToDecimal(aValue);
  if (dec.fDigits.empty()) return "0";
  const QChar separator = Settings().DecimalSeparator;
  const QString digits =
      QString::fromLatin1(dec.fDigits.data(), static_cast<int>(dec.fDigits.size()));
  QString result = dec.fNegative ? "-" : "";
  const int exponent10 = dec.fExponent - 1;  // as in d.ddd * 10^exponent10
  // Fixed notation covers decimal exponents -4 to 14: 0.0001 prints as 0.0001, 0.00001 as 1E-5 and
  // 1.5e15 as 1.5E15.
  if (exponent10 >= cFloatPrecision || exponent10 < -4) {
    result += digits[0];
    if (digits.size() > 1) result += separator + digits.mid(1);
    result += 'E' + QString::number(exponent10);
  } else if (dec.fExponent <= 0) {
    // Values below one: digits "1" with exponent -3 give 0.0001.
    result += '0' + QString(separator) + QString(-dec.fExponent, '0') + digits;
  } else {
    result += digits.left(dec.fExponent);
    // Whole numbers get zeros up to the exponent, so "12" with exponent 4 prints 1200.
    if (digits.size() > dec.fExponent)
      result += separator + digits.mid(dec.fExponent);
    else
      result += QString(dec.fExponent - digits.size(), '0');
  }
  return result;
}

// --- dates and times ---------------------------------------------------------------

bool IsLeapYear(int aYear) { return aYear % 4 == 0 && (aYear % 100 != 0 || aYear % 400 == 0); }

int DaysInAMonth(int aYear, int aMonth) {
  static const int cDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (aMonth < 1 || aMonth > 12) return 0;
  // 0 for a month outside 1..12, which makes the day check in TryEncodeDate fail.
  return (aMonth == 2 && IsLeapYear(aYear)) ? 29 : cDays[aMonth - 1];
}

bool TryEncodeDate(int aYear, int aMonth, int aDay, TDateTime& aDate) {
  if (aYear < 1 || aYear > 9999 || aMonth < 1 || aMonth > 12) return false;
  if (aDay < 1 || aDay > DaysInAMonth(aYear, aMonth)) return false;
  // Always a whole number; the time of day is added separately.
  aDate = DayIndex(aYear, aMonth, aDay);
  return true;
}

TDateTime EncodeDate(int aYear, int aMonth, int aDay) {
  TDateTime result = 0;
  if (!TryEncodeDate(aYear, aMonth, aDay, result))
    throw EConvertError("Invalid argument to date encode");
  return result;
}

bool TryEncodeTime(int aHour, int aMin, int aSec, int aMSec, TDateTime& aTime) {
  if (aHour < 0 || aHour > 23 || aMin < 0 || aMin > 59 || aSec < 0 || aSec > 59 || aMSec < 0 ||
      aMSec > 999)
    return false;
  const qint64 msec = ((aHour * 60LL + aMin) * 60 + aSec) * 1000 + aMSec;
  // Fraction of a day: 12:00 gives 0.5, and 23:59:59.999 stays below 1.
  aTime = static_cast<double>(msec) / cMSecsPerDay;
  return true;
}

TDateTime EncodeTime(int aHour, int aMin, int aSec, int aMSec) {
  TDateTime result = 0;
  if (!TryEncodeTime(aHour, aMin, aSec, aMSec, result))
    throw EConvertError("Invalid argument to time encode");
  return result;
}

void DecodeDate(TDateTime aDate, int& aYear, int& aMonth, int& aDay) {
  int day = 0;
  int msec = 0;
  if (!SplitDateTime(aDate, day, msec)) {
    // Non-finite or out-of-range values decode as 0.0.0, which FormatDateTime uses to detect them.
    aYear = aMonth = aDay = 0;
    return;
  }
  DayToDate(day, aYear, aMonth, aDay);
}

void DecodeTime(TDateTime aTime, int& aHour, int& aMin, int& aSec, int& aMSec) {
  int day = 0;
  int msec = 0;
  // An undecodable value reads as midnight.
  if (!SplitDateTime(aTime, day, msec)) msec = 0;
  aHour = msec / 3600000;
  aMin = msec / 60000 % 60;
  aSec = msec / 1000 % 60;
  aMSec = msec % 1000;
}

int DayOfWeek(TDateTime aDate) {
  int day = 0;
  int msec = 0;
  // 0 for values that do not decode. Otherwise Monday is 2, so 1 is Sunday and 7 Saturday:
  // 1.1.0001 has day + cDateDelta = 1 and gives 2, and day 0 gives 693594 % 7 + 1 = 7.
  if (!SplitDateTime(aDate, day, msec)) return 0;
  // 1.1.0001 was a Monday.
  return (day + cDateDelta) % 7 + 1;
}

QString FormatDateTime(const QString& aFormat, TDateTime aValue) {
  if (aFormat.isEmpty()) return DateTimeToStr(aValue);
  const TFormatSettings& settings = Settings();
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int msec = 0;
  DecodeDate(aValue, year, month, day);
  // Time is decoded only for a valid date; otherwise every field stays 0.
  if (year != 0) DecodeTime(aValue, hour, minute, second, msec);
  QString result;
  QChar lastToken;
  for (int i = 0; i < aFormat.size();) {
    const QChar c = aFormat[i];
    if (c == '\'' || c == '"') {
      int end = aFormat.indexOf(c, i + 1);
      if (end < 0) end = aFormat.size();
      result += aFormat.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == '/') {
      result += settings.DateSeparator;
      ++i;
      continue;
    }
    if (c == ':') {
      result += settings.TimeSeparator;
      ++i;
      continue;
    }
    QChar token = AsciiUpper(c);
    if (!(token.unicode() >= 'A' && token.unicode() <= 'Z')) {
      result += c;
      ++i;
      continue;
    }
    // "m" right after an hour means minutes.
    if (token == 'M' && lastToken == 'H') token = 'N';
    // lastToken changes only at letters, so the separator in "hh:mm" does not break the
    // hour-minute link.
    lastToken = token;
    // A run of the same letter in either case forms one token; its length chooses between the
    // short and two-digit forms.
    int count = 1;
    while (i + count < aFormat.size() && AsciiUpper(aFormat[i + count]) == AsciiUpper(c)) ++count;
    auto number = [&](int aNumber) {
      result += count >= 2 ? TwoDigits(aNumber) : QString::number(aNumber);
    };
    switch (token.unicode()) {
      case 'D':
        number(day);
        break;
      case 'M':
        number(month);
        break;
      case 'H':
        number(hour);
        break;
      case 'N':
        number(minute);
        break;
      case 'S':
        number(second);
        break;
      case 'Y':
        // yy and y give the last two digits; three or more give four digits.
        result += count <= 2 ? TwoDigits(year % 100) : QString::number(year).rightJustified(4, '0');
        break;
      case 'Z':
        result += count >= 3 ? QString::number(msec).rightJustified(3, '0') : QString::number(msec);
        break;
      default:
        // Other letters, such as the A of AM, are copied as written.
        result += aFormat.mid(i, count);
        break;
    }
    i += count;
  }
  return result;
}

QString DateToStr(TDateTime aDate) { return FormatDateTime(Settings().ShortDateFormat, aDate); }

QString TimeToStr(TDateTime aTime) { return FormatDateTime(Settings().LongTimeFormat, aTime); }

QString DateTimeToStr(TDateTime aDateTime) {
  QString result = DateToStr(aDateTime);
  int day = 0;
  int msec = 0;
  // The time is added only when something other than midnight remains after rounding to
  // milliseconds.
  if (SplitDateTime(aDateTime, day, msec) && msec != 0) result += ' ' + TimeToStr(aDateTime);
  return result;
}

bool TryStrToDate(const QString& s, TDateTime& aDate) { return ParseDate(Trim(s), aDate); }

TDateTime StrToDate(const QString& s) {
  TDateTime result = 0;
  if (!TryStrToDate(s, result))
    throw EConvertError(QString("'%1' is not a valid date").arg(s).toStdString());
  return result;
}

bool TryStrToTime(const QString& s, TDateTime& aTime) { return ParseTime(Trim(s), aTime); }

bool TryStrToDateTime(const QString& s, TDateTime& aDateTime) {
  const QString text = Trim(s);
  // The date ends at the first blank; whatever follows, past further blanks, must be a time, and a
  // text without one gives midnight.
  int blank = 0;
  while (blank < text.size() && !IsBlank(text[blank])) ++blank;
  TDateTime date = 0;
  if (!ParseDate(text.left(blank), date)) return false;
  TDateTime time = 0;
  if (blank < text.size() && !ParseTime(TrimLeft(text.mid(blank)), time)) return false;
  aDateTime = ComposeDateTime(date, time);
  return true;
}

TDateTime StrToDateTime(const QString& s) {
  TDateTime result = 0;
  if (!TryStrToDateTime(s, result))
    throw EConvertError(QString("'%1' is not a valid date and time").arg(s).toStdString());
  return result;
}

TDateTime Now() {
  if (Clock()) return Clock()();
  return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime Date() {
  int day = 0;
  int msec = 0;
  // The whole day of Now, without the time; 0 when Now is out of range.
  if (!SplitDateTime(Now(), day, msec)) return 0;
  return day;
}

// An empty function returns Now to the system clock.
void SetClock(std::function<TDateTime()> aClock) { Clock() = std::move(aClock); }

QDateTime ToQDateTime(TDateTime aValue) {
  int day = 0;
  int msec = 0;
  if (!SplitDateTime(aValue, day, msec)) return QDateTime();
  int year = 0;
  int month = 0;
  int dayOfMonth = 0;
  DayToDate(day, year, month, dayOfMonth);
  // The QDateTime is in local time, the default of this constructor; out-of-range values give an
  // invalid QDateTime.
  return QDateTime(QDate(year, month, dayOfMonth), QTime::fromMSecsSinceStartOfDay(msec));
}

TDateTime FromQDateTime(const QDateTime& aValue) {
  if (!aValue.isValid()) return 0;
  // Converts to local time first, so a UTC value is stored as the local clock reading; invalid
  // input and years outside 1..9999 give 0, the same as 30.12.1899 at midnight.
  const QDateTime local = aValue.toLocalTime();
  TDateTime date = 0;
  if (!TryEncodeDate(local.date().year(), local.date().month(), local.date().day(), date)) return 0;
  const double time = static_cast<double>(local.time().msecsSinceStartOfDay()) / cMSecsPerDay;
  return ComposeDateTime(date, time);
}

namespace {

// Guards only the sink object; the sink itself runs without the lock.
std::mutex gLogMutex;

TLogSink& LogSink() {
  static TLogSink sink;
  return sink;
}

void CallLogSink(const QString& aWhere, int aCode, const QString& aCause) noexcept {
  // A sink whose own writing fails logs again; that cause stays on standard error.
  thread_local bool inSink = false;
  // Per thread, so a sink that logs while writing ends here instead of recursing; such a message
  // still reached standard error in Log.
  if (inSink) return;
  try {
    TLogSink sink;
    {
      const std::lock_guard<std::mutex> lock(gLogMutex);
      // The sink is copied under the lock and called outside it, so a sink that calls SetLogSink
      // does not deadlock on the non-recursive mutex.
      sink = LogSink();
    }
    if (!sink) return;
    inSink = true;
    sink(aWhere, aCode, aCause);
  } catch (...) {
  }
  // Reached after a normal return and after a swallowed exception, so the flag never stays set.
  inSink = false;
}

void Log(const char* aWhere, int aCode, const QString& aCause) noexcept {
  const char* where = aWhere ? aWhere : "?";
  // Standard error is written first and flushed, so the message remains even when the sink fails
  // or never runs.
  std::fprintf(stderr, "%s: %s\n", where, aCause.toLocal8Bit().constData());
  std::fflush(stderr);
  try {
    QCoreApplication* app = QCoreApplication::instance();
    const QString whereText = QString::fromUtf8(where);
    // The sink runs on the application's thread: directly when there is no application or when
    // already on that thread, otherwise queued to its event loop with the texts captured by value,
    // because the call happens later.
    if (!app || QThread::currentThread() == app->thread()) {
      CallLogSink(whereText, aCode, aCause);
      return;
    }
    QMetaObject::invokeMethod(
        app, [whereText, aCode, aCause] { CallLogSink(whereText, aCode, aCause); },
        Qt::QueuedConnection);
  } catch (...) {
  }
}

}  // namespace

void LogCaught(const char* aWhere, const std::exception& aError) noexcept {
  try {
    // what() is read as local 8-bit text; any failure while logging is dropped, as noexcept
    // requires.
    Log(aWhere, cLogCodeCaught, QString::fromLocal8Bit(aError.what()));
  } catch (...) {
  }
}

void LogFailure(const char* aWhere, const QString& aReason, int aCode) noexcept {
  Log(aWhere, aCode, aReason);
}

TLogSink SetLogSink(TLogSink aSink) {
  const std::lock_guard<std::mutex> lock(gLogMutex);
  // Returns the sink being replaced, so a caller can put it back.
  TLogSink old = std::move(LogSink());
  LogSink() = std::move(aSink);
  return old;
}

}  // namespace rtl
