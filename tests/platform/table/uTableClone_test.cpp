// Clones: second cursors on the same records.
#include <gtest/gtest.h>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

namespace {

// The source is ordered by Nr and filtered to Nr < 3, so it shows Cecile (1) and Bruno (2), while
// Anna (3) is stored but hidden.
class TableClone : public testing::Test {
 protected:
  void SetUp() override {
    source.AddFieldDef("Name", ftString, 20);
    source.AddFieldDef("Nr", ftInteger);
    source.CreateDataSet();
    const QStringList f = {"Name", "Nr"};
    AddRecord(source, f, {"Cecile", "1"});
    AddRecord(source, f, {"Anna", "3"});
    AddRecord(source, f, {"Bruno", "2"});
    source.SetIndexFieldNames("Nr");
    source.SetFilter("Nr < 3");
    source.SetFiltered(true);
    source.First();
    // Set on the source so that the clone test can show that field properties come along.
    source.FieldByName("Name")->SetDisplayLabel("Vorname");
  }

  TClientDataSet source{"cdsQuelle"};
};

}  // namespace

TEST_F(TableClone, HasItsOwnOrderFilterAndPosition) {
  TClientDataSet clone;
  // With true the clone starts without the source's order and filter.
  clone.CloneCursor(source, true);
  EXPECT_EQ(clone.IndexFieldNames(), "");
  EXPECT_FALSE(clone.Filtered());
  clone.SetIndexFieldNames("Name");
  EXPECT_EQ(Column(clone, "Name"), "Anna,Bruno,Cecile");
  // Reordering keeps the clone on Cecile, the source's current record at the moment of cloning.
  EXPECT_EQ(clone.FieldByName("Name")->AsString(), "Cecile");

  // The source kept its own settings and record.
  EXPECT_EQ(source.FieldByName("Name")->AsString(), "Cecile");
  EXPECT_EQ(Column(source, "Name"), "Cecile,Bruno");
  EXPECT_EQ(clone.FieldByName("Name")->DisplayLabel(), "Vorname");
}

TEST_F(TableClone, SharesTheRecordsBothWays) {
  TClientDataSet clone;
  clone.CloneCursor(source, true);
  clone.Last();
  clone.Edit();
  // The clone has no order, so its last record is the last one entered, Bruno.
  clone.FieldByName("Nr")->SetAsInteger(0);  // Bruno
  clone.Post();
  AddRecord(clone, {"Name", "Nr"}, {"Dora", "1"});
  // Bruno now has Nr 0 and comes first; Dora's Nr 1 equals Cecile's and she follows her; Anna is
  // still filtered out.
  EXPECT_EQ(Column(source, "Name"), "Bruno,Cecile,Dora");

  source.First();
  source.Delete();  // Bruno
  EXPECT_EQ(clone.RecordCount(), 3);
  // In entry order, with Bruno gone and Dora appended at the end.
  EXPECT_EQ(Column(clone, "Name"), "Cecile,Anna,Dora");
  // The change count is shared, not kept per cursor.
  EXPECT_EQ(source.ChangeCount(), clone.ChangeCount());

  clone.EmptyDataSet();
  EXPECT_TRUE(source.IsEmpty());
}

TEST_F(TableClone, KeepsItsPlaceWhenAnotherCursorChangesTheRecords) {
  TClientDataSet clone;
  clone.CloneCursor(source, true);
  clone.Locate("Name", {"Anna"});
  source.Last();
  source.Delete();  // Bruno, after Anna's place in entry order
  EXPECT_EQ(clone.FieldByName("Name")->AsString(), "Anna");
  source.First();
  source.Delete();  // Cecile
  EXPECT_EQ(clone.FieldByName("Name")->AsString(), "Anna");
  // Once Cecile is deleted, Anna is the first record in the clone's entry order.
  EXPECT_EQ(clone.RecNo(), 1);
}

TEST_F(TableClone, SettingsComeFromTheSourceOrStay) {
  TClientDataSet copy;
  // With false the index and filter are taken from the source.
  copy.CloneCursor(source, false);
  EXPECT_EQ(copy.IndexFieldNames(), "Nr");
  EXPECT_EQ(copy.Filter(), "Nr < 3");
  EXPECT_EQ(Column(copy, "Name"), "Cecile,Bruno");

  TClientDataSet own;
  own.SetIndexFieldNames("Name");
  // The third argument keeps the clone's own settings: its Name order stays and no filter comes
  // over, so Anna shows.
  own.CloneCursor(source, false, true);
  EXPECT_EQ(Column(own, "Name"), "Anna,Bruno,Cecile");
}

TEST_F(TableClone, OutlivesItsSourceAndCannotCloneAClosedTable) {
  auto clone = std::make_unique<TClientDataSet>();
  clone->CloneCursor(source, true);
  source.Close();
  // The records live on after the source closes, and the clone can still add to them.
  EXPECT_EQ(clone->RecordCount(), 3);
  AddRecord(*clone, {"Name"}, {"Emil"});
  EXPECT_EQ(clone->RecordCount(), 4);
  TClientDataSet late;
  EXPECT_THROW(late.CloneCursor(source, true), ETableError);
  // Cloning from itself throws as well.
  EXPECT_THROW(clone->CloneCursor(*clone, true), ETableError);
}
