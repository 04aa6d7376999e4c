/*
 * Builds index keys from field-name lists and orders record pointers by them. Each key part
 * compares one slot, may flip the sign for descending, and may ignore case. Ties fall back to the
 * record's Seq, so RecordLess gives sorted views, insert positions and record lookups one
 * consistent order. Key-value searches compare a leading subset of parts and require a view
 * already sorted by the same key.
 */
#include "platform/table/uTableIndex.h"

#include <algorithm>

#include "platform/table/uTableValue.h"

namespace table {

namespace {

int FindDef(const QList<TFieldDef>& aDefs, const QString& aName) {
  for (int i = 0; i < aDefs.size(); ++i) {
    if (SameFieldName(aDefs[i].Name, aName)) return i;
  }
  return -1;
}

bool NameListed(const QStringList& aNames, const QString& aName) {
  for (const QString& name : aNames) {
    if (SameFieldName(name, aName)) return true;
  }
  return false;
}

// Negating the comparison reverses the order of just this part, leaving the other parts unchanged.
int ComparePart(const TKeyPart& aPart, const TValue& a, const TValue& b) {
  const int c = CompareValues(a, b, aPart.CaseInsensitive);
  return aPart.Descending ? -c : c;
}

}  // namespace

// aKey is only written on success, so a failed call leaves the caller's key intact. A part is
// descending or case-insensitive when the whole-index option says so or its name appears in the
// matching list; names listed there but absent from aFields have no effect.
bool BuildIndexKey(const QList<TFieldDef>& aDefs, const QString& aFields, int aOptions,
                   const QString& aDescFields, const QString& aCaseInsFields, TIndexKey& aKey,
                   QString& aError) {
  const QStringList names = SplitFieldNames(aFields);
  const QStringList desc = SplitFieldNames(aDescFields);
  const QStringList caseIns = SplitFieldNames(aCaseInsFields);
  TIndexKey key;
  for (const QString& name : names) {
    const int slot = FindDef(aDefs, name);
    if (slot < 0) {
      aError = QString("Field '%1' not found").arg(name);
      return false;
    }
    const TFieldType type = aDefs[slot].DataType;
    if (type == ftBlob || type == ftUnknown) {
      aError = QString("Field '%1' cannot be used in an index").arg(aDefs[slot].Name);
      return false;
    }
    TKeyPart part;
    part.Slot = slot;
    part.Descending = (aOptions & ixDescending) != 0 || NameListed(desc, name);
    part.CaseInsensitive = (aOptions & ixCaseInsensitive) != 0 || NameListed(caseIns, name);
    key.push_back(part);
  }
  aKey = key;
  return true;
}

// Equal keys are decided by Seq, so records that share a key stay in order of entry.
bool RecordLess(const TIndexKey& aKey, const TRecord* a, const TRecord* b) {
  for (const TKeyPart& part : aKey) {
    const int c = ComparePart(part, a->Values[size_t(part.Slot)], b->Values[size_t(part.Slot)]);
    if (c != 0) return c < 0;
  }
  return a->Seq < b->Seq;
}

// Only min(key parts, values) parts are compared. With the key Name;Ort and the values {"Meier"},
// only Name is compared, which allows searches on a leading part of the key.
int CompareKeyValues(const TIndexKey& aKey, const TRecord* aRecord,
                     const std::vector<TValue>& aValues) {
  const size_t count = qMin(aKey.size(), aValues.size());
  for (size_t i = 0; i < count; ++i) {
    const TKeyPart& part = aKey[i];
    const int c = ComparePart(part, aRecord->Values[size_t(part.Slot)], aValues[i]);
    if (c != 0) return c;
  }
  return 0;
}

void SortView(const TIndexKey& aKey, std::vector<TRecord*>& aView) {
  if (aKey.empty()) {
    std::sort(aView.begin(), aView.end(),
              [](const TRecord* a, const TRecord* b) { return a->Seq < b->Seq; });
    return;
  }
  std::sort(aView.begin(), aView.end(),
            [&aKey](const TRecord* a, const TRecord* b) { return RecordLess(aKey, a, b); });
}

// The view must already be sorted by the same key. lower_bound with RecordLess returns the slot
// just before the first record that orders after aRecord.
size_t InsertPosition(const TIndexKey& aKey, const std::vector<TRecord*>& aView,
                      const TRecord* aRecord) {
  auto it = std::lower_bound(
      aView.begin(), aView.end(), aRecord,
      [&aKey](const TRecord* a, const TRecord* b) { return RecordLess(aKey, a, b); });
  return size_t(it - aView.begin());
}

// Because RecordLess also breaks ties by Seq, the search lands on this exact record and never on
// an equal-keyed neighbour.
int FindInView(const TIndexKey& aKey, const std::vector<TRecord*>& aView, const TRecord* aRecord) {
  const size_t at = InsertPosition(aKey, aView, aRecord);
  if (at < aView.size() && aView[at] == aRecord) return int(at);
  return -1;
}

// The view must be sorted by the same key, so the records before the values form one leading run
// that partition_point can bisect.
size_t LowerBoundKey(const TIndexKey& aKey, const std::vector<TRecord*>& aView,
                     const std::vector<TValue>& aValues) {
  auto it = std::partition_point(aView.begin(), aView.end(), [&](const TRecord* r) {
    return CompareKeyValues(aKey, r, aValues) < 0;
  });
  return size_t(it - aView.begin());
}

}  // namespace table
