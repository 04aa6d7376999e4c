#pragma once
// Sort keys of a cursor's view: the fields of an index with their direction
// and text comparison. Records with equal keys keep their order of entry.

#include <vector>

#include "platform/table/uTableStore.h"

namespace table {

struct TKeyPart {
  int Slot = 0;
  bool Descending = false;
  bool CaseInsensitive = false;
};

using TIndexKey = std::vector<TKeyPart>;

// The key of "Name;Ort" with the named descending and case-insensitive
// fields (aOptions: TIndexOption bits for the whole index). False with a
// message when a field is unknown or cannot be sorted (blobs).
bool BuildIndexKey(const QList<TFieldDef>& aDefs, const QString& aFields, int aOptions,
                   const QString& aDescFields, const QString& aCaseInsFields, TIndexKey& aKey,
                   QString& aError);

// Order of two records: key first, then order of entry.
bool RecordLess(const TIndexKey& aKey, const TRecord* a, const TRecord* b);

// The first aCount key parts of a record against search values, in the
// index's direction: <0 the record comes before the values.
int CompareKeyValues(const TIndexKey& aKey, const TRecord* aRecord,
                     const std::vector<TValue>& aValues);

// Sorts a view (no key: order of entry).
void SortView(const TIndexKey& aKey, std::vector<TRecord*>& aView);
// Where a record belongs in a sorted view.
size_t InsertPosition(const TIndexKey& aKey, const std::vector<TRecord*>& aView,
                      const TRecord* aRecord);
// Position of a record in a sorted view, or -1.
int FindInView(const TIndexKey& aKey, const std::vector<TRecord*>& aView, const TRecord* aRecord);
// First record whose key is not before the values (aView.size() when none).
size_t LowerBoundKey(const TIndexKey& aKey, const std::vector<TRecord*>& aView,
                     const std::vector<TValue>& aValues);

}  // namespace table
