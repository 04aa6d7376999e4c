#pragma once
// Plain types of the in-memory table: field kinds, definitions, index
// definitions, the value of one cell and the table's error.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <variant>
#include <vector>

namespace table {

// The error a table operation raises where the platform lets it fail
// (editing in the wrong state, a missing field, a bad conversion, a violated
// constraint). Loading, saving and filter parsing never raise; they report by
// result.
class ETableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TFieldType {
  ftUnknown,
  ftString,    // text of at most Size characters; longer values are cut
  ftSmallint,  // 16-bit whole number
  ftInteger,   // 32-bit whole number
  ftLargeint,  // 64-bit whole number
  ftFloat,
  ftCurrency,  // a real shown as money
  ftBCD,       // a real kept to Size decimals (0 to 4)
  ftBoolean,
  ftDate,      // whole days
  ftTime,      // time of day, to the millisecond
  ftDateTime,  // to the millisecond
  ftMemo,      // text of any length
  ftBlob,      // bytes
  ftAutoInc,   // 32-bit number the table assigns when a new record is posted
};

// "ftString" and so on; "ftUnknown" for anything else.
QString FieldTypeName(TFieldType aType);
bool IsTextType(TFieldType aType);      // ftString, ftMemo
bool IsWholeType(TFieldType aType);     // small, normal, large, auto-increment
bool IsRealType(TFieldType aType);      // float, currency, BCD
bool IsDateTimeType(TFieldType aType);  // date, time, date-time

struct TFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;  // characters of ftString, decimals of ftBCD
  bool Required = false;
};

enum TIndexOption {
  ixPrimary = 0x01,  // a marker only; the default order stays the order of entry
  ixUnique = 0x02,   // posting a second record with the same key fails
  ixDescending = 0x04,
  ixCaseInsensitive = 0x08,
};

struct TIndexDef {
  QString Name;
  QString Fields;         // "Name;Ort"
  int Options = 0;        // TIndexOption bits
  QString DescFields;     // fields sorted descending ("Quand")
  QString CaseInsFields;  // text fields compared without regard to case
};

// One cell. Dates and times are days as in rtl::TDateTime; whole numbers
// and auto-increments are qint64; memos are QString; blobs QByteArray.
using TValue = std::variant<std::monostate, qint64, double, bool, QString, QByteArray>;

inline bool IsNullValue(const TValue& aValue) {
  return std::holds_alternative<std::monostate>(aValue);
}

// The field names of an index text: "Quand;" -> {"Quand"}, "Name; Ort" ->
// {"Name", "Ort"}. Empty parts are dropped.
QStringList SplitFieldNames(const QString& aFieldNames);

// Field names are compared without regard to ASCII case.
bool SameFieldName(const QString& a, const QString& b);

}  // namespace table
