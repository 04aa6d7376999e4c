/*
 * Converts date values to and from the fixed "dd.mm.yyyy" text, turns loosely typed dates into
 * valid ones, writes international text forms, and answers calendar and file-date questions.
 * Values are read through rtl::DecodeDate, and a year of 0 marks a value it cannot read. Most
 * methods then return the null text, an empty text or 0; only DatumLumoInDate throws. The loose
 * parser cleans the text, reduces its separators, reads the day, month and year, fills gaps from
 * defaults and clamps the result. DatumPlausiInDate and MonthBeforeToday build on the loose
 * parser. Date comparisons go through the second-precision stamp text.
 */
#include "text/uDatum.h"

#include "platform/fs/uFs.h"

namespace {

const QString cNullDatum = QStringLiteral("00.00.0000");
const QString cLumoFormat = QStringLiteral("dd.mm.yyyy");
const QString cInternationalFormat = QStringLiteral("yyyy-mm-dd");
const QString cStampFormat = QStringLiteral("yyyy-mm-dd_hh-nn-ss");

// Larger parts of a typed date are held at this value; they end up cut anyway.
constexpr qint64 cPartLimit = 1000000;

bool IsDigit(QChar c) { return c >= QChar('0') && c <= QChar('9'); }

struct TYmd {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

// False when the value is no date of the years 1 to 9999.
bool Decode(rtl::TDateTime aValue, TYmd& aDate) {
  rtl::DecodeDate(aValue, aDate.Year, aDate.Month, aDate.Day);
  return aDate.Year != 0;
}

rtl::TDateTime EncodeOrZero(int aYear, int aMonth, int aDay) {
  rtl::TDateTime Result = 0;
  return rtl::TryEncodeDate(aYear, aMonth, aDay, Result) ? Result : 0;
}

// A part of a typed date: 0 when empty or not numeric.
qint64 DatePart(const QString& aDigits) {
  if (aDigits.isEmpty()) return 0;
  qint64 Result = 0;
  for (QChar c : aDigits) {
    if (!IsDigit(c)) return 0;
    Result = std::min(cPartLimit, Result * 10 + (c.unicode() - '0'));
  }
  return Result;
}

// A number part of a fixed-position text: 0 when it is no number.
int TextPart(const QString& aText, int aIndex, int aCount) {
  // aIndex counts from 1, as the calls with 1, 4 and 7 on "dd.mm.yyyy" show. A part beyond the end
  // gives an empty copy and so 0.
  return rtl::StrToIntDef(rtl::Copy(aText, aIndex, aCount), 0);
}

// Step 2 of the loose-date routine: only digits and "." remain.
QString CleanTypedDate(const QString& aText) {
  QString s = rtl::Trim(aText);
  const int LastBlank = s.lastIndexOf(QChar(' '));
  // "12.05.2024 14:30" becomes "12.05.2024".
  if (LastBlank >= 0) s.truncate(LastBlank);  // a time after the date goes
  s.remove(QChar(' '));
  s.replace(QChar(','), QChar('.'));
  QString Result;
  for (QChar c : s)
    if (IsDigit(c) || c == QChar('.')) Result += c;
  return Result;
}

// Step 3: reduces the separators to two at most; false when no part can be read.
bool ReduceSeparators(QString& s) {
  // A text of points only, such as "...", is unreadable. The empty text passes and later falls
  // back to the defaults.
  if (!s.isEmpty() && s.count(QChar('.')) == s.size()) return false;
  qsizetype n = s.count(QChar('.'));
  if (n <= 2) return true;
  // "12.05.2024." loses its final point.
  if (n == 3 && s.endsWith(QChar('.'))) {
    s.chop(1);
    return true;
  }
  for (qsizetype i = s.size() - 1; i >= 1 && n > 2; --i) {
    if (s[i] == QChar('.') && s[i - 1] == QChar('.')) {
      s.remove(i, 1);
      --n;
    }
  }
  return n <= 2;
}

// Step 4: day, month and year as typed, 0 where missing.
void ReadParts(const QString& s, qint64& D, qint64& M, qint64& Y) {
  D = M = Y = 0;
  const QStringList Parts = s.split(QChar('.'));
  if (Parts.size() == 3) {
    D = DatePart(Parts[0]);
    M = DatePart(Parts[1]);
    Y = DatePart(Parts[2]);
    return;
  }
  if (Parts.size() == 2) {
    D = DatePart(Parts[0]);
    M = DatePart(Parts[1]);
    // "05.2024" gives month 5 of 2024 with no day; "12.05" stays day 12, month 5.
    if (D <= 12 && M > 31) {  // month and year
      Y = M;
      M = D;
      D = 0;
    }
    return;
  }
  const qsizetype L = s.size();
  // Without points the text is cut by position: "12052024" gives 12, 5 and 2024. "120524" gives a
  // year of 24, which is then raised to 2024.
  D = DatePart(s.mid(0, 2));
  M = DatePart(s.mid(2, 2));
  Y = DatePart(s.mid(4));
  // A month of 2000: "0500" or "052000".
  if ((L == 4 && M == 0 && D >= 1 && D <= 12) || (L == 6 && Y == 0 && M == 20 && D <= 12)) {
    M = D;
    D = 0;
    Y = 2000;
  } else if (L == 6 && Y < 100) {  // day, month, two-digit year
    Y += 2000;
  } else if (M > 0 && Y == 0) {
    // "0524" gives day 5 and month 24, which are moved to month 5 and year 24.
    if (M > 12 && D <= 12) {  // month and two-digit year ("0524")
      Y = M;
      M = D;
      D = 0;
    } else if (M > 31 && (D == 19 || D == 20)) {  // a four-digit year alone
      Y = 100 * D + M;
      D = 0;
      M = 0;
    }
  }
}

}  // namespace

// Index 0 is empty so that month numbers index the array directly.
TDatum::TDatum()
    : MonthnamesShort{QString(),
                      QStringLiteral("Jan."),
                      QStringLiteral("Febr."),
                      QString::fromUtf16(u"März"),
                      QStringLiteral("April"),
                      QStringLiteral("Mai"),
                      QStringLiteral("Juni"),
                      QStringLiteral("Juli"),
                      QStringLiteral("Aug."),
                      QStringLiteral("Sept."),
                      QStringLiteral("Okt."),
                      QStringLiteral("Nov."),
                      QStringLiteral("Dez.")},
      fDatumTrennZeichen('.') {}

QString TDatum::MonthnameShort(int aMonth) const {
  // Months outside 1 to 12 give an empty text.
  return (aMonth >= 1 && aMonth <= 12) ? MonthnamesShort[aMonth] : QString();
}

// --- Lumo dates --------------------------------------------------------------------

QString TDatum::DateInLumoDatum(rtl::TDateTime aDateWert) const {
  TYmd Ymd;
  if (!Decode(aDateWert, Ymd)) return cNullDatum;
  return rtl::FormatDateTime(cLumoFormat, aDateWert);
}

QString TDatum::DateInDatum(rtl::TDateTime aDateWert) const {
  TYmd Ymd;
  if (!Decode(aDateWert, Ymd)) return cNullDatum;
  // The text comes from rtl::DateToStr, not from the fixed dd.mm.yyyy format.
  return rtl::DateToStr(aDateWert);
}

rtl::TDateTime TDatum::DatumLumoInDate(const QString& aDatumLumo) const {
  const int Day = TextPart(aDatumLumo, 1, 2);
  const int Month = TextPart(aDatumLumo, 4, 2);
  const int Year = TextPart(aDatumLumo, 7, 4);
  rtl::TDateTime Result = 0;
  // Invalid input such as "31.02.2024" throws instead of returning 0.
  if (!rtl::TryEncodeDate(Year, Month, Day, Result))
    throw rtl::EConvertError(
        QStringLiteral("'%1' is not a valid date").arg(aDatumLumo).toStdString());
  return Result;
}

QString TDatum::DatumPlausiInDatumDef(const QString& aDatumLumo, uint16_t aDefaultTag,
                                      uint16_t aDefaultMonat, uint16_t aDefaultJahr) const {
  qint64 DefD = aDefaultTag;
  qint64 DefM = aDefaultMonat;
  qint64 DefY = aDefaultJahr;
  // Only all three zeros stand for today. Otherwise a year below 100 is read in the 2000s, so 24
  // gives 2024.
  if (DefD == 0 && DefM == 0 && DefY == 0) {
    TYmd Today;
    Decode(rtl::Date(), Today);
    DefD = Today.Day;
    DefM = Today.Month;
    DefY = Today.Year;
  } else if (DefY < 100) {
    DefY += 2000;
  }

  QString s = CleanTypedDate(aDatumLumo);
  qint64 D = 0;
  qint64 M = 0;
  qint64 Y = 0;
  // When the separators cannot be reduced, all three parts stay 0 and the whole default date is
  // used.
  if (ReduceSeparators(s)) ReadParts(s, D, M, Y);

  if (D == 0) D = DefD;
  if (M == 0) M = DefM;
  if (Y == 0) Y = DefY;

  if (Y < 100) Y += 2000;
  if (Y >= 3000) Y = 2999;
  if (M == 0) M = 1;
  if (M > 12) M = 12;
  const int LastDay = rtl::DaysInAMonth(int(Y), int(M));
  // "31.2", typed in 2024, keeps day 31 (since it is above 12) and clamps it to the 29th, giving
  // "29.02.2024". A missing day also becomes the last day.
  if (D == 0 || D > LastDay) D = LastDay;
  return DateInLumoDatum(EncodeOrZero(int(Y), int(M), int(D)));
}

QString TDatum::DatumPlausiInDatum(const QString& aDatumLumo) const {
  return DatumPlausiInDatumDef(aDatumLumo, 0, 0, 0);
}

rtl::TDateTime TDatum::DatumPlausiInDate(const QString& aDatumLumo) const {
  TYmd Today;
  Decode(rtl::Date(), Today);
  const QString Datum = DatumPlausiInDatumDef(aDatumLumo, uint16_t(Today.Day),
                                              uint16_t(Today.Month), uint16_t(Today.Year));
  // The loose routine always yields a valid date; the guard keeps a broken clock harmless.
  try {
    return DatumLumoInDate(Datum);
  } catch (const rtl::EConvertError&) {
    return 0;
  }
}

bool TDatum::IsNearDatum(const QString& aDatumLumo) const {
  const QString& s = aDatumLumo;
  bool OnlyDigitsAndPoint = true;
  bool OnlyDigits = true;
  for (QChar c : s) {
    if (!IsDigit(c)) OnlyDigits = false;
    if (!IsDigit(c) && c != fDatumTrennZeichen) OnlyDigitsAndPoint = false;
  }
  // With the separator, the text needs more than two characters: "1.5" passes, "1." does not.
  // Without it, 4, 6 or 8 digits are required.
  if (s.contains(fDatumTrennZeichen)) return s.size() > 2 && OnlyDigitsAndPoint;
  return (s.size() == 4 || s.size() == 6 || s.size() == 8) && OnlyDigits;
}

// --- international forms -------------------------------------------------------------

QString TDatum::LumoIntoInternationalStr(const QString& aDatumStr) const {
  if (!aDatumStr.contains(fDatumTrennZeichen)) return aDatumStr;
  // Fixed positions of dd.mm.yyyy: "12.05.2024" gives "2024-05-12". A text without the separator
  // is returned unchanged.
  return rtl::Copy(aDatumStr, 7, 4) + QChar('-') + rtl::Copy(aDatumStr, 4, 2) + QChar('-') +
         rtl::Copy(aDatumStr, 1, 2);
}

QString TDatum::LumoIntoMiniStrInternational(const QString& aDatumStr) const {
  if (!aDatumStr.contains(fDatumTrennZeichen)) return aDatumStr;
  // "12.05.2024" gives "240512"; only the last two digits of the year are used.
  return rtl::Copy(aDatumStr, 9, 2) + rtl::Copy(aDatumStr, 4, 2) + rtl::Copy(aDatumStr, 1, 2);
}

QString TDatum::DateTimeInStringInternational(rtl::TDateTime aDateTime) const {
  TYmd Ymd;
  if (!Decode(aDateTime, Ymd)) return QString();
  return rtl::FormatDateTime(cStampFormat, aDateTime);
}

QString TDatum::DateTimeInStringAnzeigeartOhneSekunden(rtl::TDateTime aDateTime) const {
  TYmd Ymd;
  if (!Decode(aDateTime, Ymd)) return QString();
  return rtl::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), aDateTime);
}

rtl::TDateTime TDatum::DatumZeitStrInternationalInDateTime(const QString& aDatumZeitStr) const {
  const QString& s = aDatumZeitStr;
  // Fixed positions of "yyyy-mm-dd hh:nn:ss", whatever the separators are. A date alone,
  // "2024-05-12", reads missing time parts as 0 and so gives midnight.
  if (s.size() <= 9) return 0;
  rtl::TDateTime Date = 0;
  rtl::TDateTime Time = 0;
  if (!rtl::TryEncodeDate(TextPart(s, 1, 4), TextPart(s, 6, 2), TextPart(s, 9, 2), Date)) return 0;
  if (!rtl::TryEncodeTime(TextPart(s, 12, 2), TextPart(s, 15, 2), TextPart(s, 18, 2), 0, Time))
    return 0;
  // Before 30.12.1899 the time of day counts away from zero.
  return Date < 0 ? Date - Time : Date + Time;
}

bool TDatum::DateTimeOneIsOlder(rtl::TDateTime aDateTime1, rtl::TDateTime aDateTime2) const {
  // Values in the same second compare as equal, and an unreadable value gives an empty text, which
  // sorts before any stamp.
  return DateTimeInStringInternational(aDateTime1) < DateTimeInStringInternational(aDateTime2);
}

bool TDatum::DateTimeOneIsYounger(rtl::TDateTime aDateTime1, rtl::TDateTime aDateTime2) const {
  return DateTimeInStringInternational(aDateTime1) > DateTimeInStringInternational(aDateTime2);
}

bool TDatum::DateTimeOneIsTheSame(rtl::TDateTime aDateTime1, rtl::TDateTime aDateTime2) const {
  return DateTimeInStringInternational(aDateTime1) == DateTimeInStringInternational(aDateTime2);
}

// One second as a fraction of the one-day unit.
double TDatum::GenauEineSekunde() const { return 1.0 / 86400.0; }

double TDatum::GenauEineStunde() const { return 1.0 / 24.0; }

// --- calendar ----------------------------------------------------------------------------

int TDatum::DateYear(rtl::TDateTime aDateWert) const {
  TYmd Ymd;
  // An unreadable value leaves the year at 0, which is returned.
  Decode(aDateWert, Ymd);
  return Ymd.Year;
}

bool TDatum::IsDateJanuar(rtl::TDateTime aDateWert) const {
  TYmd Ymd;
  return Decode(aDateWert, Ymd) && Ymd.Month == 1;
}

int TDatum::DayFromMonth(rtl::TDateTime aDate) const {
  TYmd Ymd;
  Decode(aDate, Ymd);
  return Ymd.Day;
}

rtl::TDateTime TDatum::FirstDateInMonth(rtl::TDateTime aDate) const {
  TYmd Ymd;
  if (!Decode(aDate, Ymd)) return 0;
  return EncodeOrZero(Ymd.Year, Ymd.Month, 1);
}

rtl::TDateTime TDatum::LastDateInMonth(rtl::TDateTime aDate) const {
  TYmd Ymd;
  if (!Decode(aDate, Ymd)) return 0;
  // February 2024 gives the 29th.
  return EncodeOrZero(Ymd.Year, Ymd.Month, rtl::DaysInAMonth(Ymd.Year, Ymd.Month));
}

rtl::TDateTime TDatum::LastDateInNextMonth(rtl::TDateTime aDate) const {
  TYmd Ymd;
  if (!Decode(aDate, Ymd)) return 0;
  int Year = Ymd.Year;
  int Month = Ymd.Month + 1;
  // December rolls over: 15.12.2024 gives 31.01.2025.
  if (Month > 12) {
    Month = 1;
    ++Year;
  }
  return EncodeOrZero(Year, Month, rtl::DaysInAMonth(Year, Month));
}

int TDatum::LastDayinMonth(uint16_t aYear, uint16_t aMonth) const {
  // The arguments are passed on without a range check.
  return rtl::DaysInAMonth(aYear, aMonth);
}

int TDatum::LastDayinMonthFromDate(rtl::TDateTime aDate) const {
  TYmd Ymd;
  if (!Decode(aDate, Ymd)) return 0;
  return rtl::DaysInAMonth(Ymd.Year, Ymd.Month);
}

QString TDatum::MonthBeforeToday(uint16_t aTag) const {
  TYmd Today;
  // A day of 31 is clamped by the loose routine: on 10.03.2024 this gives 29.02.2024.
  Decode(rtl::Date(), Today);
  int Year = Today.Year;
  int Month = Today.Month - 1;
  if (Month < 1) {
    Month = 12;
    --Year;
  }
  // The full year, not its last two digits: January 2000 must step back to 1999.
  return DatumPlausiInDatumDef(QString(), aTag, uint16_t(Month), uint16_t(Year));
}

QString TDatum::FirstDayDateFromLastMonth() const { return MonthBeforeToday(1); }

QString TDatum::LastDayDateFromLastMonth() const { return MonthBeforeToday(31); }

// --- file dates --------------------------------------------------------------------------

QString TDatum::DatumStr(const QString& aPathFileName) const {
  rtl::TDateTime Age = 0;
  // The empty text is returned when the file's age cannot be read.
  if (!fs::FileAge(aPathFileName, Age)) return QString();
  return DateInLumoDatum(Age);
}

QString TDatum::DatumStrInternational(const QString& aPathFileName) const {
  rtl::TDateTime Age = 0;
  if (!fs::FileAge(aPathFileName, Age)) return QString();
  TYmd Ymd;
  // A file age that cannot be read as a date gives the empty text instead of a formatted one.
  if (!Decode(Age, Ymd)) return QString();
  return rtl::FormatDateTime(cInternationalFormat, Age);
}

QString TDatum::DatumUndZeitStrInternational(const QString& aPathFileName) const {
  rtl::TDateTime Age = 0;
  if (!fs::FileAge(aPathFileName, Age)) return QString();
  return DateTimeInStringInternational(Age);
}
