// The table's life, fields and record state machine.
#include "platform/table/uClientDataSet.h"

#include <algorithm>

#include "platform/table/uTableFilter.h"
#include "platform/table/uTableIndex.h"
#include "platform/table/uTableStore.h"
#include "platform/table/uTableValue.h"

namespace table {

TClientDataSet::TClientDataSet(const QString& aName) : fName(aName) {}

TClientDataSet::~TClientDataSet() {
  // Going away closes the table, and so writes FileName as Close does.
  try {
    Close();
  } catch (const ETableError&) {
  }
  // The listener list is copied because a handler may remove itself; this loop bypasses Notify, so
  // deDataSetDestroy is sent even while controls are disabled.
  const auto listeners = fListeners;
  for (const auto& listener : listeners) listener.second(deDataSetDestroy);
  // Detaching last takes this cursor out of the store's Cursors list; the shared store lives on
  // while clones still hold it.
  Detach();
}

// --- definitions ---------------------------------------------------------------------

void TClientDataSet::AddFieldDef(const QString& aName, TFieldType aType, int aSize,
                                 bool aRequired) {
  TFieldDef def;
  def.Name = aName;
  def.DataType = aType;
  def.Size = aSize;
  def.Required = aRequired;
  fFieldDefs.append(def);
}

void TClientDataSet::AddIndex(const QString& aName, const QString& aFields, int aOptions,
                              const QString& aDescFields, const QString& aCaseInsFields) {
  TIndexDef def;
  def.Name = aName;
  def.Fields = aFields;
  def.Options = aOptions;
  def.DescFields = aDescFields;
  def.CaseInsFields = aCaseInsFields;
  // On an open table the definition is checked and goes straight into the shared store, and every
  // cursor's fIndexDefs is replaced by the store's list. A bad definition raises before anything
  // changes.
  if (fStore) {
    TIndexKey key;
    QString error;
    if (!BuildIndexKey(fStore->FieldDefs, aFields, aOptions, aDescFields, aCaseInsFields, key,
                       error)) {
      RaiseTableError(error);
    }
    fStore->IndexDefs.append(def);
    for (TClientDataSet* cursor : fStore->Cursors) cursor->fIndexDefs = fStore->IndexDefs;
    return;
  }
  // On a closed table the definition is only queued, unchecked, until CreateDataSet validates it.
  fIndexDefs.append(def);
}

// Every definition is validated into a local store before Adopt, so a raise leaves the dataset
// closed with its old store.
void TClientDataSet::CreateDataSet() {
  if (Active()) RaiseTableError("Cannot perform this operation on an open dataset");
  if (fFieldDefs.isEmpty()) RaiseTableError("No field definitions");
  auto store = std::make_shared<TTableStore>();
  for (const TFieldDef& def : fFieldDefs) {
    if (def.DataType <= ftUnknown || def.DataType > ftAutoInc) {
      RaiseTableError(QString("Field '%1' is of an unknown type").arg(def.Name));
    }
    if (def.Name.trimmed().isEmpty()) RaiseTableError("Field without a name");
    if (store->FieldIndex(def.Name) >= 0)
      RaiseTableError(QString("Duplicate field name '%1'").arg(def.Name));
    // Every size must be non-negative, ftString needs at least 1, and ftBCD allows at most 4; a
    // string field of size 0 raises.
    if ((def.DataType == ftString && def.Size <= 0) || def.Size < 0 ||
        (def.DataType == ftBCD && def.Size > 4)) {
      RaiseTableError(QString("Invalid size of field '%1'").arg(def.Name));
    }
    store->FieldDefs.append(def);
  }
  for (const TIndexDef& def : fIndexDefs) {
    TIndexKey key;
    QString error;
    if (!BuildIndexKey(store->FieldDefs, def.Fields, def.Options, def.DescFields, def.CaseInsFields,
                       key, error)) {
      RaiseTableError(QString("Index '%1': %2").arg(def.Name, error));
    }
  }
  store->IndexDefs = fIndexDefs;
  TIndexKey key;
  QString error;
  // IndexFieldNames is checked against the new fields only when no IndexName is set.
  if (fIndexName.isEmpty() &&
      !BuildIndexKey(store->FieldDefs, fIndexFieldNames, 0, QString(), QString(), key, error)) {
    RaiseTableError(error);
  }
  bool named = fIndexName.isEmpty();
  // A set IndexName must match one of the index definitions by SameFieldName.
  for (const TIndexDef& def : fIndexDefs) named = named || SameFieldName(def.Name, fIndexName);
  if (!named) RaiseTableError(QString("Index '%1' not found").arg(fIndexName));
  Adopt(store);
}

// --- fields -------------------------------------------------------------------------------

TField* TClientDataSet::Fields(int aIndex) const {
  if (aIndex < 0 || aIndex >= FieldCount())
    RaiseTableError(QString("List index out of bounds (%1)").arg(aIndex));
  return fFields[size_t(aIndex)].get();
}

TField* TClientDataSet::FindField(const QString& aName) const {
  // A linear search in column order; the first match wins.
  for (const auto& field : fFields) {
    if (SameFieldName(field->FieldName(), aName)) return field.get();
  }
  return nullptr;
}

TField* TClientDataSet::FieldByName(const QString& aName) const {
  TField* field = FindField(aName);
  if (!field) RaiseTableError(QString("Field '%1' not found").arg(aName));
  return field;
}

QStringList TClientDataSet::FieldNames() const {
  QStringList names;
  for (const auto& field : fFields) names.append(field->FieldName());
  return names;
}

// Fields follow the definitions; a field of the same name and kind is kept
// with its display properties and place, so pointers to it stay valid.
void TClientDataSet::BuildFields() {
  const QList<TFieldDef>& defs = fStore->FieldDefs;
  std::vector<std::unique_ptr<TField>> kept;
  // A field with a matching definition is moved into kept with its slot and definition refreshed;
  // fields without a match are destroyed when fFields is replaced.
  for (auto& field : fFields) {
    for (int slot = 0; slot < defs.size(); ++slot) {
      if (SameFieldName(defs[slot].Name, field->FieldName()) &&
          defs[slot].DataType == field->DataType()) {
        field->fDef = defs[slot];
        field->fSlot = slot;
        kept.push_back(std::move(field));
        break;
      }
    }
  }
  // Slots that no kept field covers get new fields, which are appended after the kept ones, so new
  // columns come last.
  for (int slot = 0; slot < defs.size(); ++slot) {
    bool present = false;
    for (const auto& field : kept) present = present || field->fSlot == slot;
    if (!present) kept.push_back(std::unique_ptr<TField>(new TField(this, defs[slot], slot)));
  }
  fFields = std::move(kept);
}

void TClientDataSet::MoveField(TField* aField, int aIndex) {
  const int from = aField->Index();
  if (from < 0) return;
  // An out-of-range target means the last column; with 5 fields, MoveField(f, 9) puts f at index
  // 4.
  const int to = (aIndex < 0 || aIndex >= FieldCount()) ? FieldCount() - 1 : aIndex;
  if (from == to) return;
  std::unique_ptr<TField> moving = std::move(fFields[size_t(from)]);
  fFields.erase(fFields.begin() + from);
  fFields.insert(fFields.begin() + to, std::move(moving));
  Notify(deLayoutChange);
}

const TValue& TClientDataSet::CurrentValue(int aSlot) const {
  if (!Active()) return NullValue();
  // In edit and insert the pending buffer is read, so controls show unposted values.
  if (fState == dsEdit || fState == dsInsert) return fBuffer[size_t(aSlot)];
  // Otherwise the view is brought up to date first, because the shared records may have changed
  // through another cursor.
  SyncView();
  if (fCur < 0) return NullValue();
  return fView[size_t(fCur)]->Values[size_t(aSlot)];
}

void TClientDataSet::SetFieldValue(TField* aField, TValue aValue) {
  if (fState != dsEdit && fState != dsInsert) RaiseTableError("Dataset not in edit or insert mode");
  if (aField->ReadOnly())
    RaiseTableError(QString("Field '%1' cannot be modified").arg(aField->DisplayName()));
  QString error;
  // NormaliseValue may rewrite the value into the field's form; a refused value raises and leaves
  // the buffer untouched.
  if (!NormaliseValue(aField->Def(), aValue, error)) RaiseTableError(error);
  fBuffer[size_t(aField->fSlot)] = std::move(aValue);
  fModified = true;
  Notify(deFieldChange);
}

// --- state machine ------------------------------------------------------------------------

void TClientDataSet::CheckActive() const {
  if (!Active()) RaiseTableError("Cannot perform this operation on a closed dataset");
}

void TClientDataSet::CheckCanModify() const {
  if (fReadOnly) RaiseTableError("Cannot modify a read-only dataset");
}

// Leaves edit and insert the way navigation does: changes are posted, an
// untouched new record is dropped.
void TClientDataSet::CheckBrowseMode() {
  CheckActive();
  if (fState != dsEdit && fState != dsInsert) return;
  if (fModified)
    Post();
  else
    Cancel();
}

void TClientDataSet::SetState(TDataSetState aState) {
  // Notifies only on a real change of state.
  if (fState == aState) return;
  fState = aState;
  Notify(deUpdateState);
}

void TClientDataSet::ResetEditBuffer() {
  fBuffer.clear();
  fModified = false;
  fEditId = 0;
  fInsertBeforeId = 0;
}

void TClientDataSet::BeginNew(bool aAppend) {
  CheckActive();
  CheckCanModify();
  // Any pending edit is posted or dropped first; a failing Post raises here, before a new record
  // begins.
  CheckBrowseMode();
  SyncView();
  if (aAppend) {
    fInsertBeforeId = 0;
    // Append moves to the last shown record, and fInsertBeforeId 0 makes the store add the record
    // at the end.
    SetCurrent(int(fView.size()) - 1);
  } else {
    // Insert places the record before the current one; with an empty view the id is 0, which means
    // the end.
    fInsertBeforeId = fCur >= 0 ? fView[size_t(fCur)]->Id : 0;
  }
  fBuffer.assign(size_t(fStore->FieldDefs.size()), TValue());
  fEditId = 0;
  SetState(dsInsert);
  try {
    if (OnNewRecord) OnNewRecord(*this);
  } catch (...) {
    // A raising handler undoes the new record and returns to browse before the exception goes on.
    ResetEditBuffer();
    SetState(dsBrowse);
    throw;
  }
  // Values the handler set are defaults, not changes.
  fModified = false;
  Notify(deDataSetChange);
}

void TClientDataSet::Append() { BeginNew(true); }

void TClientDataSet::Insert() { BeginNew(false); }

void TClientDataSet::Edit() {
  CheckActive();
  if (fState == dsEdit || fState == dsInsert) return;
  CheckCanModify();
  SyncView();
  if (fCur < 0) {
    Insert();
    return;
  }
  const TRecord* record = fView[size_t(fCur)];
  // The buffer is a copy, so changes stay private to this cursor until Post; fEditId finds the
  // record again even after the view is rebuilt.
  fBuffer = record->Values;
  fEditId = record->Id;
  fModified = false;
  SetState(dsEdit);
}

void TClientDataSet::CheckConstraints(const std::vector<TValue>& aValues,
                                      const TRecord* aSelf) const {
  for (const auto& field : fFields) {
    // Auto-increment fields are exempt from Required, because PostInsert numbers null ones before
    // this check.
    if (field->Required() && field->DataType() != ftAutoInc &&
        IsNullValue(aValues[size_t(field->fSlot)])) {
      RaiseTableError(QString("Field '%1' must have a value").arg(field->DisplayName()));
    }
  }
  for (const TIndexDef& def : fStore->IndexDefs) {
    if ((def.Options & ixUnique) == 0) continue;
    TIndexKey key;
    QString error;
    if (!BuildIndexKey(fStore->FieldDefs, def.Fields, def.Options, def.DescFields,
                       def.CaseInsFields, key, error)) {
      // A unique index whose key no longer builds is skipped instead of blocking the post.
      continue;
    }
    std::vector<TValue> keyValues;
    for (const TKeyPart& part : key) keyValues.push_back(aValues[size_t(part.Slot)]);
    // The key is compared with every stored record, not only the shown ones; aSelf is excluded so
    // an edited record does not clash with itself.
    for (const auto& record : fStore->Records) {
      if (record.get() != aSelf && CompareKeyValues(key, record.get(), keyValues) == 0) {
        RaiseTableError(QString("Key violation (index '%1')").arg(def.Name));
      }
    }
  }
}

void TClientDataSet::Post() {
  if (fState != dsEdit && fState != dsInsert) RaiseTableError("Dataset not in edit or insert mode");
  // BeforePost runs before any check, so it can still change the buffer or raise to stop the post
  // with the state kept.
  if (BeforePost) BeforePost(*this);
  SyncView();
  if (fState == dsInsert)
    PostInsert();
  else
    PostEdit();
  // ChangeCount grows only while logging, but ChangedSinceFile is set in either case.
  if (fLogChanges) ++fStore->ChangeCount;
  fStore->ChangedSinceFile = true;
  ResetEditBuffer();
  SetState(dsBrowse);
  fBof = fEof = false;
  Notify(deDataSetChange);
  for (TClientDataSet* cursor : fStore->Cursors) {
    if (cursor != this) cursor->Notify(deDataSetChange);
  }
  if (AfterPost) AfterPost(*this);
}

void TClientDataSet::PostInsert() {
  std::vector<TValue> values = fBuffer;
  bool numbered = false;
  for (int slot = 0; slot < fStore->FieldDefs.size(); ++slot) {
    // Every null auto-increment field takes the same NextAutoInc value.
    if (fStore->FieldDefs[slot].DataType == ftAutoInc && IsNullValue(values[size_t(slot)])) {
      values[size_t(slot)] = fStore->NextAutoInc;
      numbered = true;
    }
  }
  CheckConstraints(values, nullptr);
  // The counter advances only after the constraints pass, so a key violation uses up no number;
  // with NextAutoInc 7, the record gets 7 and the counter becomes 8.
  if (numbered) ++fStore->NextAutoInc;
  // When the record to insert before has gone since Insert, Find gives null and the record goes to
  // the end.
  const TRecord* before = fInsertBeforeId ? fStore->Find(fInsertBeforeId) : nullptr;
  TRecord* record = fStore->Add(std::move(values), before);
  PlaceInView(record);
}

void TClientDataSet::PostEdit() {
  TRecord* record = fStore->Find(fEditId);
  if (!record) RaiseTableError("Record not found");
  CheckConstraints(fBuffer, record);
  // The current position is tried first; the view is searched by key only when that position does
  // not hold the record.
  const int at =
      fCur >= 0 && fView[size_t(fCur)] == record ? fCur : FindInView(fKey, fView, record);
  // The record leaves the view before its values change, because its place there follows its old
  // key.
  if (at >= 0) fView.erase(fView.begin() + at);
  record->Values = fBuffer;
  // The new version makes the views of the other cursors stale, so they rebuild on their next
  // sync.
  ++fStore->Version;
  if (Shows(record)) {
    PlaceInView(record);
    return;
  }
  // The record left the view; the one after it takes its place.
  fViewVersion = fStore->Version;
  const int size = int(fView.size());
  // The position is clamped: removing row 4 of 5 leaves 4 rows and selects row 3, the new last
  // one; at -1 gives row 0.
  SetCurrent(size == 0 ? -1 : qMin(qMax(at, 0), size - 1));
}

void TClientDataSet::Cancel() {
  if (fState != dsEdit && fState != dsInsert) return;
  ResetEditBuffer();
  SetState(dsBrowse);
  // The view is brought up to date after the buffer is dropped, so the position reflects any
  // changes made by other cursors meanwhile.
  SyncView();
  Notify(deDataSetChange);
}

void TClientDataSet::Delete() {
  CheckActive();
  // Deleting during insert only drops the unposted record; the store is not touched.
  if (fState == dsInsert) {
    Cancel();
    return;
  }
  CheckCanModify();
  SyncView();
  const TRecord* target = nullptr;
  // In edit the record being edited is deleted, found by id, and its unposted changes are ignored.
  if (fState == dsEdit)
    target = fStore->Find(fEditId);
  else if (fCur >= 0)
    target = fView[size_t(fCur)];
  if (!target) RaiseTableError("Cannot perform this operation on an empty dataset");
  // BeforeDelete runs before anything is removed, so raising there leaves the record and the state
  // as they were.
  if (BeforeDelete) BeforeDelete(*this);
  const int at = FindInView(fKey, fView, target);
  if (at >= 0) fView.erase(fView.begin() + at);
  fStore->Remove(target);
  // The view was trimmed by hand, so it is marked current with the store instead of being rebuilt.
  fViewVersion = fStore->Version;
  if (fLogChanges) ++fStore->ChangeCount;
  fStore->ChangedSinceFile = true;
  ResetEditBuffer();
  SetState(dsBrowse);
  const int size = int(fView.size());
  SetCurrent(size == 0 ? -1 : qMin(qMax(at, 0), size - 1));
  // Bof and Eof are both set only when no record is left.
  fBof = fEof = size == 0;
  Notify(deDataSetChange);
  for (TClientDataSet* cursor : fStore->Cursors) {
    if (cursor != this) cursor->Notify(deDataSetChange);
  }
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  CheckCanModify();
  // Only this cursor's pending record is dropped before the store is cleared.
  Cancel();
  fStore->Clear();
  // The change log is cleared even when logging is off.
  fStore->ChangeCount = 0;
  fStore->ChangedSinceFile = true;
  // Every cursor, this one included, resyncs its view and is notified.
  for (TClientDataSet* cursor : fStore->Cursors) {
    cursor->SyncView();
    cursor->Notify(deDataSetChange);
  }
}

int TClientDataSet::ChangeCount() const { return fStore ? fStore->ChangeCount : 0; }

void TClientDataSet::MergeChangeLog() {
  if (fStore) fStore->ChangeCount = 0;
}

// --- attaching to records -------------------------------------------------------------------

void TClientDataSet::Attach(std::shared_ptr<TTableStore> aStore) {
  fStore = std::move(aStore);
  fStore->Cursors.push_back(this);
  // The cursor's definition lists are replaced by the store's, so FieldDefs and IndexDefs now
  // describe the data.
  fFieldDefs = fStore->FieldDefs;
  fIndexDefs = fStore->IndexDefs;
  // BuildFields keeps existing fields that still match, so pointers to them stay valid across the
  // attach.
  BuildFields();
  fViewVersion = 0;
  fCur = -1;
  fCurId = 0;
}

void TClientDataSet::Detach() {
  if (!fStore) return;
  auto& cursors = fStore->Cursors;
  // Only this cursor's entry is removed from the shared list, by pointer.
  cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
  fStore.reset();
  fView.clear();
  fViewVersion = 0;
  fCur = -1;
  fCurId = 0;
  fBof = fEof = true;
}

// --- notifications -------------------------------------------------------------------------

void TClientDataSet::Notify(TDataEvent aEvent) {
  // Events are dropped, not queued, while controls are disabled; EnableControls sends a single
  // deDataSetChange in their place.
  if (fDisableCount > 0) return;
  const auto listeners = fListeners;  // a listener may remove itself
  for (const auto& listener : listeners) listener.second(aEvent);
}

void TClientDataSet::DisableControls() { ++fDisableCount; }

void TClientDataSet::EnableControls() {
  // Extra EnableControls calls are ignored, so the count never goes below zero.
  if (fDisableCount == 0) return;
  if (--fDisableCount == 0) Notify(deDataSetChange);
}

int TClientDataSet::AddChangeListener(std::function<void(TDataEvent)> aListener) {
  // Ids start at 1 and only grow, so an id that has been removed is never handed out again.
  const int id = fNextListenerId++;
  fListeners.emplace_back(id, std::move(aListener));
  return id;
}

void TClientDataSet::RemoveChangeListener(int aId) {
  // Removing an unknown id changes nothing.
  fListeners.erase(std::remove_if(fListeners.begin(), fListeners.end(),
                                  [aId](const auto& l) { return l.first == aId; }),
                   fListeners.end());
}

}  // namespace table
