#pragma once
// Data-aware controls of the window kit: each shows one field of the current
// record of an in-memory table and writes a change back into it (the table
// goes into edit state; posting is the caller's matter). The data grid shows
// the table through its item model.

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>

#include "platform/table/uClientDataSet.h"
#include "platform/table/uTableModel.h"
#include "platform/widgets/uVclControls.h"

namespace vcl {

// The binding of one control to one field; follows the table's notifications.
class TFieldLink {
 public:
  explicit TFieldLink(std::function<void()> aRefresh);
  ~TFieldLink();
  TFieldLink(const TFieldLink&) = delete;
  TFieldLink& operator=(const TFieldLink&) = delete;

  table::TClientDataSet* DataSet() const { return fDataSet; }
  void SetDataSet(table::TClientDataSet* aDataSet);
  QString DataField() const { return fDataField; }
  void SetDataField(const QString& aName);
  // The bound field of an open table, null otherwise.
  table::TField* Field() const;
  QString Text() const;
  // Writes aText into the field (edit state first); false when the table refuses.
  bool Write(const QString& aText);
  bool WriteBoolean(bool aValue);

 private:
  void Detach();
  bool BeginEdit(table::TField*& aField);
  std::function<void()> fRefresh;
  table::TClientDataSet* fDataSet = nullptr;
  QString fDataField;
  int fListenerId = 0;
  bool fWriting = false;
};

class TDBEdit : public TEdit {
 public:
  explicit TDBEdit(TComponent* aOwner, QWidget* aParent = nullptr);
  TFieldLink Link;
};

class TDBMemo : public TMemo {
 public:
  explicit TDBMemo(TComponent* aOwner, QWidget* aParent = nullptr);
  TFieldLink Link;

 protected:
  void focusOutEvent(QFocusEvent* aEvent) override;
};

// A read-only text of the field (a label).
class TDBText : public TLabel {
 public:
  explicit TDBText(TComponent* aOwner, QWidget* aParent = nullptr);
  TFieldLink Link;
};

class TDBComboBox : public TComboBox {
 public:
  explicit TDBComboBox(TComponent* aOwner, QWidget* aParent = nullptr);
  TFieldLink Link;
};

class TDBCheckBox : public TCheckBox {
 public:
  explicit TDBCheckBox(TComponent* aOwner, QWidget* aParent = nullptr);
  TFieldLink Link;
};

// One grid column: its field, title, colour, width and visibility.
struct TColumn {
  QString FieldName;
  QString TitleCaption;  // empty: the field's display name
  QFont TitleFont;
  bool HasTitleFont = false;
  QColor Color;    // invalid: the grid's colour
  int Width = -1;  // -1: as the grid lays it out
  bool Visible = true;
};

enum TGridOption {
  dgEditing = 0x0001,
  dgAlwaysShowEditor = 0x0002,
  dgTitles = 0x0004,
  dgIndicator = 0x0008,
  dgColumnResize = 0x0010,
  dgColLines = 0x0020,
  dgRowLines = 0x0040,
  dgTabs = 0x0080,
  dgRowSelect = 0x0100,
  dgAlwaysShowSelection = 0x0200,
  dgConfirmDelete = 0x0400,
  dgCancelOnExit = 0x0800,
  dgMultiSelect = 0x1000,
  dgTitleClick = 0x2000,
  dgTitleHotTrack = 0x4000,
};

class TDBGrid : public QTableView, public TControl {
 public:
  explicit TDBGrid(TComponent* aOwner, QWidget* aParent = nullptr);
  ~TDBGrid() override;
  int Categories() const override { return ccWinControl | ccCustomControl; }

  table::TClientDataSet* DataSet() const { return fDataSet; }
  void SetDataSet(table::TClientDataSet* aDataSet);
  int Options() const { return fOptions; }
  void SetOptions(int aOptions);
  QFont TitleFont() const { return horizontalHeader()->font(); }
  void SetTitleFont(const QFont& aFont) { horizontalHeader()->setFont(aFont); }
  // Without columns every field of the table is shown.
  QList<TColumn> Columns() const { return fColumns; }
  void SetColumns(const QList<TColumn>& aColumns);
  // The grid column shown at a place, by field name; -1 when not shown.
  int VisibleColumnOf(const QString& aFieldName) const;
  QString TitleOf(const QString& aFieldName) const;

 private:
  class TGridModel;
  void ApplyColumns();
  void OnCurrentRow(int aRow);
  void ShowCurrentRecord();
  table::TClientDataSet* fDataSet = nullptr;
  table::TTableModel* fTableModel = nullptr;
  TGridModel* fModel = nullptr;
  QList<TColumn> fColumns;
  int fOptions = 0;
};

}  // namespace vcl
