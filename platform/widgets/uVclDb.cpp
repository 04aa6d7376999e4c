#include "platform/widgets/uVclDb.h"

#include <QHeaderView>

namespace vcl {

// --- field link ---------------------------------------------------------------------------

TFieldLink::TFieldLink(std::function<void()> aRefresh) : fRefresh(std::move(aRefresh)) {}

TFieldLink::~TFieldLink() { Detach(); }

void TFieldLink::Detach() {
  if (fDataSet && fListenerId) fDataSet->RemoveChangeListener(fListenerId);
  fListenerId = 0;
  fDataSet = nullptr;
}

void TFieldLink::SetDataSet(table::TClientDataSet* aDataSet) {
  Detach();
  fDataSet = aDataSet;
  if (fDataSet) {
    fListenerId = fDataSet->AddChangeListener([this](table::TDataEvent aEvent) {
      if (aEvent == table::deDataSetDestroy) {
        fListenerId = 0;
        fDataSet = nullptr;
      }
      if (!fWriting && fRefresh) fRefresh();
    });
  }
  if (fRefresh) fRefresh();
}

void TFieldLink::SetDataField(const QString& aName) {
  fDataField = aName;
  if (fRefresh) fRefresh();
}

table::TField* TFieldLink::Field() const {
  if (!fDataSet || !fDataSet->Active() || fDataField.isEmpty()) return nullptr;
  return fDataSet->FindField(fDataField);
}

QString TFieldLink::Text() const {
  try {
    table::TField* f = Field();
    if (!f || (fDataSet->IsEmpty() && fDataSet->State() == table::dsBrowse)) return QString();
    return f->AsString();
  } catch (...) {
    return QString();
  }
}

bool TFieldLink::BeginEdit(table::TField*& aField) {
  aField = Field();
  if (!aField || aField->ReadOnly() || fDataSet->ReadOnly()) return false;
  if (fDataSet->State() == table::dsBrowse) fDataSet->Edit();
  return true;
}

bool TFieldLink::Write(const QString& aText) {
  fWriting = true;
  bool ok = false;
  try {
    table::TField* f = nullptr;
    if (BeginEdit(f) && f->AsString() != aText) f->SetAsString(aText);
    ok = f != nullptr;
  } catch (...) {
    ok = false;
  }
  fWriting = false;
  return ok;
}

bool TFieldLink::WriteBoolean(bool aValue) {
  fWriting = true;
  bool ok = false;
  try {
    table::TField* f = nullptr;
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
  QObject::connect(this, &QLineEdit::editingFinished, [this] { Link.Write(text()); });
}

TDBMemo::TDBMemo(TComponent* aOwner, QWidget* aParent)
    : TMemo(aOwner, aParent), Link([this] { SetText(Link.Text()); }) {
  SetWordWrap(true);
}

void TDBMemo::focusOutEvent(QFocusEvent* aEvent) {
  TMemo::focusOutEvent(aEvent);
  if (Link.Text() != Text()) Link.Write(Text());
}

TDBText::TDBText(TComponent* aOwner, QWidget* aParent)
    : TLabel(aOwner, aParent), Link([this] { SetCaption(Link.Text()); }) {}

TDBComboBox::TDBComboBox(TComponent* aOwner, QWidget* aParent)
    : TComboBox(aOwner, aParent), Link([this] { SetText(Link.Text()); }) {
  QObject::connect(this, &QComboBox::activated, [this] { Link.Write(currentText()); });
  QObject::connect(this, &QComboBox::currentTextChanged, [this](const QString& aText) {
    if (hasFocus()) Link.Write(aText);
  });
}

TDBCheckBox::TDBCheckBox(TComponent* aOwner, QWidget* aParent)
    : TCheckBox(aOwner, aParent), Link([this] {
        bool on = false;
        try {
          if (table::TField* f = Link.Field(); f && !f->IsNull()) on = f->AsBoolean();
        } catch (...) {
        }
        setChecked(on);
      }) {
  QObject::connect(this, &QCheckBox::clicked,
                   [this](bool aChecked) { Link.WriteBoolean(aChecked); });
}

// --- data grid -------------------------------------------------------------------------------

// Titles and colours of the columns over the table's own model.
class TDBGrid::TGridModel : public QIdentityProxyModel {
 public:
  explicit TGridModel(TDBGrid* aGrid) : QIdentityProxyModel(aGrid), fGrid(aGrid) {}

  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole == Qt::BackgroundRole) {
      if (const TColumn* c = ColumnOf(aIndex.column()); c && c->Color.isValid()) return c->Color;
    }
    return QIdentityProxyModel::data(aIndex, aRole);
  }

  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override {
    if (aOrientation == Qt::Horizontal) {
      const TColumn* c = ColumnOf(aSection);
      if (c && aRole == Qt::DisplayRole && !c->TitleCaption.isEmpty()) return c->TitleCaption;
      if (c && aRole == Qt::FontRole && c->HasTitleFont) return c->TitleFont;
    }
    return QIdentityProxyModel::headerData(aSection, aOrientation, aRole);
  }

  QString FieldNameOf(int aColumn) const {
    return sourceModel()
               ? sourceModel()
                     ->headerData(aColumn, Qt::Horizontal, table::TTableModel::FieldNameRole)
                     .toString()
               : QString();
  }

  const TColumn* ColumnOf(int aColumn) const {
    const QString name = FieldNameOf(aColumn);
    if (name.isEmpty()) return nullptr;
    for (const TColumn& c : fGrid->fColumns)
      if (c.FieldName.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
  }

 private:
  TDBGrid* fGrid;
};

TDBGrid::TDBGrid(TComponent* aOwner, QWidget* aParent)
    : QTableView(ParentFor(aOwner, aParent)), TControl(aOwner, this) {
  fModel = new TGridModel(this);
  setModel(fModel);
  SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
             dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack | dgEditing);
  QObject::connect(this, &QTableView::clicked, [this](const QModelIndex& aIndex) {
    try {
      if (fDataSet && fDataSet->Active()) fDataSet->SetRecNo(aIndex.row() + 1);
    } catch (...) {
    }
  });
}

TDBGrid::~TDBGrid() {
  fModel->setSourceModel(nullptr);
  delete fTableModel;
}

void TDBGrid::SetDataSet(table::TClientDataSet* aDataSet) {
  fModel->setSourceModel(nullptr);
  delete fTableModel;
  fTableModel = nullptr;
  fDataSet = aDataSet;
  if (fDataSet) {
    fTableModel = new table::TTableModel(fDataSet);
    fModel->setSourceModel(fTableModel);
    QObject::connect(fTableModel, &table::TTableModel::CurrentRowChanged,
                     [this](int aRow) { OnCurrentRow(aRow); });
    QObject::connect(fTableModel, &QAbstractItemModel::modelReset, [this] {
      ApplyColumns();
      ShowCurrentRecord();
    });
  }
  ApplyColumns();
  ShowCurrentRecord();
}

// The table's current record is the grid's current row from the start.
void TDBGrid::ShowCurrentRecord() {
  try {
    if (fDataSet && fDataSet->Active()) OnCurrentRow(fDataSet->RecNo() - 1);
  } catch (const std::exception& e) {
    qWarning("grid: current record not shown: %s", e.what());
  }
}

void TDBGrid::OnCurrentRow(int aRow) {
  if (aRow < 0) return;
  const QModelIndex i = fModel->index(aRow, std::max(0, currentIndex().column()));
  if (i.isValid()) setCurrentIndex(i);
}

void TDBGrid::SetOptions(int aOptions) {
  fOptions = aOptions;
  horizontalHeader()->setVisible(aOptions & dgTitles);
  verticalHeader()->setVisible(aOptions & dgIndicator);
  horizontalHeader()->setSectionResizeMode((aOptions & dgColumnResize) ? QHeaderView::Interactive
                                                                       : QHeaderView::Fixed);
  setShowGrid((aOptions & dgColLines) || (aOptions & dgRowLines));
  setTabKeyNavigation(aOptions & dgTabs);
  setSelectionBehavior((aOptions & dgRowSelect) ? SelectRows : SelectItems);
  setSelectionMode((aOptions & dgMultiSelect) ? ExtendedSelection : SingleSelection);
  horizontalHeader()->setSectionsClickable(aOptions & dgTitleClick);
  horizontalHeader()->setHighlightSections(aOptions & dgTitleHotTrack);
  setEditTriggers(NoEditTriggers);
}

void TDBGrid::SetColumns(const QList<TColumn>& aColumns) {
  fColumns = aColumns;
  ApplyColumns();
}

// Columns named are shown in their order; the other fields are hidden. Without
// columns every visible field is shown in the table's order.
void TDBGrid::ApplyColumns() {
  QHeaderView* h = horizontalHeader();
  const int n = fModel->columnCount();
  for (int logical = 0; logical < n; ++logical) {
    const TColumn* c = fModel->ColumnOf(logical);
    bool shown = fColumns.isEmpty();
    if (fColumns.isEmpty() && fTableModel)
      if (table::TField* f = fTableModel->FieldOfColumn(logical)) shown = f->Visible();
    if (c) shown = c->Visible;
    setColumnHidden(logical, !shown);
    if (c && c->Width >= 0) setColumnWidth(logical, c->Width);
  }
  int place = 0;
  for (const TColumn& c : fColumns) {
    for (int logical = 0; logical < n; ++logical) {
      if (fModel->FieldNameOf(logical).compare(c.FieldName, Qt::CaseInsensitive) != 0) continue;
      h->moveSection(h->visualIndex(logical), place++);
      break;
    }
  }
  fModel->headerDataChanged(Qt::Horizontal, 0, std::max(0, n - 1));
}

int TDBGrid::VisibleColumnOf(const QString& aFieldName) const {
  for (int logical = 0; logical < fModel->columnCount(); ++logical)
    if (fModel->FieldNameOf(logical).compare(aFieldName, Qt::CaseInsensitive) == 0)
      return isColumnHidden(logical) ? -1 : horizontalHeader()->visualIndex(logical);
  return -1;
}

QString TDBGrid::TitleOf(const QString& aFieldName) const {
  for (int logical = 0; logical < fModel->columnCount(); ++logical)
    if (fModel->FieldNameOf(logical).compare(aFieldName, Qt::CaseInsensitive) == 0)
      return fModel->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
  return QString();
}

}  // namespace vcl
