#pragma once
// Conversions and comparisons of cell values, shared by fields, indexes,
// filters and the file format. No locale: numbers and dates go through the
// runtime layer's process-wide format settings.

#include <QVariant>

#include "platform/table/uTableTypes.h"

namespace table {

// Brings a value into the form its field keeps: texts cut to the size (never
// inside a surrogate pair), empty texts and blobs become null, BCD rounded to
// its decimals, times and date-times to the millisecond, dates to the day.
// False with a message for a value the field cannot hold (a number out of
// range, not-a-number, a value of another kind).
bool NormaliseValue(const TFieldDef& aDef, TValue& aValue, QString& aError);

// Text -> value of the field's kind, as a field's AsString setter reads it:
// empty text is null; numbers, dates and times through the runtime layer
// (reals also accept "." whatever the decimal separator); Booleans as
// ParseBooleanText. Not normalised.
bool ValueFromText(const TFieldDef& aDef, const QString& aText, TValue& aValue, QString& aError);

// A QVariant (null, number, bool, text, bytes, QDate, QDateTime) -> a
// normalised value of the field's kind; texts as ValueFromText.
bool ValueFromVariant(const TFieldDef& aDef, const QVariant& aVariant, TValue& aValue,
                      QString& aError);
// Null -> invalid QVariant; qint64 -> qlonglong; the rest as held.
QVariant ValueToVariant(const TValue& aValue);

// "True"/"T"/"Yes"/"Y"/"-1"/"1" and "False"/"F"/"No"/"N"/"0", any case.
bool ParseBooleanText(const QString& aText, bool& aValue);
// A word of the free search read as a Boolean: "1", "T", "TRUE", "W", "WAHR"
// and "0", "F", "FALSE", "N", any case. Only such a word searches Boolean
// fields: any other would select every record whose flag is off (or on),
// whatever else it holds.
bool ParseSuchwortBoolean(const QString& aWord, bool& aValue);

// The plain text of a value (what AsString gives): whole numbers in decimal,
// reals in the shortest general form, dates, times and date-times in the
// runtime's short forms, Booleans as the two texts given.
QString ValueToText(TFieldType aType, const TValue& aValue, const QString& aTrueText = "True",
                    const QString& aFalseText = "False");

// Text order of indexes and filters: first without regard to case (a-z and
// the Latin-1 letters U+00E0..U+00FE fold to their capitals), then, unless
// aCaseInsensitive, by UTF-16 code units. So "Apfel" < "apfel" < "Birne", and
// U+00FF stays above every other Latin-1 letter.
int CompareTexts(const QString& a, const QString& b, bool aCaseInsensitive);

// Null first; then numbers by value, false before true, texts by
// CompareTexts, bytes by their unsigned values.
int CompareValues(const TValue& a, const TValue& b, bool aCaseInsensitive);

// A whole number or real as a double (other kinds give 0).
double ValueAsDouble(const TValue& aValue);

// The shared null value, for getters that return a reference.
const TValue& NullValue();

// Raises the table's error with a message.
[[noreturn]] void RaiseTableError(const QString& aMessage);

}  // namespace table
