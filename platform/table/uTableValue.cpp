/*
 * Converts cell values between texts, QVariants and the stored TValue kinds, brings them into each
 * field's kept form, and orders them. Input arrives through ValueFromText or ValueFromVariant, and
 * every input ValueFromVariant accepts ends in NormaliseValue, which dispatches by field type to
 * the whole and real helpers. Output goes through ValueToVariant and ValueToText, while
 * CompareValues with CompareTexts gives one order for nulls, numbers, Booleans, texts and bytes.
 * Number and date texts depend on the rtl format settings and parsers.
 */
#include "platform/table/uTableValue.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/uRtl.h"

namespace table {

namespace {

// Dates are day counts, so one millisecond is 1/86400000 of a unit.
constexpr double cMsPerDay = 86400000.0;

bool WholeRange(TFieldType aType, qint64& aMin, qint64& aMax) {
  switch (aType) {
    case ftSmallint:
      aMin = -32768;
      aMax = 32767;
      return true;
    case ftInteger:
    case ftAutoInc:
      aMin = std::numeric_limits<qint32>::min();
      aMax = std::numeric_limits<qint32>::max();
      return true;
    case ftLargeint:
      aMin = std::numeric_limits<qint64>::min();
      aMax = std::numeric_limits<qint64>::max();
      return true;
    default:
      return false;
  }
}

// Example: 0.5000000001 days is 43200000.00864 ms, which rounds to 43200000 and gives exactly 0.5.
double RoundToMs(double aDays) { return std::round(aDays * cMsPerDay) / cMsPerDay; }

// Time of day only; a value that rounds up to midnight is midnight.
double TimePart(double aDays) {
  // The date part is dropped and the sign ignored: both -1.25 and 1.25 give 0.25, which is six
  // hours.
  double fraction = std::fabs(aDays - std::trunc(aDays));
  double ms = std::round(fraction * cMsPerDay);
  // A fraction within half a millisecond of a whole day rounds to 86400000 ms, a full day, so it
  // wraps to 0.
  if (ms >= cMsPerDay) ms = 0;
  return ms / cMsPerDay;
}

// Rounded on the decimal value the runtime writes, not on the binary one.
double RoundDecimals(double aValue, int aDecimals) {
  rtl::TFormatSettings dot;
  QString mask = "0";
  if (aDecimals > 0) mask += "." + QString(aDecimals, '0');
  QString text = rtl::FormatFloat(mask, aValue);
  // The runtime writes with the process's decimal separator, and it is turned into '.' so the dot
  // settings can read the text back.
  text.replace(rtl::FormatSettings().DecimalSeparator, '.');
  double rounded = aValue;
  // If the text does not read back, the value stays unrounded rather than failing.
  if (!rtl::TryStrToFloat(text, rounded, dot)) return aValue;
  return rounded;
}

// Cut to aSize UTF-16 units, one less when the cut would split a pair.
QString CutText(const QString& aText, int aSize) {
  if (aSize <= 0 || aText.size() <= aSize) return aText;
  qsizetype n = aSize;
  // Example: with size 3 and a surrogate pair at units 2 and 3, only 2 units are kept, so no lone
  // high surrogate remains.
  if (aText[n - 1].isHighSurrogate() && aText[n].isLowSurrogate()) --n;
  return aText.left(n);
}

bool NormaliseWhole(const TFieldDef& aDef, TValue& aValue, QString& aError) {
  qint64 lo = 0;
  qint64 hi = 0;
  WholeRange(aDef.DataType, lo, hi);
  // The ±9.2e18 limits below keep the cast inside qint64, whose bounds are about ±9.22e18.
  if (const double* d = std::get_if<double>(&aValue)) {
    // Reals become whole numbers by the runtime's rounding (halves to even).
    if (!std::isfinite(*d) || *d < -9.2e18 || *d > 9.2e18) {
      aError =
          QString("'%1' is not a valid value for field '%2'").arg(rtl::FloatToStr(*d), aDef.Name);
      return false;
    }
    aValue = static_cast<qint64>(std::nearbyint(*d));
  }
  const qint64* i = std::get_if<qint64>(&aValue);
  if (!i) {
    aError = QString("Field '%1' cannot hold this kind of value").arg(aDef.Name);
    return false;
  }
  // Example: 40000 into ftSmallint fails, and the message names the range -32768 to 32767.
  if (*i < lo || *i > hi) {
    aError = QString("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                 .arg(*i)
                 .arg(aDef.Name)
                 .arg(lo)
                 .arg(hi);
    return false;
  }
  return true;
}

bool NormaliseReal(const TFieldDef& aDef, TValue& aValue, QString& aError) {
  // Whole numbers widen to double, so real, date and time fields all hold doubles.
  if (const qint64* i = std::get_if<qint64>(&aValue)) aValue = static_cast<double>(*i);
  double* d = std::get_if<double>(&aValue);
  if (!d) {
    aError = QString("Field '%1' cannot hold this kind of value").arg(aDef.Name);
    return false;
  }
  // Not-a-number has no place in an order; it would break every index.
  if (std::isnan(*d)) {
    aError = QString("Not a number is not a valid value for field '%1'").arg(aDef.Name);
    return false;
  }
  switch (aDef.DataType) {
    case ftBCD:
      // Infinities pass unrounded. The size is clamped, so Size 6 rounds to 4 decimals and a
      // negative Size rounds to 0 decimals.
      if (std::isfinite(*d)) *d = RoundDecimals(*d, qBound(0, aDef.Size, 4));
      break;
    // trunc goes toward zero: -1.5 gives -1 and 2.9 gives 2.
    case ftDate:
      *d = std::trunc(*d);
      break;
    case ftTime:
      *d = TimePart(*d);
      break;
    case ftDateTime:
      *d = RoundToMs(*d);
      break;
    default:
      break;
  }
  // trunc(-0.5) yields -0.0. Because it compares equal to 0 it is replaced by +0, so equal values
  // have one stored form.
  if (*d == 0) *d = 0;  // no negative zero
  return true;
}

}  // namespace

bool NormaliseValue(const TFieldDef& aDef, TValue& aValue, QString& aError) {
  if (IsNullValue(aValue)) return true;
  switch (aDef.DataType) {
    case ftString:
    case ftMemo: {
      QString* s = std::get_if<QString>(&aValue);
      if (!s) break;
      if (aDef.DataType == ftString) *s = CutText(*s, aDef.Size);
      // Emptiness is checked after the cut, so an empty text is stored as null and never as "".
      if (s->isEmpty()) aValue = std::monostate();
      return true;
    }
    case ftBlob: {
      QByteArray* b = std::get_if<QByteArray>(&aValue);
      if (!b) break;
      if (b->isEmpty()) aValue = std::monostate();
      return true;
    }
    case ftBoolean:
      if (!std::holds_alternative<bool>(aValue)) break;
      return true;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
      return NormaliseWhole(aDef, aValue, aError);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
      return NormaliseReal(aDef, aValue, aError);
    case ftUnknown:
      break;
  }
  // Reached when the held kind does not fit the field, for example a QString for ftBoolean or any
  // value for ftUnknown.
  aError = QString("Field '%1' cannot hold this kind of value").arg(aDef.Name);
  return false;
}

bool ParseBooleanText(const QString& aText, bool& aValue) {
  // Blanks around the word are ignored and case does not matter, so " yes " reads as true.
  const QString t = rtl::UpperCase(rtl::Trim(aText));
  if (t == "TRUE" || t == "T" || t == "YES" || t == "Y" || t == "-1" || t == "1") {
    aValue = true;
    return true;
  }
  if (t == "FALSE" || t == "F" || t == "NO" || t == "N" || t == "0") {
    aValue = false;
    return true;
  }
  return false;
}

bool ParseSuchwortBoolean(const QString& aWord, bool& aValue) {
  struct TWord {
    const char* Text;
    bool Value;
  };
  static const TWord kWords[] = {{"1", true},  {"T", true},      {"TRUE", true},
                                 {"W", true},  {"WAHR", true},   {"0", false},
                                 {"F", false}, {"FALSE", false}, {"N", false}};
  const QString w = rtl::UpperCase(aWord);
  for (const TWord& word : kWords) {
    if (w == QLatin1String(word.Text)) {
      aValue = word.Value;
      return true;
    }
  }
  return false;
}

bool ValueFromText(const TFieldDef& aDef, const QString& aText, TValue& aValue, QString& aError) {
  // Empty text is null for every type, before any parsing.
  if (aText.isEmpty()) {
    aValue = std::monostate();
    return true;
  }
  switch (aDef.DataType) {
    case ftString:
    case ftMemo:
      aValue = aText;
      return true;
    case ftBlob:
      aValue = aText.toUtf8();
      return true;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc: {
      qint64 v = 0;
      if (!rtl::TryStrToInt64(aText, v)) break;
      aValue = v;
      return true;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
      double v = 0;
      rtl::TFormatSettings dot;
      // The process's settings are tried first and the dot settings second, so "1.5" still reads
      // where the separator is a comma.
      if (!rtl::TryStrToFloat(aText, v) && !rtl::TryStrToFloat(aText, v, dot)) break;
      aValue = v;
      return true;
    }
    case ftBoolean: {
      bool v = false;
      if (!ParseBooleanText(aText, v)) break;
      aValue = v;
      return true;
    }
    case ftDate:
    case ftTime:
    case ftDateTime: {
      rtl::TDateTime v = 0;
      bool ok = aDef.DataType == ftDate   ? rtl::TryStrToDate(aText, v)
                : aDef.DataType == ftTime ? rtl::TryStrToTime(aText, v)
                                          : rtl::TryStrToDateTime(aText, v);
      if (!ok) break;
      aValue = v;
      return true;
    }
    case ftUnknown:
      break;
  }
  aError = QString("'%1' is not a valid value for field '%2'").arg(aText, aDef.Name);
  return false;
}

bool ValueFromVariant(const TFieldDef& aDef, const QVariant& aVariant, TValue& aValue,
                      QString& aError) {
  const TFieldType type = aDef.DataType;
  // The Qt type id picks the branch. Strings come first, so text is read according to the field's
  // kind.
  const int id = aVariant.typeId();
  TValue value;
  bool ok = true;
  // Invalid and null variants both become null.
  if (!aVariant.isValid() || aVariant.isNull()) {
    value = std::monostate();
  } else if (id == QMetaType::QString) {
    ok = ValueFromText(aDef, aVariant.toString(), value, aError);
  } else if (id == QMetaType::QByteArray) {
    if (type == ftBlob)
      value = aVariant.toByteArray();
    else
      ok = ValueFromText(aDef, QString::fromUtf8(aVariant.toByteArray()), value, aError);
  } else if (id == QMetaType::Bool) {
    // A bool into a text field becomes "True" or "False"; into any other non-Boolean field it is
    // refused.
    if (type == ftBoolean)
      value = aVariant.toBool();
    else if (IsTextType(type))
      value = QString(aVariant.toBool() ? "True" : "False");
    else
      ok = false;
  } else if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
    // A QDate is taken at the start of its day in local time.
    const QDateTime dt =
        id == QMetaType::QDate ? aVariant.toDate().startOfDay() : aVariant.toDateTime();
    if (IsDateTimeType(type))
      value = rtl::FromQDateTime(dt);
    else
      ok = false;
  } else if (id == QMetaType::Double || id == QMetaType::Float) {
    const double d = aVariant.toDouble();
    if (IsTextType(type))
      value = rtl::FloatToStr(d);
    else if (type == ftBoolean)
      value = d != 0;
    else
      value = d;
  } else if (aVariant.canConvert<qlonglong>() && id != QMetaType::QVariantList) {
    bool isNumber = false;
    const qlonglong i = aVariant.toLongLong(&isNumber);
    if (!isNumber)
      ok = false;
    else if (IsTextType(type))
      value = rtl::IntToStr(i);
    else if (type == ftBoolean)
      value = i != 0;
    else
      value = qint64(i);
  } else {
    ok = false;
  }
  if (!ok) {
    // A message already set by ValueFromText is kept; the generic message is used only otherwise.
    if (aError.isEmpty())
      aError = QString("Field '%1' cannot hold this kind of value").arg(aDef.Name);
    return false;
  }
  // The value is normalised in a local and written to aValue only once it passes, so aValue is
  // left as it was on failure.
  if (!NormaliseValue(aDef, value, aError)) return false;
  aValue = value;
  return true;
}

QVariant ValueToVariant(const TValue& aValue) {
  // The index follows TValue's order: 1 qint64, 2 double, 3 bool, 4 QString, 5 QByteArray. Index 0
  // (null) gives an invalid QVariant.
  switch (aValue.index()) {
    case 1:
      return QVariant(qlonglong(std::get<qint64>(aValue)));
    case 2:
      return QVariant(std::get<double>(aValue));
    case 3:
      return QVariant(std::get<bool>(aValue));
    case 4:
      return QVariant(std::get<QString>(aValue));
    case 5:
      return QVariant(std::get<QByteArray>(aValue));
    default:
      return QVariant();
  }
}

QString ValueToText(TFieldType aType, const TValue& aValue, const QString& aTrueText,
                    const QString& aFalseText) {
  if (IsNullValue(aValue)) return QString();
  if (const QString* s = std::get_if<QString>(&aValue)) return *s;
  if (const QByteArray* b = std::get_if<QByteArray>(&aValue)) return QString::fromUtf8(*b);
  if (const bool* b = std::get_if<bool>(&aValue)) return *b ? aTrueText : aFalseText;
  if (const qint64* i = std::get_if<qint64>(&aValue)) return rtl::IntToStr(*i);
  // Only doubles remain here, and the field type alone decides whether they print as a date, time,
  // date-time or number.
  const double d = std::get<double>(aValue);
  switch (aType) {
    case ftDate:
      return rtl::DateToStr(d);
    case ftTime:
      return rtl::TimeToStr(d);
    case ftDateTime:
      return rtl::DateTimeToStr(d);
    default:
      return rtl::FloatToStr(d);
  }
}

namespace {

ushort FoldUnit(ushort c) {
  // a-z map to A-Z by subtracting 32: 'e' (0x65) becomes 'E' (0x45).
  if (c >= 'a' && c <= 'z') return c - 32;
  // U+00E0..U+00FE map to U+00C0..U+00DE, with U+00F7 left as it is; U+00E4 becomes U+00C4.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return c;
}

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

static int CompareTextUnits(const QChar* a, qsizetype aSize, const QChar* b, qsizetype bSize,
                            bool aCaseInsensitive) {
  const qsizetype n = qMin(aSize, bSize);
  // Equal units fold equally; folding starts at the first difference, which
  // also decides between texts that differ only in case.
  qsizetype first = 0;
  while (first < n && a[first] == b[first]) ++first;
  for (qsizetype i = first; i < n; ++i) {
    const ushort fa = FoldUnit(a[i].unicode());
    const ushort fb = FoldUnit(b[i].unicode());
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  // With an equal folded prefix the shorter text comes first: "Ap" < "apfel".
  if (aSize != bSize) return aSize < bSize ? -1 : 1;
  if (aCaseInsensitive || first == n) return 0;
  // Only case differs, so the first differing unit decides: "Apfel" < "apfel" because 'A' (0x41)
  // is below 'a' (0x61).
  return a[first].unicode() < b[first].unicode() ? -1 : 1;
}

int CompareTexts(const QString& a, const QString& b, bool aCaseInsensitive) {
  return CompareTextUnits(a.constData(), a.size(), b.constData(), b.size(), aCaseInsensitive);
}

double ValueAsDouble(const TValue& aValue) {
  if (const double* d = std::get_if<double>(&aValue)) return *d;
  if (const qint64* i = std::get_if<qint64>(&aValue)) return static_cast<double>(*i);
  return 0;
}

int CompareValues(const TValue& a, const TValue& b, bool aCaseInsensitive) {
  const bool nullA = IsNullValue(a);
  const bool nullB = IsNullValue(b);
  // Two nulls are equal, and a null sorts before any value.
  if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
  if (a.index() == b.index()) {
    switch (a.index()) {
      case 1:
        return Sign(std::get<qint64>(a), std::get<qint64>(b));
      case 2:
        return Sign(std::get<double>(a), std::get<double>(b));
      case 3:
        return Sign(std::get<bool>(a), std::get<bool>(b));
      case 4:
        return CompareTexts(std::get<QString>(a), std::get<QString>(b), aCaseInsensitive);
      case 5: {
        const QByteArray& x = std::get<QByteArray>(a);
        const QByteArray& y = std::get<QByteArray>(b);
        // memcmp compares the bytes as unsigned values over the common length, then the shorter
        // array comes first: "ab" < "abc".
        const int c = std::memcmp(x.constData(), y.constData(), size_t(qMin(x.size(), y.size())));
        if (c != 0) return c < 0 ? -1 : 1;
        return Sign(x.size(), y.size());
      }
    }
  }
  const bool numA = a.index() == 1 || a.index() == 2;
  const bool numB = b.index() == 1 || b.index() == 2;
  // Mixed whole and real values compare as doubles: qint64 3 against 2.5 gives 1.
  if (numA && numB) return Sign(ValueAsDouble(a), ValueAsDouble(b));
  // Other mixed kinds order by variant index: any number before a bool, a bool before a text, and
  // a text before bytes.
  return Sign(a.index(), b.index());
}

const TValue& NullValue() {
  // A function-local static is built on first use and lives to the program's end, so references to
  // it stay valid.
  static const TValue null;
  return null;
}

void RaiseTableError(const QString& aMessage) { throw ETableError(aMessage.toStdString()); }

}  // namespace table
