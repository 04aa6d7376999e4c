#pragma once
// The records of a table, shared by every cursor (clone) on it. Records keep
// their order of entry; Seq is the position in that order and always equals
// the index in Records. Any change raises Version so that the other cursors
// rebuild their views before they next look.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/table/uTableTypes.h"

namespace table {

class TClientDataSet;

struct TRecord {
  qint64 Id = 0;   // never reused, the bookmark of the record
  qint64 Seq = 0;  // position in the order of entry
  std::vector<TValue> Values;
};

struct TTableStore {
  QList<TFieldDef> FieldDefs;
  QList<TIndexDef> IndexDefs;
  std::vector<std::unique_ptr<TRecord>> Records;
  std::unordered_map<qint64, TRecord*> ById;
  qint64 NextId = 1;
  qint64 NextAutoInc = 1;
  quint64 Version = 1;
  int ChangeCount = 0;            // entries of the change log since the last merge
  bool ChangedSinceFile = false;  // changed since it was last loaded or saved
  std::vector<TClientDataSet*> Cursors;

  // Adds a record before aBefore (at the end when null) and returns it.
  TRecord* Add(std::vector<TValue> aValues, const TRecord* aBefore);
  void Remove(const TRecord* aRecord);
  TRecord* Find(qint64 aId) const;
  void Clear();
  int FieldIndex(const QString& aName) const;  // -1 when missing
};

}  // namespace table
