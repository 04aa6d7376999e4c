// Text objects that grow with their text and push the objects below; display
// formats; vector paths; the font check before output.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/platform/report/uReportFixture.h"

using namespace report;
using namespace reporttest;

namespace {

// Builds a text object at left 0 in 8 pt Arial with the one-line height 15.12. The tests compare
// prepared heights against 15.12 to tell whether an object grew.
TReportObject Text(const QString& aName, double aTop, double aWidth, const QString& aText) {
  TReportObject o;
  o.Name = aName;
  o.Top = aTop;
  o.Width = aWidth;
  o.Height = 15.12;
  o.Text = aText;
  o.Font = {"Arial", 8, false};
  return o;
}

// Returns the first prepared item with that name. A missing name records a test failure and
// returns a static empty item, so the test carries on with zero values.
const TPreparedItem& Item(const TReport& aReport, const QString& aName) {
  for (const TPreparedItem& item : aReport.Prepared().Items)
    if (item.Name == aName) return item;
  static const TPreparedItem cNone;
  ADD_FAILURE() << "no item " << aName.toStdString();
  return cNone;
}

// A header band with a name that grows and pushes two lines; a third line is
// not pushed; a master band below; a footer at the bottom.
TReport GrowReport(const QString& aName) {
  TReport r;
  TReportPage page;
  page.Name = "Page1";
  TReportBand header;
  header.Name = "Kopf";
  header.Kind = bkPageHeader;
  header.Height = 80;
  header.FrameSides = fsBottom;
  // Name pushes Strasse and Ort, and Strasse pushes Ort again, so Ort is reached both directly and
  // through the chain.
  TReportObject name = Text("Name", 0, 100, aName);
  name.CanGrow = true;
  name.Pushes = {"Strasse", "ORT"};  // names without regard to case
  TReportObject strasse = Text("Strasse", 16, 100, "Bahnhofstrasse 7");
  strasse.CanGrow = true;
  strasse.Pushes = {"Ort"};
  // Ort comes first in Objects although the two objects after it push it.
  header.Objects = {Text("Ort", 32, 100, "8001 Zuerich"), name, strasse,
                    Text("Daneben", 16, 100, "fix")};
  // Daneben has the same top as Strasse but lies to its right and is named in no Pushes list, so
  // it must not move.
  header.Objects[3].Left = 200;
  TReportBand master;
  master.Name = "Mitte";
  master.Kind = bkMasterData;
  master.Top = 100;
  master.Height = 20;
  master.Objects = {Text("Bild", 0, 100, "x")};
  TReportBand footer;
  footer.Name = "Fuss";
  footer.Kind = bkPageFooter;
  footer.Height = 100;
  // A width of 50 forces this text onto several lines, so a footer object grows while the footer
  // itself keeps its place.
  TReportObject fussText = Text("FussText", 0, 50, "viele Worte die nicht in eine Zeile passen");
  fussText.CanGrow = true;
  footer.Objects = {fussText};
  page.Bands = {header, master, footer};
  r.Pages() = {page};
  return r;
}

// The two reports differ only in the name's text, so every difference in position comes from that
// one object growing.
TEST(ReportGrow, AGrownTextPushesWhatItNamesAndItsBandGrows) {
  TReport shortName = GrowReport("Pia Rutschmann");
  ASSERT_TRUE(shortName.PrepareReport());
  TReport longName = GrowReport("MUSTER TREUHAND UND VERWALTUNGSGESELLSCHAFT AG");
  ASSERT_TRUE(longName.PrepareReport());

  const TPreparedItem& before = Item(shortName, "Name");
  const TPreparedItem& after = Item(longName, "Name");
  EXPECT_DOUBLE_EQ(before.Height, 15.12) << "one line keeps the template's height";
  const double growth = after.Height - before.Height;
  EXPECT_GT(growth, 2 * 10.0) << "three or more lines at 8 pt in 100 units";
  for (const char* pushed : {"Strasse", "Ort"})
    EXPECT_NEAR(Item(longName, pushed).Top - Item(shortName, pushed).Top, growth, 1e-9) << pushed;
  EXPECT_DOUBLE_EQ(Item(longName, "Daneben").Top, Item(shortName, "Daneben").Top);

  // The band's frame and the band below move down by the lowest object's move.
  const auto frameTop = [](const TReport& r) {
    for (const TPreparedItem& item : r.Prepared().Items)
      if (item.Kind == okLine && item.Name == "Kopf") return item.Top;
    return -1.0;
  };
  EXPECT_NEAR(frameTop(longName) - frameTop(shortName), growth, 1e-9);
  EXPECT_NEAR(Item(longName, "Bild").Top - Item(shortName, "Bild").Top, growth, 1e-9);
  // The footer keeps its place on the bottom margin; its text still grows.
  EXPECT_DOUBLE_EQ(Item(longName, "FussText").Top, Item(shortName, "FussText").Top);
  EXPECT_GT(Item(longName, "FussText").Height, 15.12);
}

// Strasse gets a long text too, so both objects grow. Strasse moves by Name's growth, and Ort,
// below both, moves by the sum of the two.
TEST(ReportGrow, PushesAddUpDownAChain) {
  const QString longText = "MUSTER TREUHAND UND VERWALTUNGSGESELLSCHAFT AG";
  TReport r = GrowReport(longText);
  r.FindObject("Strasse")->Text = "Obere Roetelstrasse-Ueberfuehrung 123b";
  ASSERT_TRUE(r.PrepareReport());
  const double nameGrowth = Item(r, "Name").Height - 15.12;
  const double strasseGrowth = Item(r, "Strasse").Height - 15.12;
  ASSERT_GT(strasseGrowth, 0);
  EXPECT_NEAR(Item(r, "Strasse").Top, 16 + nameGrowth, 1e-9);
  EXPECT_NEAR(Item(r, "Ort").Top, 32 + nameGrowth + strasseGrowth, 1e-9);
}

TEST(ReportGrow, AWideGapIsUsedUpBeforeObjectsFurtherDownMove) {
  // A grows; B lies 30 units below it, C lies so far below that it stays; D
  // overlapped A in the template and keeps that overlap.
  const auto prepare = [](const QString& aText) {
    TReport r = GrowReport(aText);
    TReportBand& band = *r.FindBand("Kopf");
    // A's one-line bottom is at 15.12, so B at 45.12 lies 30 units below it. C at 200 lies far
    // below. D at 10 already overlaps A, which spans 0 to 15.12.
    band.Objects = {Text("A", 0, 100, aText), Text("B", 45.12, 100, "b"), Text("C", 200, 100, "c"),
                    Text("D", 10, 100, "d")};
    band.Objects[0].CanGrow = true;
    band.Objects[0].Pushes = {"B", "C", "D"};
    EXPECT_TRUE(r.PrepareReport());
    return r;
  };
  const TReport kurz = prepare("kurz");
  EXPECT_DOUBLE_EQ(Item(kurz, "B").Top, 45.12);
  const TReport lang = prepare("MUSTER TREUHAND UND VERWALTUNGSGESELLSCHAFT AG UND NOCH MEHR TEXT");
  const TPreparedItem& a = Item(lang, "A");
  const double growth = a.Height - 15.12;
  ASSERT_GT(a.Top + a.Height, 45.12) << "A must reach into the gap for this case";
  EXPECT_NEAR(Item(lang, "B").Top, a.Top + a.Height + 3.78, 1e-9) << "1 mm below A's new bottom";
  EXPECT_LT(Item(lang, "B").Top - 45.12, growth) << "the gap was used up first";
  // C stays where it is because A's new bottom does not come near it.
  EXPECT_DOUBLE_EQ(Item(lang, "C").Top, 200);
  // D moves by the full growth to keep its overlap, while B moves less because its gap took up
  // part of the growth.
  EXPECT_NEAR(Item(lang, "D").Top, 10 + growth, 1e-9);
}

// Each case removes one condition for growing: the CanGrow flag, word wrap or visibility. In each
// case Ort stays at its template top of 32, because nothing pushes it.
TEST(ReportGrow, OnlyTextsMarkedToGrowGrow) {
  struct TCase {
    const char* What;
    bool CanGrow, WordWrap, Visible;
  };
  const TCase cases[] = {
      {"not marked", false, true, true},
      {"no word wrap", true, false, true},
      {"hidden", true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TReport r = GrowReport("MUSTER TREUHAND UND VERWALTUNGSGESELLSCHAFT AG");
    r.FindObject("Name")->CanGrow = c.CanGrow;
    r.FindObject("Name")->WordWrap = c.WordWrap;
    r.FindObject("Name")->Visible = c.Visible;
    ASSERT_TRUE(r.PrepareReport());
    EXPECT_DOUBLE_EQ(Item(r, "Ort").Top, 32);
    // The height of a hidden object is not checked; only a visible one must keep the template
    // height.
    if (c.Visible) {
      EXPECT_DOUBLE_EQ(Item(r, "Name").Height, 15.12);
    }
  }
}

TEST(ReportFormat, BlocksAndNumbers) {
  TDisplayFormat blocks;
  blocks.Kind = fmBlocks;
  TDisplayFormat amount;
  amount.Kind = fmNumber;
  const TDisplayFormat none;
  struct TCase {
    int Line;
    const TDisplayFormat& Format;
    const char* In;
    const char* Out;
  };
  // Blocks puts a space after every four characters, and input that is already spaced comes out
  // the same; a value of one block or less is unchanged. Number adds a space every three integer
  // digits, pads or trims to two decimals and drops leading zeros, so "12.3400" gives "12.34" and
  // "007.10" gives "7.10". Input that would need rounding or uses other separators is returned
  // unchanged.
  const TCase cases[] = {
      {__LINE__, blocks, "CH4431999123000889012", "CH44 3199 9123 0008 8901 2"},
      {__LINE__, blocks, "CH44 3199 9123 0008 8901 2", "CH44 3199 9123 0008 8901 2"},
      {__LINE__, blocks, "CH44", "CH44"},
      {__LINE__, blocks, "", ""},
      {__LINE__, amount, "1234567.80", "1 234 567.80"},
      {__LINE__, amount, "150.00", "150.00"},
      {__LINE__, amount, "150", "150.00"},
      {__LINE__, amount, "1234.5", "1 234.50"},
      {__LINE__, amount, "999999999.99", "999 999 999.99"},
      {__LINE__, amount, "1000", "1 000.00"},
      {__LINE__, amount, "0.5", "0.50"},
      {__LINE__, amount, "007.10", "7.10"},
      {__LINE__, amount, "-2500.00", "-2 500.00"},
      {__LINE__, amount, "12.3400", "12.34"},
      // Never rounded, never guessed: shown as it stands.
      {__LINE__, amount, "12.345", "12.345"},
      {__LINE__, amount, "1'949.75", "1'949.75"},
      {__LINE__, amount, "12,50", "12,50"},
      {__LINE__, amount, "", ""},
      {__LINE__, none, "1234567.80", "1234567.80"},
  };
  // Each case records __LINE__, so a failure names the row of the table.
  for (const TCase& c : cases)
    EXPECT_EQ(FormatDisplay(c.In, c.Format), QString(c.Out)) << "line " << c.Line;
  // With an apostrophe as separator and zero decimals, 1234567 is grouped in threes and gets no
  // fraction part.
  TDisplayFormat apostrophe = amount;
  apostrophe.ThousandSeparator = "'";
  apostrophe.Decimals = 0;
  EXPECT_EQ(FormatDisplay("1234567", apostrophe), "1'234'567");
}

TEST(ReportPath, PathDataIsReadOrRefused) {
  struct TCase {
    int Line;
    const char* Data;
    bool Good;
    size_t Steps;
  };
  // Steps counts commands, each Z included, so the third row gives six. Empty data is good with no
  // steps. Refused are: a command glued to a number, a path that does not begin with M, too few or
  // non-numeric operands, unknown Q, lowercase m, overflowing, NaN or infinite numbers, and digits
  // outside ASCII.
  const TCase cases[] = {
      {__LINE__, "", true, 0},
      {__LINE__, "M 0 11.34 L 0 0 L 11.34 0", true, 3},
      {__LINE__, "M 0,0 C 1,2 3,4 5,6 Z M 7 8 L 9 -1 Z", true, 6},
      {__LINE__, "M0 0", false, 0},   // commands and numbers stand apart
      {__LINE__, "L 1 1", false, 0},  // no current point
      {__LINE__, "M 1", false, 0},
      {__LINE__, "M 1 x", false, 0},
      {__LINE__, "M 1 1 Q 2 2 3 3", false, 0},
      {__LINE__, "M 1e300 0", false, 0},
      {__LINE__, "m 1 1", false, 0},
      {__LINE__, "M .5 +2. L 1e2 -0.25", true, 2},
      {__LINE__, "M 1 1.5.2", false, 0},
      {__LINE__, "M nan 0", false, 0},
      {__LINE__, "M inf 0", false, 0},
      {__LINE__, "M 1 \u0663", false, 0},  // digits of other scripts are no numbers
  };
  for (const TCase& c : cases) {
    std::vector<TPathStep> steps;
    EXPECT_EQ(ParsePath(c.Data, steps), c.Good) << "line " << c.Line;
    if (c.Good) {
      EXPECT_EQ(steps.size(), c.Steps) << "line " << c.Line;
    }
  }
  std::vector<TPathStep> steps;
  // A leading dot, an explicit plus and a trailing dot are all read as numbers, and the exponent
  // is applied, so 1e2 gives 100.
  ASSERT_TRUE(ParsePath("M .5 +2. L 1e2 -0.25", steps));
  EXPECT_EQ(steps[0].Points, (std::vector<double>{0.5, 2}));
  EXPECT_EQ(steps[1].Points, (std::vector<double>{100, -0.25}));
}

// A template object of the given kind and keys, loaded alone.
bool LoadsWith(const QJsonObject& aObject) {
  // Wraps the object in the smallest template the loader accepts: a root with the format name and
  // version 1, one page and one footer band. The result is true when loading reports no error.
  QJsonObject band{{"Name", "B"}, {"Kind", "PageFooter"}, {"Objects", QJsonArray{aObject}}};
  QJsonObject page{{"Name", "Page1"}, {"Bands", QJsonArray{band}}};
  QJsonObject root{{"Format", "LumoReport"}, {"Version", 1}, {"Pages", QJsonArray{page}}};
  TReport r;
  return r.LoadFromBytes(QJsonDocument(root).toJson()).Ok();
}

TEST(ReportPath, TemplateKeysOfGrowingFormatsAndPaths) {
  const QJsonObject text{{"Name", "T"}, {"Kind", "Text"}};
  const QJsonObject path{{"Name", "P"}, {"Kind", "Path"}};
  // Takes the object by value, so each call adds its key to a fresh copy of text or path.
  auto with = [](QJsonObject aObject, const QString& aKey, const QJsonValue& aValue) {
    aObject[aKey] = aValue;
    return aObject;
  };
  // Pushes must be an array of non-empty names, and CanGrow must be a bool, not 1. A DisplayFormat
  // with an unknown Kind, a BlockSize of 0 or fractional Decimals is refused. Path text must parse
  // as ParsePath does, so "L 1" with one number fails.
  EXPECT_TRUE(LoadsWith(with(text, "Pushes", QJsonArray{"A", "B"})));
  EXPECT_FALSE(LoadsWith(with(text, "Pushes", "A")));
  EXPECT_FALSE(LoadsWith(with(text, "Pushes", QJsonArray{""})));
  EXPECT_FALSE(LoadsWith(with(text, "CanGrow", 1)));
  EXPECT_TRUE(LoadsWith(with(text, "DisplayFormat", QJsonObject{{"Kind", "Number"}})));
  EXPECT_FALSE(LoadsWith(with(text, "DisplayFormat", QJsonObject{{"Kind", "Money"}})));
  EXPECT_FALSE(LoadsWith(with(text, "DisplayFormat", QJsonObject{{"BlockSize", 0}})));
  EXPECT_FALSE(LoadsWith(with(text, "DisplayFormat", QJsonObject{{"Decimals", 1.5}})));
  EXPECT_TRUE(LoadsWith(with(path, "Path", "M 0 0 L 1 1")));
  EXPECT_FALSE(LoadsWith(with(path, "Path", "M 0 0 L 1")));

  // What is saved loads back the same.
  TReport r = GrowReport("x");
  r.FindObject("Name")->DisplayFormat.Kind = fmBlocks;
  TReport loaded;
  ASSERT_TRUE(loaded.LoadFromBytes(r.SaveToBytes()).Ok());
  // Saving the loaded copy gives the same bytes again, so the round trip loses or reorders
  // nothing.
  EXPECT_EQ(loaded.SaveToBytes(), r.SaveToBytes());
  // Pushes keep the case they were written in ("ORT"), even though matching ignores case.
  EXPECT_EQ(loaded.FindObject("Name")->Pushes, QStringList({"Strasse", "ORT"}));
  EXPECT_EQ(loaded.FindObject("Name")->DisplayFormat.Kind, fmBlocks);
}

// --- columns ----------------------------------------------------------------------------

// A footer with one column: a heading and three address lines, a block whose
// text is empty, and a block of one line; each object at a template place of
// its own, far apart.
TReport ColumnReport(double aBottom, const QString& aStrasse = "Bahnhofstrasse 7") {
  TReport r;
  TReportPage page;
  page.Name = "Page1";
  TReportBand footer;
  footer.Name = "Fuss";
  footer.Kind = bkPageFooter;
  footer.Height = 400;
  TReportObject titel = Text("Titel", 10, 150, "Konto");
  titel.Font = {"Arial", 6, true};
  footer.Objects = {titel,
                    Text("Name", 50, 250, "Muster Treuhand AG"),
                    Text("Strasse", 90, 250, aStrasse),
                    Text("Ort", 130, 250, "8001 Zuerich"),
                    Text("Leer", 170, 250, ""),
                    Text("Referenz", 210, 250, "00 00000 00000 01230 00000 47116")};
  // The column runs from Top 20 down to aBottom within the band. Lines sit at a LinePitch of 9 pt
  // and may shrink to MinSize 7 pt. The heading "titel" refers to the object Titel despite the
  // case, and headings keep their font size when the other lines shrink.
  TReportColumn column;
  column.Name = "Spalte";
  column.Top = 20;
  column.Bottom = aBottom;
  column.LinePitch = 9;
  column.MinSize = 7;
  column.Headings = {"titel"};
  column.Blocks = {{"Titel", "Name", "Strasse", "Ort"}, {"Leer"}, {"Referenz"}};
  footer.Columns = {column};
  page.Bands = {footer};
  r.Pages() = {page};
  return r;
}

// The pitch is measured between baselines, because text boxes of different font sizes place their
// first baseline at different depths.
double Baseline(const TPreparedItem& aItem) { return aItem.Top + MeasureText(aItem).Baseline; }

TEST(ReportColumn, BlocksFlowAtThePitchAndStepDownWhenTheColumnIsShort) {
  const double pitch = 9 * cUnitsPerPt;
  TReport roomy = ColumnReport(300);
  ASSERT_TRUE(roomy.PrepareReport());
  const TPreparedItem& titel = Item(roomy, "Titel");
  // prepared.Height - 400 is where the 400-high footer begins on the page, so this checks Titel's
  // offset inside the band.
  EXPECT_NEAR(titel.Top - roomy.Prepared().Height + 400, 20, 0.01) << "the first line at the top";
  EXPECT_NEAR(Baseline(Item(roomy, "Name")) - Baseline(titel), pitch, 0.01);
  EXPECT_NEAR(Baseline(Item(roomy, "Ort")) - Baseline(Item(roomy, "Strasse")), pitch, 0.01);
  // The empty block takes no room: one blank line before the next block.
  EXPECT_NEAR(Baseline(Item(roomy, "Referenz")) - Baseline(Item(roomy, "Ort")), 2 * pitch, 0.01);
  EXPECT_DOUBLE_EQ(Item(roomy, "Name").Font.Size, 8);

  // An empty street takes no line either.
  TReport ohneStrasse = ColumnReport(300, "");
  ASSERT_TRUE(ohneStrasse.PrepareReport());
  EXPECT_NEAR(Baseline(Item(ohneStrasse, "Ort")) - Baseline(Item(ohneStrasse, "Name")), pitch,
              0.01);

  // Six lines of 9 pt (72 units) end about 69.5 units below the top, as the
  // heading's text box begins there; at 7.5 pt on 8.5 pt they end by 68. The
  // heading keeps its size.
  TReport knapp = ColumnReport(20 + 68);
  ASSERT_TRUE(knapp.PrepareReport());
  EXPECT_DOUBLE_EQ(Item(knapp, "Name").Font.Size, 7.5);
  EXPECT_DOUBLE_EQ(Item(knapp, "Titel").Font.Size, 6);
  EXPECT_NEAR(Item(knapp, "Ort").LinePitch, 8.5 * cUnitsPerPt, 0.01);
  // Too short even at the least size: the texts run on, nothing is dropped.
  TReport zuKurz = ColumnReport(20 + 30);
  ASSERT_TRUE(zuKurz.PrepareReport());
  EXPECT_DOUBLE_EQ(Item(zuKurz, "Name").Font.Size, 7);
  EXPECT_GT(Item(zuKurz, "Referenz").Top, Item(zuKurz, "Ort").Top);

  // Columns load back as saved; a column without blocks or pitch is refused.
  TReport loaded;
  ASSERT_TRUE(loaded.LoadFromBytes(roomy.SaveToBytes()).Ok());
  EXPECT_EQ(loaded.SaveToBytes(), roomy.SaveToBytes());
  ASSERT_EQ(loaded.FindBand("Fuss")->Columns.size(), 1u);
  EXPECT_EQ(loaded.FindBand("Fuss")->Columns[0].Blocks.size(), 3u);
  QJsonObject root = QJsonDocument::fromJson(roomy.SaveToBytes()).object();
  // Changes one key of the saved column, or removes it when the value is undefined. It then
  // rebuilds the nested objects from the inside out, since QJsonObject values are copies, and
  // returns whether the loader refuses the result.
  const auto refused = [&](const QString& aKey, const QJsonValue& aValue) {
    QJsonObject page = root["Pages"].toArray()[0].toObject();
    QJsonObject band = page["Bands"].toArray()[0].toObject();
    QJsonObject column = band["Columns"].toArray()[0].toObject();
    if (aValue.isUndefined())
      column.remove(aKey);
    else
      column[aKey] = aValue;
    band["Columns"] = QJsonArray{column};
    page["Bands"] = QJsonArray{band};
    QJsonObject changed = root;
    changed["Pages"] = QJsonArray{page};
    TReport r;
    return !r.LoadFromBytes(QJsonDocument(changed).toJson()).Ok();
  };
  // Blocks must be present and must be an array of arrays, LinePitch must be present, and a Bottom
  // of 0 is refused; MinSize may be left out.
  EXPECT_TRUE(refused("Blocks", QJsonValue::Undefined));
  EXPECT_TRUE(refused("Blocks", QJsonArray{"Name"}));
  EXPECT_TRUE(refused("LinePitch", QJsonValue::Undefined));
  EXPECT_TRUE(refused("Bottom", 0));
  EXPECT_FALSE(refused("MinSize", QJsonValue::Undefined));
}

TEST(ReportFonts, ArialResolvesToItsTwinAndAnUnknownFamilyIsRefused) {
  // Arial may resolve to itself or to one of the two other families, depending on the fonts
  // installed.
  EXPECT_TRUE(QStringList({"Arial", "Liberation Sans", "Arimo"})
                  .contains(ResolvedFontFamily("Arial", true)));
  TReport r = GrowReport("x");
  ASSERT_TRUE(r.PrepareReport());
  EXPECT_TRUE(CheckFonts(r.Prepared()).Ok())
      << CheckFonts(r.Prepared()).Beschreibung().toStdString();

  // An unknown family on a visible text with content makes CheckFonts fail with an input error.
  // ExportPdfToBytes returns that same error and leaves the output empty.
  r.FindObject("Daneben")->Font.Name = "Keine Solche Schrift";
  ASSERT_TRUE(r.PrepareReport());
  const rtl::TFehler fehler = CheckFonts(r.Prepared());
  EXPECT_EQ(fehler.Art(), rtl::TFehler::TArt::Eingabe);
  EXPECT_TRUE(
      fehler.Text().startsWith("die Schrift \"Keine Solche Schrift\" ist nicht installiert"))
      << fehler.Beschreibung().toStdString();
  QByteArray pdf;
  EXPECT_EQ(ExportPdfToBytes(r.Prepared(), TPdfOptions(), pdf), fehler);
  EXPECT_TRUE(pdf.isEmpty());
  // A text that shows nothing needs no font.
  r.FindObject("Daneben")->Text.clear();
  ASSERT_TRUE(r.PrepareReport());
  EXPECT_TRUE(CheckFonts(r.Prepared()).Ok());
}

}  // namespace
