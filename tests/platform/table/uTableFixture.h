#pragma once
// Small tables shared by the table tests.

#include <QStringList>
#include <ostream>

#include "platform/rtl/uRtl.h"
#include "platform/table/uTable.h"
#include "tests/support/uQStringPrint.h"

// Readable texts in failure messages.
namespace tabletest {

// Appends and posts one record; values by field name, "" leaves a field null.
inline void AddRecord(table::TClientDataSet& aTable, const QStringList& aFieldNames,
                      const QStringList& aValues) {
  aTable.Append();
  for (qsizetype i = 0; i < aFieldNames.size(); ++i) {
    if (!aValues[i].isEmpty()) aTable.FieldByName(aFieldNames[i])->SetAsString(aValues[i]);
  }
  aTable.Post();
}

// The texts of one field over the records the cursor shows, from the first;
// null as "-". Leaves the cursor on the last record.
inline QString Column(table::TClientDataSet& aTable, const QString& aFieldName) {
  QStringList texts;
  table::TField* field = aTable.FieldByName(aFieldName);
  for (aTable.First(); !aTable.Eof(); aTable.Next()) {
    texts << (field->IsNull() ? QString("-") : field->AsString());
  }
  return texts.join(",");
}

// Name (text 20), Nr (whole number), three records A/1, B/2, C/3, created
// and standing on B.
inline void MakeAbc(table::TClientDataSet& aTable) {
  aTable.AddFieldDef("Name", table::ftString, 20);
  aTable.AddFieldDef("Nr", table::ftInteger);
  aTable.CreateDataSet();
  AddRecord(aTable, {"Name", "Nr"}, {"A", "1"});
  AddRecord(aTable, {"Name", "Nr"}, {"B", "2"});
  AddRecord(aTable, {"Name", "Nr"}, {"C", "3"});
  aTable.First();
  aTable.Next();
}

}  // namespace tabletest
