/*
 * Tests TDbGridUtil against a grid bound to the fixture's table: building filter text from search
 * words, finding columns by title, field name or x position, colouring columns, counting visible
 * columns and switching display updates. SetUp adds records 4 and 5 to the sample rows, so name
 * and amount searches have several near hits to tell apart. Show replaces the grid's columns with
 * a chosen field list, so each test controls which fields a search covers. Selected applies a
 * filter to the table and collects the Nr of each record that passes. It then turns filtering off,
 * so the next call starts unfiltered.
 */
#include "ui/uDbGridUtil.h"

#include <QCursor>

#include "platform/rtl/uRtl.h"
#include "tests/ui/uGridFixture.h"

using vcl::TColumn;

namespace {

class DbGridUtilTest : public TGridFixture {
 protected:
  void SetUp() override {
    TGridFixture::SetUp();
    AddSampleRows();
    Add(4, "Anna Meier", 12.54, 0, true);
    Add(5, "Annabelle", 12.6, 0, true);
  }
  // The grid shows only these fields.
  void Show(const QStringList& aFields) {
    QList<TColumn> columns;
    for (const QString& name : aFields) {
      TColumn c;
      c.FieldName = name;
      columns << c;
    }
    fGrid->SetColumns(columns);
  }
  // Numbers of the records the filter selects.
  QList<int> Selected(const QString& aFilter) {
    QList<int> nrs;
    // A refused filter is reported with the table's last error, and the test continues with an
    // empty list.
    if (!fData.SetFilter(aFilter) || !fData.SetFiltered(true)) {
      ADD_FAILURE() << "refused: " << aFilter.toStdString() << " "
                    << fData.LastError().toStdString();
      return nrs;
    }
    for (fData.First(); !fData.Eof(); fData.Next()) nrs << fData.FieldByName("Nr")->AsInteger();
    fData.SetFiltered(false);
    return nrs;
  }
  TDbGridUtil fUtil;
};

// For Betrag, the lower bound is the number minus 0.0099 and the upper bound is the number plus
// one unit of its last decimal minus 0.0001. For example, "12.5" gives 12.4901 to 12.5999 and
// "1.125" gives 1.1151 to 1.1259. Zero gives equality with '0.0'. Nr is normalised ("00" becomes
// '0'). Quotes in names are doubled. Invalid dates, numbers and non-Boolean words give "()".
TEST_F(DbGridUtilTest, SearchTermsPerFieldKind) {
  struct TCase {
    QString Field, Word, Filter;
  };
  const std::vector<TCase> cases{
      {"Betrag", "12.5", "((Betrag > 12.4901 AND Betrag < 12.5999))"},
      {"Betrag", "12", "((Betrag > 11.9901 AND Betrag < 12.9999))"},
      {"Betrag", "12,25", "((Betrag > 12.2401 AND Betrag < 12.2599))"},
      {"Betrag", "1.125", "((Betrag > 1.1151 AND Betrag < 1.1259))"},
      {"Betrag", "0", "((Betrag = '0.0'))"},
      {"Betrag", "0.00", "((Betrag = '0.0'))"},
      {"Betrag", "abc", "()"},
      {"Nr", "12", "((Nr = '12'))"},
      {"Nr", "0", "((Nr = '0'))"},
      {"Nr", "00", "((Nr = '0'))"},
      {"Nr", "x1", "()"},
      {"Name", "O'Neil", "(UPPER(Name) LIKE UPPER('%O''Neil%'))"},
      {"Datum", "05.01.2026", "((Datum = '05.01.2026'))"},
      {"Datum", "31.02.2026", "()"},
      {"Aktiv", "wahr", "((Aktiv = '-1'))"},
      {"Aktiv", "1", "((Aktiv = '-1'))"},
      {"Aktiv", "true", "((Aktiv = '-1'))"},
      {"Aktiv", "n", "((Aktiv = '0'))"},
      {"Aktiv", "nein", "()"},  // no Boolean word: no term
      {"Aktiv", "weber", "()"},
  };
  for (const TCase& c : cases) {
    Show({c.Field});
    const QString filter = fUtil.FilterVorbereitenProSuchwert(fGrid, c.Word);
    EXPECT_EQ(filter, c.Filter) << c.Field.toStdString() << " " << c.Word.toStdString();
    // Every term, including the empty "()", must also be accepted by the table's own filter
    // parser.
    EXPECT_TRUE(fData.SetFilter(filter)) << filter.toStdString();
  }
}

// Runs of spaces separate words. Each word becomes a parenthesised OR of its terms over the shown
// columns, and the words are joined with AND. A blank search, or a grid without data, gives an
// empty string.
TEST_F(DbGridUtilTest, WordsAreJoinedWithAndAndTheirTermsWithOr) {
  Show({"Name", "Nr"});
  EXPECT_EQ(
      fUtil.FilterVorbereitenProSuchwert(fGrid, "  Meier   12 "),
      "(UPPER(Name) LIKE UPPER('%Meier%')) AND (UPPER(Name) LIKE UPPER('%12%') OR (Nr = '12'))");
  EXPECT_EQ(fUtil.FilterVorbereitenProSuchwert(fGrid, "   "), "");
  vcl::TDBGrid unbound(&fForm);
  EXPECT_EQ(fUtil.FilterVorbereitenProSuchwert(&unbound, "Meier"), "");
}

TEST_F(DbGridUtilTest, SearchFilterOnTheGridsTableSelectsTheRecords) {
  Show({"Nr", "Name", "Betrag", "Datum"});
  struct TCase {
    QString Search;
    QList<int> Nrs;
  };
  for (const TCase& c :
       {TCase{"anna", {1, 4, 5}}, TCase{"anna 12.5", {1, 4}}, TCase{"meier ANNA", {4}},
        TCase{"0", {2}}, TCase{"31.12.2026", {3}}, TCase{"12", {1, 4, 5}}, TCase{"x", {}}})
    EXPECT_EQ(Selected(fUtil.FilterVorbereitenProSuchwert(fGrid, c.Search)), c.Nrs)
        << c.Search.toStdString();
}

// A word that is no Boolean finds records by their other fields only.
TEST_F(DbGridUtilTest, OnlyBooleanWordsSearchBooleanColumns) {
  Add(10, "Meier", 1, 0, true);
  Add(11, "Huber", 1, 0, false);
  Add(12, "Keller", 1, 0, false);
  Add(13, "O'Brien", 1, 0, false);
  Show({"Nr", "Name", "Aktiv"});
  struct TCase {
    QString Search;
    QList<int> Nrs;
  };
  // "f" counts as a Boolean word for false, so it selects the inactive records; "weber" is no
  // Boolean and matches no name.
  for (const TCase& c : {TCase{"meier", {4, 10}}, TCase{"weber", {}}, TCase{"o'brien", {13}},
                         TCase{"meier wahr", {4, 10}}, TCase{"f", {2, 11, 12, 13}}})
    EXPECT_EQ(Selected(fUtil.FilterVorbereitenProSuchwert(fGrid, c.Search)), c.Nrs)
        << c.Search.toStdString();
}

TEST_F(DbGridUtilTest, EveryWordOfALongSearchCounts) {
  Show({"Name"});
  // Before the last word stand more than 255 characters of other words.
  const QString filler = QString("anna ").repeated(60);
  EXPECT_EQ(Selected(fUtil.FilterVorbereitenProSuchwert(fGrid, filler + "meier")), QList<int>({4}));
}

// Title look-up ignores case and matches the display label. As a side effect it paints column 0
// white, which the base colour later leaves alone. SortSpalteColor marks the sort column in
// (236,255,128) and resets the others to the grid colour. SortAnzeigeNeu also returns the column's
// display label.
TEST_F(DbGridUtilTest, LookUpsFindColumnsAndPaintTheFirstWhite) {
  fData.FieldByName("Betrag")->SetDisplayLabel("Fr.");
  EXPECT_EQ(fUtil.SpaltenNrViaTitelFeststellen(fGrid, "fr."), 2);
  EXPECT_EQ(fGrid->Column(0).Color, QColor(Qt::white));
  EXPECT_EQ(fUtil.SpaltenNrViaTitelFeststellen(fGrid, ""), -1);
  EXPECT_EQ(fUtil.SpaltenNrViaTitelFeststellen(fGrid, "Fehlt"), -1);
  EXPECT_EQ(fUtil.SpaltenNrViaFeldnameFeststellen(fGrid, "DATUM"), 3);
  EXPECT_EQ(fUtil.SpaltenNrViaFeldnameFeststellen(fGrid, ""), -1);

  fUtil.GrundeinstellungGridFarbe(fGrid, Qt::yellow);
  fUtil.ColorColumn(fGrid, "Name", Qt::cyan);
  EXPECT_EQ(fGrid->Column(0).Color, QColor(Qt::white));
  EXPECT_EQ(fGrid->Column(1).Color, QColor(Qt::cyan));
  EXPECT_EQ(fGrid->Column(2).Color, QColor(Qt::yellow));
  fUtil.SpaltenFarbe(fGrid, "Nr", Qt::red);
  EXPECT_EQ(fGrid->Column(0).Color, QColor(Qt::red));

  fUtil.SortSpalteColor(fGrid, "Datum");
  EXPECT_EQ(fGrid->Column(3).Color, QColor(236, 255, 128));
  EXPECT_EQ(fGrid->Column(1).Color, fGrid->Color());
  EXPECT_EQ(fUtil.SortAnzeigeNeu(fGrid, "Betrag"), "Fr.");
  EXPECT_EQ(fGrid->Column(2).Color, QColor(236, 255, 128));
  EXPECT_EQ(fUtil.SortAnzeigeNeu(fGrid, ""), "");
}

// The count follows the fields' Visible flags at once, while a column's own Visible changes only
// when CheckDbGridSpaltenVisibleAutomatik copies it from its field.
TEST_F(DbGridUtilTest, VisibleColumnsFollowTheFields) {
  EXPECT_EQ(fUtil.CountOfColumnsVisible(fGrid), 5);
  fGrid->SetColumns(fGrid->Columns());  // the grid's own columns now
  fData.FieldByName("Betrag")->SetVisible(false);
  EXPECT_TRUE(fGrid->Column(2).Visible);
  EXPECT_EQ(fUtil.CountOfColumnsVisible(fGrid), 4);
  fUtil.CheckDbGridSpaltenVisibleAutomatik(fGrid);
  EXPECT_FALSE(fGrid->Column(2).Visible);
  EXPECT_TRUE(fGrid->Column(3).Visible);
}

TEST_F(DbGridUtilTest, PositionsOfColumns) {
  for (int i = 0; i < 5; ++i) {
    TColumn c = fGrid->Column(i);
    c.Width = 50;
    fGrid->SetColumn(i, c);
  }
  struct TCase {
    int X;
    QString Field;
  };
  // With 50-pixel columns, positions before 13 and from 267 on hit no column; 13 to 62 is Nr and
  // 63 starts Name.
  for (const TCase& c : {TCase{12, ""}, TCase{13, "Nr"}, TCase{62, "Nr"}, TCase{63, "Name"},
                         TCase{266, "Aktiv"}, TCase{267, ""}})
    EXPECT_EQ(fUtil.FieldnameFeststellenWithPosition(fGrid, c.X), c.Field) << c.X;

  int left = 0, width = 0;
  ASSERT_TRUE(fUtil.FieldPositionLeft(fData.FieldByName("Betrag"), fGrid, left, width));
  // Betrag is the third column, so two preceding columns of 53 pixels each lie before it, plus one
  // pixel; the reported width is 51.
  EXPECT_EQ(left, fGrid->Left() + fGrid->LeftMargin() + 2 * 53 + 1);
  EXPECT_EQ(width, 51);
  fData.FieldByName("Aktiv")->SetVisible(false);
  // A field whose column is hidden has no position, and the call returns false.
  EXPECT_FALSE(fUtil.FieldPositionLeft(fData.FieldByName("Aktiv"), fGrid, left, width));
}

TEST_F(DbGridUtilTest, CellUnderTheMousePointer) {
  const int logical = fData.FieldByName("Betrag")->Index();
  const QRect cell = fGrid->visualRect(fGrid->model()->index(1, logical));
  // The pointer is put on the centre of the Betrag cell in model row 1; the utility reports this
  // as column 2 and row 2.
  QCursor::setPos(fGrid->viewport()->mapToGlobal(cell.center()));
  int col = -5, row = -5;
  ASSERT_TRUE(fUtil.ColAndRowFromCursorInDBGrid(fGrid, col, row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
  QCursor::setPos(fGrid->mapToGlobal(QPoint(fGrid->width() + 50, 5)));
  EXPECT_FALSE(fUtil.ColAndRowFromCursorInDBGrid(fGrid, col, row));
}

TEST_F(DbGridUtilTest, DisplayUpdatesOffAndOn) {
  // Switching the grid's display off disables controls on its data set, and switching it on
  // enables them again.
  fUtil.AnzeigeAusschalten(fGrid);
  EXPECT_TRUE(fData.ControlsDisabled());
  fUtil.AnzeigeEinschalten(fGrid);
  EXPECT_FALSE(fData.ControlsDisabled());
}

}  // namespace
