// Orders and key search.
#include <gtest/gtest.h>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

namespace {

// Id gives the order of entry; Name and Ort repeat so that equal keys show.
class TableIndex : public testing::Test {
 protected:
  // AddIndex takes a name, the key fields, options and the fields ordered descending. ixQuand is
  // descending on Quand, ixOrtName has Name descending within Ort, and ixNameCi ignores case.
  void SetUp() override {
    rtl::ResetFormatSettings();
    t.AddFieldDef("Id", ftInteger);
    t.AddFieldDef("Name", ftString, 20);
    t.AddFieldDef("Ort", ftString, 20);
    t.AddFieldDef("Quand", ftDateTime);
    t.AddIndex("ixQuand", "Quand", ixPrimary, "Quand");
    t.AddIndex("ixOrtName", "Ort;Name", 0, "Name");
    t.AddIndex("ixNameCi", "Name", ixCaseInsensitive);
    t.CreateDataSet();
    const QStringList f = {"Id", "Name", "Ort", "Quand"};
    // Equal keys are deliberate: Quand repeats for 1, 3 and 5, "Meier" for 1, 4 and 6, and Bern
    // for four rows. Row 5 has a null Name and row 7 a null Quand.
    AddRecord(t, f, {"1", "Meier", "Bern", "03.03.2025 10:00:00"});
    AddRecord(t, f, {"2", "Ammann", "Zug", "01.03.2025 10:00:00"});
    AddRecord(t, f, {"3", "meier", "Bern", "03.03.2025 10:00:00"});
    AddRecord(t, f, {"4", "Meier", "Aarau", "02.03.2025 10:00:00"});
    AddRecord(t, f, {"5", "", "Bern", "03.03.2025 10:00:00"});
    AddRecord(t, f, {"6", "Meier", "Bern", "01.03.2025 10:00:00"});
    AddRecord(t, f, {"7", "Zürcher", "Zug", ""});
  }

  TClientDataSet t;
};

// With "@", the rest goes to SetIndexName, so a bare "@" clears the named index.
struct TOrderCase {
  const char* fFieldNames;  // IndexFieldNames, or "@name" for IndexName
  const char* fIds;
};

}  // namespace

TEST_F(TableIndex, OrdersKeepTheOrderOfEntryForEqualKeys) {
  const TOrderCase cases[] = {
      {"", "1,2,3,4,5,6,7"},
      // Nulls first; "Meier" before "meier".
      {"Name", "5,2,1,4,6,3,7"},
      {"Ort;Name", "4,5,1,6,3,2,7"},
      {"Ort;", "4,1,3,5,6,2,7"},
      {"Quand;", "7,2,6,4,1,3,5"},
      {"@ixQuand", "1,3,5,4,2,6,7"},    // descending, equal keys still in entry order
      {"@ixOrtName", "4,3,1,6,5,7,2"},  // Ort ascending, Name descending
      {"@ixNameCi", "5,2,1,3,4,6,7"},   // meier and Meier are equal keys
      {"@", "1,2,3,4,5,6,7"},
  };
  // The order changes on one table without a reset in between. Cases "" and "@" must bring back
  // entry order on their own.
  for (const TOrderCase& c : cases) {
    SCOPED_TRACE(c.fFieldNames);
    const QString order = c.fFieldNames;
    if (order.startsWith('@'))
      t.SetIndexName(order.mid(1));
    else
      t.SetIndexFieldNames(order);
    EXPECT_EQ(Column(t, "Id"), QString(c.fIds));
  }
}

// The field list reads back as given, trailing ';' included. Setting a named index clears the
// field list, and setting a field list clears the name.
TEST_F(TableIndex, OrderNamesAreKeptAsGivenAndExcludeEachOther) {
  t.SetIndexFieldNames("Quand;");
  EXPECT_EQ(t.IndexFieldNames(), "Quand;");
  t.SetIndexName("ixQuand");
  EXPECT_EQ(t.IndexFieldNames(), "");
  EXPECT_EQ(t.IndexName(), "ixQuand");
  t.SetIndexFieldNames("Name");
  EXPECT_EQ(t.IndexName(), "");
}

// Both failed calls must leave "Ort;Name" in place, both the text and the shown order.
TEST_F(TableIndex, UnknownOrdersRaiseAndLeaveTheOrder) {
  t.SetIndexFieldNames("Ort;Name");
  EXPECT_THROW(t.SetIndexFieldNames("Ort;Strasse"), ETableError);
  EXPECT_THROW(t.SetIndexName("ixNichts"), ETableError);
  EXPECT_EQ(t.IndexFieldNames(), "Ort;Name");
  EXPECT_EQ(Column(t, "Id"), "4,5,1,6,3,2,7");
}

// Under Ort;Name, Bern comes in the order null 5, Meier 1, Meier 6, new Meier 8, then meier 3.
// That puts 8 at RecNo 5. Moving Ammann to Aarau then puts it before Meier 4, at RecNo 1.
TEST_F(TableIndex, PostedRecordsTakeTheirPlaceInTheOrder) {
  t.SetIndexFieldNames("Ort;Name");
  AddRecord(t, {"Id", "Name", "Ort"}, {"8", "Meier", "Bern"});
  EXPECT_EQ(t.RecNo(), 5);  // after the equal keys 1 and 6
  t.FindKey({"Zug", "Ammann"});
  t.Edit();
  t.FieldByName("Ort")->SetAsString("Aarau");
  t.Post();
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_EQ(Column(t, "Id"), "2,4,5,1,6,8,3,7");
}

// In this order the second record is 5, the Bern row with a null Name. That is where each search
// starts, and where a failed search must leave the cursor. A key shorter than the index compares
// only the leading fields: {"Bern", "Meier"} finds 6, whose Quand (01.03) comes before that of row
// 1.
TEST_F(TableIndex, FindKeyMatchesOneToThreeFieldsExactly) {
  t.SetIndexFieldNames("Ort;Name;Quand");
  struct TCase {
    QVariantList fKey;
    const char* fFoundId;  // nullptr: not found, the cursor stays
  } cases[] = {
      {{"Bern"}, "5"},
      {{"Bern", "Meier"}, "6"},
      {{"Bern", "Meier", "03.03.2025 10:00:00"}, "1"},
      {{"Bern", "meier"}, "3"},
      {{"Bern", "Meie"}, nullptr},  // no partial texts
      {{"Basel"}, nullptr},
      {{"Zug", "Zürcher", QVariant()}, "7"},  // a null key finds the null value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QVariant(c.fKey).toStringList().join(";").toStdString());
    t.First();
    t.Next();
    EXPECT_EQ(t.FindKey(c.fKey), c.fFoundId != nullptr);
    EXPECT_EQ(t.FieldByName("Id")->AsString(), QString(c.fFoundId ? c.fFoundId : "5"));
  }
}

// Key values are converted to the field's kind, so "6" finds Id 6 and "sechs" raises. A key with
// more values than the order has fields, an empty key, or no current order at all also raise.
TEST_F(TableIndex, FindKeyReadsValuesAsTheFieldsKind) {
  t.SetIndexFieldNames("Id");
  EXPECT_TRUE(t.FindKey({"6"}));
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "Meier");
  EXPECT_TRUE(t.FindKey({3}));
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "meier");
  EXPECT_THROW(t.FindKey({"sechs"}), ETableError);
  EXPECT_THROW(t.FindKey({1, 2}), ETableError);
  EXPECT_THROW(t.FindKey({}), ETableError);
  t.SetIndexFieldNames("");
  EXPECT_THROW(t.FindKey({1}), ETableError);
}

// Under ixNameCi, the equal keys Meier and meier sit in entry order, so "MEIER" lands on 1. The
// case-sensitive Name order finds no "MEIER".
TEST_F(TableIndex, CaseInsensitiveIndexFindsAnyCase) {
  t.SetIndexName("ixNameCi");
  EXPECT_TRUE(t.FindKey({"MEIER"}));
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "1");
  EXPECT_TRUE(t.FindKey({"zürcher"}));  // ü folds to Ü
  t.SetIndexFieldNames("Name");
  EXPECT_FALSE(t.FindKey({"MEIER"}));
}

// The Name order is 5, 2, 1, 4, 6, 3, 7. "Mei" and "B" both land on the first Meier (1), and
// "meier" lands on 3.
TEST_F(TableIndex, FindNearestMovesToTheFirstRecordNotBeforeTheKey) {
  t.SetIndexFieldNames("Name");
  struct TCase {
    const char* fKey;
    const char* fId;
  } cases[] = {
      {"Meier", "1"}, {"Mei", "1"}, {"B", "1"},        {"a", "2"},
      {"meier", "3"}, {"zz", "7"},  {"\xC3\xBF", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fKey);
    t.FindNearest({QString::fromUtf8(c.fKey)});
    EXPECT_EQ(t.FieldByName("Id")->AsString(), QString(c.fId));
  }
  // Descending: "not before" follows the index's direction.
  t.SetIndexName("ixQuand");
  // Descending, the first record not before the key is the first one dated no later. Of 03.03 (1,
  // 3, 5), 02.03 (4) and so on, that is 4.
  t.FindNearest({"02.03.2025 12:00:00"});
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "4");
}

// Without options, Locate matches whole values with case. loPartialKey with loCaseInsensitive lets
// "MEI" hit 1, the first match in shown order. It raises when the number of values does not match
// the number of fields.
TEST_F(TableIndex, LocateSearchesTheShownRecords) {
  EXPECT_TRUE(t.Locate("Ort;Name", {"Bern", "meier"}));
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "3");
  EXPECT_TRUE(t.Locate("Name", {"MEI"}, loCaseInsensitive | loPartialKey));
  EXPECT_EQ(t.FieldByName("Id")->AsString(), "1");
  EXPECT_FALSE(t.Locate("Name", {"Mei"}));
  EXPECT_THROW(t.Locate("Name;Ort", {"x"}), ETableError);
}
