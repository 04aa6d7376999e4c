// The grid model over a table.
#include "platform/table/uTableModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

namespace {

// Betrag has no value on the Ammann row. Its display format and label are set after posting, and
// the model must still use them.
class TableModel : public testing::Test {
 protected:
  void SetUp() override {
    rtl::ResetFormatSettings();
    t.AddFieldDef("Name", ftString, 20);
    t.AddFieldDef("Betrag", ftFloat);
    t.AddFieldDef("Nr", ftInteger);
    t.CreateDataSet();
    AddRecord(t, {"Name", "Betrag", "Nr"}, {"Meier", "12.5", "2"});
    AddRecord(t, {"Name", "Betrag", "Nr"}, {"Ammann", "", "1"});
    t.FieldByName("Betrag")->SetDisplayFormat("#0.00");
    t.FieldByName("Betrag")->SetDisplayLabel("Betrag CHF");
  }

  // Reads one cell as text through the model, for the given role.
  QString Cell(int aRow, int aColumn, int aRole = Qt::DisplayRole) {
    return model->data(model->index(aRow, aColumn), aRole).toString();
  }

  TClientDataSet t;
  // Members are built in declaration order and destroyed in reverse. So the model sees a live t,
  // and the tester, which checks the model's consistency on every change and aborts on a
  // violation, is removed first.
  std::unique_ptr<TTableModel> model = std::make_unique<TTableModel>(&t);
  QAbstractItemModelTester tester{model.get(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal};
};

}  // namespace

// DisplayRole applies the "#0.00" format (12.5 shows as "12.50"), while EditRole gives the plain
// value. The null Betrag shows as "" and has an invalid ValueRole. Numbers are right-aligned and
// cells are not editable.
TEST_F(TableModel, ShowsRecordsAndFieldsAsTheTableDoes) {
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Betrag CHF");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, TTableModel::FieldNameRole).toString(), "Betrag");
  EXPECT_EQ(Cell(0, 0), "Meier");
  EXPECT_EQ(Cell(0, 1), "12.50");
  EXPECT_EQ(Cell(0, 1, Qt::EditRole), "12.5");
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_FALSE(model->data(model->index(1, 1), TTableModel::ValueRole).isValid());
  EXPECT_EQ(model->data(model->index(0, 2), TTableModel::ValueRole).toLongLong(), 2);
  const auto alignment =
      model->data(model->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
  EXPECT_TRUE(alignment & Qt::AlignRight);
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
}

// The model follows the index (Ammann, Nr 1, comes first), the filter (Nr > 1 leaves only Meier)
// and field positions (Nr moved to column 0 shows "2"). A record posted through a shared-data
// clone also reaches it. Each such change resets the model.
TEST_F(TableModel, FollowsOrderFilterColumnsAndOtherCursors) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  t.SetIndexFieldNames("Nr");
  EXPECT_EQ(Cell(0, 0), "Ammann");
  t.SetFilter("Nr > 1");
  t.SetFiltered(true);
  EXPECT_EQ(model->rowCount(), 1);
  t.FieldByName("Nr")->SetIndex(0);
  EXPECT_EQ(Cell(0, 0), "2");

  TClientDataSet clone;
  clone.CloneCursor(t, true);
  AddRecord(clone, {"Name", "Nr"}, {"Zeller", "5"});
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_GE(resets.count(), 4);
}

// While controls are disabled, neither resets nor row signals arrive. Enabling sends a single
// reset. The next move reports row 1, since First left the cursor on row 0.
TEST_F(TableModel, WaitsWhileTheDisplayIsFrozen) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  QSignalSpy rows(model.get(), &TTableModel::CurrentRowChanged);
  t.DisableControls();
  for (int i = 0; i < 5; ++i) AddRecord(t, {"Name"}, {QString("N%1").arg(i)});
  t.First();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(rows.count(), 0);
  t.EnableControls();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model->rowCount(), 7);
  t.Next();
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows.first().first().toInt(), 1);
}

// After Close, and after its table is destroyed, the model reports no rows, no columns and no
// field, rather than reaching into the table.
TEST_F(TableModel, StaysUsableWhenTheTableIsClosedOrGone) {
  t.Close();
  EXPECT_EQ(model->rowCount(), 0);
  auto other = std::make_unique<TClientDataSet>();
  MakeAbc(*other);
  TTableModel second(other.get());
  EXPECT_EQ(second.rowCount(), 3);
  other.reset();
  EXPECT_EQ(second.rowCount(), 0);
  EXPECT_EQ(second.columnCount(), 0);
  EXPECT_EQ(second.FieldOfColumn(0), nullptr);
}
