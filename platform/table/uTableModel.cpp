/*
 * Presents a TClientDataSet to Qt views as a read-only table: rows come from RecordCount, columns
 * from the fields, and cells from each field's texts and the stored value. The constructor
 * subscribes to the table's notifications and the destructor unsubscribes. Changes become full
 * resets, and scrolls become the CurrentRowChanged signal. After the table announces its
 * destruction the pointer is null, and every query then answers as an empty model.
 */
#include "platform/table/uTableModel.h"

#include "platform/table/uTableValue.h"

namespace table {

TTableModel::TTableModel(TClientDataSet* aDataSet, QObject* aParent)
    : QAbstractTableModel(aParent), fDataSet(aDataSet) {
  if (fDataSet) {
    // The lambda captures this, and the stored id lets the destructor remove it before the model
    // is gone.
    fListenerId = fDataSet->AddChangeListener([this](TDataEvent aEvent) { OnTableEvent(aEvent); });
  }
}

TTableModel::~TTableModel() {
  if (fDataSet) fDataSet->RemoveChangeListener(fListenerId);
}

void TTableModel::OnTableEvent(TDataEvent aEvent) {
  switch (aEvent) {
    case deDataSetChange:
    case deLayoutChange:
      // Any structural change resets the whole model, so views ask rowCount and columnCount again.
      beginResetModel();
      endResetModel();
      break;
    case deDataSetScroll:
      Q_EMIT CurrentRowChanged(fDataSet->CurrentRow());
      break;
    case deDataSetDestroy:
      // The table goes first; the model stays, empty.
      beginResetModel();
      // The pointer is cleared between begin and end, so views read zero rows and columns and the
      // destructor no longer unsubscribes from a freed table.
      fDataSet = nullptr;
      endResetModel();
      break;
    case deFieldChange:
    case deUpdateState:
      break;
  }
}

TField* TTableModel::FieldOfColumn(int aColumn) const {
  if (!fDataSet || aColumn < 0 || aColumn >= fDataSet->FieldCount()) return nullptr;
  return fDataSet->Fields(aColumn);
}

int TTableModel::rowCount(const QModelIndex& aParent) const {
  if (aParent.isValid() || !fDataSet || !fDataSet->Active()) return 0;
  return fDataSet->RecordCount();
}

int TTableModel::columnCount(const QModelIndex& aParent) const {
  if (aParent.isValid() || !fDataSet) return 0;
  return fDataSet->FieldCount();
}

QVariant TTableModel::data(const QModelIndex& aIndex, int aRole) const {
  const TField* field = FieldOfColumn(aIndex.column());
  // Rows at or past RecordCount, columns outside the fields, and any index once the table is gone
  // all give an invalid QVariant.
  if (!field || !aIndex.isValid() || aIndex.row() >= rowCount()) return QVariant();
  const TValue& value = fDataSet->RowValue(aIndex.row(), field);
  switch (aRole) {
    case Qt::DisplayRole:
      return field->DisplayTextOf(value);
    case Qt::EditRole:
      return field->TextOf(value);
    case ValueRole:
      return ValueToVariant(value);
    case FieldNameRole:
      return field->FieldName();
    case Qt::TextAlignmentRole: {
      const TFieldType type = field->DataType();
      // Whole and real numbers align right and everything else aligns left, all centred
      // vertically.
      const bool right = IsWholeType(type) || IsRealType(type);
      return QVariant::fromValue(
          Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
      return QVariant();
  }
}

QVariant TTableModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  if (aOrientation == Qt::Vertical)
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
  const TField* field = FieldOfColumn(aSection);
  if (!field) return QVariant();
  if (aRole == Qt::DisplayRole) return field->DisplayName();
  if (aRole == FieldNameRole) return field->FieldName();
  return QVariant();
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& aIndex) const {
  if (!aIndex.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

}  // namespace table
