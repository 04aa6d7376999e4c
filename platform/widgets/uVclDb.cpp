/*
 * Binds single-value controls and a table view to an in-memory table. Each data-aware control owns
 * a TFieldLink, which registers a change listener on the table, calls the control's refresh
 * callback when the table changes, and writes user input back after putting the table into edit
 * state. TDBGrid puts a proxy model over the table's item model to add column titles, colours, the
 * row indicator and editability. After every model reset the grid rebuilds its default columns
 * unless they were customised, applies order, widths and visibility to the header, and reselects
 * the table's current record. Two flags break loops: fFollowing keeps the grid from moving the
 * table back when the table moved the grid, and fApplying keeps header resizes made by the code
 * from overwriting stored widths.
 */
#include "platform/widgets/uVclDb.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTimer>
#include <cmath>

namespace vcl {

// --- field link ---------------------------------------------------------------------------

TFieldLink::TFieldLink(std::function<void()> aRefresh) : fRefresh(std::move(aRefresh)) {}

// Detaching here removes the listener, whose lambda captures this, so the table never calls into a
// destroyed link.
TFieldLink::~TFieldLink() { Detach(); }

void TFieldLink::Detach() {
  // A listener id of 0 means none is registered; the destroy notification clears it, so a link
  // whose table is gone skips the removal.
  if (fDataSet && fListenerId) fDataSet->RemoveChangeListener(fListenerId);
  fListenerId = 0;
  fDataSet = nullptr;
}

void TFieldLink::SetDataSet(table::TClientDataSet* aDataSet) {
  // Detaching first keeps one listener per link, also when the same table is set again.
  Detach();
  fDataSet = aDataSet;
  if (fDataSet) {
    fListenerId = fDataSet->AddChangeListener([this](table::TDataEvent aEvent) {
      // When the table is being destroyed, only the pointers are dropped; Field then returns null,
      // so the refresh below clears the control.
      if (aEvent == table::deDataSetDestroy) {
        fListenerId = 0;
        fDataSet = nullptr;
      }
      // fWriting suppresses the refresh caused by this link's own write, so the control is not
      // reloaded from the field in the middle of writing.
      if (!fWriting && fRefresh) fRefresh();
    });
  }
  // One immediate refresh shows the new table's value, or clears the control when aDataSet is
  // null.
  if (fRefresh) fRefresh();
}

void TFieldLink::SetDataField(const QString& aName) {
  fDataField = aName;
  if (fRefresh) fRefresh();
}

table::TField* TFieldLink::Field() const {
  // FindField can still return null for a name the table does not have.
  if (!fDataSet || !fDataSet->Active() || fDataField.isEmpty()) return nullptr;
  return fDataSet->FindField(fDataField);
}

QString TFieldLink::Text() const {
  try {
    table::TField* f = Field();
    // An empty table in browse state shows empty text, while in insert state the new record's
    // value is shown; anything the table throws also gives empty text.
    if (!f || (fDataSet->IsEmpty() && fDataSet->State() == table::dsBrowse)) return QString();
    return f->AsString();
  } catch (...) {
    return QString();
  }
}

// aField is set even when false is returned, so the callers can tell a missing field from one that
// may not be written.
bool TFieldLink::BeginEdit(table::TField*& aField) {
  aField = Field();
  if (!aField || aField->ReadOnly() || fDataSet->ReadOnly()) return false;
  // Only browse switches to edit; an edit or insert already under way is kept, so the value joins
  // that pending record.
  if (fDataSet->State() == table::dsBrowse) fDataSet->Edit();
  return true;
}

bool TFieldLink::Write(const QString& aText) {
  fWriting = true;
  bool ok = false;
  try {
    table::TField* f = nullptr;
    // BeginEdit runs before the comparison, so the table enters edit state even when the text is
    // unchanged; only the setter is skipped then.
    if (BeginEdit(f) && f->AsString() != aText) f->SetAsString(aText);
    // The result is true whenever a field was found, and false when any step throws.
    ok = f != nullptr;
  } catch (...) {
    ok = false;
  }
  // Reset after the try/catch, so an exception cannot leave refreshes suppressed.
  fWriting = false;
  return ok;
}

bool TFieldLink::WriteBoolean(bool aValue) {
  fWriting = true;
  bool ok = false;
  try {
    table::TField* f = nullptr;
    // There is no comparison here, so each call sets the value.
    if (BeginEdit(f)) f->SetAsBoolean(aValue);
    ok = f != nullptr;
  } catch (...) {
    ok = false;
  }
  fWriting = false;
  return ok;
}

// --- data-aware controls -----------------------------------------------------------------

TDBEdit::TDBEdit(TComponent* aOwner, QWidget* aParent)
    : TEdit(aOwner, aParent), Link([this] { setText(Link.Text()); }) {
  // editingFinished fires on Return and on focus loss, and each time the text goes through Write.
  QObject::connect(this, &QLineEdit::editingFinished, [this] { Link.Write(text()); });
}

TDBMemo::TDBMemo(TComponent* aOwner, QWidget* aParent)
    : TMemo(aOwner, aParent), Link([this] { SetText(Link.Text()); }) {
  SetWordWrap(true);
}

void TDBMemo::focusOutEvent(QFocusEvent* aEvent) {
  TMemo::focusOutEvent(aEvent);
  // The memo writes only on focus out and only when its text differs from the field, so leaving an
  // untouched memo does not put the table into edit state.
  if (Link.Text() != Text()) Link.Write(Text());
}

TDBText::TDBText(TComponent* aOwner, QWidget* aParent)
    : TLabel(aOwner, aParent), Link([this] { SetCaption(Link.Text()); }) {}

TDBComboBox::TDBComboBox(TComponent* aOwner, QWidget* aParent)
    : TComboBox(aOwner, aParent), Link([this] { SetText(Link.Text()); }) {
  // activated fires for a pick from the list.
  QObject::connect(this, &QComboBox::activated, [this] { Link.Write(currentText()); });
  QObject::connect(this, &QComboBox::currentTextChanged, [this](const QString& aText) {
    // currentTextChanged also fires when the refresh sets the text; the focus check keeps that
    // programmatic change from being written back.
    if (hasFocus()) Link.Write(aText);
  });
}

TDBCheckBox::TDBCheckBox(TComponent* aOwner, QWidget* aParent)
    : TCheckBox(aOwner, aParent), Link([this] {
        bool on = false;
        try {
          // Null fields, and fields that throw on reading, show as unchecked.
          if (table::TField* f = Link.Field(); f && !f->IsNull()) on = f->AsBoolean();
        } catch (...) {
        }
        setChecked(on);
      }) {
  // clicked fires only on user interaction, not on setChecked, so the refresh never writes back.
  QObject::connect(this, &QCheckBox::clicked,
                   [this](bool aChecked) { Link.WriteBoolean(aChecked); });
}

// --- data grid -------------------------------------------------------------------------------

namespace {
// The vertical header's fixed pixel width, which IndicatorWidth also reports.
const int cIndicatorWidth = 12;
// The default width of a column whose field cannot be found.
const int cNoFieldWidth = 64;
}  // namespace

// Titles, colours, the indicator and editing over the table's own model.
class TDBGrid::TGridModel : public QIdentityProxyModel {
 public:
  // Parented to the grid, so the proxy is deleted with it.
  explicit TGridModel(TDBGrid* aGrid) : QIdentityProxyModel(aGrid), fGrid(aGrid) {}

  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole == Qt::BackgroundRole) {
      // An invalid colour falls through to the source model's background.
      if (const TColumn* c = ColumnOf(aIndex.column()); c && c->Color.isValid()) return c->Color;
    }
    return QIdentityProxyModel::data(aIndex, aRole);
  }

  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override {
    if (aOrientation == Qt::Vertical) {
      // The indicator marks the current record only.
      if (aRole != Qt::DisplayRole) return QVariant();
      // Only the current row's section gets the mark; currentChanged repaints the header so the
      // mark follows.
      const bool current = fGrid->DataSet() && fGrid->currentIndex().row() == aSection;
      return current ? QStringLiteral("\u25B8") : QString();
    }
    const TColumn* c = ColumnOf(aSection);
    // Empty captions, unset fonts and invalid colours fall through to the source model's titles.
    if (c && aRole == Qt::DisplayRole && !c->TitleCaption.isEmpty()) return c->TitleCaption;
    if (c && aRole == Qt::FontRole && c->HasTitleFont) return c->TitleFont;
    if (c && aRole == Qt::ForegroundRole && c->TitleFontColor.isValid()) return c->TitleFontColor;
    return QIdentityProxyModel::headerData(aSection, aOrientation, aRole);
  }

  Qt::ItemFlags flags(const QModelIndex& aIndex) const override {
    Qt::ItemFlags f = QIdentityProxyModel::flags(aIndex);
    // Editability is decided per column by CanEdit, which checks the options, both read-only flags
    // and the field.
    if (aIndex.isValid() && fGrid->CanEdit(aIndex.column())) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole) override {
    if (aRole != Qt::EditRole || !aIndex.isValid()) return false;
    // The delegate's committed value arrives here and goes to WriteCell as text.
    return fGrid->WriteCell(aIndex.row(), aIndex.column(), aValue.toString());
  }

  QString FieldNameOf(int aColumn) const {
    // Without a source model the name is empty, which ColumnOfLogical treats as no column.
    return sourceModel()
               ? sourceModel()
                     ->headerData(aColumn, Qt::Horizontal, table::TTableModel::FieldNameRole)
                     .toString()
               : QString();
  }

  const TColumn* ColumnOf(int aLogical) const {
    // Maps a model column to its entry in fColumns by field name.
    const int c = fGrid->ColumnOfLogical(aLogical);
    return c >= 0 ? &fGrid->fColumns[c] : nullptr;
  }

 private:
  TDBGrid* fGrid;
};

TDBGrid::TDBGrid(TComponent* aOwner, QWidget* aParent)
    : QTableView(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  fModel = new TGridModel(this);
  setModel(fModel);
  // With dgIndicator the vertical header is a fixed, narrow indicator strip.
  verticalHeader()->setFixedWidth(cIndicatorWidth);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  UpdateRowHeight();
  SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
             dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack | dgEditing);
  // After the view and its header have taken the reset: settings back, row back.
  QObject::connect(fModel, &QAbstractItemModel::modelAboutToBeReset, [this] { fApplying = true; });
  QObject::connect(fModel, &QAbstractItemModel::modelReset, [this] {
    fApplying = false;
    // The pointer is taken again from the table model, so it always matches the source.
    fDataSet = fTableModel ? fTableModel->DataSet() : nullptr;
    // Default columns are rebuilt at each reset so added or removed fields show; customised
    // columns are kept as they are.
    if (!fCustomized) RebuildDefaultColumns();
    ApplyColumns();
    // A reset loses the current index, so the table's record is selected again.
    SelectCurrentRecord();
  });
  QObject::connect(horizontalHeader(), &QHeaderView::sectionClicked, [this](int aLogical) {
    const int c = ColumnOfLogical(aLogical);
    // Clicks on sections that have no column are ignored.
    if (c >= 0 && OnTitleClick) OnTitleClick(this, c);
  });
  QObject::connect(
      horizontalHeader(), &QHeaderView::sectionResized,
      [this](int aLogical, int, int aNewSize) { OnSectionResized(aLogical, aNewSize); });
}

TDBGrid::~TDBGrid() {
  // The source is detached before the table model is deleted so the proxy never holds a deleted
  // model.
  fModel->setSourceModel(nullptr);
  delete fTableModel;
}

void TDBGrid::SetDataSet(table::TClientDataSet* aDataSet) {
  // Same order as in the destructor: detach, then delete.
  fModel->setSourceModel(nullptr);
  delete fTableModel;
  fTableModel = nullptr;
  fDataSet = aDataSet;
  if (fDataSet) {
    fTableModel = new table::TTableModel(fDataSet);
    // Moves of the table's record move the grid.
    QObject::connect(fTableModel, &table::TTableModel::CurrentRowChanged,
                     [this](int aRow) { OnCurrentRow(aRow); });
  }
  // Setting the source resets the model, which applies the columns.
  fModel->setSourceModel(fTableModel);
  if (!fTableModel) {
    // With no table there are no fields: default columns are dropped, while customised ones are
    // kept for a later table.
    if (!fCustomized) fColumns.clear();
    ApplyColumns();
  }
}

void TDBGrid::SetOptions(int aOptions) {
  fOptions = aOptions;
  horizontalHeader()->setVisible(aOptions & dgTitles);
  verticalHeader()->setVisible(aOptions & dgIndicator);
  horizontalHeader()->setSectionResizeMode((aOptions & dgColumnResize) ? QHeaderView::Interactive
                                                                       : QHeaderView::Fixed);
  // Qt has one grid switch, so either line option shows both kinds of line.
  setShowGrid((aOptions & dgColLines) || (aOptions & dgRowLines));
  setTabKeyNavigation(aOptions & dgTabs);
  setSelectionBehavior((aOptions & dgRowSelect) ? SelectRows : SelectItems);
  setSelectionMode((aOptions & dgMultiSelect) ? ExtendedSelection : SingleSelection);
  horizontalHeader()->setSectionsClickable(aOptions & dgTitleClick);
  // Hot tracking lights the title under the pointer (the style's hover); Qt's
  // highlighted sections would instead set every title of a selected row in
  // bold, which is the sort column's mark.
  horizontalHeader()->setHighlightSections(false);
  // WA_Hover makes the style draw the title under the pointer lit.
  horizontalHeader()->setAttribute(Qt::WA_Hover, aOptions & dgTitleHotTrack);
  UpdateEditTriggers();
}

void TDBGrid::SetReadOnly(bool aReadOnly) {
  fReadOnly = aReadOnly;
  UpdateEditTriggers();
}

void TDBGrid::UpdateEditTriggers() {
  // This sets only the triggers; CanEdit still decides for each cell.
  const bool editing = (fOptions & dgEditing) && !fReadOnly;
  setEditTriggers(editing ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
}

void TDBGrid::SetTitleFont(const QFont& aFont) {
  horizontalHeader()->setFont(aFont);
  // Columns still without a width get one from the new font, and the titles are repainted.
  ApplyColumns();
}

// --- columns
// ---------------------------------------------------------------------------------------

void TDBGrid::SetColumns(const QList<TColumn>& aColumns) {
  fColumns = aColumns;
  // An empty list returns the grid to default columns.
  fCustomized = !aColumns.isEmpty();
  if (!fCustomized) RebuildDefaultColumns();
  ApplyColumns();
}

void TDBGrid::SetColumn(int aIndex, const TColumn& aColumn) {
  if (aIndex < 0 || aIndex >= fColumns.size()) return;
  fColumns[aIndex] = aColumn;
  fCustomized = true;
  ApplyColumns();
}

void TDBGrid::MoveColumn(int aFrom, int aTo) {
  const int n = int(fColumns.size());
  if (aFrom < 0 || aFrom >= n) return;
  // With 3 columns, MoveColumn(0, 7) moves column 0 to place 2.
  if (aTo < 0 || aTo >= n) aTo = n - 1;
  // The columns count as the grid's own even when nothing moves.
  fCustomized = true;
  if (aFrom == aTo) return;
  fColumns.move(aFrom, aTo);
  ApplyColumns();
}

table::TField* TDBGrid::ColumnField(int aIndex) const {
  if (!fDataSet || aIndex < 0 || aIndex >= fColumns.size()) return nullptr;
  const QString& name = fColumns[aIndex].FieldName;
  // Null for an empty name or a name the table lacks.
  return name.isEmpty() ? nullptr : fDataSet->FindField(name);
}

QFont TDBGrid::ColumnTitleFont(int aIndex) const {
  const TColumn c = Column(aIndex);
  return c.HasTitleFont ? c.TitleFont : TitleFont();
}

int TDBGrid::DefaultWidth(int aIndex) const {
  const table::TField* f = ColumnField(aIndex);
  // With DisplayWidth 10 and a '0' 7 px wide: 10 * 7 + 4 = 74; a title 90 px wide raises this to
  // 94.
  int w = f ? f->DisplayWidth() * QFontMetrics(font()).horizontalAdvance('0') + 4 : cNoFieldWidth;
  if (fOptions & dgTitles) {
    QString title = Column(aIndex).TitleCaption;
    if (title.isEmpty() && f) title = f->DisplayName();
    w = std::max(w, QFontMetrics(ColumnTitleFont(aIndex)).horizontalAdvance(title) + 4);
  }
  return w;
}

// One column per field in field order; widths the user gave are kept by name.
void TDBGrid::RebuildDefaultColumns() {
  // The old list is kept only to carry widths over by field name.
  const QList<TColumn> old = fColumns;
  fColumns.clear();
  if (!fDataSet) return;
  for (int i = 0; i < fDataSet->FieldCount(); ++i) {
    const table::TField* f = fDataSet->Fields(i);
    TColumn c;
    c.FieldName = f->FieldName();
    c.Visible = f->Visible();
    for (const TColumn& o : old)
      if (table::SameFieldName(o.FieldName, c.FieldName)) c.Width = o.Width;
    fColumns.append(c);
  }
}

int TDBGrid::LogicalOf(int aColumn) const {
  const table::TField* f = ColumnField(aColumn);
  if (!f) return -1;
  // Model columns follow field index order, so a field's index is its logical column.
  const int logical = f->Index();
  return logical < fModel->columnCount() ? logical : -1;
}

int TDBGrid::ColumnOfLogical(int aLogical) const {
  const QString name = fModel->FieldNameOf(aLogical);
  if (name.isEmpty()) return -1;
  for (int i = 0; i < fColumns.size(); ++i)
    if (table::SameFieldName(fColumns[i].FieldName, name)) return i;
  return -1;
}

// The columns with a field take their places, widths and visibility; fields
// without a column are hidden.
void TDBGrid::ApplyColumns() {
  // The old value is restored, so a call made inside a reset keeps the reset's flag set.
  const bool wasApplying = fApplying;
  fApplying = true;
  QHeaderView* h = horizontalHeader();
  const int n = fModel->columnCount();
  // placed lets only the first column of a field position that field's section; later duplicates
  // are skipped.
  std::vector<bool> placed(size_t(std::max(0, n)), false);
  int place = 0;
  for (int i = 0; i < fColumns.size(); ++i) {
    const int logical = LogicalOf(i);
    if (logical < 0 || placed[size_t(logical)]) continue;
    placed[size_t(logical)] = true;
    // Moving each placed section to the next place makes the header's visual order follow
    // fColumns.
    h->moveSection(h->visualIndex(logical), place++);
    TColumn& c = fColumns[i];
    // A width of -1 is replaced with the default once, so later font changes keep it.
    if (c.Width < 0) c.Width = DefaultWidth(i);
    // The section is shown before its width is set, then hidden again if the column asks for it.
    setColumnHidden(logical, false);
    setColumnWidth(logical, c.Width);
    setColumnHidden(logical, !c.Visible);
  }
  for (int logical = 0; logical < n; ++logical)
    if (!placed[size_t(logical)]) setColumnHidden(logical, true);
  fApplying = wasApplying;
  // Makes the header read titles, fonts and colours from the columns again.
  if (n > 0) Q_EMIT fModel->headerDataChanged(Qt::Horizontal, 0, n - 1);
  viewport()->update();
}

void TDBGrid::OnSectionResized(int aLogical, int aNewSize) {
  // Hiding a section resizes it to 0, which must not become the column's width.
  if (fApplying || isColumnHidden(aLogical)) return;
  if (const int c = ColumnOfLogical(aLogical); c >= 0) fColumns[c].Width = aNewSize;
}

int TDBGrid::ColumnOfField(const QString& aFieldName) const {
  if (aFieldName.isEmpty()) return -1;
  for (int i = 0; i < fColumns.size(); ++i)
    if (table::SameFieldName(fColumns[i].FieldName, aFieldName)) return i;
  return -1;
}

QString TDBGrid::ColumnTitle(int aIndex) const {
  QString caption = Column(aIndex).TitleCaption;
  if (!caption.isEmpty()) return caption;
  const table::TField* f = ColumnField(aIndex);
  return f ? f->DisplayName() : Column(aIndex).FieldName;
}

int TDBGrid::VisibleColumnOf(const QString& aFieldName) const {
  for (int logical = 0; logical < fModel->columnCount(); ++logical)
    if (table::SameFieldName(fModel->FieldNameOf(logical), aFieldName))
      return isColumnHidden(logical) ? -1 : horizontalHeader()->visualIndex(logical);
  return -1;
}

QString TDBGrid::TitleOf(const QString& aFieldName) const {
  for (int logical = 0; logical < fModel->columnCount(); ++logical)
    if (table::SameFieldName(fModel->FieldNameOf(logical), aFieldName))
      return fModel->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
  return QString();
}

// --- current row ---------------------------------------------------------------------------------

int TDBGrid::FirstShownLogical() const {
  const QHeaderView* h = horizontalHeader();
  for (int visual = 0; visual < h->count(); ++visual)
    if (!h->isSectionHidden(h->logicalIndex(visual))) return h->logicalIndex(visual);
  return -1;
}

void TDBGrid::SelectCurrentRecord() {
  if (fDataSet && fDataSet->Active()) OnCurrentRow(fDataSet->CurrentRow());
}

// The table moved: the grid follows without moving the table back.
void TDBGrid::OnCurrentRow(int aRow) {
  // Rows outside the model, such as -1 for no record, are ignored.
  if (aRow < 0 || aRow >= fModel->rowCount()) return;
  int col = currentIndex().column();
  // The column is kept when it can be; otherwise the first shown one is used, and with none shown
  // nothing is selected.
  if (!currentIndex().isValid() || isColumnHidden(col)) col = FirstShownLogical();
  if (col < 0) return;
  // fFollowing makes currentChanged skip moving the table back.
  fFollowing = true;
  setCurrentIndex(fModel->index(aRow, col));
  fFollowing = false;
}

// The grid moved (keys, clicks, program): the table follows. A pending edit
// is posted by the move, which resets the model; that waits for the event loop.
void TDBGrid::currentChanged(const QModelIndex& aCurrent, const QModelIndex& aPrevious) {
  QTableView::currentChanged(aCurrent, aPrevious);
  // Repaints the indicator for the new row.
  verticalHeader()->viewport()->update();
  if (fFollowing || !aCurrent.isValid() || !fDataSet || !fDataSet->Active()) return;
  const int row = aCurrent.row();
  auto move = [this, row] {
    try {
      if (fDataSet && fDataSet->Active() && fDataSet->CurrentRow() != row)
        fDataSet->SetRecNo(row + 1);
    } catch (const std::exception& e) {
      qWarning("grid: the table stays on its record: %s", e.what());
    }
    // Where the table refused, the grid goes back to the table's record.
    SelectCurrentRecord();
  };
  // In edit or insert state the move posts the record and resets the model, which must not happen
  // inside currentChanged, so it is deferred to the event loop.
  if (fDataSet->State() == table::dsBrowse)
    move();
  else
    QTimer::singleShot(0, this, move);
}

// --- editing
// ---------------------------------------------------------------------------------------

bool TDBGrid::CanEdit(int aLogical) const {
  if (!(fOptions & dgEditing) || fReadOnly || !fDataSet || fDataSet->ReadOnly()) return false;
  const table::TField* f = fTableModel ? fTableModel->FieldOfColumn(aLogical) : nullptr;
  // Blob fields are never edited in a cell.
  return f && !f->ReadOnly() && !f->IsBlob();
}

// The value goes into the record's edit buffer; closing the editor posts it.
bool TDBGrid::WriteCell(int aRow, int aLogical, const QString& aText) {
  table::TField* f = fTableModel ? fTableModel->FieldOfColumn(aLogical) : nullptr;
  if (!f || !CanEdit(aLogical)) return false;
  try {
    // The editor's row may differ from the table's record, so the table moves there first.
    if (fDataSet->CurrentRow() != aRow) fDataSet->SetRecNo(aRow + 1);
    // An unchanged value leaves the table in its state.
    if (f->AsString() == aText) return true;
    if (fDataSet->State() == table::dsBrowse) fDataSet->Edit();
    f->SetAsString(aText);
    return true;
  } catch (const std::exception& e) {
    qWarning("grid: value not taken: %s", e.what());
    return false;
  }
}

void TDBGrid::closeEditor(QWidget* aEditor, QAbstractItemDelegate::EndEditHint aHint) {
  QTableView::closeEditor(aEditor, aHint);
  // Posts only when an edit or insert is pending.
  if (!fDataSet || (fDataSet->State() != table::dsEdit && fDataSet->State() != table::dsInsert))
    return;
  try {
    fDataSet->Post();
  } catch (const std::exception& e) {
    qWarning("grid: the change is dropped: %s", e.what());
    // A refused post is cancelled, so the table returns to browse state.
    fDataSet->Cancel();
  }
}

// --- geometry
// --------------------------------------------------------------------------------------

int TDBGrid::IndicatorWidth() const { return (fOptions & dgIndicator) ? cIndicatorWidth : 0; }

// The viewport starts after the vertical header.
int TDBGrid::LeftMargin() const { return viewport()->geometry().left(); }

bool TDBGrid::MouseCoord(const QPoint& aPos, int& aCol, int& aRow) const {
  aCol = -1;
  aRow = -1;
  const QRect vp = viewport()->geometry();
  const int indicator = (fOptions & dgIndicator) ? 1 : 0;
  const int titles = (fOptions & dgTitles) ? 1 : 0;
  // The indicator is the IndicatorWidth pixels just left of the viewport.
  if (indicator && aPos.x() >= vp.left() - IndicatorWidth() && aPos.x() < vp.left()) {
    aCol = 0;
  } else if (aPos.x() >= vp.left() && aPos.x() <= vp.right()) {
    // With dgIndicator, a point over the third entry of Columns() gives aCol 3.
    const int c = ColumnOfLogical(columnAt(aPos.x() - vp.left()));
    if (c >= 0) aCol = c + indicator;
  }
  // The title row is the strip from the header's top to the viewport's top.
  if (titles && aPos.y() >= horizontalHeader()->geometry().top() && aPos.y() < vp.top()) {
    aRow = 0;
  } else if (aPos.y() >= vp.top() && aPos.y() <= vp.bottom()) {
    const int r = rowAt(aPos.y() - vp.top());
    if (r >= 0) aRow = r + titles;
  }
  // A point must hit both a column and a row; otherwise both results are -1.
  if (aCol < 0 || aRow < 0) {
    aCol = aRow = -1;
    return false;
  }
  return true;
}

bool TDBGrid::CellUnderMouse(int& aCol, int& aRow) const {
  return MouseCoord(mapFromGlobal(QCursor::pos()), aCol, aRow);
}

void TDBGrid::ScaleBy(int aM, int aD) {
  // A ratio of 1 or any non-positive factor changes nothing.
  if (aM == aD || aM <= 0 || aD <= 0) return;
  // For example 96 / 72 turns a 9 pt font into lround(12.0) = 12.
  auto scaled = [aM, aD](double aValue) { return int(std::lround(aValue * aM / aD)); };
  SetWidth(scaled(Width()));
  SetHeight(scaled(Height()));
  SetFontSize(std::max(1, scaled(FontSize())));
  QFont title = TitleFont();
  // Fonts sized in pixels report a point size of -1 and are left as they are.
  if (title.pointSize() > 0) title.setPointSize(std::max(1, scaled(title.pointSize())));
  horizontalHeader()->setFont(title);
  for (TColumn& c : fColumns)
    if (c.HasTitleFont && c.TitleFont.pointSize() > 0)
      c.TitleFont.setPointSize(std::max(1, scaled(c.TitleFont.pointSize())));
  ApplyColumns();
}

void TDBGrid::changeEvent(QEvent* aEvent) {
  QTableView::changeEvent(aEvent);
  // A new font changes the row height.
  if (aEvent->type() == QEvent::FontChange) UpdateRowHeight();
}

// Rows as high as the font needs, as the suite's grids size them.
void TDBGrid::UpdateRowHeight() {
  // A minimum of 1 lets small fonts make rows lower than the style's minimum.
  verticalHeader()->setMinimumSectionSize(1);
  // A font 16 px high gives rows 20 px high.
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
}

}  // namespace vcl
