// The record state machine: every operation in every state, as the data-set
// utilities rely on it (they turn the table's failures into log codes).
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

namespace {

// How each starting state is reached from the A/B/C table standing on B.
void Reach(TClientDataSet& t, const QString& aStart) {
  // The "browse" start changes nothing and stays on B. "append-untouched" leaves a new record with
  // no field set.
  MakeAbc(t);
  if (aStart == "inactive") {
    t.Close();
  } else if (aStart == "empty") {
    t.EmptyDataSet();
  } else if (aStart == "edit") {
    t.Edit();
    t.FieldByName("Name")->SetAsString("X");
  } else if (aStart == "insert") {
    t.Insert();
    t.FieldByName("Name")->SetAsString("N");
  } else if (aStart == "append-untouched") {
    t.Append();
  }
}

// FAIL() returns from this function, so an unknown name fails the case without running anything.
void RunOperation(TClientDataSet& t, const QString& aOperation) {
  if (aOperation == "Append")
    t.Append();
  else if (aOperation == "Insert")
    t.Insert();
  else if (aOperation == "Edit")
    t.Edit();
  else if (aOperation == "Post")
    t.Post();
  else if (aOperation == "Cancel")
    t.Cancel();
  else if (aOperation == "Delete")
    t.Delete();
  else if (aOperation == "First")
    t.First();
  else if (aOperation == "SetField")
    t.FieldByName("Nr")->SetAsInteger(9);
  else
    FAIL() << "unknown operation";
}

// One row of the state table: the start, the operation, whether it raises, the state afterwards
// and the posted names.
struct TStateCase {
  const char* fStart;
  const char* fOperation;
  bool fRaises;
  TDataSetState fAfter;
  const char* fNames;  // all posted names in order of entry afterwards; "" when inactive
};

// Names let EXPECT_STREQ print words on a mismatch. "?" covers any value outside the four listed.
const char* StateName(TDataSetState s) {
  switch (s) {
    case dsInactive:
      return "inactive";
    case dsBrowse:
      return "browse";
    case dsEdit:
      return "edit";
    case dsInsert:
      return "insert";
  }
  return "?";
}

}  // namespace

// Each case uses a fresh table. Starting states that are not inactive begin as A/B/C, standing on
// B. Only posted data counts toward fNames, so "edit / Edit" still shows B: the change to X stays
// pending.
TEST(TableState, EveryOperationInEveryState) {
  const TStateCase cases[] = {
      {"inactive", "Append", true, dsInactive, ""},
      {"inactive", "Insert", true, dsInactive, ""},
      {"inactive", "Edit", true, dsInactive, ""},
      {"inactive", "Post", true, dsInactive, ""},
      {"inactive", "Cancel", false, dsInactive, ""},
      {"inactive", "Delete", true, dsInactive, ""},
      {"inactive", "First", true, dsInactive, ""},
      {"inactive", "SetField", true, dsInactive, ""},

      {"browse", "Append", false, dsInsert, "A,B,C"},
      {"browse", "Insert", false, dsInsert, "A,B,C"},
      {"browse", "Edit", false, dsEdit, "A,B,C"},
      {"browse", "Post", true, dsBrowse, "A,B,C"},
      {"browse", "Cancel", false, dsBrowse, "A,B,C"},
      {"browse", "Delete", false, dsBrowse, "A,C"},
      {"browse", "First", false, dsBrowse, "A,B,C"},
      {"browse", "SetField", true, dsBrowse, "A,B,C"},

      // Edit on an empty table inserts; there is nothing to delete.
      {"empty", "Edit", false, dsInsert, ""},
      {"empty", "Delete", true, dsBrowse, ""},
      {"empty", "Post", true, dsBrowse, ""},

      // Leaving edit by another operation posts the change first.
      {"edit", "Append", false, dsInsert, "A,X,C"},
      {"edit", "Insert", false, dsInsert, "A,X,C"},
      {"edit", "Edit", false, dsEdit, "A,B,C"},
      {"edit", "Post", false, dsBrowse, "A,X,C"},
      {"edit", "Cancel", false, dsBrowse, "A,B,C"},
      {"edit", "Delete", false, dsBrowse, "A,C"},
      {"edit", "First", false, dsBrowse, "A,X,C"},
      {"edit", "SetField", false, dsEdit, "A,B,C"},

      // The new record goes before B; Delete while inserting only cancels.
      {"insert", "Append", false, dsInsert, "A,N,B,C"},
      {"insert", "Insert", false, dsInsert, "A,N,B,C"},
      {"insert", "Edit", false, dsInsert, "A,B,C"},
      {"insert", "Post", false, dsBrowse, "A,N,B,C"},
      {"insert", "Cancel", false, dsBrowse, "A,B,C"},
      {"insert", "Delete", false, dsBrowse, "A,B,C"},
      {"insert", "First", false, dsBrowse, "A,N,B,C"},
      {"insert", "SetField", false, dsInsert, "A,B,C"},

      // An untouched new record is dropped by navigation but posted by Post.
      {"append-untouched", "First", false, dsBrowse, "A,B,C"},
      {"append-untouched", "Post", false, dsBrowse, "A,B,C,-"},
  };
  for (const TStateCase& c : cases) {
    SCOPED_TRACE(QString("%1 / %2").arg(c.fStart, c.fOperation).toStdString());
    // The table gets the name "cdsTest" for each case.
    TClientDataSet t("cdsTest");
    Reach(t, c.fStart);
    bool raised = false;
    try {
      RunOperation(t, c.fOperation);
    } catch (const ETableError&) {
      raised = true;
    }
    EXPECT_EQ(raised, c.fRaises);
    EXPECT_STREQ(StateName(t.State()), StateName(c.fAfter));
    // An inactive table has no records to compare, so those cases check only the exception and the
    // state.
    if (!t.Active()) continue;
    // Compare the posted records: a clone reads them without touching t.
    TClientDataSet view;
    // A clone sharing the data shows only posted records and leaves t's cursor and state
    // untouched.
    view.CloneCursor(t, true);
    EXPECT_EQ(Column(view, "Name"), QString(c.fNames));
  }
}

// Deleting B leaves C current. Deleting C, the last record, leaves A. After the third delete the
// table is empty with Eof set, and one more Delete raises.
TEST(TableState, DeleteInBrowseLeavesTheFollowingRecordCurrent) {
  TClientDataSet t;
  MakeAbc(t);
  t.Delete();
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "C");
  t.Delete();
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "A");
  t.Delete();
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Eof());
  EXPECT_THROW(t.Delete(), ETableError);
}

// While inserting, RecNo is -1 and every field is null. Cancel returns to B, the record the insert
// started from.
TEST(TableState, CancelReturnsToTheRecordBeforeTheInsert) {
  TClientDataSet t;
  MakeAbc(t);
  t.Insert();
  EXPECT_EQ(t.RecNo(), -1);
  EXPECT_TRUE(t.FieldByName("Name")->IsNull());
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "B");
  // Append moves to the end first, so a cancelled append leaves the last record.
  t.Append();
  t.Cancel();
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "C");
}

// The insert goes before B, and after Post the cursor stands on the new N as record 2 of 4.
TEST(TableState, PostOfAnInsertStandsOnTheNewRecord) {
  TClientDataSet t;
  MakeAbc(t);
  t.Insert();
  t.FieldByName("Name")->SetAsString("N");
  t.Post();
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "N");
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_EQ(t.RecordCount(), 4);
}

// Name is required (the fourth argument) and Nr is unique through ixNr. A failed Post keeps insert
// or edit state and the typed values. Re-posting a record with its own key is no clash, but taking
// key 2 from the second record is. Cancel then restores 1.
TEST(TableState, FailedPostKeepsTheStateAndTheValues) {
  TClientDataSet t;
  t.AddFieldDef("Name", ftString, 20, true);
  t.AddFieldDef("Nr", ftInteger);
  t.AddIndex("ixNr", "Nr", ixUnique);
  t.CreateDataSet();

  t.Append();
  t.FieldByName("Nr")->SetAsInteger(1);
  EXPECT_THROW(t.Post(), ETableError);  // required Name is missing
  EXPECT_EQ(t.State(), dsInsert);
  EXPECT_EQ(t.FieldByName("Nr")->AsInteger(), 1);
  t.FieldByName("Name")->SetAsString("A");
  t.Post();

  t.Append();
  t.FieldByName("Name")->SetAsString("B");
  t.FieldByName("Nr")->SetAsInteger(1);
  EXPECT_THROW(t.Post(), ETableError);  // key 1 is taken
  EXPECT_EQ(t.State(), dsInsert);
  t.FieldByName("Nr")->SetAsInteger(2);
  t.Post();

  // Editing a record may keep its own key.
  t.First();
  t.Edit();
  t.FieldByName("Name")->SetAsString("A2");
  EXPECT_NO_THROW(t.Post());
  t.Edit();
  t.FieldByName("Nr")->SetAsInteger(2);
  EXPECT_THROW(t.Post(), ETableError);
  EXPECT_EQ(t.State(), dsEdit);
  t.Cancel();
  EXPECT_EQ(Column(t, "Nr"), "1,2");
}

// Values set by OnNewRecord do not mark the record modified. An exception from BeforePost stops
// Post and keeps the insert. BeforePost may also change values, so "D" is stored as "D!". A
// throwing BeforeDelete leaves all 4 records.
TEST(TableState, EventsRunAtTheirPlaceAndCanStopTheOperation) {
  TClientDataSet t;
  MakeAbc(t);
  t.OnNewRecord = [](TClientDataSet& ds) { ds.FieldByName("Nr")->SetAsInteger(99); };
  t.BeforePost = [](TClientDataSet& ds) {
    if (ds.FieldByName("Name")->IsNull()) throw ETableError("Name fehlt");
    ds.FieldByName("Name")->SetAsString(ds.FieldByName("Name")->AsString() + "!");
  };
  t.Append();
  EXPECT_EQ(t.FieldByName("Nr")->AsInteger(), 99);
  EXPECT_FALSE(t.Modified());  // defaults are no change
  EXPECT_THROW(t.Post(), ETableError);
  EXPECT_EQ(t.State(), dsInsert);
  t.FieldByName("Name")->SetAsString("D");
  t.Post();
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "D!");

  t.BeforeDelete = [](TClientDataSet&) { throw ETableError("nein"); };
  EXPECT_THROW(t.Delete(), ETableError);
  EXPECT_EQ(t.RecordCount(), 4);
}

// A read-only field refuses values while other fields of the same record still post. A read-only
// table refuses Edit, Append and Delete, and stays in browse.
TEST(TableState, ReadOnlyTableAndFieldRefuseChanges) {
  TClientDataSet t;
  MakeAbc(t);
  t.FieldByName("Nr")->SetReadOnly(true);
  t.Edit();
  EXPECT_THROW(t.FieldByName("Nr")->SetAsInteger(5), ETableError);
  t.FieldByName("Name")->SetAsString("Z");
  t.Post();
  t.SetReadOnly(true);
  EXPECT_THROW(t.Edit(), ETableError);
  EXPECT_THROW(t.Append(), ETableError);
  EXPECT_THROW(t.Delete(), ETableError);
  EXPECT_EQ(t.State(), dsBrowse);
}

// Each faulty definition makes CreateDataSet raise and leaves the table inactive. "A" and "a"
// count as duplicate names. Calling CreateDataSet again on an open table also raises.
TEST(TableState, CreateDataSetChecksTheDefinitions) {
  struct TCase {
    const char* fWhat;
    std::function<void(TClientDataSet&)> fDefine;
  } cases[] = {
      {"no fields", [](TClientDataSet&) {}},
      {"text without size", [](TClientDataSet& t) { t.AddFieldDef("A", ftString, 0); }},
      {"duplicate name",
       [](TClientDataSet& t) {
         t.AddFieldDef("A", ftInteger);
         t.AddFieldDef("a", ftString, 5);
       }},
      {"unknown type", [](TClientDataSet& t) { t.AddFieldDef("A", ftUnknown); }},
      {"index on unknown field",
       [](TClientDataSet& t) {
         t.AddFieldDef("A", ftInteger);
         t.AddIndex("ix", "B");
       }},
      {"order by unknown field",
       [](TClientDataSet& t) {
         t.AddFieldDef("A", ftInteger);
         t.SetIndexFieldNames("B");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fWhat);
    TClientDataSet t;
    c.fDefine(t);
    EXPECT_THROW(t.CreateDataSet(), ETableError);
    EXPECT_FALSE(t.Active());
  }
  TClientDataSet open;
  MakeAbc(open);
  EXPECT_THROW(open.CreateDataSet(), ETableError);
}

// AutoInc gives 1, 2, 3 on post and refuses a value set by hand. After 3 is deleted, the next post
// gets 4, not 3.
TEST(TableState, AutoIncrementNumbersPostedRecords) {
  TClientDataSet t;
  t.AddFieldDef("Id", ftAutoInc);
  t.AddFieldDef("Name", ftString, 10);
  t.CreateDataSet();
  for (const char* name : {"a", "b", "c"}) AddRecord(t, {"Name"}, {name});
  EXPECT_EQ(Column(t, "Id"), "1,2,3");
  t.Append();
  EXPECT_THROW(t.FieldByName("Id")->SetAsInteger(7), ETableError);
  t.Cancel();
  t.Last();
  t.Delete();
  AddRecord(t, {"Name"}, {"d"});
  EXPECT_EQ(Column(t, "Id"), "1,2,4");  // numbers are not reused
}
