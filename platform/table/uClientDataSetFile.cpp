// Opening, closing, loading and saving.
#include "platform/fs/uFs.h"
#include "platform/table/uCdsFormat.h"
#include "platform/table/uClientDataSet.h"
#include "platform/table/uTableFilter.h"
#include "platform/table/uTableIndex.h"
#include "platform/table/uTableStore.h"

namespace table {

// Takes over a fresh set of records: a pending edit is dropped, the cursor
// leaves any clones, and stands on the first record.
void TClientDataSet::Adopt(std::shared_ptr<TTableStore> aStore) {
  // Any pending edit and any link to an earlier store are dropped first, so the new records are
  // attached to a cursor that holds nothing.
  ResetEditBuffer();
  Detach();
  // Zeroing the change count and the file flag makes freshly adopted records count as unchanged,
  // so Close writes them back only after later edits or when the file is missing.
  aStore->ChangeCount = 0;
  aStore->ChangedSinceFile = false;
  Attach(std::move(aStore));
  // SettleSettings reads fStore's field and index definitions, so it must follow Attach; it refits
  // the order and filter to the new fields.
  SettleSettings();
  fState = dsBrowse;
  // Zeroing fViewVersion makes SyncView rebuild the view with the settled key and filter whenever
  // the store's Version is not 0.
  fViewVersion = 0;
  SyncView();
  SetCurrent(fView.empty() ? -1 : 0);
  fBof = true;
  fEof = fView.empty();
  Notify(deUpdateState);
  Notify(deLayoutChange);
  Notify(deDataSetChange);
}

void TClientDataSet::Open() {
  if (Active()) return;
  if (fFileName.isEmpty()) throw ETableError("Missing data provider or data packet");
  if (!LoadFromFile(fFileName)) throw ETableError(fLastError.toStdString());
}

void TClientDataSet::Close() {
  if (!Active()) return;
  if (!fFileName.isEmpty() && (fStore->ChangedSinceFile || !fs::FileExists(fFileName))) {
    // A failed save throws before Detach, so the dataset stays open with its records and the error
    // in fLastError.
    if (!SaveToFile(fFileName)) throw ETableError(fLastError.toStdString());
  }
  ResetEditBuffer();
  Detach();
  fState = dsInactive;
  Notify(deUpdateState);
  Notify(deDataSetChange);
}

void TClientDataSet::SetActive(bool aActive) {
  if (aActive)
    Open();
  else
    Close();
}

bool TClientDataSet::LoadFromBytes(const QByteArray& aData) {
  auto store = std::make_shared<TTableStore>();
  QString error;
  if (!DecodeCds(aData, *store, error)) {
    fLastError = error;
    return false;
  }
  Adopt(std::move(store));
  return true;
}

bool TClientDataSet::SaveToBytes(QByteArray& aData) {
  if (!Active()) {
    fLastError = "Cannot save a closed dataset";
    return false;
  }
  aData = EncodeCds(*fStore);
  return true;
}

bool TClientDataSet::LoadFromFile(const QString& aPath) {
  const QString path = aPath.isEmpty() ? fFileName : aPath;
  QByteArray data;
  if (!fs::ReadFile(path, data)) {
    fLastError = QString("Cannot open file \"%1\"").arg(path);
    return false;
  }
  if (!LoadFromBytes(data)) {
    // The decoder's message is kept and prefixed with the quoted path, so the caller sees both the
    // file and the reason.
    fLastError = QString("\"%1\": %2").arg(path, fLastError);
    return false;
  }
  return true;
}

bool TClientDataSet::SaveToFile(const QString& aPath) {
  const QString path = aPath.isEmpty() ? fFileName : aPath;
  QByteArray data;
  if (!SaveToBytes(data)) return false;
  if (!fs::WriteFileAtomic(path, data)) {
    fLastError = QString("Cannot write file \"%1\"").arg(path);
    return false;
  }
  // The flag is cleared only after the write succeeded, so a failed write leaves Close still
  // wanting to save.
  fStore->ChangedSinceFile = false;
  return true;
}

}  // namespace table
