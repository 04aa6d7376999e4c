/*
 * Unit tests for TLumolookDBGrid, run on the TGridFixture grid with AddSampleRows's five fields
 * (Nr, Name, Betrag, Datum, Aktiv). They cover font-size stepping, saving and reading column
 * widths, column order and font size in a per-window ini file, and the width optimisation with its
 * statistics and factors. They also cover scaling with the font, display formats, column order,
 * titles and visibility, and the sort and print-status colours. Each TEST_F starts from a fresh
 * fixture, so nothing a test writes to the grid, table or ini file carries into the next.
 */
#include "ui/uLumolookDBGrid.h"

#include <cmath>

#include "platform/profile/uProfile.h"
#include "platform/rtl/uRtl.h"
#include "tests/ui/uGridFixture.h"

using vcl::TColumn;

namespace {

const QColor cGrey(128, 128, 128);
const QColor cSilver(192, 192, 192);
const QColor cLime(236, 255, 128);
const QColor cWhite(255, 255, 255);
const QColor cBlack(0, 0, 0);

// The pairs are (size before, size expected). Sizes step by one up to 16 and by two above it.
// Anything below 8 goes to 8 and anything above 36 goes to 36 in both directions, so 3 with
// SchriftMinus still gives 8. Odd sizes above 16 land on the neighbouring even step: 17 down gives
// 16, 35 up gives 36.
TEST(LumolookDBGridFontTest, SchriftPlusAndSchriftMinusStepAsTheSuiteDoes) {
  const std::vector<std::pair<int, int>> plus{{0, 8},   {7, 8},   {8, 9},   {15, 16},
                                              {16, 18}, {34, 36}, {35, 36}, {50, 36}};
  for (const auto& [from, to] : plus) EXPECT_EQ(TLumolookDBGrid::SchriftPlus(from), to) << from;
  const std::vector<std::pair<int, int>> minus{{50, 36}, {37, 36}, {36, 34}, {18, 16},
                                               {17, 16}, {9, 8},   {8, 8},   {3, 8}};
  for (const auto& [from, to] : minus) EXPECT_EQ(TLumolookDBGrid::SchriftMinus(from), to) << from;
}

// Adds ini helpers for the window name "fmListe" on top of the fixture's grid (fGrid), table
// (fData) and form (fForm).
class LumolookDBGridTest : public TGridFixture {
 protected:
  void SetUp() override {
    TGridFixture::SetUp();
    AddSampleRows();
  }
  QString File() const { return TLumolookDBGrid::ColumnWidthFile("fmListe"); }
  // An ASSERT inside this void helper returns only from the helper, and the calling test goes on
  // after a failed write.
  void Store(const QString& aSection, const QString& aKey, const QString& aValue) {
    ASSERT_TRUE(profile::WriteString(File(), aSection, aKey, aValue));
  }
  // Writing the same width for every field lets a test set the stored total exactly: five fields
  // times aWidth.
  void AllWidths(int aWidth) {
    for (const char* name : {"Nr", "Name", "Betrag", "Datum", "Aktiv"})
      Store("FeldSpaltenBreite", name, QString::number(aWidth));
  }
  TLumolookDBGrid fLook;
};

TEST_F(LumolookDBGridTest, WidthsPositionsAndFontSizeGoToTheWindowsFileAndBack) {
  EXPECT_EQ(File(), gLumo->DirDataMitDbNr() + gLumo->X() + "fmListe.Ini");
  fLook.SpalteDisplayWidth(fGrid, "Name", 230);
  fLook.SpalteDisplayWidth(fGrid, "Betrag", 140);
  fLook.FeldIndexNeuSetzen(fGrid, "Betrag", 0);
  fGrid->SetFontSize(12);
  ASSERT_TRUE(fLook.DisplayBreitenToIniSichern("fmListe", fGrid));
  EXPECT_EQ(profile::ReadString(File(), "FeldSpaltenBreite", "Name", ""), "230");
  EXPECT_EQ(profile::ReadString(File(), "FeldIndex", "Betrag", ""), "0");
  // Nr reads 1 because moving Betrag to place 0 pushed Nr, which was first, one place on.
  EXPECT_EQ(profile::ReadString(File(), "FeldIndex", "Nr", ""), "1");
  EXPECT_EQ(profile::ReadString(File(), "DBGridFontSizeSave", "DBGridBaseAlClient", ""), "12");

  // Clearing the columns brings Nr back to the front. The read must then restore both the order
  // and the widths, not just leave the earlier state in place.
  fGrid->SetColumns({});
  fGrid->SetFontSize(12);
  ASSERT_EQ(fGrid->Column(0).FieldName, "Nr");
  ASSERT_TRUE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  EXPECT_FALSE(fLook.DisplayBreitenFromIniEinlesenAltFormat());
  EXPECT_EQ(fGrid->Column(0).FieldName, "Betrag");
  EXPECT_EQ(Width("Name"), 230);
  EXPECT_EQ(Width("Betrag"), 140);
  EXPECT_EQ(fGrid->FontSize(), 12);
  // What the grid shows.
  EXPECT_EQ(fGrid->VisibleColumnOf("Betrag"), 0);
  // columnWidth takes the field's logical index, so the width follows the field and not its
  // visible place.
  EXPECT_EQ(fGrid->columnWidth(fData.FieldByName("Name")->Index()), 230);
}

TEST_F(LumolookDBGridTest, MissingFileReadsFalseAndResetDeletesIt) {
  EXPECT_FALSE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  // Reset reports success even when there is no file yet to delete.
  EXPECT_TRUE(fLook.DisplayBreitenReset("fmListe", fGrid));
  ASSERT_TRUE(fLook.DisplayBreitenToIniSichern("fmListe", fGrid));
  ASSERT_TRUE(fs::FileExists(File()));
  EXPECT_TRUE(fLook.DisplayBreitenReset("fmListe", fGrid));
  EXPECT_FALSE(fs::FileExists(File()));
  // The cursor is back to default after reset, so a busy cursor set during the work does not stay.
  EXPECT_EQ(vcl::Screen()->Cursor(), vcl::crDefault);
  vcl::TDBGrid unbound(&fForm);
  // A grid with no dataset cannot be saved and gives false.
  EXPECT_FALSE(fLook.DisplayBreitenToIniSichern("fmListe", &unbound));
}

TEST_F(LumolookDBGridTest, FontSizeUnderTheNameWithoutAlClientIsReadAndWrittenBack) {
  AllWidths(150);
  // "DBGridBase" is the grid's name without the "AlClient" ending; it is read as a fallback and
  // then rewritten under the full name.
  Store("DBGridFontSizeSave", "DBGridBase", "11");
  ASSERT_TRUE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  EXPECT_EQ(fGrid->FontSize(), 11);
  EXPECT_EQ(profile::ReadString(File(), "DBGridFontSizeSave", "DBGridBaseAlClient", ""), "11");
  // Neither name: 14, written under the full name.
  ASSERT_TRUE(profile::EraseSection(File(), "DBGridFontSizeSave"));
  ASSERT_TRUE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  EXPECT_EQ(fGrid->FontSize(), 14);
  EXPECT_EQ(profile::ReadString(File(), "DBGridFontSizeSave", "DBGridBaseAlClient", ""), "14");
}

TEST_F(LumolookDBGridTest, NarrowStoredWidthsAreWidenedBy17WithTheFlag) {
  // 5 x 40 = 200 pixels fill less than 780 / 1.7.
  AllWidths(40);
  Store("DBGridFontSizeSave", "DBGridBaseAlClient", "10");
  // Name at 45 makes the stored total 205, still below the limit, so every column is widened.
  Store("FeldSpaltenBreite", "Name", "45");
  ASSERT_TRUE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  EXPECT_TRUE(fLook.DisplayBreitenFromIniEinlesenAltFormat());
  // 40 x 1.7 = 68.
  EXPECT_EQ(Width("Nr"), 68);
  EXPECT_EQ(Width("Name"), 76);  // trunc(76.5)
  // The message text is fixed, so callers can show it whenever the flag is true.
  EXPECT_EQ(TLumolookDBGrid::MeldungSpaltenbreitenNeuEinstellen(),
            "Die Spaltenbreiten wurden provisorisch automatisch angepasst.\r\n"
            "Bitte neue Programme für optimale Darstellung einmalig einstellen.\r\n"
            "Im Block \"Zoomen\" -> Knopf \"Reset\" anklicken; Programm startet neu.\r\n"
            "Danke, Ihr Programmauthor.");
  // Wide enough: no widening, and the flag is cleared by the next read.
  AllWidths(150);
  ASSERT_TRUE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  EXPECT_FALSE(fLook.DisplayBreitenFromIniEinlesenAltFormat());
  // 5 x 150 = 750 is not below 780 / 1.7 (about 459), so the stored widths are kept as they are.
  EXPECT_EQ(Width("Nr"), 150);
}

TEST_F(LumolookDBGridTest, StoredSumCountsInTheStoredFontSize) {
  // 5 x 90 = 450 pixels stored at size 10 count as 10 x 450 / 20 = 225 on a grid at
  // size 20: less than 780 / 1.7.
  AllWidths(90);
  Store("DBGridFontSizeSave", "DBGridBaseAlClient", "10");
  fGrid->SetFontSize(20);
  ASSERT_TRUE(fLook.DisplayBreitenFromIniEinlesen("fmListe", fGrid));
  EXPECT_TRUE(fLook.DisplayBreitenFromIniEinlesenAltFormat());
  // The stored size 10 replaces the grid's 20, so the widths and the font fit each other again.
  EXPECT_EQ(fGrid->FontSize(), 10);
}

TEST_F(LumolookDBGridTest, OptimisationWidthsFollowTheStatisticsAndFactors) {
  // Average lengths with their minimums and a fifth of the excess:
  // Nr 1, Name 10, Betrag 6, Datum 6, Aktiv 2; total 25.
  const std::vector<int> v{1, 10, 6, 6, 2};
  // For a column this gives trunc(v x ClientWidth / total x factor) with at least 2. For example,
  // Name on a 780-pixel grid at 25 and 1.093 gives trunc(10 x 34.1) = 341.
  auto expected = [&](int aTotal, double aFactor, int aColumn) {
    const double k = double(fGrid->ClientWidth()) / aTotal * aFactor;
    return std::max(int(std::trunc(v[size_t(aColumn)] * k)), 2);
  };
  struct TCase {
    bool Over;
    int NrTag;
    int Total;
    double Factor;
  };
  // Factor 1.093 is used without the over flag and 1.105 with it. Tag 9 on Nr drops Nr's 1 from
  // the total (25 to 24), while Nr still gets its own share v[0] x k. The tag is set again on each
  // pass, so one case does not affect the next.
  for (const TCase& c :
       {TCase{false, 0, 25, 1.093}, TCase{true, 0, 25, 1.105}, TCase{false, 9, 24, 1.093}}) {
    fData.FieldByName("Nr")->SetTag(c.NrTag);
    fLook.OptimierungAlles(fGrid, 1.0, c.Over);
    const QStringList names{"Nr", "Name", "Betrag", "Datum", "Aktiv"};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Width(names[i]), expected(c.Total, c.Factor, i))
          << names[i].toStdString() << " over " << c.Over;
  }
}

TEST_F(LumolookDBGridTest, LongValuesShrinkByTheFactorForWideTables) {
  fData.EmptyDataSet();
  // Name: lengths 30 and 29 average to 30 (halves to even), the longest is 30.
  Add(10, QString(30, 'x'), 1, 0, true);
  Add(11, QString(29, 'y'), 1, 0, true);
  // Nr 2, Name 30, Betrag 4 ("1.00"), Datum 4, Aktiv 2: 42 > 41.
  fLook.OptimierungKurz(fGrid, 1.0, false);
  // Past a total of 41, OptimierungKurz uses the factor 0.98 instead of 1.093, so long columns
  // take less room.
  const double k = double(fGrid->ClientWidth()) / 42 * 0.98;
  EXPECT_EQ(Width("Name"), int(std::trunc(30 * k)));
  EXPECT_EQ(Width("Datum"), int(std::trunc(4 * k)));
}

TEST_F(LumolookDBGridTest, AverageHalvesGoToEven) {
  fData.EmptyDataSet();
  Add(1, "ab", 1, 0, true);
  Add(2, "abc", 1, 0, true);
  // Name: (2 + 3) / 2 = 2.5 -> 2; the longest 3 adds (3 - 2) / 5 = 0: v = 2.
  // Nr 1, Betrag 4, Datum 4, Aktiv 2: total 13.
  fLook.OptimierungAlles(fGrid, 1.0, false);
  // With no over flag, OptimierungAlles uses the same factor 1.093 as in the statistics test.
  const double k = double(fGrid->ClientWidth()) / 13 * 1.093;
  EXPECT_EQ(Width("Name"), int(std::trunc(2 * k)));
}

TEST_F(LumolookDBGridTest, AColumnWithoutValuesGetsWidth2AndAGreyTitle) {
  QList<TColumn> columns = fGrid->Columns();
  TColumn leer;  // a column that shows no field
  leer.TitleCaption = "Leer";
  leer.Width = 80;
  columns.append(leer);
  // Column 1 is Name in the fixture's order. Its grey title is turned back to black because the
  // field now has values.
  columns[1].TitleFontColor = cGrey;  // Name was not printed; it has values now
  fGrid->SetColumns(columns);
  fLook.OptimierungMittel(fGrid, 1.0, false);
  // The added column has no field and so no values: it shrinks from 80 to the minimum of 2 and its
  // title goes grey.
  EXPECT_EQ(fGrid->Column(5).Width, 2);
  EXPECT_EQ(fGrid->Column(5).TitleFontColor, cGrey);
  EXPECT_EQ(ColumnOf("Name").TitleFontColor, cBlack);
  EXPECT_GT(Width("Name"), 2);
}

TEST_F(LumolookDBGridTest, OptimisationLeavesTheTableAfterTheLastScannedRecord) {
  fData.EmptyDataSet();
  for (int i = 1; i <= 40; ++i) Add(i, "N", i, 0, false);
  fData.First();
  // OptimierungKurz scans 30 records from the first, so the table is left on record 31. The
  // display is switched on again afterwards.
  fLook.OptimierungKurz(fGrid, 1.0, false);
  EXPECT_EQ(fData.RecNo(), 31);
  EXPECT_FALSE(fData.ControlsDisabled());
  // The grid follows the table once the display is on again.
  EXPECT_EQ(fGrid->currentIndex().row(), 30);
  // OptimierungMittel scans further than 30. With only 40 rows it stops on the last one.
  fLook.OptimierungMittel(fGrid, 1.0, false);
  EXPECT_EQ(fData.RecNo(), 40);
}

TEST_F(LumolookDBGridTest, EmptyTableGreysTheTitlesAndKeepsTheWidths) {
  fData.EmptyDataSet();
  const int before = Width("Name");
  fLook.OptimierungAlles(fGrid, 1.0, false);
  // With no values to measure, the widths stay as they were and only the titles go grey.
  EXPECT_EQ(Width("Name"), before);
  EXPECT_TRUE(fLook.IsSpalteDruckStatusGrau(fGrid, "Name"));
}

TEST_F(LumolookDBGridTest, ColumnWidthsScaleWithTheFont) {
  fLook.SpalteDisplayWidth(fGrid, "Nr", 100);
  fLook.SpalteDisplayWidth(fGrid, "Name", 2);
  fLook.SpalteDisplayWidth(fGrid, "Betrag", 55);
  // Widths scale by the new size over the old: 100 x 12 / 10 = 120 and 55 x 12 / 10 = 66. A width
  // of 2 is kept as the minimum.
  EXPECT_EQ(fLook.NurSpaltenbreiteNeuBerechnen(fGrid, 10, 12), 10);
  EXPECT_EQ(Width("Nr"), 120);
  EXPECT_EQ(Width("Name"), 2);
  EXPECT_EQ(Width("Betrag"), 66);
  // A size below 6 counts as 6.
  fLook.NurSpaltenbreiteNeuBerechnen(fGrid, 4, 9);
  // Size 4 counts as 6, so 120 x 9 / 6 = 180 and 66 x 9 / 6 = 99.
  EXPECT_EQ(Width("Nr"), 180);
  EXPECT_EQ(Width("Betrag"), 99);
  EXPECT_EQ(fLook.NurSpaltenbreiteNeuBerechnen(fGrid, 9, 9), 10);
  // Equal old and new sizes leave every width unchanged.
  EXPECT_EQ(Width("Nr"), 180);
}

TEST_F(LumolookDBGridTest, FontAndColumnsScaleTogetherOnce) {
  fLook.SpalteDisplayWidth(fGrid, "Nr", 100);
  const int height = fGrid->Height();
  EXPECT_EQ(fLook.SchriftUndSpaltenNeuBerechnen(fGrid, 10, 12), 12);
  EXPECT_EQ(Width("Nr"), 120);
  // The height scales by the same 12 / 10, rounded: a height of 200 would become 240.
  EXPECT_EQ(fGrid->Height(), int(std::lround(height * 1.2)));
}

TEST_F(LumolookDBGridTest, FloatFieldsGetTwoDecimals) {
  fLook.DisplayFormatStandardAll(fGrid);
  EXPECT_EQ(fData.FieldByName("Betrag")->DisplayFormat(), "#0.00");
  // Only float fields get the two-decimal format; the integer field Nr keeps an empty format.
  EXPECT_EQ(fData.FieldByName("Nr")->DisplayFormat(), "");
  fData.First();
  // Model column 2 is Betrag; row 0's value 12.5 shows as "12.50" through the new format.
  EXPECT_EQ(fGrid->model()->data(fGrid->model()->index(0, 2)).toString(), "12.50");
}

TEST_F(LumolookDBGridTest, OrderTitlesAndVisibility) {
  // The field name matches regardless of case, and 99, beyond the last place, puts Nr last.
  fLook.FeldIndexNeuSetzen(fGrid, "nr", 99);
  EXPECT_EQ(fGrid->Column(4).FieldName, "Nr");
  fLook.SpalteReihenfolgeIndexEinstellen(fGrid,
                                         {"Aktiv", "Datum", "Fehlt", "Name", "Betrag", "Nr"});
  // From the last entry to the first; entry 2 names no column, entry 5 lies beyond
  // the last place and goes there.
  QStringList order;
  // Order before: Name, Betrag, Datum, Aktiv, Nr. Step by step: Nr stays at place 4; Betrag to 4
  // gives Name, Datum, Aktiv, Nr, Betrag; Name to 3 gives Datum, Aktiv, Nr, Name, Betrag; Fehlt is
  // skipped; Datum to 1 and Aktiv to 0 give the result.
  for (const TColumn& c : fGrid->Columns()) order << c.FieldName;
  EXPECT_EQ(order, QStringList({"Aktiv", "Datum", "Nr", "Name", "Betrag"}));

  fLook.SpalteTitelAnpassen(fGrid, "Betrag", "Fr.");
  EXPECT_EQ(fGrid->TitleOf("Betrag"), "Fr.");
  fData.FieldByName("Datum")->SetDisplayLabel("Valuta");
  fLook.SpalteDBGridVisibleOFF(fGrid, "fr.");     // by title
  fLook.SpalteDBGridVisibleOFF(fGrid, "VALUTA");  // by display name
  EXPECT_FALSE(ColumnOf("Betrag").Visible);
  EXPECT_FALSE(ColumnOf("Datum").Visible);
  EXPECT_EQ(fGrid->VisibleColumnOf("Betrag"), -1);
  fLook.SpalteDBGridVisibleON(fGrid, "betrag");  // by field name
  fLook.SpalteDBGridVisibleON(fGrid, "Datum");
  EXPECT_TRUE(ColumnOf("Betrag").Visible);
  // The column named and every column after it in the current order (Aktiv, Datum, Nr, Name,
  // Betrag) are hidden, and the ones before it are left visible.
  fLook.SpalteDBGridVisibleOFFAbFeld(fGrid, "Nr");
  EXPECT_TRUE(ColumnOf("Datum").Visible);
  EXPECT_FALSE(ColumnOf("Nr").Visible);
  EXPECT_FALSE(ColumnOf("Name").Visible);
  EXPECT_FALSE(ColumnOf("Betrag").Visible);
  fLook.SpalteDBGridVisibleONAlle(fGrid);
  for (const TColumn& c : fGrid->Columns()) EXPECT_TRUE(c.Visible);
  fLook.SpalteDBGridVisibleOFFAlle(fGrid);
  for (const TColumn& c : fGrid->Columns()) EXPECT_FALSE(c.Visible);
}

TEST_F(LumolookDBGridTest, SortAndPrintStatusColours) {
  fLook.SpalteSortON(fGrid, "Name");
  EXPECT_EQ(ColumnOf("Name").Color, cLime);
  // Sorting marks a column with a lime background and a bold title.
  EXPECT_TRUE(fGrid->ColumnTitleFont(fGrid->ColumnOfField("Name")).bold());
  // The sorted column keeps its colour through the print status.
  fLook.SpalteDruckStatusGrau(fGrid, "Name");
  EXPECT_EQ(ColumnOf("Name").Color, cLime);
  EXPECT_TRUE(fLook.IsSpalteDruckStatusGrau(fGrid, "Name"));
  fLook.SpalteSortOFF(fGrid, "Name");
  EXPECT_EQ(ColumnOf("Name").Color, cSilver);
  EXPECT_FALSE(fGrid->ColumnTitleFont(fGrid->ColumnOfField("Name")).bold());
  // Change toggles the print status, switching between a black title on white and silver.
  fLook.SpalteDruckStatusChange(fGrid, "Name");
  EXPECT_EQ(ColumnOf("Name").TitleFontColor, cBlack);
  EXPECT_EQ(ColumnOf("Name").Color, cWhite);
  fLook.SpalteDruckStatusChange(fGrid, "Name");
  EXPECT_EQ(ColumnOf("Name").Color, cSilver);
  fLook.SpalteSortOFF(fGrid, "Nr");
  EXPECT_EQ(ColumnOf("Nr").Color, cWhite);

  fLook.SpalteDruckStatusGrau(fGrid, "Datum");
  fLook.SpalteDBGridVisibleOFF(fGrid, "Datum");
  // Grey titles are reset to black only on visible columns.
  fLook.GridTitelColorSilverZurueckstellen(fGrid);
  EXPECT_EQ(ColumnOf("Name").TitleFontColor, cBlack);
  EXPECT_EQ(ColumnOf("Datum").TitleFontColor, cGrey);  // hidden ones stay
  // The header shows the colour.
  EXPECT_EQ(fGrid->model()->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            cGrey);
}

TEST_F(LumolookDBGridTest, SortAdditionColoursTheFirstVisibleColumnOfTheField) {
  // An empty field name colours nothing and still reports success.
  EXPECT_TRUE(fLook.SortZusatzSpalteEinfaerben("", fGrid));
  fLook.SpalteDBGridVisibleOFF(fGrid, "Betrag");
  EXPECT_TRUE(fLook.SortZusatzSpalteEinfaerben("betrag", fGrid));
  // A hidden field's column is left uncoloured (its colour stays invalid), yet the call reports
  // success.
  EXPECT_FALSE(ColumnOf("Betrag").Color.isValid());
  EXPECT_TRUE(fLook.SortZusatzSpalteEinfaerben("Datum", fGrid));
  EXPECT_EQ(ColumnOf("Datum").Color, cLime);
  vcl::TDBGrid unbound(&fForm);
  // Without a dataset the call gives false.
  EXPECT_FALSE(fLook.SortZusatzSpalteEinfaerben("Datum", &unbound));
}

TEST_F(LumolookDBGridTest, AReadOnlyGridIsChangedAndStaysReadOnly) {
  fGrid->SetReadOnly(true);
  fLook.SpalteSortON(fGrid, "Name");
  fLook.OptimierungKurz(fGrid, 1.0, false);
  fLook.SpalteDruckStatusChange(fGrid, "Name");
  EXPECT_EQ(ColumnOf("Name").Color, cLime);
  // The look changes columns even on a read-only grid and leaves its read-only state as it found
  // it.
  EXPECT_TRUE(fGrid->ReadOnly());
}

}  // namespace
