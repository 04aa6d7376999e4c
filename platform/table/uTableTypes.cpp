#include "platform/table/uTableTypes.h"

namespace table {

QString FieldTypeName(TFieldType aType) {
  switch (aType) {
    case ftString: return "ftString";
    case ftSmallint: return "ftSmallint";
    case ftInteger: return "ftInteger";
    case ftLargeint: return "ftLargeint";
    case ftFloat: return "ftFloat";
    case ftCurrency: return "ftCurrency";
    case ftBCD: return "ftBCD";
    case ftBoolean: return "ftBoolean";
    case ftDate: return "ftDate";
    case ftTime: return "ftTime";
    case ftDateTime: return "ftDateTime";
    case ftMemo: return "ftMemo";
    case ftBlob: return "ftBlob";
    case ftAutoInc: return "ftAutoInc";
    case ftUnknown: break;
  }
  return "ftUnknown";
}

bool IsTextType(TFieldType aType) { return aType == ftString || aType == ftMemo; }

bool IsWholeType(TFieldType aType) {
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
    if (!name.isEmpty()) names.append(name);
  }
  return names;
}

static QChar AsciiUpper(QChar c) {
  return (c >= 'a' && c <= 'z') ? QChar(c.unicode() - 32) : c;
}

bool SameFieldName(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace table
