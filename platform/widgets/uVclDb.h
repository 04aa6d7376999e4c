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

// One grid column: its field, title, colours, width and visibility.
struct TColumn {
  QString FieldName;
  QString TitleCaption;  // empty: the field's display name
  QFont TitleFont;
  bool HasTitleFont = false;  // false: the grid's title font
  QColor TitleFontColor = QColor(0, 0, 0);
  QColor Color;    // invalid: the grid's colour
  int Width = -1;  // -1: the column's default width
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

// A table view over an in-memory table, as the suite's grids behave.
//
// Columns are kept in display order. In the default state there is one
// column per field of the table, in field order and with the field's
// visibility, rebuilt when the fields change; SetColumns, SetColumn and
// MoveColumn make the columns the grid's own. Widths the user drags are read
// back, and every setting survives posts, refreshes and filters.
//
// The grid's current row and the table's current record follow each other:
// keys and clicks move the table, moves of the table move the grid.
class TDBGrid : public QTableView, public TControl {
 public:
  explicit TDBGrid(TComponent* aOwner, QWidget* aParent = nullptr);
  ~TDBGrid() override;
  int Categories() const override { return ccWinControl | ccCustomControl; }

  table::TClientDataSet* DataSet() const { return fDataSet; }
  void SetDataSet(table::TClientDataSet* aDataSet);
  int Options() const { return fOptions; }
  void SetOptions(int aOptions);
  // Editing needs dgEditing and a grid that is not read-only; the table and
  // the field must allow it too. A changed cell is posted at once.
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool aReadOnly);
  QFont TitleFont() const { return horizontalHeader()->font(); }
  void SetTitleFont(const QFont& aFont);

  // --- columns, in display order ---------------------------------------------------------
  QList<TColumn> Columns() const { return fColumns; }
  void SetColumns(const QList<TColumn>& aColumns);
  int ColumnCount() const { return int(fColumns.size()); }
  TColumn Column(int aIndex) const { return fColumns.value(aIndex); }
  void SetColumn(int aIndex, const TColumn& aColumn);
  // Moves a column to another place; out of range: to the last place.
  void MoveColumn(int aFrom, int aTo);
  // The field a column shows, null when it has none.
  table::TField* ColumnField(int aIndex) const;
  // The width a column takes when none is set: the field's display width in
  // digits of the grid's font, at least the title's width.
  int DefaultWidth(int aIndex) const;
  // The title font a column shows with (its own or the grid's).
  QFont ColumnTitleFont(int aIndex) const;
  bool DefaultColumns() const { return !fCustomized; }
  // The first column of a field (name compared without case), -1 when none.
  int ColumnOfField(const QString& aFieldName) const;
  // The title a column shows: its caption, else its field's display name.
  QString ColumnTitle(int aIndex) const;
  // The grid column shown at a place, by field name; -1 when not shown.
  int VisibleColumnOf(const QString& aFieldName) const;
  QString TitleOf(const QString& aFieldName) const;

  // --- geometry -------------------------------------------------------------------------------
  // Width of the row indicator, 0 without dgIndicator.
  int IndicatorWidth() const;
  // Where the first column begins, in the grid's coordinates.
  int LeftMargin() const;
  // The cell at a point of the grid, counted as the suite's grids do: column
  // 0 is the indicator (with dgIndicator), row 0 the titles (with dgTitles);
  // data columns count every column of Columns(), hidden ones included.
  // False (and -1) outside the cells.
  bool MouseCoord(const QPoint& aPos, int& aCol, int& aRow) const;
  // The same for the mouse pointer.
  bool CellUnderMouse(int& aCol, int& aRow) const;
  // Scales the control's size and its fonts by aM / aD; column widths stay.
  void ScaleBy(int aM, int aD);

  // A click on a column's title (with dgTitleClick); aColumn counts Columns().
  std::function<void(TComponent* aSender, int aColumn)> OnTitleClick;

 protected:
  void currentChanged(const QModelIndex& aCurrent, const QModelIndex& aPrevious) override;
  void changeEvent(QEvent* aEvent) override;
  void closeEditor(QWidget* aEditor, QAbstractItemDelegate::EndEditHint aHint) override;

 private:
  class TGridModel;
  friend class TGridModel;
  void RebuildDefaultColumns();
  void ApplyColumns();
  void OnSectionResized(int aLogical, int aNewSize);
  void OnCurrentRow(int aRow);
  void SelectCurrentRecord();
  int LogicalOf(int aColumn) const;
  int ColumnOfLogical(int aLogical) const;
  int FirstShownLogical() const;
  bool CanEdit(int aLogical) const;
  bool WriteCell(int aRow, int aLogical, const QString& aText);
  void UpdateEditTriggers();
  void UpdateRowHeight();
  table::TClientDataSet* fDataSet = nullptr;
  table::TTableModel* fTableModel = nullptr;
  TGridModel* fModel = nullptr;
  QList<TColumn> fColumns;
  bool fCustomized = false;
  int fOptions = 0;
  bool fReadOnly = false;
  bool fApplying = false;
  bool fFollowing = false;
};

}  // namespace vcl
