/*
 * Tests the data-aware controls that bind edits, labels, check boxes, memos and grids to a client
 * dataset through a field link. Each fixture defines a table's fields, appends and posts records,
 * and places controls on a form. The tests check that controls follow the current record and that
 * edits write back only when finished. They also check that links and grids let go of a table
 * freed before them. The grid tests cover how columns, widths, titles, options, the current row,
 * editing, colours and pointer positions map onto the Qt view. The grid fixture shows the form and
 * waits for it to be exposed, so header drags, clicks and keys take real event paths.
 */
#include "platform/widgets/uVclDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "platform/widgets/uVclForms.h"

using namespace vcl;

namespace {

// The fixture builds two records, Muster (active, 1.5) and Beispiel (inactive, 2.25), and makes
// the first one current before each test.
class DbControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fData.AddFieldDef("Name", table::ftString, 20);
    fData.AddFieldDef("Aktiv", table::ftBoolean);
    fData.AddFieldDef("Betrag", table::ftFloat);
    fData.CreateDataSet();
    Add("Muster", true, 1.5);
    Add("Beispiel", false, 2.25);
    fData.First();
  }
  // Appends one record, fills all three fields and posts it. SetUp calls First afterwards to
  // return to the first record.
  void Add(const QString& aName, bool aAktiv, double aBetrag) {
    fData.Append();
    fData.FieldByName("Name")->SetAsString(aName);
    fData.FieldByName("Aktiv")->SetAsBoolean(aAktiv);
    fData.FieldByName("Betrag")->SetAsFloat(aBetrag);
    fData.Post();
  }
  // fData is declared before fForm, so the form and its controls are destroyed before the table.
  table::TClientDataSet fData;
  TForm fForm{nullptr};
};

// Field names match without regard to case ("name" finds Name). The order of SetDataField and
// SetDataSet does not matter. One call to Next updates every bound control.
TEST_F(DbControlTest, ControlsFollowTheCurrentRecord) {
  auto* edit = new TDBEdit(&fForm);
  edit->Link.SetDataSet(&fData);
  edit->Link.SetDataField("Name");
  auto* text = new TDBText(&fForm);
  text->Link.SetDataField("name");
  text->Link.SetDataSet(&fData);
  auto* check = new TDBCheckBox(&fForm);
  check->Link.SetDataSet(&fData);
  check->Link.SetDataField("Aktiv");
  EXPECT_EQ(edit->Text(), "Muster");
  EXPECT_EQ(text->Caption(), "Muster");
  EXPECT_TRUE(check->Checked());
  fData.Next();
  EXPECT_EQ(edit->Text(), "Beispiel");
  EXPECT_EQ(text->Caption(), "Beispiel");
  EXPECT_FALSE(check->Checked());
}

// Typing changes nothing until the edit is finished (Enter or leaving it);
// then the record holds the text.
TEST_F(DbControlTest, EditsWriteBackWhenTheEditIsFinished) {
  auto* edit = new TDBEdit(&fForm);
  edit->Link.SetDataSet(&fData);
  edit->Link.SetDataField("Name");
  auto* memo = new TDBMemo(&fForm);
  memo->Link.SetDataSet(&fData);
  memo->Link.SetDataField("Name");
  auto* check = new TDBCheckBox(&fForm);
  check->Link.SetDataSet(&fData);
  check->Link.SetDataField("Aktiv");
  fForm.ShowWindow();
  QApplication::setActiveWindow(&fForm);

  edit->SetFocus();
  edit->selectAll();
  // The typed text stays in the edit, and the field keeps Muster until Return finishes the edit.
  // Return puts the table into edit state with Neu in the field.
  QTest::keyClicks(edit, "Neu");
  EXPECT_EQ(fData.FieldByName("Name")->AsString(), "Muster");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(fData.State(), table::dsEdit);
  EXPECT_EQ(fData.FieldByName("Name")->AsString(), "Neu");

  memo->SetFocus();
  QTest::keyClicks(memo, "X");
  check->SetFocus();  // leaving the memo finishes it
  EXPECT_TRUE(fData.FieldByName("Name")->AsString().contains("X"));

  // Aktiv was true on the first record, so the click toggles it, and after Post the field reads
  // false.
  QTest::mouseClick(check, Qt::LeftButton);
  fData.Post();
  EXPECT_FALSE(fData.FieldByName("Aktiv")->AsBoolean());
  fForm.Close();
}

// A field name that is not in the table binds to nothing. The edit shows empty text, Write returns
// false, and the table stays in browse state. After Close, Write still returns false.
TEST_F(DbControlTest, UnboundOrMissingFieldShowsNothingAndWritesNothing) {
  auto* edit = new TDBEdit(&fForm);
  edit->Link.SetDataSet(&fData);
  edit->Link.SetDataField("Fehlt");
  EXPECT_EQ(edit->Text(), "");
  EXPECT_FALSE(edit->Link.Write("x"));
  EXPECT_EQ(fData.State(), table::dsBrowse);
  fData.Close();
  EXPECT_FALSE(edit->Link.Write("x"));
}

// Deleting the table before the control clears the link's DataSet to nullptr and leaves its Text
// empty.
TEST_F(DbControlTest, LinkSurvivesTheTableGoingFirst) {
  auto* data = new table::TClientDataSet();
  data->AddFieldDef("Name", table::ftString, 10);
  data->CreateDataSet();
  auto* edit = new TDBEdit(&fForm);
  edit->Link.SetDataSet(data);
  delete data;
  EXPECT_EQ(edit->Link.DataSet(), nullptr);
  EXPECT_EQ(edit->Link.Text(), "");
}

// Without columns, every field shows in table order, so Betrag is visible column 2. With columns
// set, only the named fields appear, in the listed order, matched without regard to case (NAME).
// TitleOf uses a column's TitleCaption and otherwise the field name. The width of 77 lands on Qt
// column 2, which is Betrag's field index, not its visible position 0.
TEST_F(DbControlTest, GridShowsTheNamedColumnsInTheirOrderWithTheirTitles) {
  auto* grid = new TDBGrid(&fForm);
  grid->SetDataSet(&fData);
  EXPECT_EQ(grid->VisibleColumnOf("Betrag"), 2);  // no columns: every field
  TColumn betrag;
  betrag.FieldName = "Betrag";
  betrag.TitleCaption = "Fr.";
  betrag.Width = 77;
  TColumn name;
  name.FieldName = "NAME";
  grid->SetColumns({betrag, name});
  EXPECT_EQ(grid->VisibleColumnOf("Betrag"), 0);
  EXPECT_EQ(grid->VisibleColumnOf("Name"), 1);
  EXPECT_EQ(grid->VisibleColumnOf("Aktiv"), -1);
  EXPECT_EQ(grid->TitleOf("Betrag"), "Fr.");
  EXPECT_EQ(grid->TitleOf("Name"), "Name");
  EXPECT_EQ(grid->columnWidth(2), 77);
  EXPECT_EQ(grid->model()->rowCount(), 2);
}

// The grid's current row is the table's current record, both ways.
TEST_F(DbControlTest, GridFollowsTheCurrentRecord) {
  // With a third record there are three rows. SetRecNo counts from 1, so record 2 is row 1 when
  // the grid binds.
  Add("Dritter", false, 3);
  fData.SetRecNo(2);
  auto* grid = new TDBGrid(&fForm);
  grid->SetBounds(0, 0, 300, 200);
  grid->SetDataSet(&fData);
  EXPECT_EQ(grid->currentIndex().row(), 1) << "the record current at binding";
  fData.Next();
  EXPECT_EQ(grid->currentIndex().row(), 2);
  fData.First();
  EXPECT_EQ(grid->currentIndex().row(), 0);
  fForm.ShowWindow();
  const QRect second = grid->visualRect(grid->model()->index(1, 0));
  // Clicking row 1 makes record 2 current again after First had moved the table to record 1.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(fData.RecNo(), 2);
  fForm.Close();
}

// dgTitles shows the column header, and leaving it out hides that header. Without dgIndicator the
// row header is hidden. dgRowSelect selects whole rows, with single selection unless dgMultiSelect
// turns it into extended selection. Without dgEditing the view has no edit triggers.
TEST_F(DbControlTest, GridOptionsMapToTheView) {
  auto* grid = new TDBGrid(&fForm);
  grid->SetOptions(dgTitles | dgRowSelect | dgAlwaysShowSelection);
  EXPECT_FALSE(grid->horizontalHeader()->isHidden());
  EXPECT_TRUE(grid->verticalHeader()->isHidden());
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  grid->SetOptions(dgIndicator | dgMultiSelect);
  EXPECT_TRUE(grid->horizontalHeader()->isHidden());
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
}

}  // namespace

// --- the data grid on a table, driven by real events ------------------------------------------

namespace {

class DbGridTest : public ::testing::Test {
 protected:
  // The fixture builds six records numbered 1 to 6, all in Bern, with Betrag = i * 1.5 and Datum
  // left empty. MergeChangeLog makes them the base, so ChangeCount later counts only a test's own
  // edits. Record 2 is current before the grid binds.
  void SetUp() override {
    fData.AddFieldDef("Nr", table::ftInteger);
    fData.AddFieldDef("Name", table::ftString, 20);
    fData.AddFieldDef("Ort", table::ftString, 20);
    fData.AddFieldDef("Betrag", table::ftFloat);
    fData.AddFieldDef("Datum", table::ftDate);
    fData.CreateDataSet();
    for (int i = 1; i <= 6; ++i) {
      fData.Append();
      fData.FieldByName("Nr")->SetAsInteger(i);
      fData.FieldByName("Name")->SetAsString(QString("Name %1").arg(i));
      fData.FieldByName("Ort")->SetAsString("Bern");
      fData.FieldByName("Betrag")->SetAsFloat(i * 1.5);
      fData.Post();
    }
    fData.MergeChangeLog();
    fData.SetRecNo(2);
    fForm.resize(600, 300);
    fGrid = new TDBGrid(&fForm);
    fGrid->SetBounds(0, 0, 580, 280);
    fGrid->SetDataSet(&fData);
    fForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fForm));
  }
  // Header x of a column's right edge, in header coordinates.
  int RightEdge(int aColumn) const {
    QHeaderView* h = fGrid->horizontalHeader();
    const int logical = fData.FieldByName(fGrid->Column(aColumn).FieldName)->Index();
    return h->sectionViewportPosition(logical) + h->sectionSize(logical) - 1;
  }
  // Presses at aFromX, sends a move with the left button held, and releases at aToX, all at
  // mid-height of the header. The move event is built by hand so that it carries the held button.
  void DragHeader(int aFromX, int aToX) {
    QWidget* vp = fGrid->horizontalHeader()->viewport();
    const int y = vp->height() / 2;
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(aFromX, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(aToX, y), vp->mapToGlobal(QPointF(aToX, y)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(aToX, y));
  }
  QPoint CellCentre(int aRow, const QString& aField) const {
    const int logical = fData.FieldByName(aField)->Index();
    return fGrid->visualRect(fGrid->model()->index(aRow, logical)).center();
  }
  // The cell editor the grid opened, null when none.
  QLineEdit* Editor() const {
    for (QLineEdit* e : fGrid->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  table::TClientDataSet fData;
  TForm fForm{nullptr};
  TDBGrid* fGrid = nullptr;
};

// The default columns mirror the five fields in order, and each column's recorded Width equals the
// view's width. ColumnField returns the table's field object itself, so a Tag set on the field
// afterwards is seen through the column.
TEST_F(DbGridTest, DefaultColumnsAreTheFieldsLinkedToThem) {
  ASSERT_EQ(fGrid->ColumnCount(), 5);
  EXPECT_TRUE(fGrid->DefaultColumns());
  const QStringList names{"Nr", "Name", "Ort", "Betrag", "Datum"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(fGrid->ColumnField(i), nullptr);
    EXPECT_EQ(fGrid->ColumnField(i)->FieldName(), names[i]);
    EXPECT_EQ(fGrid->Columns()[i].Width, fGrid->columnWidth(i));
    EXPECT_GT(fGrid->columnWidth(i), 0);
  }
  fData.FieldByName("Ort")->SetTag(9);
  fData.FieldByName("Datum")->SetVisible(false);
  EXPECT_EQ(fGrid->ColumnField(2)->Tag(), 9);
  EXPECT_EQ(fGrid->ColumnField(3)->DataType(), table::ftFloat);
  // An invisible field's column stays, hidden.
  EXPECT_FALSE(fGrid->Column(4).Visible);
  EXPECT_TRUE(fGrid->isColumnHidden(4));
}

TEST_F(DbGridTest, DraggedWidthsReadBackAndSurvivePostsAndRefreshes) {
  // Ort's right edge is dragged by the difference between 180 and its current width, so its Width
  // becomes exactly 180.
  DragHeader(RightEdge(2), RightEdge(2) + (180 - fGrid->Column(2).Width));
  EXPECT_EQ(fGrid->Column(2).Width, 180);
  fGrid->SetColumn(1, [&] {
    TColumn c = fGrid->Column(1);
    c.Width = 120;
    c.TitleCaption = "Kunde";
    return c;
  }());
  // After the move the visible order is Betrag, Nr, Name, Ort, Datum. So Column(4) is Datum, which
  // is then hidden, Column(3) is Ort and Column(2) is Name.
  fGrid->MoveColumn(3, 0);  // Betrag first
  fGrid->SetColumn(4, [&] {
    TColumn c = fGrid->Column(4);
    c.Visible = false;
    return c;
  }());
  // A posted edit, a DisableControls/EnableControls pair and a filter each refresh the grid.
  // Widths, captions, order and the current row 1 must survive all three. Qt widths are read
  // through the field index because the view's sections stay in field order.
  fData.Edit();
  fData.FieldByName("Name")->SetAsString("Neu");
  fData.Post();
  EXPECT_EQ(fGrid->VisibleColumnOf("Betrag"), 0);
  EXPECT_EQ(fGrid->VisibleColumnOf("Datum"), -1);
  EXPECT_EQ(fGrid->Column(3).Width, 180);
  EXPECT_EQ(fGrid->columnWidth(fData.FieldByName("Ort")->Index()), 180);
  EXPECT_EQ(fGrid->columnWidth(fData.FieldByName("Name")->Index()), 120);
  EXPECT_EQ(fGrid->TitleOf("Name"), "Kunde");
  EXPECT_EQ(fGrid->currentIndex().row(), 1);
  fData.DisableControls();
  fData.EnableControls();
  EXPECT_TRUE(fData.SetFilter("Nr > 1"));
  EXPECT_TRUE(fData.SetFiltered(true));
  EXPECT_EQ(fGrid->columnWidth(fData.FieldByName("Ort")->Index()), 180);
  EXPECT_EQ(fGrid->Column(2).TitleCaption, "Kunde");
  EXPECT_EQ(fGrid->VisibleColumnOf("Betrag"), 0);
}

// Nr's edge is dragged 30 pixels wider. Moving Betrag's field to index 0 reorders the default
// columns to follow the fields. Nr, now column 1, keeps its dragged width after the display format
// changes too.
TEST_F(DbGridTest, DefaultColumnsFollowTheFieldsAndKeepTheirWidths) {
  DragHeader(RightEdge(0), RightEdge(0) + 30);
  const int width = fGrid->Column(0).Width;
  fData.FieldByName("Betrag")->SetIndex(0);
  fData.FieldByName("Betrag")->SetDisplayFormat("#0.00");
  ASSERT_EQ(fGrid->ColumnCount(), 5);
  EXPECT_EQ(fGrid->Column(0).FieldName, "Betrag");
  EXPECT_EQ(fGrid->Column(1).FieldName, "Nr");
  EXPECT_EQ(fGrid->Column(1).Width, width);
}

// Record 2 is current from SetUp, so row 1 is marked. Three Down keys reach record 5, Ctrl+Home
// goes to record 1, and a click on row 3 makes record 4 current. Moving the table with Last and
// Prior moves the grid's row back.
TEST_F(DbGridTest, GridRowAndTableRecordFollowEachOther) {
  // At the start the table's record is marked.
  EXPECT_EQ(fGrid->currentIndex().row(), 1);
  fGrid->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(fGrid, Qt::Key_Down);
  EXPECT_EQ(fData.RecNo(), 5);
  QTest::keyClick(fGrid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(fData.RecNo(), 1);
  QTest::mouseClick(fGrid->viewport(), Qt::LeftButton, {}, CellCentre(3, "Ort"));
  EXPECT_EQ(fData.RecNo(), 4);
  EXPECT_EQ(fData.FieldByName("Nr")->AsInteger(), 4);
  fData.Last();
  EXPECT_EQ(fGrid->currentIndex().row(), 5);
  fData.Prior();
  EXPECT_EQ(fGrid->currentIndex().row(), 4);
  // The indicator marks the current row only.
  EXPECT_EQ(fGrid->model()->headerData(4, Qt::Vertical).toString(), "\u25B8");
  EXPECT_EQ(fGrid->model()->headerData(3, Qt::Vertical).toString(), "");
}

// An editor opens on double-click only with dgEditing set and ReadOnly off. Ctrl+A selects the
// cell's text so that Meier replaces it. After Return and the queued commit, the table is back in
// browse state on record 1, with one logged change.
TEST_F(DbGridTest, EditingNeedsTheOptionAndAWritableGrid) {
  fGrid->SetOptions(fGrid->Options() & ~dgEditing);
  QTest::mouseDClick(fGrid->viewport(), Qt::LeftButton, {}, CellCentre(0, "Name"));
  EXPECT_EQ(Editor(), nullptr);
  fGrid->SetOptions(fGrid->Options() | dgEditing);
  fGrid->SetReadOnly(true);
  QTest::mouseDClick(fGrid->viewport(), Qt::LeftButton, {}, CellCentre(0, "Name"));
  EXPECT_EQ(Editor(), nullptr);
  fGrid->SetReadOnly(false);
  QTest::mouseDClick(fGrid->viewport(), Qt::LeftButton, {}, CellCentre(0, "Name"));
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Meier");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits on a queued call
  EXPECT_EQ(fData.State(), table::dsBrowse);
  EXPECT_EQ(fData.RecNo(), 1);
  EXPECT_EQ(fData.FieldByName("Name")->AsString(), "Meier");
  EXPECT_EQ(fData.ChangeCount(), 1);
}

// OnTitleClick receives the visible column index. After Betrag is moved first, a click on its
// section, found through field index 3, reports 0. With row selection the header must not
// highlight the sections of selected rows.
TEST_F(DbGridTest, TitleClicksNameTheColumnAndSelectedRowsKeepPlainTitles) {
  fGrid->MoveColumn(3, 0);  // Betrag first
  int clicked = -1;
  fGrid->OnTitleClick = [&](TComponent*, int aColumn) { clicked = aColumn; };
  QHeaderView* h = fGrid->horizontalHeader();
  const int logical = fData.FieldByName("Betrag")->Index();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(logical) + 5, h->height() / 2));
  EXPECT_EQ(clicked, 0);
  // Only a column's own title font makes it bold (the sort column's mark).
  fGrid->SetOptions(fGrid->Options() | dgRowSelect);
  EXPECT_FALSE(h->highlightSections());
}

// Freeing the bound table empties the grid: DataSet is null, with no columns and no rows. Binding
// the fixture's table again rebuilds its five default columns.
TEST_F(DbGridTest, GridSurvivesItsTableGoingFirst) {
  auto* data = new table::TClientDataSet();
  data->AddFieldDef("Name", table::ftString, 10);
  data->CreateDataSet();
  fGrid->SetDataSet(data);
  ASSERT_EQ(fGrid->ColumnCount(), 1);
  delete data;
  EXPECT_EQ(fGrid->DataSet(), nullptr);
  EXPECT_EQ(fGrid->ColumnCount(), 0);
  EXPECT_EQ(fGrid->model()->rowCount(), 0);
  fGrid->SetDataSet(&fData);
  EXPECT_EQ(fGrid->ColumnCount(), 5);
}

// The title text colour, the bold title font (with HasTitleFont set) and the cell colour reach the
// model's roles for column 1 only. Column 0 keeps black title text and has no background value, so
// the view's default applies.
TEST_F(DbGridTest, TitleFontColourAndColumnColourShow) {
  TColumn c = fGrid->Column(1);
  c.TitleFontColor = QColor(128, 128, 128);
  c.TitleFont = fGrid->TitleFont();
  c.TitleFont.setBold(true);
  c.HasTitleFont = true;
  c.Color = QColor(236, 255, 128);
  fGrid->SetColumn(1, c);
  QAbstractItemModel* m = fGrid->model();
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(128, 128, 128));
  EXPECT_TRUE(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
  EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(236, 255, 128));
  EXPECT_FALSE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
}

// DefaultWidth is the larger of two terms, each plus 4 pixels: the field's DisplayWidth in '0'
// digits, and the title text. For instance, a 7-pixel digit and a DisplayWidth of 20 give 144. A
// long display label on Nr makes the title the wider term.
TEST_F(DbGridTest, DefaultWidthCountsDigitsOfTheFieldAndTheTitle) {
  const int digit = QFontMetrics(fGrid->font()).horizontalAdvance('0');
  const table::TField* name = fData.FieldByName("Name");
  EXPECT_EQ(fGrid->DefaultWidth(1),
            std::max(name->DisplayWidth() * digit + 4,
                     QFontMetrics(fGrid->TitleFont()).horizontalAdvance("Name") + 4));
  fData.FieldByName("Nr")->SetDisplayLabel("Eine sehr lange Nummernbezeichnung");
  EXPECT_EQ(
      fGrid->DefaultWidth(0),
      QFontMetrics(fGrid->TitleFont()).horizontalAdvance("Eine sehr lange Nummernbezeichnung") + 4);
}

// MouseCoord counts in grid cells, where column 0 is the indicator and row 0 the titles, so Ort in
// data row 2 is (3,3). A title point at x 2 is column 1, and a point just left of LeftMargin falls
// in the indicator.
TEST_F(DbGridTest, CellUnderThePointerCountsIndicatorAndTitles) {
  int col = 0, row = 0;
  const QPoint inGrid = fGrid->viewport()->mapTo(fGrid, CellCentre(2, "Ort"));
  ASSERT_TRUE(fGrid->MouseCoord(inGrid, col, row));
  EXPECT_EQ(col, 3);  // indicator, Nr, Name, Ort
  EXPECT_EQ(row, 3);  // titles, rows 0, 1, 2
  const QPoint title = fGrid->horizontalHeader()->mapTo(fGrid, QPoint(2, 5));
  ASSERT_TRUE(fGrid->MouseCoord(title, col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 0);
  ASSERT_TRUE(fGrid->MouseCoord(QPoint(fGrid->LeftMargin() - 3, inGrid.y()), col, row));
  EXPECT_EQ(col, 0);
  EXPECT_EQ(fGrid->LeftMargin() - fGrid->IndicatorWidth(),
            fGrid->verticalHeader()->geometry().left());
  // Below the last row there is no cell.
  EXPECT_FALSE(fGrid->MouseCoord(QPoint(inGrid.x(), fGrid->height() - 5), col, row));
  // Below the last row there is no cell, and col is set to -1.
  EXPECT_EQ(col, -1);
  // The pointer itself.
  QCursor::setPos(fGrid->mapToGlobal(inGrid));
  ASSERT_TRUE(fGrid->CellUnderMouse(col, row));
  EXPECT_EQ(col, 3);
  // CellUnderMouse does the same for the real cursor position. Removing dgIndicator makes
  // IndicatorWidth 0.
  fGrid->SetOptions(fGrid->Options() & ~dgIndicator);
  EXPECT_EQ(fGrid->IndicatorWidth(), 0);
}

// ScaleBy(14, 12) multiplies sizes and fonts by 14/12. The font goes from 12 to 14 points and the
// title font from 10 to 12. The width goes from 580 to 677 (676.67 rounded) and the height from
// 280 to 327 (326.67). Column widths stay as they were, and the row height follows the new font
// plus 4.
TEST_F(DbGridTest, ScaleByScalesSizeAndFontsButNotColumns) {
  fGrid->SetFontSize(12);
  QFont title = fGrid->TitleFont();
  title.setPointSize(10);
  fGrid->SetTitleFont(title);
  const int width = fGrid->Column(1).Width;
  fGrid->ScaleBy(14, 12);
  EXPECT_EQ(fGrid->FontSize(), 14);
  EXPECT_EQ(fGrid->TitleFont().pointSize(), 12);
  EXPECT_EQ(fGrid->Width(), 677);
  EXPECT_EQ(fGrid->Height(), 327);
  EXPECT_EQ(fGrid->Column(1).Width, width);
  EXPECT_EQ(fGrid->verticalHeader()->defaultSectionSize(),
            QFontMetrics(fGrid->font()).height() + 4);
}

}  // namespace
