#pragma once
// The in-memory table of the suite's platform: a cursor over records that
// clones may share. Each cursor has its own fields, state, index, filter and
// position; the records are shared.
//
// States and what each operation does in them:
//   operation   inactive        browse                      edit / insert
//   Append      raises          new record at the end       posts (or drops an
//   Insert      raises          new record before current   unchanged new record),
//                                                           then as in browse
//   Edit        raises          edit; on an empty table     nothing
//                               insert instead
//   Post        raises          raises                      checks, stores, browse
//   Cancel      nothing         nothing                     drops changes, browse
//   Delete      raises          deletes current; raises     edit: deletes current;
//                               when empty                  insert: cancels
//   First/Last/Next/Prior/MoveBy/FindKey/FindNearest/Locate: raise when inactive;
//   in edit or insert they first post (or drop an unchanged new record).
// Setting a field outside edit and insert raises. Post fails (raises, state
// kept) when a required field is null or a unique index would hold the key
// twice; an auto-increment field gets its number when a new record is posted.
// Failures raise ETableError; loading, saving and filters report by result.

#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/table/uField.h"
#include "platform/table/uTableTypes.h"

namespace table {

struct TTableStore;
struct TRecord;
struct TKeyPart;
class TFilterExpr;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Notifications to bound controls (a grid model). While the display is
// frozen none are sent; releasing it sends one deDataSetChange.
enum TDataEvent {
  deDataSetChange,   // records, their order or the filter changed
  deLayoutChange,    // fields, their order or display properties changed
  deDataSetScroll,   // the current record changed
  deFieldChange,     // a value of the edit buffer changed
  deUpdateState,     // the state changed
  deDataSetDestroy,  // the table object is going away
};

enum TLocateOption { loCaseInsensitive = 0x01, loPartialKey = 0x02 };

// Marks a record; stays valid while the record exists, in every clone.
struct TBookmark {
  qint64 Id = 0;
  bool IsNull() const { return Id == 0; }
};

class TClientDataSet {
 public:
  explicit TClientDataSet(const QString& aName = QString());
  // Closes the table (see Close); a failure to write FileName is swallowed.
  ~TClientDataSet();
  TClientDataSet(const TClientDataSet&) = delete;
  TClientDataSet& operator=(const TClientDataSet&) = delete;

  // The component name ("cdsOutputZahlschein").
  QString Name() const { return fName; }
  void SetName(const QString& aName) { fName = aName; }

  // --- definitions ----------------------------------------------------------
  // Definitions for the next CreateDataSet; after loading or cloning they
  // describe the data.
  QList<TFieldDef>& FieldDefs() { return fFieldDefs; }
  void AddFieldDef(const QString& aName, TFieldType aType, int aSize = 0, bool aRequired = false);
  QList<TIndexDef>& IndexDefs() { return fIndexDefs; }
  // Adds an index definition; on an open table it is checked (raises for
  // an unknown field) and shared with the clones.
  void AddIndex(const QString& aName, const QString& aFields, int aOptions = 0,
                const QString& aDescFields = QString(), const QString& aCaseInsFields = QString());
  // An empty open table from the definitions. Raises when open, without
  // definitions, or for a bad definition (unknown type, duplicate name, text
  // without size).
  void CreateDataSet();

  // --- opening and closing ----------------------------------------------------
  // Opening loads FileName (raises when there is none or it cannot be loaded).
  void Open();
  // Discards a pending edit. With FileName set, the data are first saved
  // there when they changed since loading or the file is missing; when that
  // save fails the table raises and stays open.
  void Close();
  bool Active() const { return fState != dsInactive; }
  void SetActive(bool aActive);
  TDataSetState State() const { return fState; }
  QString FileName() const { return fFileName; }
  void SetFileName(const QString& aFileName) { fFileName = aFileName; }
  // Append, Insert, Edit and Delete raise on a read-only table.
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool aReadOnly) { fReadOnly = aReadOnly; }

  // --- fields -------------------------------------------------------------------
  int FieldCount() const { return int(fFields.size()); }
  TField* Fields(int aIndex) const;                 // column order; raises out of range
  TField* FieldByName(const QString& aName) const;  // raises when missing
  TField* FindField(const QString& aName) const;    // null when missing
  QStringList FieldNames() const;

  // --- records --------------------------------------------------------------------
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Removes every record (all cursors see it); the change log is cleared.
  void EmptyDataSet();
  // A field of the pending record was set since Edit, Append or Insert.
  bool Modified() const { return fModified; }

  // --- navigation -------------------------------------------------------------------
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int aDistance);  // the distance moved
  bool Bof() const;
  bool Eof() const;
  bool IsEmpty() const;
  int RecordCount() const;    // records the index and filter show; raises when inactive
  int RecNo() const;          // 1-based; -1 when empty, inactive or inserting
  void SetRecNo(int aRecNo);  // out of range: no move
  TBookmark GetBookmark() const;
  bool BookmarkValid(const TBookmark& aBookmark) const;  // exists and is shown
  void GotoBookmark(const TBookmark& aBookmark);         // raises when not valid

  // --- display freezing and notifications -------------------------------------------
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return fDisableCount > 0; }
  int AddChangeListener(std::function<void(TDataEvent)> aListener);
  void RemoveChangeListener(int aId);

  // --- order and search ----------------------------------------------------------------
  // "Name;Ort" or "Quand;"; empty = order of entry. Clears IndexName. Raises
  // for an unknown field; the order stays as it was then.
  QString IndexFieldNames() const { return fIndexFieldNames; }
  void SetIndexFieldNames(const QString& aFieldNames);
  // A named index definition; empty = order of entry. Clears IndexFieldNames.
  QString IndexName() const { return fIndexName; }
  void SetIndexName(const QString& aName);
  // Exact search on the first values.size() fields of the current order;
  // stays put when nothing matches. Raises without an index, for more values
  // than index fields, or for a value the field cannot read.
  bool FindKey(const QVariantList& aValues);
  // Moves to the first record not before the values (the last when none).
  void FindNearest(const QVariantList& aValues);
  // First shown record whose fields ("A;B") hold the values.
  bool Locate(const QString& aFieldNames, const QVariantList& aValues, int aOptions = 0);

  // --- filters -----------------------------------------------------------------------------
  // Both return false with LastError() when the text does not parse against
  // the field definitions; then filter and records stay as they were.
  QString Filter() const { return fFilter; }
  bool SetFilter(const QString& aFilter);
  bool Filtered() const { return fFiltered; }
  bool SetFiltered(bool aFiltered);

  // --- clones --------------------------------------------------------------------------------
  // This cursor (closed first) shares aSource's records, with its own
  // position. aReset: start in the order of entry without filter; otherwise,
  // or with aKeepSettings, take aSource's index and filter. The fields take
  // aSource's display properties.
  void CloneCursor(TClientDataSet& aSource, bool aReset, bool aKeepSettings = false);

  // --- files -----------------------------------------------------------------------------------
  // Suite paths through the file layer. Loading replaces definitions and
  // records (the cursor leaves its clones, a pending edit is dropped, an
  // order or filter that no longer fits the fields is dropped) and opens the
  // table on its first record; a file that cannot be read or is refused
  // leaves everything as it was. Saving writes the posted records atomically
  // into an existing directory. An empty path means FileName. Both never
  // raise; see LastError().
  bool LoadFromFile(const QString& aPath);
  bool SaveToFile(const QString& aPath);
  bool LoadFromBytes(const QByteArray& aData);
  bool SaveToBytes(QByteArray& aData);
  QString LastError() const { return fLastError; }

  // --- change log -------------------------------------------------------------------------------
  // Posted inserts, edits and deletes since the last merge, load or creation.
  int ChangeCount() const;
  void MergeChangeLog();
  bool LogChanges() const { return fLogChanges; }
  void SetLogChanges(bool aLog) { fLogChanges = aLog; }

  // --- events (may raise ETableError to stop the operation) --------------------------------------
  std::function<void(TClientDataSet&)> OnNewRecord;
  std::function<void(TClientDataSet&)> BeforePost;
  std::function<void(TClientDataSet&)> AfterPost;
  std::function<void(TClientDataSet&)> BeforeDelete;

  // --- rows for a grid model --------------------------------------------------------------------
  // The value of a field in the aRow-th shown record (0-based), without moving.
  const TValue& RowValue(int aRow, const TField* aField) const;
  // 0-based row of the current record, -1 when none.
  int CurrentRow() const;

 private:
  friend class TField;

  // field access for TField
  const TValue& CurrentValue(int aSlot) const;
  void SetFieldValue(TField* aField, TValue aValue);
  void MoveField(TField* aField, int aIndex);
  void Notify(TDataEvent aEvent);

  // state machine
  void CheckActive() const;
  void CheckCanModify() const;
  void CheckBrowseMode();
  void BeginNew(bool aAppend);
  void PostInsert();
  void PostEdit();
  void CheckConstraints(const std::vector<TValue>& aValues, const TRecord* aSelf) const;
  void SetState(TDataSetState aState);
  void Attach(std::shared_ptr<TTableStore> aStore);
  void Detach();
  void BuildFields();
  void ResetEditBuffer();

  // view
  void SyncView() const;
  void RebuildView() const;
  void SetCurrent(int aIndex) const;
  void PlaceInView(TRecord* aRecord);
  bool Shows(const TRecord* aRecord) const;
  void SettleSettings();
  void ApplyOrder(const std::vector<TKeyPart>& aKey, const QString& aFieldNames,
                  const QString& aName);
  std::vector<TValue> KeyValues(const QVariantList& aValues,
                                const std::vector<TKeyPart>& aKey) const;
  void ScrollTo(int aIndex);

  // files
  void Adopt(std::shared_ptr<TTableStore> aStore);

  QString fName;
  QList<TFieldDef> fFieldDefs;
  QList<TIndexDef> fIndexDefs;
  std::shared_ptr<TTableStore> fStore;
  std::vector<std::unique_ptr<TField>> fFields;  // column order
  TDataSetState fState = dsInactive;
  QString fFileName;
  bool fReadOnly = false;
  bool fLogChanges = true;
  QString fLastError;

  // The cursor's view of the shared records, rebuilt when the store's
  // version moves on; the position is kept by record id.
  mutable std::vector<TRecord*> fView;
  mutable quint64 fViewVersion = 0;
  mutable int fCur = -1;
  mutable qint64 fCurId = 0;
  mutable bool fBof = true;
  mutable bool fEof = true;

  // The pending record of edit and insert.
  std::vector<TValue> fBuffer;
  bool fModified = false;
  qint64 fEditId = 0;
  qint64 fInsertBeforeId = 0;  // 0: at the end

  QString fIndexFieldNames;
  QString fIndexName;
  std::vector<TKeyPart> fKey;

  QString fFilter;
  bool fFiltered = false;
  std::unique_ptr<TFilterExpr> fFilterExpr;

  int fDisableCount = 0;
  int fNextListenerId = 1;
  std::vector<std::pair<int, std::function<void(TDataEvent)>>> fListeners;
};

}  // namespace table
