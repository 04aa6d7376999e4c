// Templates: loading, saving, refusing damaged files, finding objects, and
// preparing a page from a template and a bound table.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/fs/uFs.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uTempDrives.h"

using namespace report;
using namespace reporttest;

namespace {

// A small template with one object of each kind.
TReport SmallReport() {
  // Builds one footer band holding a text, a picture, a line and a hidden QR object. The
  // damaged-template test edits the saved form by literal text ("\"Height\": 18.9", "\"Left\":
  // 1.25", "\"Bin\": 3", "\"LeftMargin\": 5.5", "\"Frame\": \"LT\"", "\"Kind\": \"Line\"",
  // "\"Name\": \"Titel\""), so changing one of these values here makes that test's anchor check
  // fail.
  TReport r;
  TReportPage page;
  page.Name = "Page1";
  page.LeftMargin = 5.5;
  page.RightMargin = 5.5;
  page.TopMargin = 10;
  page.BottomMargin = 5;
  // A whole number; the "bin not whole" case turns it into 2.5 to show the loader refuses
  // fractions.
  page.Bin = 3;
  TReportBand band;
  band.Name = "Band1";
  band.Kind = bkPageFooter;
  band.Top = 10;
  band.Height = 200;
  // Saved as "LT", the text the "bad frame side" case looks for and spoils.
  band.FrameSides = fsTop | fsLeft;
  band.FrameStyle = lsDot;
  TReportObject text;
  text.Name = "Titel";
  text.Left = 1.25;
  text.Top = 2.5;
  text.Width = 100;
  text.Height = 18.9;
  // Umlauts and escaped quotes must come back unchanged, because the round trip compares the saved
  // bytes and the text exactly.
  text.Text = "Grüße [Zahlschein.\"KundenName\"]";
  text.Font = {"Arial", 11, true};
  text.HAlign = haRight;
  text.WordWrap = false;
  text.Clipped = false;
  TReportObject picture;
  picture.Name = "Bild";
  picture.Kind = okPicture;
  picture.Width = picture.Height = 20;
  picture.PictureFile = "C:\\DATA\\bild.bmp";
  // The length is passed explicitly so the embedded zero byte and the bytes after it are kept;
  // built from the pointer alone, the array would stop at the NUL.
  picture.PictureData = QByteArray("\x89PNG\0\1\2", 7);
  picture.Center = true;
  picture.TransparentWhite = true;
  TReportObject line;
  line.Name = "Linie";
  line.Kind = okLine;
  line.Height = 50;
  line.LineStyle = lsDot;
  line.LineWidth = 0.5;
  TReportObject qr;
  qr.Name = "QR";
  qr.Kind = okQrCode;
  qr.Width = qr.Height = 173.86;
  qr.Text = "SPC\n0200";
  // Hidden so that a round trip must keep a false flag, which is checked after loading.
  qr.Visible = false;
  band.Objects = {text, picture, line, qr};
  page.Bands = {band};
  r.Pages() = {page};
  return r;
}

// Saving the loaded copy must give the same bytes as saving the original, so save output depends
// only on the template's content.
TEST(ReportTemplate, SmallTemplateSurvivesSaveAndLoad) {
  const TReport original = SmallReport();
  TReport loaded;
  // A successful load returns an error object equal to a default-constructed one.
  ASSERT_EQ(loaded.LoadFromBytes(original.SaveToBytes()), rtl::TFehler());
  EXPECT_EQ(loaded.SaveToBytes(), original.SaveToBytes());
  TReportObject* text = loaded.FindObject("Titel");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, "Grüße [Zahlschein.\"KundenName\"]");
  EXPECT_DOUBLE_EQ(text->Left, 1.25);
  EXPECT_DOUBLE_EQ(text->Height, 18.9);
  EXPECT_TRUE(text->Font.Bold);
  EXPECT_EQ(text->HAlign, haRight);
  EXPECT_FALSE(text->WordWrap);
  TReportObject* picture = loaded.FindObject("Bild");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PictureData, QByteArray("\x89PNG\0\1\2", 7));
  EXPECT_EQ(picture->PictureFile, "C:\\DATA\\bild.bmp");
  EXPECT_TRUE(picture->Center && picture->TransparentWhite && !picture->Stretched);
  EXPECT_FALSE(loaded.FindObject("QR")->Visible);
  EXPECT_EQ(loaded.FindObject("Linie")->LineStyle, lsDot);
  // Bands and pages are found regardless of letter case: "band1" finds "Band1", and "PAGE1" finds
  // "Page1".
  TReportBand* band = loaded.FindBand("band1");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->FrameSides, fsTop | fsLeft);
  EXPECT_EQ(band->Kind, bkPageFooter);
  EXPECT_EQ(loaded.FindPage("PAGE1")->Bin, 3);
}

TEST(ReportTemplate, BillTemplateSurvivesFileRoundTrip) {
  TTempDrives drives;
  ASSERT_TRUE(fs::ForceDirectories("C:\\RORIDUZ"));
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\RORIDUZ\\ReportZahlschein.fr3", TemplateBytes()));
  TReport first;
  // The path differs in case from the one written, so this load relies on paths on the test drives
  // resolving without regard to case.
  ASSERT_EQ(first.LoadFromFile("C:\\roriduz\\reportzahlschein.fr3"), rtl::TFehler());
  ASSERT_EQ(first.SaveToFile("C:\\RORIDUZ\\Kopie.fr3"), rtl::TFehler());
  TReport second;
  ASSERT_TRUE(second.LoadFromFile("C:\\RORIDUZ\\Kopie.fr3").Ok());
  // Compared with the first load's save, not with TemplateBytes, so the test does not require that
  // saving reproduces the fixture file byte for byte.
  EXPECT_EQ(second.SaveToBytes(), first.SaveToBytes());
}

// Loading the same file again gives the template as it is on disk, not as a
// preparation changed it; changed bytes are read anew, damaged ones refused.
TEST(ReportTemplate, ReloadingAFileGivesItsContentAsWritten) {
  TTempDrives drives;
  const QString path = "C:\\RORIDUZ\\ReportZahlschein.fr3";
  ASSERT_TRUE(fs::ForceDirectories("C:\\RORIDUZ"));
  ASSERT_TRUE(fs::WriteFileAtomic(path, TemplateBytes()));
  TReport r;
  ASSERT_TRUE(r.LoadFromFile(path).Ok());
  const QByteArray asWritten = r.SaveToBytes();
  // These edits change only the in-memory template; the reload below must discard them.
  r.FindObject("Barcode2D1")->Height = 217.32;
  r.FindObject("TitelZahlteil")->Visible = false;
  ASSERT_TRUE(r.LoadFromFile(path).Ok());
  EXPECT_EQ(r.SaveToBytes(), asWritten);

  // Writes a different valid template to the same path to show that a reload reads the bytes anew.
  TReport other;
  ASSERT_TRUE(other.LoadFromBytes(TemplateBytes()).Ok());
  other.FindObject("TitelZahlteil")->Text = "Anders";
  ASSERT_TRUE(fs::WriteFileAtomic(path, other.SaveToBytes()));
  ASSERT_TRUE(r.LoadFromFile(path).Ok());
  EXPECT_EQ(r.FindObject("TitelZahlteil")->Text, "Anders");

  // A damaged file must fail with an input error whose text starts with the path and whose source
  // is LoadFromBytes.
  ASSERT_TRUE(fs::WriteFileAtomic(path, "{ damaged"));
  EXPECT_EQ(r.LoadFromFile(path), rtl::TFehler(rtl::TFehler::TArt::Eingabe,
                                               path + ": not a report template", "LoadFromBytes"));
  // The template loaded before the failure, with "Anders", stays in place.
  EXPECT_EQ(r.FindObject("TitelZahlteil")->Text, "Anders");
}

TEST(ReportTemplate, BillTemplateHoldsEveryNamedObject) {
  TReport r;
  ASSERT_EQ(r.LoadFromBytes(TemplateBytes()), rtl::TFehler());
  ASSERT_NE(r.FindPage("Page1"), nullptr);
  for (const char* band : {"PageHeader1", "MasterData1", "PageFooter1"})
    EXPECT_NE(r.FindBand(band), nullptr) << band;
  struct TCase {
    const char* Name;
    TObjectKind Kind;
  };
  const TCase cases[] = {
      {"Memo13", okText},
      {"AbsenderZeile3", okText},
      {"WerbeBild", okPicture},
      {"Line1", okLine},
      {"Barcode2D1", okQrCode},
      {"SchweizerKreuzGrund", okPath},
      {"PictureSchweizerKreuz", okPath},
      {"LeerBetragRahmen1", okPath},
      {"LeerBetragRahmen2", okPath},
      {"ZahlbarDurchLeerRahmen1", okPath},
      {"ZahlbarDurchLeerRahmen2", okPath},
      {"ZahlbarDurchLeerTitel1", okText},
      {"ZahlbarDurchLeerTitel2", okText},
      {"LinieTrennung", okLine},
      {"SchereTrennung", okPath},
      {"SchereLine1", okPath},
      {"SubTitelReferenz1", okText},
      {"SubTitelReferenz2", okText},
      {"TotalBetrag1", okText},
      {"TotalBetrag2", okText},
      {"SubTitelAnnahmestelle", okText},
      {"KundenPlzOrt2", okText},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TReportObject* o = r.FindObject(c.Name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Kind, c.Kind);
  }
  // An unknown name gives nullptr rather than a default object.
  EXPECT_EQ(r.FindObject("Nirgends"), nullptr);
  // The Swiss cross: black over a white ground.
  EXPECT_EQ(r.FindObject("SchweizerKreuzGrund")->Color, 0xFFFFFFu);
  // Colours are compared as 0xRRGGBB numbers.
  EXPECT_EQ(r.FindObject("PictureSchweizerKreuz")->Color, 0x000000u);
}

// Each case spoils the small template in one way; none may load, and the
// layout loaded before stays.
TEST(ReportTemplate, DamagedOrForeignTemplatesAreNotLoaded) {
  const QByteArray good = SmallReport().SaveToBytes();
  // Checks that the anchor text exists in the saved form. Without it, a renamed key would leave
  // the data unchanged, and the case would test the good template instead of a damaged one.
  auto edited = [&](const char* aFrom, const char* aTo) {
    QByteArray data = good;
    EXPECT_TRUE(data.contains(aFrom)) << aFrom;
    return data.replace(aFrom, aTo);
  };
  struct TCase {
    const char* What;
    QByteArray Data;
  };
  const TCase cases[] = {
      {"empty file", QByteArray()},
      {"binary junk", QByteArray("\x00\xff\x13\x37garbage", 11)},
      {"cut in half", good.left(good.size() / 2)},
      {"JSON array", "[1, 2, 3]"},
      {"foreign format", edited("\"LumoReport\"", "\"OtherReport\"")},
      {"later version", edited("\"Version\": 1", "\"Version\": 2")},
      {"no pages", "{\"Format\": \"LumoReport\", \"Version\": 1, \"Pages\": []}"},
      {"unknown object kind", edited("\"Kind\": \"Line\"", "\"Kind\": \"Chart\"")},
      {"number as text", edited("\"Height\": 18.9", "\"Height\": \"18.9\"")},
      {"negative size", edited("\"Height\": 18.9", "\"Height\": -18.9")},
      {"absurd position", edited("\"Left\": 1.25", "\"Left\": 1e300")},
      {"picture not base64", edited("\"Data\": \"", "\"Data\": \"!!")},
      {"bad frame side", edited("\"Frame\": \"LT\"", "\"Frame\": \"LX\"")},
      {"object without name", edited("\"Name\": \"Titel\"", "\"Name\": \"\"")},
      {"margins wider than paper", edited("\"LeftMargin\": 5.5", "\"LeftMargin\": 205")},
      {"bin not whole", edited("\"Bin\": 3", "\"Bin\": 2.5")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TReport r;
    // Each report first holds the bill template, because only that one has Barcode2D1, and its
    // presence afterwards proves the failed load left the earlier layout alone.
    ASSERT_TRUE(r.LoadFromBytes(TemplateBytes()).Ok());
    const rtl::TFehler fehler = r.LoadFromBytes(c.Data);
    EXPECT_EQ(fehler.Art(), rtl::TFehler::TArt::Eingabe);
    EXPECT_FALSE(fehler.Text().isEmpty());
    // A failed load must not clear or half-replace the earlier pages.
    EXPECT_NE(r.FindObject("Barcode2D1"), nullptr) << "the earlier layout was lost";
  }
}

// Damage at random places: every outcome is a clean yes or no, and what
// loads can be prepared and exported.
TEST(ReportTemplate, RandomlyDamagedTemplatesNeverCrash) {
  const QByteArray good = TemplateBytes();
  ASSERT_FALSE(good.isEmpty());
  // A fixed seed makes all 300 rounds the same on every run, so a failure can be reproduced.
  quint32 seed = 12345;
  auto next = [&seed] {
    // A linear congruential step whose unsigned arithmetic wraps modulo 2^32.
    seed = seed * 1103515245u + 12345u;
    // Drops the low 8 bits, which cycle with short periods in a power-of-two-modulus generator,
    // and keeps 24 bits.
    return (seed >> 8) & 0xFFFFFF;
  };
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    QByteArray data = good;
    // Between 1 and 4 changes per round.
    const int changes = 1 + int(next() % 4);
    for (int i = 0; i < changes; ++i) {
      const int at = int(next() % quint32(data.size()));
      // Three kinds of change: overwrite one byte, delete 1 to 40 bytes, or insert a fragment with
      // a stray quote, an overflowing number and unclosed brackets.
      switch (next() % 3) {
        case 0:
          data[at] = char(next() & 0xFF);
          break;
        case 1:
          data.remove(at, 1 + int(next() % 40));
          break;
        case 2:
          data.insert(at, "\"-1e999,[{");
          break;
      }
    }
    SCOPED_TRACE(round);
    TReport r;
    // The error converts to true when loading failed; every refusal must carry a message.
    if (const rtl::TFehler fehler = r.LoadFromBytes(data)) {
      EXPECT_FALSE(fehler.Text().isEmpty());
      continue;
    }
    ++loaded;
    // Whatever the loader accepts must also prepare.
    ASSERT_TRUE(r.PrepareReport());
    QByteArray pdf;
    // The export's result is ignored. Only getting through without a crash matters here.
    ExportPdfToBytes(r.Prepared(), TPdfOptions(), pdf);
  }
  // Some changes hit only texts and still load; most do not.
  EXPECT_GT(loaded, 0);
  // Both bounds show the fuzzing exercised both outcomes: some rounds loaded, and not all of them
  // did.
  EXPECT_LT(loaded, 300);
}

// A path's colour: "#RRGGBB" in either case loads, is prepared with the path
// and saved back in capitals; black is the default and is not written. Any
// other form refuses the file and names the key.
TEST(ReportTemplate, PathColourIsReadAndWrittenBackOrRefused) {
  struct TCase {
    const char* What;
    // An undefined value marks the case where the key is left out entirely.
    QJsonValue Color;  // undefined: no key
    bool Loads;
    uint32_t Expected;
    const char* Saved;  // the key as saved, or nullptr for none
  };
  const TCase cases[] = {
      {"no key", QJsonValue(QJsonValue::Undefined), true, 0x000000, nullptr},
      {"white", "#FFFFFF", true, 0xFFFFFF, "\"Color\": \"#FFFFFF\""},
      {"small letters", "#00a0ff", true, 0x00A0FF, "\"Color\": \"#00A0FF\""},
      {"one channel", "#000001", true, 0x000001, "\"Color\": \"#000001\""},
      {"black written out", "#000000", true, 0x000000, nullptr},
      {"without hash", "FFFFFF", false, 0, nullptr},
      {"three digits", "#FFF", false, 0, nullptr},
      {"seven digits", "#FFFFFF0", false, 0, nullptr},
      {"with alpha", "#FFFFFFFF", false, 0, nullptr},
      {"not hexadecimal", "#GG0000", false, 0, nullptr},
      {"sign", "#+FFFFF", false, 0, nullptr},
      {"blank", "# FFFFF", false, 0, nullptr},
      {"wide digits", QString::fromUtf8("#\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16"), false, 0,
       nullptr},
      {"colour name", "white", false, 0, nullptr},
      {"empty", "", false, 0, nullptr},
      {"number", 16777215, false, 0, nullptr},
      {"null", QJsonValue(), false, 0, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QJsonObject path{{"Name", "Kreuz"}, {"Kind", "Path"},
                     {"Width", 26.46},  {"Height", 26.46},
                     {"Fill", true},    {"Path", "M 0 0 L 26.46 0 L 26.46 26.46 Z"}};
    // The key is added only when the case has one, so "no key" tests the default.
    if (!c.Color.isUndefined()) path["Color"] = c.Color;
    // The template is built from JSON rather than from SmallReport, so the Color key can hold
    // non-string values such as a number or null.
    const QJsonObject band{
        {"Name", "B"}, {"Kind", "PageFooter"}, {"Height", 100}, {"Objects", QJsonArray{path}}};
    const QJsonObject page{{"Name", "Page1"}, {"Bands", QJsonArray{band}}};
    const QJsonObject root{{"Format", "LumoReport"}, {"Version", 1}, {"Pages", QJsonArray{page}}};
    TReport r;
    // Preloads the bill template so that refused cases can check that the earlier layout survives.
    ASSERT_TRUE(r.LoadFromBytes(TemplateBytes()).Ok());
    const rtl::TFehler fehler = r.LoadFromBytes(QJsonDocument(root).toJson());
    // Whether the load succeeds must match the case; the message is printed on a mismatch.
    ASSERT_EQ(fehler.Ok(), c.Loads) << fehler.Beschreibung().toStdString();
    if (fehler) {
      // The message names both the key and the object holding it.
      EXPECT_EQ(fehler.Text(), "bad value \"Color\" in object Kreuz");
      EXPECT_NE(r.FindObject("Barcode2D1"), nullptr) << "the earlier layout was lost";
      continue;
    }
    EXPECT_EQ(r.FindObject("Kreuz")->Color, c.Expected);
    ASSERT_TRUE(r.PrepareReport());
    // The hand-built template has only the one path object, so exactly one prepared item is
    // expected.
    ASSERT_EQ(r.Prepared().Items.size(), 1u);
    EXPECT_EQ(r.Prepared().Items[0].Color, c.Expected);
    const QByteArray saved = r.SaveToBytes();
    // For black, the whole "Color" key must be absent, not just the value.
    if (c.Saved)
      EXPECT_TRUE(saved.contains(c.Saved)) << saved.toStdString();
    else
      EXPECT_FALSE(saved.contains("\"Color\"")) << saved.toStdString();
    // Reloading the saved form must give the same colour, so the capitalised output is itself
    // accepted.
    TReport again;
    ASSERT_TRUE(again.LoadFromBytes(saved).Ok());
    EXPECT_EQ(again.FindObject("Kreuz")->Color, c.Expected);
  }
}

TEST(ReportTemplate, MissingFileIsNotLoaded) {
  TTempDrives drives;
  TReport r;
  // Both a missing file and a drive that does not exist count as file errors.
  EXPECT_EQ(r.LoadFromFile("C:\\RORIDUZ\\ReportZahlschein.fr3").Art(), rtl::TFehler::TArt::Datei);
  EXPECT_EQ(r.LoadFromFile("Q:\\kein\\Laufwerk.fr3").Art(), rtl::TFehler::TArt::Datei);
  // A failed first load leaves no pages, so preparation has nothing to do and fails.
  EXPECT_TRUE(r.Pages().empty());
  EXPECT_FALSE(r.PrepareReport());
}

// --- preparing ------------------------------------------------------------------

const TPreparedItem* ItemOf(const TPreparedPage& aPage, const QString& aName) {
  // The first pass skips lines, so when a name yields a line and another item, the other is
  // returned. The second pass then finds objects that are only lines, such as LinieTrennung. The
  // pointer points into aPage.Items.
  for (const TPreparedItem& item : aPage.Items)
    if (item.Name == aName && item.Kind != okLine) return &item;
  for (const TPreparedItem& item : aPage.Items)
    if (item.Name == aName) return &item;
  return nullptr;
}

TEST(ReportPrepare, FieldsOfTheBoundTableFillTheTexts) {
  TReport r;
  ASSERT_TRUE(r.LoadFromBytes(TemplateBytes()).Ok());
  table::TClientDataSet bill;
  MakeBill(bill);
  r.SetDataSet("Zahlschein", &bill);
  ASSERT_TRUE(r.PrepareReport());
  struct TCase {
    const char* Object;
    QString Text;
  };
  const TCase cases[] = {
      {"Memo13", "Muster Treuhand AG"},
      {"KundenPlzOrt2", "9400 Rorschach"},
      {"QRIban1", "CH44 3199 9123 0008 8901 2"},
      {"TotalBetrag2", "1'949.75"},
      {"Memo10", "Rechnungs-Nummer:"},
      {"SubTitelZusatzInfo2", "Zusätzliche Informationen"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Object);
    const TPreparedItem* item = ItemOf(r.Prepared(), c.Object);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text, c.Text);
  }
}

TEST(ReportPrepare, PlaceholdersWithoutDataFollowTheirRules) {
  TReport r = SmallReport();
  TReportObject* text = r.FindObject("Titel");
  struct TCase {
    const char* What;
    QString Template;
    bool Bind;
    QString Expected;
  };
  const TCase cases[] = {
      {"quoted field", "[Zahlschein.\"KundenName\"]", true, "Pia Rutschmann"},
      {"unquoted field, other case", "A [zahlschein.KundenName] B", true, "A Pia Rutschmann B"},
      {"unknown field", "x[Zahlschein.\"Fehlt\"]y", true, "xy"},
      {"unbound set stays as written", "[Zahlschein.\"KundenName\"]", false,
       "[Zahlschein.\"KundenName\"]"},
      {"brackets without a dot", "[Hinweis] ok", true, "[Hinweis] ok"},
      {"unclosed bracket", "offen [Zahlschein.", true, "offen [Zahlschein."},
  };
  table::TClientDataSet bill;
  MakeBill(bill);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    text->Text = c.Template;
    // Binding nullptr unbinds the set, which the "unbound" case needs.
    r.SetDataSet("Zahlschein", c.Bind ? &bill : nullptr);
    ASSERT_TRUE(r.PrepareReport());
    EXPECT_EQ(ItemOf(r.Prepared(), "Titel")->Text, c.Expected);
  }
  // A closed table shows nothing, and the prepared page keeps what it had.
  text->Text = "[Zahlschein.KundenName]";
  r.SetDataSet("Zahlschein", &bill);
  ASSERT_TRUE(r.PrepareReport());
  bill.Close();
  EXPECT_EQ(ItemOf(r.Prepared(), "Titel")->Text, "Pia Rutschmann");
  ASSERT_TRUE(r.PrepareReport());
  EXPECT_EQ(ItemOf(r.Prepared(), "Titel")->Text, "");
}

TEST(ReportPrepare, QrTextIsTakenAsItIs) {
  TReport r = SmallReport();
  table::TClientDataSet bill;
  MakeBill(bill);
  r.SetDataSet("Zahlschein", &bill);
  TReportObject* qr = r.FindObject("QR");
  qr->Visible = true;
  qr->Text = "SPC\n[Zahlschein.KundenName]\n";
  ASSERT_TRUE(r.PrepareReport());
  // Placeholders inside QR text are not expanded, so the payload reaches the symbol byte for byte.
  EXPECT_EQ(ItemOf(r.Prepared(), "QR")->Text, "SPC\n[Zahlschein.KundenName]\n");
}

TEST(ReportPrepare, BandsAndObjectsLandOnTheSheet) {
  TReport r;
  ASSERT_TRUE(r.LoadFromBytes(TemplateBytes()).Ok());
  // The footer sits on the bottom margin even when its template top differs.
  r.FindBand("PageFooter1")->Top = 5;
  r.FindObject("Memo6")->Visible = false;
  // The height is changed while the width is checked as 46 mm below, so preparing keeps the height
  // as set rather than forcing a square.
  r.FindObject("Barcode2D1")->Height = 217.32;
  ASSERT_TRUE(r.PrepareReport());
  const TPreparedPage& page = r.Prepared();
  // A4 in layout units.
  EXPECT_NEAR(page.Width, 210 * cUnitsPerMm, 1e-9);
  EXPECT_NEAR(page.Height, 297 * cUnitsPerMm, 1e-9);
  const TPreparedItem* qr = ItemOf(page, "Barcode2D1");
  ASSERT_NE(qr, nullptr);
  // Footer top 192 mm from the sheet's top, QR 17 mm below it, 67 mm from the left edge.
  EXPECT_NEAR(qr->Top / cUnitsPerMm, 192 + 17, 0.01);
  EXPECT_NEAR(qr->Left / cUnitsPerMm, 67, 0.05);
  EXPECT_NEAR(qr->Width / cUnitsPerMm, 46, 0.01);
  EXPECT_DOUBLE_EQ(qr->Height, 217.32);
  // The cut lines: across the sheet 105 mm above its bottom, and from there down
  // to the bottom edge 62 mm from the left.
  const TPreparedItem* cut = ItemOf(page, "LinieTrennung");
  ASSERT_NE(cut, nullptr);
  // The distance is measured from the sheet's bottom, so this holds whatever the sheet height is
  // in units.
  EXPECT_NEAR((page.Height - cut->Top) / cUnitsPerMm, 105, 0.01);
  EXPECT_NEAR(cut->Left / cUnitsPerMm, 0, 0.01);
  EXPECT_NEAR(cut->Width / cUnitsPerMm, 210, 0.01);
  const TPreparedItem* line1 = ItemOf(page, "Line1");
  ASSERT_NE(line1, nullptr);
  EXPECT_NEAR(line1->Left / cUnitsPerMm, 62, 0.01);
  EXPECT_NEAR((page.Height - line1->Top) / cUnitsPerMm, 105, 0.01);
  EXPECT_NEAR(line1->Height / cUnitsPerMm, 105, 0.01);
  EXPECT_NEAR(ItemOf(page, "Memo13")->Top / cUnitsPerMm, 10 + 5 + 43.90 / cUnitsPerMm, 0.01);
  // A hidden object yields no prepared item at all.
  EXPECT_EQ(ItemOf(page, "Memo6"), nullptr) << "a hidden object is drawn";
}

TEST(ReportPrepare, PictureFileWinsOverEmbeddedPictureWhenReadable) {
  TTempDrives drives;
  ASSERT_TRUE(fs::ForceDirectories("C:\\DATA"));
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\DATA\\bild.bmp", "file bytes"));
  TReport r = SmallReport();
  ASSERT_TRUE(r.PrepareReport());
  // A readable picture file replaces the embedded data.
  EXPECT_EQ(ItemOf(r.Prepared(), "Bild")->PictureData, "file bytes");
  // An unreadable file falls back to the embedded bytes instead of failing preparation.
  r.FindObject("Bild")->PictureFile = "C:\\DATA\\fehlt.bmp";
  ASSERT_TRUE(r.PrepareReport());
  EXPECT_EQ(ItemOf(r.Prepared(), "Bild")->PictureData, QByteArray("\x89PNG\0\1\2", 7));
}

TEST(ReportPrepare, QrMatrixIsLevelMAndGrowsWithTheText) {
  const TQrMatrix small = EncodeQr("SPC");
  // A short text fits the smallest symbol, which is 21 modules a side.
  EXPECT_EQ(small.Size, 21);
  const TQrMatrix bill = EncodeQr(SamplePayload());
  EXPECT_GT(bill.Size, 21);
  // QR symbol sides are 17 + 4 × version; for example, 21 = 17 + 4 × 1 and 25 = 17 + 4 × 2.
  EXPECT_EQ((bill.Size - 17) % 4, 0) << "not a QR symbol size";
  // The finder pattern's corner modules are dark.
  EXPECT_TRUE(bill.Dark(0, 0) && bill.Dark(0, bill.Size - 1) && bill.Dark(bill.Size - 1, 0));
  // Empty input gives a matrix of size 0, not a symbol.
  EXPECT_EQ(EncodeQr(QByteArray()).Size, 0);
}

}  // namespace
