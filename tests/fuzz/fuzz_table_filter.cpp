// Arbitrary text as a filter over a small table of every filterable kind:
// parsing refuses or accepts, never crashes; an accepted filter and its
// negation divide the records between them.
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/uRtl.h"
#include "platform/table/uTable.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

table::TClientDataSet& Table() {
  static table::TClientDataSet* t = [] {
    auto* ds = new table::TClientDataSet("cdsFuzz");
    ds->AddFieldDef("Name", table::ftString, 30);
    ds->AddFieldDef("Nr", table::ftInteger);
    ds->AddFieldDef("Gross", table::ftLargeint);
    ds->AddFieldDef("Betrag", table::ftFloat);
    ds->AddFieldDef("Datum", table::ftDate);
    ds->AddFieldDef("Zeit", table::ftDateTime);
    ds->AddFieldDef("Aktiv", table::ftBoolean);
    ds->AddFieldDef("Notiz", table::ftMemo);
    ds->CreateDataSet();
    const char* rows[][8] = {
        {"Meier", "1", "10", "12.5", "03.03.2025", "03.03.2025 14:05:00", "True", "a'b"},
        {"meier", "-5", "", "0", "", "", "False", ""},
        {"M\xC3\xBCller", "", "-9", "1E10", "31.12.1899", "01.01.2000 00:00:01", "", "%_"},
        {"", "0", "0", "", "29.02.2024", "", "True", ""},
    };
    for (const auto& row : rows) {
      ds->Append();
      for (int i = 0; i < 8; ++i) ds->Fields(i)->SetAsString(QString::fromUtf8(row[i]));
      ds->Post();
    }
    return ds;
  }();
  return *t;
}

int CountWith(const QString& aFilter) {
  table::TClientDataSet& t = Table();
  if (!t.SetFilter(aFilter)) return -1;
  Check(t.SetFiltered(true));
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  Check(n == t.RecordCount());
  Check(t.SetFiltered(false));
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(aData), qsizetype(aSize));
  const int total = Table().RecordCount();
  const int matching = CountWith(text);
  // A blank text (blanks are everything up to U+0020) filters nothing.
  if (matching < 0 || rtl::Trim(text).isEmpty()) return 0;
  Check(matching <= total);
  const int others = CountWith("NOT (" + text + ")");
  if (others >= 0) Check(matching + others == total);
  return 0;
}
