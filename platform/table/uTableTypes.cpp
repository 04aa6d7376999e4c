/*
 * Names field types, sorts them into text, whole, real and date-time kinds, and splits and
 * compares field names.
 */
#include "platform/table/uTableTypes.h"

#include "platform/rtl/uRtl.h"

namespace table {

QString FieldTypeName(TFieldType aType) {
  switch (aType) {
    case ftString:
      return "ftString";
    case ftSmallint:
      return "ftSmallint";
    case ftInteger:
      return "ftInteger";
    case ftLargeint:
      return "ftLargeint";
    case ftFloat:
      return "ftFloat";
    case ftCurrency:
      return "ftCurrency";
    case ftBCD:
      return "ftBCD";
    case ftBoolean:
      return "ftBoolean";
    case ftDate:
      return "ftDate";
    case ftTime:
      return "ftTime";
    case ftDateTime:
      return "ftDateTime";
    case ftMemo:
      return "ftMemo";
    case ftBlob:
      return "ftBlob";
    case ftAutoInc:
      return "ftAutoInc";
    case ftUnknown:
      break;
  }
  // ftUnknown and any value outside the enumerators end here.
  return "ftUnknown";
}

bool IsTextType(TFieldType aType) { return aType == ftString || aType == ftMemo; }

bool IsWholeType(TFieldType aType) {
  // ftAutoInc counts as whole, so the table model aligns auto-increment columns right like other
  // numbers.
  return aType == ftSmallint || aType == ftInteger || aType == ftLargeint || aType == ftAutoInc;
}

bool IsRealType(TFieldType aType) {
  return aType == ftFloat || aType == ftCurrency || aType == ftBCD;
}

bool IsDateTimeType(TFieldType aType) {
  return aType == ftDate || aType == ftTime || aType == ftDateTime;
}

QStringList SplitFieldNames(const QString& aFieldNames) {
  QStringList names;
  for (const QString& part : aFieldNames.split(';')) {
    const QString name = part.trimmed();
    // Parts made only of blanks are dropped: " Name; ;Ort;" gives {"Name", "Ort"}.
    if (!name.isEmpty()) names.append(name);
  }
  return names;
}

// Goes through rtl::SameText, the same comparison TTableStore::FieldIndex relies on.
bool SameFieldName(const QString& a, const QString& b) { return rtl::SameText(a, b); }

}  // namespace table
