/*
 * Gives typed access to one column of a TClientDataSet. Each TField holds a copy of its definition
 * and the slot of its value in a record: reads fetch the value through the dataset's CurrentValue,
 * and writes hand a converted TValue to SetFieldValue, so the dataset decides which record or
 * buffer is touched. Getters check the field's type, then convert whichever variant kind is
 * stored, raising ETableError on a type mismatch or unparsable text. Display setters notify the
 * dataset of a layout change so attached views redraw.
 */
#include "platform/table/uField.h"

#include <cmath>

#include "platform/table/uClientDataSet.h"
#include "platform/table/uTableValue.h"

namespace table {

TField::TField(TClientDataSet* aDataSet, const TFieldDef& aDef, int aSlot)
    : fDataSet(aDataSet),
      fDef(aDef),
      fSlot(aSlot),
      fDisplayWidth(DefaultWidth(aDef)),
      fReadOnly(aDef.DataType == ftAutoInc),
      fRequired(aDef.Required) {}

int TField::DefaultWidth(const TFieldDef& aDef) {
  switch (aDef.DataType) {
    case ftString:
      // Text fields default to their declared size in characters.
      return aDef.Size;
    case ftSmallint:
      return 6;
    case ftInteger:
    case ftAutoInc:
      return 11;
    case ftLargeint:
      return 15;
    case ftBoolean:
      return 5;
    case ftDate:
      return 10;
    case ftTime:
      return 8;
    case ftDateTime:
      return 19;
    default:
      return 10;
  }
}

int TField::Index() const {
  for (int i = 0; i < fDataSet->FieldCount(); ++i) {
    // The position is found by pointer identity among the dataset's fields; -1 means this field is
    // not in its list.
    if (fDataSet->Fields(i) == this) return i;
  }
  return -1;
}

void TField::SetIndex(int aIndex) { fDataSet->MoveField(this, aIndex); }

void TField::SetDisplayLabel(const QString& aLabel) {
  fDisplayLabel = aLabel;
  fDataSet->Notify(deLayoutChange);
}

void TField::SetDisplayWidth(int aWidth) {
  fDisplayWidth = aWidth;
  fDataSet->Notify(deLayoutChange);
}

void TField::SetDisplayFormat(const QString& aFormat) {
  fDisplayFormat = aFormat;
  fDataSet->Notify(deLayoutChange);
}

void TField::SetDisplayValues(const QString& aValues) {
  const qsizetype sep = aValues.indexOf(';');
  // The text is split at the first semicolon: "Yes;No" gives "Yes" and "No", "A;B;C" gives "A" and
  // "B;C", and text without a semicolon becomes the true text with an empty false text.
  fTrueText = sep < 0 ? aValues : aValues.left(sep);
  fFalseText = sep < 0 ? QString() : aValues.mid(sep + 1);
  fDataSet->Notify(deLayoutChange);
}

void TField::SetVisible(bool aVisible) {
  fVisible = aVisible;
  fDataSet->Notify(deLayoutChange);
}

void TField::RaiseAccess(const char* aTypeName) const {
  throw ETableError(QString("Cannot access field '%1' as type %2")
                        .arg(fDef.Name, QLatin1String(aTypeName))
                        .toStdString());
}

// --- reading ---------------------------------------------------------------------

const TValue& TField::Value() const { return fDataSet->CurrentValue(fSlot); }

bool TField::IsNull() const { return IsNullValue(Value()); }

QString TField::AsString() const { return TextOf(Value()); }

QString TField::TextOf(const TValue& aValue) const {
  return ValueToText(fDef.DataType, aValue, fTrueText, fFalseText);
}

QString TField::DisplayTextOf(const TValue& aValue) const {
  if (IsNullValue(aValue)) return QString();
  const TFieldType type = fDef.DataType;
  if (!fDisplayFormat.isEmpty()) {
    if (IsWholeType(type) || IsRealType(type)) {
      // Whole and real numbers are both formatted through a double.
      return rtl::FormatFloat(fDisplayFormat, ValueAsDouble(aValue));
    }
    if (IsDateTimeType(type)) return rtl::FormatDateTime(fDisplayFormat, std::get<double>(aValue));
  }
  // Without a format, currency is always shown with thousands separators and two decimals.
  if (type == ftCurrency) return rtl::FormatFloat("#,##0.00", std::get<double>(aValue));
  return TextOf(aValue);
}

QString TField::DisplayText() const { return DisplayTextOf(Value()); }

qint64 TField::AsLargeInt() const {
  const TFieldType type = fDef.DataType;
  if (!IsWholeType(type) && !IsRealType(type) && !IsTextType(type)) RaiseAccess("Integer");
  const TValue& v = Value();
  if (IsNullValue(v)) return 0;
  if (const qint64* i = std::get_if<qint64>(&v)) return *i;
  if (const double* d = std::get_if<double>(&v)) {
    // 9.2e18 stays below the largest qint64, so the rounded value fits; nearbyint follows the
    // current rounding mode, which by default turns 2.5 into 2.
    if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return qint64(std::nearbyint(*d));
    throw ETableError(
        QString("%1 is not a valid integer value").arg(rtl::FloatToStr(*d)).toStdString());
  }
  qint64 result = 0;
  const QString& s = std::get<QString>(v);
  if (!rtl::TryStrToInt64(s, result)) {
    throw ETableError(QString("'%1' is not a valid integer value").arg(s).toStdString());
  }
  return result;
}

int TField::AsInteger() const { return int(AsLargeInt()); }

double TField::AsFloat() const {
  const TFieldType type = fDef.DataType;
  // Every type except boolean and blob may be read as a float; text is parsed.
  if (type == ftBoolean || type == ftBlob) RaiseAccess("Float");
  const TValue& v = Value();
  if (IsNullValue(v)) return 0;
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const qint64* i = std::get_if<qint64>(&v)) return double(*i);
  double result = 0;
  const QString& s = std::get<QString>(v);
  if (!rtl::TryStrToFloat(s, result)) {
    throw ETableError(QString("'%1' is not a valid floating point value").arg(s).toStdString());
  }
  return result;
}

bool TField::AsBoolean() const {
  const TFieldType type = fDef.DataType;
  if (type != ftBoolean && !IsTextType(type)) RaiseAccess("Boolean");
  const TValue& v = Value();
  if (IsNullValue(v)) return false;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  // As the platform reads a text: it begins with T or Y.
  const QString& s = std::get<QString>(v);
  const QChar c = s.isEmpty() ? QChar() : s.at(0);
  // An empty text reads as false.
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

rtl::TDateTime TField::AsDateTime() const {
  const TFieldType type = fDef.DataType;
  if (!IsDateTimeType(type) && !IsTextType(type)) RaiseAccess("DateTime");
  const TValue& v = Value();
  if (IsNullValue(v)) return 0;
  if (const double* d = std::get_if<double>(&v)) return *d;
  const QString& s = std::get<QString>(v);
  rtl::TDateTime result = 0;
  if (!rtl::TryStrToDateTime(s, result)) {
    throw ETableError(QString("'%1' is not a valid date and time").arg(s).toStdString());
  }
  return result;
}

QByteArray TField::AsBytes() const {
  const TFieldType type = fDef.DataType;
  if (type != ftBlob && !IsTextType(type)) RaiseAccess("Bytes");
  const TValue& v = Value();
  if (IsNullValue(v)) return QByteArray();
  if (const QByteArray* b = std::get_if<QByteArray>(&v)) return *b;
  // Text fields return their text as UTF-8 bytes.
  return std::get<QString>(v).toUtf8();
}

QVariant TField::AsVariant() const { return ValueToVariant(Value()); }

// --- writing ---------------------------------------------------------------------

void TField::Store(TValue aValue) { fDataSet->SetFieldValue(this, std::move(aValue)); }

void TField::SetAsString(const QString& aValue) {
  TValue value;
  QString error;
  // An empty text for a boolean goes to ValueFromText like any other type.
  if (fDef.DataType == ftBoolean && !aValue.isEmpty()) {
    // The display texts first, by their beginnings, then the usual words.
    const QString upper = rtl::UpperCase(aValue);
    bool b = false;
    // The false text is tried first, so with display values "On;Off" the input "O" sets false;
    // with the default texts "t" sets true and "f" false.
    if (rtl::UpperCase(fFalseText).startsWith(upper)) {
      value = false;
    } else if (rtl::UpperCase(fTrueText).startsWith(upper)) {
      value = true;
    } else if (ParseBooleanText(aValue, b)) {
      value = b;
    } else {
      throw ETableError(QString("'%1' is not a valid boolean value for field '%2'")
                            .arg(aValue, fDef.Name)
                            .toStdString());
    }
  } else if (!ValueFromText(fDef, aValue, value, error)) {
    throw ETableError(error.toStdString());
  }
  Store(std::move(value));
}

void TField::SetAsLargeInt(qint64 aValue) {
  if (IsTextType(fDef.DataType)) {
    // Text fields store the number as its decimal text.
    Store(rtl::IntToStr(aValue));
  } else if (IsWholeType(fDef.DataType) || IsRealType(fDef.DataType)) {
    Store(aValue);
  } else {
    RaiseAccess("Integer");
  }
}

void TField::SetAsInteger(int aValue) { SetAsLargeInt(aValue); }

void TField::SetAsFloat(double aValue) {
  if (IsTextType(fDef.DataType)) {
    Store(rtl::FloatToStr(aValue));
  } else if (IsWholeType(fDef.DataType) || IsRealType(fDef.DataType) ||
             IsDateTimeType(fDef.DataType)) {
    Store(aValue);
  } else {
    RaiseAccess("Float");
  }
}

void TField::SetAsBoolean(bool aValue) {
  if (fDef.DataType == ftBoolean)
    Store(aValue);
  else if (IsTextType(fDef.DataType))
    Store(aValue ? fTrueText : fFalseText);
  else
    RaiseAccess("Boolean");
}

void TField::SetAsDateTime(rtl::TDateTime aValue) {
  if (IsDateTimeType(fDef.DataType)) {
    Store(aValue);
  } else if (IsTextType(fDef.DataType)) {
    // Text fields store the date-time as formatted text.
    Store(rtl::DateTimeToStr(aValue));
  } else {
    RaiseAccess("DateTime");
  }
}

void TField::SetAsBytes(const QByteArray& aValue) {
  if (fDef.DataType == ftBlob)
    Store(aValue);
  else if (IsTextType(fDef.DataType))
    Store(QString::fromUtf8(aValue));
  else
    RaiseAccess("Bytes");
}

void TField::SetAsVariant(const QVariant& aValue) {
  TValue value;
  QString error;
  if (!ValueFromVariant(fDef, aValue, value, error)) throw ETableError(error.toStdString());
  Store(std::move(value));
}

// Clearing stores the empty variant, which every getter reads as null.
void TField::Clear() { Store(std::monostate()); }

}  // namespace table
