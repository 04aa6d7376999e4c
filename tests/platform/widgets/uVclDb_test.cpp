#include "platform/widgets/uVclDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/widgets/uVclForms.h"

using namespace vcl;

namespace {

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
  void Add(const QString& aName, bool aAktiv, double aBetrag) {
    fData.Append();
    fData.FieldByName("Name")->SetAsString(aName);
    fData.FieldByName("Aktiv")->SetAsBoolean(aAktiv);
    fData.FieldByName("Betrag")->SetAsFloat(aBetrag);
    fData.Post();
  }
  table::TClientDataSet fData;
  TForm fForm{nullptr};
};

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
  QTest::keyClicks(edit, "Neu");
  EXPECT_EQ(fData.FieldByName("Name")->AsString(), "Muster");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(fData.State(), table::dsEdit);
  EXPECT_EQ(fData.FieldByName("Name")->AsString(), "Neu");

  memo->SetFocus();
  QTest::keyClicks(memo, "X");
  check->SetFocus();  // leaving the memo finishes it
  EXPECT_TRUE(fData.FieldByName("Name")->AsString().contains("X"));

  QTest::mouseClick(check, Qt::LeftButton);
  fData.Post();
  EXPECT_FALSE(fData.FieldByName("Aktiv")->AsBoolean());
  fForm.Close();
}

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
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(fData.RecNo(), 2);
  fForm.Close();
}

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
