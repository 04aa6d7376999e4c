// The cursor's view of the records: navigation, order, search, filter, clones.
#include "platform/table/uClientDataSet.h"
#include "platform/table/uTableFilter.h"
#include "platform/table/uTableIndex.h"
#include "platform/table/uTableStore.h"
#include "platform/table/uTableValue.h"

namespace table {

// --- the view -------------------------------------------------------------------------------

bool TClientDataSet::Shows(const TRecord* aRecord) const {
  // A record is hidden only when filtering is on and a parsed expression exists and rejects its
  // values.
  return !fFiltered || !fFilterExpr || fFilterExpr->Matches(aRecord->Values);
}

void TClientDataSet::SetCurrent(int aIndex) const {
  fCur = aIndex;
  // fCurId keeps the identity of the current record so RebuildView can find it again after
  // re-sorting or filtering; 0 stands for no record. aIndex must be -1 or a valid view position.
  fCurId = aIndex >= 0 ? fView[size_t(aIndex)]->Id : 0;
}

void TClientDataSet::SyncView() const {
  if (!fStore) {
    fView.clear();
    fCur = -1;
    fCurId = 0;
    return;
  }
  // The view is rebuilt lazily: only when the store's Version has moved past the one the view was
  // built from.
  if (fViewVersion != fStore->Version) RebuildView();
}

// Builds the view anew and finds the current record again by its id; when
// it is gone, the record now at its place becomes current.
void TClientDataSet::RebuildView() const {
  fView.clear();
  fView.reserve(fStore->Records.size());
  for (const auto& record : fStore->Records) {
    if (Shows(record.get())) fView.push_back(record.get());
  }
  // Filtering happens before sorting, so only the shown records are ordered by fKey; an empty key
  // keeps store order.
  if (!fKey.empty()) SortView(fKey, fView);
  fViewVersion = fStore->Version;
  int at = -1;
  if (fCurId != 0) {
    for (size_t i = 0; i < fView.size(); ++i) {
      if (fView[i]->Id == fCurId) {
        at = int(i);
        break;
      }
    }
  }
  const int size = int(fView.size());
  if (at < 0) {
    // The old position is clamped into the new view: with fCur 7 and 5 shown records the cursor
    // lands on row 4; with fCur -1 and records present it lands on row 0.
    at = size == 0 ? -1 : qMin(qMax(fCur, 0), size - 1);
    // Bof and Eof are reset only when the current record was lost; when it was found again they
    // keep their values.
    fBof = fEof = size == 0;
  }
  SetCurrent(at);
}

void TClientDataSet::PlaceInView(TRecord* aRecord) {
  if (Shows(aRecord)) {
    // A newly stored record is inserted at its sorted place instead of rebuilding the whole view;
    // a record the filter hides is left out and the cursor stays where it was.
    const size_t at = InsertPosition(fKey, fView, aRecord);
    fView.insert(fView.begin() + qsizetype(at), aRecord);
    SetCurrent(int(at));
  }
  // Marking the view as current with the store's Version keeps the next SyncView from rebuilding
  // it.
  fViewVersion = fStore->Version;
  // Clamping keeps fCur inside the view when the record was not added to it.
  if (fCur >= int(fView.size())) SetCurrent(int(fView.size()) - 1);
}

void TClientDataSet::ScrollTo(int aIndex) {
  const bool moved = aIndex != fCur;
  SetCurrent(aIndex);
  // Listeners hear of a scroll only when the row actually changed.
  if (moved) Notify(deDataSetScroll);
}

// --- navigation -------------------------------------------------------------------------------

void TClientDataSet::First() {
  CheckBrowseMode();
  SyncView();
  const bool empty = fView.empty();
  ScrollTo(empty ? -1 : 0);
  fBof = true;
  fEof = empty;
}

void TClientDataSet::Last() {
  CheckBrowseMode();
  SyncView();
  const bool empty = fView.empty();
  // On an empty view this scrolls to -1 and sets both Bof and Eof.
  ScrollTo(int(fView.size()) - 1);
  fEof = true;
  fBof = empty;
}

void TClientDataSet::Next() { MoveBy(1); }

void TClientDataSet::Prior() { MoveBy(-1); }

int TClientDataSet::MoveBy(int aDistance) {
  CheckBrowseMode();
  SyncView();
  if (aDistance == 0 || fView.empty()) {
    // Moving over an empty view only sets both Bof and Eof; a zero distance leaves the flags
    // alone.
    if (fView.empty()) fBof = fEof = true;
    return 0;
  }
  // The sum is taken in 64 bits so a huge distance cannot overflow int. With fCur 2, last 4 and
  // distance 5: target 7, to 4, moved 2, Eof true.
  const qint64 target = qint64(fCur) + aDistance;
  const int last = int(fView.size()) - 1;
  const int to = int(qBound(qint64(0), target, qint64(last)));
  const int moved = to - fCur;
  fBof = target < 0;
  fEof = target > last;
  ScrollTo(to);
  return moved;
}

bool TClientDataSet::Bof() const {
  if (!Active()) return true;
  SyncView();
  return fBof;
}

bool TClientDataSet::Eof() const {
  if (!Active()) return true;
  SyncView();
  return fEof;
}

bool TClientDataSet::IsEmpty() const {
  if (!Active()) return true;
  SyncView();
  // A record being inserted counts as content even when no stored record is shown.
  return fView.empty() && fState != dsInsert;
}

int TClientDataSet::RecordCount() const {
  CheckActive();
  SyncView();
  return int(fView.size());
}

int TClientDataSet::RecNo() const {
  if (!Active() || fState == dsInsert) return -1;
  SyncView();
  return fCur < 0 ? -1 : fCur + 1;
}

void TClientDataSet::SetRecNo(int aRecNo) {
  CheckBrowseMode();
  SyncView();
  // Numbers outside 1 to the record count are ignored without moving or raising.
  if (aRecNo < 1 || aRecNo > int(fView.size())) return;
  fBof = fEof = false;
  ScrollTo(aRecNo - 1);
}

TBookmark TClientDataSet::GetBookmark() const {
  TBookmark mark;
  if (!Active() || fState == dsInsert) return mark;
  SyncView();
  mark.Id = fCurId;
  return mark;
}

bool TClientDataSet::BookmarkValid(const TBookmark& aBookmark) const {
  if (!Active() || aBookmark.IsNull()) return false;
  const TRecord* record = fStore->Find(aBookmark.Id);
  // Validity checks the store and the filter directly, without rebuilding the view.
  return record && Shows(record);
}

void TClientDataSet::GotoBookmark(const TBookmark& aBookmark) {
  CheckBrowseMode();
  SyncView();
  const TRecord* record = aBookmark.IsNull() ? nullptr : fStore->Find(aBookmark.Id);
  // A bookmark whose record exists but is filtered out also raises.
  const int at = record ? FindInView(fKey, fView, record) : -1;
  if (at < 0) RaiseTableError("Record not found");
  fBof = fEof = false;
  ScrollTo(at);
}

const TValue& TClientDataSet::RowValue(int aRow, const TField* aField) const {
  if (!Active() || !aField) return NullValue();
  SyncView();
  if (aRow < 0 || aRow >= int(fView.size())) return NullValue();
  return fView[size_t(aRow)]->Values[size_t(aField->fSlot)];
}

int TClientDataSet::CurrentRow() const {
  if (!Active()) return -1;
  SyncView();
  return fCur;
}

// --- order ---------------------------------------------------------------------------------------

void TClientDataSet::ApplyOrder(const std::vector<TKeyPart>& aKey, const QString& aFieldNames,
                                const QString& aName) {
  fKey = aKey;
  fIndexFieldNames = aFieldNames;
  fIndexName = aName;
  if (!fStore) return;
  // Zeroing the view version forces the rebuild under the new key even when the store has not
  // changed.
  fViewVersion = 0;
  SyncView();
  Notify(deDataSetChange);
}

void TClientDataSet::SetIndexFieldNames(const QString& aFieldNames) {
  // Index field names and an index name exclude each other, so the call is a no-op only when the
  // same names are set and no named index is active.
  if (aFieldNames == fIndexFieldNames && fIndexName.isEmpty()) return;
  if (!Active()) {
    fIndexFieldNames = aFieldNames;
    fIndexName.clear();
    return;
  }
  CheckBrowseMode();
  TIndexKey key;
  QString error;
  if (!BuildIndexKey(fStore->FieldDefs, aFieldNames, 0, QString(), QString(), key, error))
    RaiseTableError(error);
  ApplyOrder(key, aFieldNames, QString());
}

void TClientDataSet::SetIndexName(const QString& aName) {
  if (aName == fIndexName && fIndexFieldNames.isEmpty()) return;
  if (!Active()) {
    fIndexName = aName;
    fIndexFieldNames.clear();
    return;
  }
  CheckBrowseMode();
  TIndexKey key;
  if (!aName.isEmpty()) {
    const TIndexDef* found = nullptr;
    for (const TIndexDef& def : fStore->IndexDefs) {
      // The loop does not stop at a match, so with duplicate names the last matching definition
      // wins.
      if (SameFieldName(def.Name, aName)) found = &def;
    }
    if (!found) RaiseTableError(QString("Index '%1' not found").arg(aName));
    QString error;
    if (!BuildIndexKey(fStore->FieldDefs, found->Fields, found->Options, found->DescFields,
                       found->CaseInsFields, key, error)) {
      RaiseTableError(error);
    }
  }
  // An empty name yields an empty key, which leaves the view in store order.
  ApplyOrder(key, QString(), aName);
}

// --- search
// ---------------------------------------------------------------------------------------

std::vector<TValue> TClientDataSet::KeyValues(const QVariantList& aValues,
                                              const std::vector<TKeyPart>& aKey) const {
  if (aKey.empty()) RaiseTableError("No index currently active");
  // Fewer values than key parts are allowed and match a leading part of the key: with a
  // three-field key and two values, the values are converted by the types of the first two fields.
  if (aValues.isEmpty() || size_t(aValues.size()) > aKey.size()) {
    RaiseTableError(
        QString("%1 key values for an index of %2 fields").arg(aValues.size()).arg(aKey.size()));
  }
  std::vector<TValue> values;
  for (qsizetype i = 0; i < aValues.size(); ++i) {
    const TFieldDef& def = fStore->FieldDefs[aKey[size_t(i)].Slot];
    TValue value;
    QString error;
    if (!ValueFromVariant(def, aValues[i], value, error)) RaiseTableError(error);
    values.push_back(std::move(value));
  }
  return values;
}

bool TClientDataSet::FindKey(const QVariantList& aValues) {
  CheckBrowseMode();
  SyncView();
  const std::vector<TValue> values = KeyValues(aValues, fKey);
  const size_t at = LowerBoundKey(fKey, fView, values);
  // LowerBoundKey gives the first row not below the values, which relies on the view being sorted
  // by fKey; only an equal row counts as found, otherwise the cursor does not move.
  if (at >= fView.size() || CompareKeyValues(fKey, fView[at], values) != 0) return false;
  fBof = fEof = false;
  ScrollTo(int(at));
  return true;
}

void TClientDataSet::FindNearest(const QVariantList& aValues) {
  CheckBrowseMode();
  SyncView();
  const std::vector<TValue> values = KeyValues(aValues, fKey);
  if (fView.empty()) return;
  const size_t at = LowerBoundKey(fKey, fView, values);
  fBof = false;
  // When every row sorts below the values, the cursor lands on the last row with Eof set.
  fEof = at >= fView.size();
  ScrollTo(int(qMin(at, fView.size() - 1)));
}

bool TClientDataSet::Locate(const QString& aFieldNames, const QVariantList& aValues, int aOptions) {
  CheckBrowseMode();
  SyncView();
  const QStringList names = SplitFieldNames(aFieldNames);
  if (names.isEmpty() || names.size() != aValues.size()) {
    RaiseTableError(QString("%1 values for %2 fields").arg(aValues.size()).arg(names.size()));
  }
  std::vector<int> slots;
  std::vector<TValue> values;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const TField* field = FieldByName(names[i]);
    TValue value;
    QString error;
    if (!ValueFromVariant(field->Def(), aValues[i], value, error)) RaiseTableError(error);
    slots.push_back(field->fSlot);
    values.push_back(std::move(value));
  }
  const bool caseInsensitive = (aOptions & loCaseInsensitive) != 0;
  const bool partial = (aOptions & loPartialKey) != 0;
  // The search scans the view in its current order without any index; the first matching row wins.
  for (size_t row = 0; row < fView.size(); ++row) {
    bool match = true;
    for (size_t i = 0; i < slots.size() && match; ++i) {
      const TValue& have = fView[row]->Values[size_t(slots[i])];
      const QString* text = std::get_if<QString>(&have);
      const QString* wanted = std::get_if<QString>(&values[i]);
      // A partial key applies only when both the stored and the wanted value are text: the stored
      // text is cut to the wanted length, so "Smithson" matches "Smith".
      if (text && wanted && partial) {
        match = CompareTexts(text->left(wanted->size()), *wanted, caseInsensitive) == 0;
      } else {
        match = CompareValues(have, values[i], caseInsensitive) == 0;
      }
    }
    if (match) {
      fBof = fEof = false;
      ScrollTo(int(row));
      return true;
    }
  }
  return false;
}

// --- filters
// ---------------------------------------------------------------------------------------

bool TClientDataSet::SetFilter(const QString& aFilter) {
  QString error;
  // The filter is parsed against the store's fields when open, otherwise against fFieldDefs, so it
  // can be set before opening.
  auto expr = TFilterExpr::Parse(aFilter, fStore ? fStore->FieldDefs : fFieldDefs, error);
  if (!expr) {
    fLastError = error;
    return false;
  }
  // On a parse failure the previous filter and expression stay in force.
  fFilter = aFilter;
  fFilterExpr = std::move(expr);
  // The view is rebuilt only when filtering is on; otherwise the new text waits for SetFiltered.
  if (fStore && fFiltered) {
    fViewVersion = 0;
    SyncView();
    Notify(deDataSetChange);
  }
  return true;
}

bool TClientDataSet::SetFiltered(bool aFiltered) {
  if (aFiltered == fFiltered) return true;
  if (aFiltered) {
    QString error;
    // Turning filtering on reparses the stored text, so the expression fits the current fields.
    auto expr = TFilterExpr::Parse(fFilter, fStore ? fStore->FieldDefs : fFieldDefs, error);
    if (!expr) {
      fLastError = error;
      return false;
    }
    fFilterExpr = std::move(expr);
  }
  fFiltered = aFiltered;
  if (fStore) {
    fViewVersion = 0;
    SyncView();
    Notify(deDataSetChange);
  }
  return true;
}

// --- clones
// ------------------------------------------------------------------------------------------

void TClientDataSet::CloneCursor(TClientDataSet& aSource, bool aReset, bool aKeepSettings) {
  if (&aSource == this) RaiseTableError("A table cannot be cloned onto itself");
  aSource.CheckActive();
  ResetEditBuffer();
  Detach();
  SetState(dsInactive);
  // The clone shares the source's store, so both cursors see and change the same records while
  // keeping their own view and position.
  Attach(aSource.fStore);
  fReadOnly = aSource.fReadOnly;
  for (const auto& source : aSource.fFields) {
    TField* field = FindField(source->FieldName());
    field->fDisplayLabel = source->fDisplayLabel;
    field->fDisplayWidth = source->fDisplayWidth;
    field->fDisplayFormat = source->fDisplayFormat;
    field->fTrueText = source->fTrueText;
    field->fFalseText = source->fFalseText;
    field->fVisible = source->fVisible;
    field->fTag = source->fTag;
    field->fReadOnly = source->fReadOnly;
    field->fRequired = source->fRequired;
  }
  for (int i = 0; i < aSource.FieldCount(); ++i) {
    // Moving each field to its index in the source gives the clone the same column order.
    FindField(aSource.Fields(i)->FieldName())->SetIndex(i);
  }
  QString names = aSource.fIndexFieldNames;
  QString indexName = aSource.fIndexName;
  QString filter = aSource.fFilter;
  bool filtered = aSource.fFiltered;
  // aReset wins over aKeepSettings; with neither, the clone takes the source's order and filter,
  // and aKeepSettings keeps this cursor's own.
  if (aReset) {
    names.clear();
    indexName.clear();
    filter.clear();
    filtered = false;
  } else if (aKeepSettings) {
    names = fIndexFieldNames;
    indexName = fIndexName;
    filter = fFilter;
    filtered = fFiltered;
  }
  fIndexFieldNames = names;
  fIndexName = indexName;
  fFilter = filter;
  fFiltered = filtered;
  SettleSettings();
  SetState(dsBrowse);
  fViewVersion = 0;
  SyncView();
  SetCurrent(fView.empty() ? -1 : 0);
  fBof = true;
  fEof = fView.empty();
  Notify(deLayoutChange);
  Notify(deDataSetChange);
}

// After the records changed under the cursor (opened, loaded, cloned): the
// order and filter are taken up again; those that no longer fit the fields
// are dropped rather than failing the whole operation.
void TClientDataSet::SettleSettings() {
  TIndexKey key;
  QString error;
  bool fits = true;
  if (!fIndexName.isEmpty()) {
    const TIndexDef* found = nullptr;
    for (const TIndexDef& def : fStore->IndexDefs) {
      if (SameFieldName(def.Name, fIndexName)) found = &def;
    }
    // A named index that is missing or cannot be built from the current fields fails the fit,
    // which clears both the index name and the field names.
    fits = found && BuildIndexKey(fStore->FieldDefs, found->Fields, found->Options,
                                  found->DescFields, found->CaseInsFields, key, error);
  } else {
    fits = BuildIndexKey(fStore->FieldDefs, fIndexFieldNames, 0, QString(), QString(), key, error);
  }
  if (!fits) {
    key.clear();
    fIndexName.clear();
    fIndexFieldNames.clear();
  }
  fKey = key;
  // A filter that no longer parses turns filtering off but keeps its text.
  fFilterExpr = TFilterExpr::Parse(fFilter, fStore->FieldDefs, error);
  if (!fFilterExpr) fFiltered = false;
}

}  // namespace table
