/*
 * Keeps a table's records in entry order, with an id lookup beside them. Every change increments
 * Version.
 */
#include "platform/table/uTableStore.h"

namespace table {

TRecord* TTableStore::Add(std::vector<TValue> aValues, const TRecord* aBefore) {
  auto record = std::make_unique<TRecord>();
  record->Id = NextId++;
  record->Values = std::move(aValues);
  TRecord* added = record.get();
  if (aBefore == nullptr) {
    added->Seq = qint64(Records.size());
    Records.push_back(std::move(record));
  } else {
    const qint64 at = aBefore->Seq;
    Records.insert(Records.begin() + at, std::move(record));
    // Renumbers from the insert point: inserting before Seq 1 of four records gives the new record
    // 1, and the old 1..3 become 2..4.
    for (size_t i = size_t(at); i < Records.size(); ++i) Records[i]->Seq = qint64(i);
  }
  ById[added->Id] = added;
  ++Version;
  return added;
}

void TTableStore::Remove(const TRecord* aRecord) {
  const qint64 at = aRecord->Seq;
  // Id and Seq are read before the erase below destroys the record they belong to.
  ById.erase(aRecord->Id);
  Records.erase(Records.begin() + at);
  for (size_t i = size_t(at); i < Records.size(); ++i) Records[i]->Seq = qint64(i);
  ++Version;
}

TRecord* TTableStore::Find(qint64 aId) const {
  auto it = ById.find(aId);
  return it == ById.end() ? nullptr : it->second;
}

// NextId is not reset, so ids stay unique across a clear.
void TTableStore::Clear() {
  Records.clear();
  ById.clear();
  ++Version;
}

int TTableStore::FieldIndex(const QString& aName) const {
  for (int i = 0; i < FieldDefs.size(); ++i) {
    if (SameFieldName(FieldDefs[i].Name, aName)) return i;
  }
  return -1;
}

}  // namespace table
