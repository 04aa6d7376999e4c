// Navigation, record numbers, bookmarks and display freezing.
#include <gtest/gtest.h>

#include "tests/platform/table/uTableFixture.h"

using namespace table;
using namespace tabletest;

// Eof turns true only on a Next from the last record, and the cursor stays on C. Prior clears it
// again. Last sets Eof while standing on record 3.
TEST(TableNavigation, WalksWithBofAndEofAsThePlatformSetsThem) {
  TClientDataSet t;
  MakeAbc(t);
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Next();
  EXPECT_FALSE(t.Bof());
  t.Next();
  EXPECT_FALSE(t.Eof());  // on the last record, not yet past it
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "C");
  t.Prior();
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.RecNo(), 2);
  t.Prior();
  t.Prior();
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1);
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 3);
}

// MoveBy returns how far it really moved: from A, +5 moves 2 and stops on C. From C, -7 can move
// only 2, yet the call right after -1 leaves it on B, so it moves 1 and returns -1. SetRecNo
// ignores 0 and 4.
TEST(TableNavigation, MoveByAndRecNoStayInsideTheRecords) {
  TClientDataSet t;
  MakeAbc(t);
  t.First();
  EXPECT_EQ(t.MoveBy(5), 2);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.MoveBy(-1), -1);
  EXPECT_EQ(t.MoveBy(-7), -1);
  EXPECT_TRUE(t.Bof());
  t.SetRecNo(3);
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "C");
  t.SetRecNo(0);
  t.SetRecNo(4);
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_EQ(t.RecordCount(), 3);
}

// Before CreateDataSet, the table answers Bof, Eof, IsEmpty and RecNo -1, but RecordCount and Next
// raise. Once open and empty, moving is allowed. A pending Append already counts as not empty.
TEST(TableNavigation, EmptyAndClosedTables) {
  TClientDataSet t;
  t.AddFieldDef("Name", ftString, 10);
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(t.RecNo(), -1);
  EXPECT_THROW(t.RecordCount(), ETableError);
  EXPECT_THROW(t.Next(), ETableError);
  t.CreateDataSet();
  t.First();
  t.Next();
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(t.RecNo(), -1);
  t.Append();
  EXPECT_FALSE(t.IsEmpty());  // a record is being added
}

// The bookmark taken on B survives an order change and an edit that moves A to the end, where B
// then stands first. Deleting B invalidates the bookmark, and jumping to it, or to an empty
// bookmark, raises.
TEST(TableNavigation, BookmarksFollowTheRecordAcrossOrderChanges) {
  TClientDataSet t;
  MakeAbc(t);
  const TBookmark b = t.GetBookmark();
  t.SetIndexFieldNames("Nr");
  t.First();
  t.Edit();
  t.FieldByName("Nr")->SetAsInteger(9);  // A moves to the end
  t.Post();
  EXPECT_TRUE(t.BookmarkValid(b));
  t.GotoBookmark(b);
  EXPECT_EQ(t.FieldByName("Name")->AsString(), "B");
  EXPECT_EQ(t.RecNo(), 1);

  t.Delete();
  EXPECT_FALSE(t.BookmarkValid(b));
  EXPECT_THROW(t.GotoBookmark(b), ETableError);
  EXPECT_THROW(t.GotoBookmark(TBookmark()), ETableError);
}

// Disabling nests: two Disable calls need two Enable calls. Every change in between is folded into
// a single deDataSetChange on the last Enable. After the listener is removed, Next adds no event.
TEST(TableNavigation, FrozenDisplaySendsOneChangeWhenReleased) {
  TClientDataSet t;
  MakeAbc(t);
  QList<TDataEvent> events;
  const int id = t.AddChangeListener([&events](TDataEvent e) { events << e; });
  t.DisableControls();
  t.DisableControls();
  EXPECT_TRUE(t.ControlsDisabled());
  t.First();
  t.Edit();
  t.FieldByName("Name")->SetAsString("Z");
  t.Post();
  t.EnableControls();
  EXPECT_TRUE(events.isEmpty());
  t.EnableControls();
  EXPECT_EQ(events, QList<TDataEvent>{deDataSetChange});

  events.clear();
  t.Next();
  EXPECT_EQ(events, QList<TDataEvent>{deDataSetScroll});
  t.RemoveChangeListener(id);
  t.Next();
  EXPECT_EQ(events.size(), 1);
}
