// Arbitrary bytes as a ".CDS" file: loading refuses or takes the whole file,
// never crashes; what it takes saves and loads back unchanged. Each input is
// also tried with a fitting checksum, so the fuzzer gets past it into the body.
#include <QtEndian>
#include <cstdint>
#include <cstdlib>

#include "platform/table/uCdsFormat.h"
#include "platform/table/uTable.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

void ReadEverything(table::TClientDataSet& aTable) {
  for (aTable.First(); !aTable.Eof(); aTable.Next()) {
    for (int i = 0; i < aTable.FieldCount(); ++i) {
      table::TField* field = aTable.Fields(i);
      field->DisplayText();
      field->AsVariant();
    }
  }
}

void TryLoad(const QByteArray& aData) {
  table::TClientDataSet table;
  if (!table.LoadFromBytes(aData)) {
    Check(!table.Active());
    return;
  }
  ReadEverything(table);
  // Every order the file declares can be set.
  for (const table::TIndexDef& def : table.IndexDefs()) table.SetIndexName(def.Name);
  ReadEverything(table);

  QByteArray first;
  Check(table.SaveToBytes(first));
  table::TClientDataSet again;
  Check(again.LoadFromBytes(first));
  QByteArray second;
  Check(again.SaveToBytes(second));
  Check(first == second);
  Check(again.RecordCount() == table.RecordCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const QByteArray data(reinterpret_cast<const char*>(aData), qsizetype(aSize));
  TryLoad(data);
  if (data.size() >= table::cCdsHeaderSize + table::cCdsTrailerSize) {
    QByteArray sealed = data;
    const qsizetype end = sealed.size() - table::cCdsTrailerSize;
    qToLittleEndian(quint32(end - table::cCdsHeaderSize), sealed.data() + 12);
    qToLittleEndian(table::Crc32(sealed.constData(), end), sealed.data() + end);
    TryLoad(sealed);
  }
  return 0;
}
