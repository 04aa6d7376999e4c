#pragma once
// A Qt item model over a table cursor for data grids: one row per record the
// cursor shows (in its order and filter), one column per field in column
// order, invisible fields included (the grid hides their columns). Display
// texts follow the fields' display formats; the header shows display names.
// The model is read-only; edits go through the table. It follows the
// table's notifications: while the table's display is frozen the model
// stays as it was and is reset once when released.

#include <QAbstractTableModel>

#include "platform/table/uClientDataSet.h"

namespace table {

class TTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Roles beyond Qt's: the field's name and the raw value.
  enum TRole { FieldNameRole = Qt::UserRole + 1, ValueRole };

  explicit TTableModel(TClientDataSet* aDataSet, QObject* aParent = nullptr);
  ~TTableModel() override;

  TClientDataSet* DataSet() const { return fDataSet; }
  // The field of a column, null outside.
  TField* FieldOfColumn(int aColumn) const;

  int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation,
                      int aRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override;

 Q_SIGNALS:
  // The table's current record moved to this row (-1: none).
  void CurrentRowChanged(int aRow);

 private:
  void OnTableEvent(TDataEvent aEvent);

  TClientDataSet* fDataSet;
  int fListenerId = 0;
};

}  // namespace table
