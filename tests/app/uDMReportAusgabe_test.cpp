// The bill report module's output side: from the hand-over file to a prepared
// page, a PDF on disk and a print job on a private print scheduler.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uFromSystem.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/report/uPrinters.h"
#include "platform/rtl/uRtl.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclControls.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "registry/uRegistries.h"
#include "tests/app/uDMReportFixture.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uTempDrives.h"

using reporttest::InfoValue;
using reporttest::RunTool;
using reporttest::TToolResult;

namespace {

using namespace dmtest;

// --- from the hand-over file to the PDF -----------------------------------------------

TEST_F(DMReportAusgabeTest, PdfFromTheHandoverFileShowsWhatTheBillAsksFor) {
  struct TCase {
    const char* fName;
    QByteArray fSchalter;
    bool fMitBetrag;  // the amount box
    bool fZeigtBetrag, fZeigtReferenz;
  };
  // Rows three and four are the edge cases. An unticked box hides an amount that is in the file,
  // and a reference still shows when no amount is given. With the box ticked, "TotalBetrag=0.00"
  // counts as no amount.
  const std::vector<TCase> cases = {
      {"amount and reference", "MitReferenz=1\r\nTotalBetrag=1949.75\r\n", true, true, true},
      {"no amount, no reference", "TotalBetrag=0.00\r\n", true, false, false},
      {"amount in the file, box unticked", "TotalBetrag=1949.75\r\n", false, false, false},
      {"reference without amount", "MitReferenz=1\r\n", true, false, true},
  };
  // Each case is bracketed by Start() and a hand call to TearDown(), so the template, hand-over
  // file and message lists of one case do not carry into the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    WriteHandover(c.fSchalter + cBill);
    // Takes the state of the amount box, so a ticked or unticked box must decide what shows,
    // whatever the file says. The output record is checked as closed right after the call.
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(c.fMitBetrag).Ok());
    EXPECT_FALSE(fDM->cdsOutputZahlschein()->Active()) << "the record is closed afterwards";
    // The last argument false asks for no opening, which is why the list of opened files must stay
    // empty.
    ASSERT_TRUE(fDM->DoReportPdf(cPdfDir, "QR-Rechnung_4711.pdf", false).Ok());
    EXPECT_TRUE(fOpened.isEmpty());
    EXPECT_TRUE(fMiliSec.empty());
    EXPECT_TRUE(fOK.isEmpty()) << "no developer messages on a user's machine";
    // The suite addresses files by drive letter and backslashes; ToNativePath turns that into the
    // real path the external tools read.
    const QString pdf = fs::ToNativePath(cPdfDir + "\\QR-Rechnung_4711.pdf");

    // pdfinfo prints one "Label: value" line per field; InfoValue picks a field out by its label.
    const TToolResult info = RunTool("pdfinfo", {pdf});
    ASSERT_TRUE(info.Ran) << info.Err.toStdString();
    EXPECT_EQ(InfoValue(info.Out, "Title"), "Zahlschein");
    EXPECT_EQ(InfoValue(info.Out, "Author"), "Lumosoft");
    EXPECT_EQ(InfoValue(info.Out, "PDF version"), "1.7");
    EXPECT_EQ(InfoValue(info.Out, "Pages"), "1");
    EXPECT_TRUE(InfoValue(info.Out, "Page size").contains("(A4)"));

    // "-layout" keeps the columns of the two parts side by side, and the final "-" sends the text
    // to standard output, so Out holds the page.
    const TToolResult text = RunTool("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.Ran);
    const QString page = QString::fromUtf8(text.Out);
    for (const char* shown :
         {"Empfangsschein", "Zahlteil", "Konto / Zahlbar an", "Annahmestelle", "Zahlbar durch",
          "Zusätzliche Informationen", "Rechnungsdaten für QR-Code",
          "Rechnungs-Nummer:", "vom:", "Muster Treuhand AG", "Bahnhofstrasse 7", "8001 Zuerich",
          "Pia Rutschmann", "Marktgasse 28", "9400 Rorschach", "4711", "17.12.2026"})
      EXPECT_TRUE(page.contains(QString::fromUtf8(shown))) << shown;
    // Each heading shows once on the receipt and once on the payment part, hence 2. The currency
    // code shows 3 times because the invoice block carries it as well.
    EXPECT_EQ(page.count(QString::fromUtf8("Währung")), 2);
    EXPECT_EQ(page.count("Betrag"), 2);
    EXPECT_EQ(page.count("CHF"), 3);
    // The reference switch decides which of the two account numbers is printed. Whichever it is
    // shows exactly twice, once on each part, and the other must not appear.
    EXPECT_EQ(
        page.count(c.fZeigtReferenz ? "CH44 3199 9123 0008 8901 2" : "CH93 0076 2011 6238 5295 7"),
        2);
    // The amount shows in the invoice block and on both parts, or nowhere.
    EXPECT_EQ(page.count("1 949.75"), c.fZeigtBetrag ? 3 : 0);
    EXPECT_EQ(page.count("Referenz"), c.fZeigtReferenz ? 2 : 0);
    // Counted as whole strings, so a reference split over lines by pdftotext would fail here.
    EXPECT_EQ(page.count(cReferenz), c.fZeigtReferenz ? 2 : 0);

    // The corner marks of both empty-amount frames, by their lower right corners.
    const QImage image = Rendered(pdf);
    // A null image means the page could not be rendered, and every pixel check below would then be
    // meaningless.
    ASSERT_FALSE(image.isNull());
    // Sums dark pixels in two small square windows, one at each frame's lower right corner, so a
    // single missing frame still lowers the total.
    const int ecken =
        DarkPixels(image, 55.5, 270.5, 57.5, 272.5) + DarkPixels(image, 115.9, 278.3, 117.9, 280.3);
    // Frames only stand in for a missing amount. With the amount printed, both windows must be
    // clean; without it, more than 20 dark pixels are needed, which a stray line would not give.
    if (c.fZeigtBetrag)
      EXPECT_EQ(ecken, 0);
    else
      EXPECT_GT(ecken, 20);

    // The code read back from the rendered page must match the module's payload byte for byte in
    // UTF-8, so the rendering loses nothing.
    EXPECT_EQ(DecodedQr(pdf), fDM->QRCodeText().toUtf8());
    // The payload must open with these three fixed header lines, each ended by CR LF.
    EXPECT_TRUE(fDM->QRCodeText().startsWith("SPC\r\n0200\r\n1\r\n"));
    // Called by hand inside the loop, and the framework calls TearDown again after the body, so
    // TearDown must bear being run twice.
    TearDown();
    // Emptied so the next case's check of opened files starts from nothing.
    fOpened.clear();
  }
}

TEST_F(DMReportAusgabeTest, TheCurrencyShowsInTheInvoiceBlockOnBothPartsAndInTheQrCode) {
  // Run with both codes so a value stuck at the default "CHF" cannot pass.
  for (const char* waehrung : {"EUR", "CHF"}) {
    SCOPED_TRACE(waehrung);
    Start();
    // The currency key goes before the bill's own lines in the hand-over file.
    WriteHandover(QByteArray("Waehrung=") + waehrung + "\r\nTotalBetrag=1949.75\r\n" + cBill);
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
    ASSERT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
    const QString pdf = fs::ToNativePath(cPdfDir + "\\bill.pdf");
    const QString page = QString::fromUtf8(RunTool("pdftotext", {"-layout", pdf, "-"}).Out);
    EXPECT_EQ(page.count(waehrung), 3) << page.toStdString();
    // With the wanted code counted 3 times, this sum being 3 proves the other code appears nowhere
    // on the page.
    EXPECT_EQ(page.count("EUR") + page.count("CHF"), 3);
    // Line index 19 of the payload, split on CR LF, must hold the code. QStringList::value gives
    // an empty string on a short payload, so the check fails instead of crashing.
    EXPECT_EQ(fDM->QRCodeText().split("\r\n").value(19), waehrung);
    EXPECT_EQ(DecodedQr(pdf), fDM->QRCodeText().toUtf8());
    TearDown();
  }
}

// --- the bill's language -------------------------------------------------------------------

// Every fixed text of the page in one language, with how often a bill with a
// reference and a debtor shows it; the heading that asks for the debtor
// instead shows twice on a bill without one.
struct TSeitenTexte {
  // Pairs of fixed text and the number of times it must be counted on the page; the row order is
  // shared by all four tables.
  std::vector<std::pair<const char*, int>> fTexte;
  // The longer heading printed in place of the short one when the debtor fields are empty.
  const char* fOhneKunde;
};

// The headings in the wording of the Swiss QR-bill's style guide for each
// language; the invoice block's texts in our own translation.
const TSeitenTexte cDeutsch = {{{"Empfangsschein", 1},
                                {"Zahlteil", 1},
                                {"Konto / Zahlbar an", 2},
                                {"Referenz", 2},
                                {"Zusätzliche Informationen", 1},
                                {"Zahlbar durch", 3},
                                {"Währung", 2},
                                {"Betrag", 2},
                                {"Annahmestelle", 1},
                                {"Rechnungsdaten für QR-Code", 1},
                                {"Rechnungs-Nummer:", 2},
                                {"vom:", 2}},
                               "Zahlbar durch (Name/Adresse)"};
// Same row order as cDeutsch. The test reaches rows by position (0, 1, 2, 5 and 9), so a row moved
// in one table only would compare the wrong texts.
const TSeitenTexte cFranzoesisch = {{{"Récépissé", 1},
                                     {"Section paiement", 1},
                                     {"Compte / Payable à", 2},
                                     {"Référence", 2},
                                     {"Informations supplémentaires", 1},
                                     {"Payable par", 3},
                                     {"Monnaie", 2},
                                     {"Montant", 2},
                                     {"Point de dépôt", 1},
                                     {"Données de facturation pour le code QR", 1},
                                     {"Facture n°:", 2},
                                     {"du:", 2}},
                                    "Payable par (nom/adresse)"};
// Kept in the same row order as the other three tables for the same positional lookups.
const TSeitenTexte cItalienisch = {{{"Ricevuta", 1},
                                    {"Sezione pagamento", 1},
                                    {"Conto / Pagabile a", 2},
                                    {"Riferimento", 2},
                                    {"Informazioni supplementari", 1},
                                    {"Pagabile da", 3},
                                    {"Valuta", 2},
                                    {"Importo", 2},
                                    {"Punto di accettazione", 1},
                                    {"Dati di fatturazione per il codice QR", 1},
                                    {"Fattura n.:", 2},
                                    {"del:", 2}},
                                   "Pagabile da (nome/indirizzo)"};
// Kept in the same row order as the other three tables; the test relies on each position holding
// the matching text.
const TSeitenTexte cEnglisch = {{{"Receipt", 1},
                                 {"Payment part", 1},
                                 {"Account / Payable to", 2},
                                 {"Reference", 2},
                                 {"Additional information", 1},
                                 {"Payable by", 3},
                                 {"Currency", 2},
                                 {"Amount", 2},
                                 {"Acceptance point", 1},
                                 {"Billing data for the QR code", 1},
                                 {"Invoice no.:", 2},
                                 {"Date:", 2}},
                                "Payable by (name/address)"};

TEST_F(DMReportAusgabeTest, TheBillsLanguageSetsEveryTextOfThePageAndNotThePayload) {
  // A case pairs the language line written into the hand-over file with the suite's language
  // letter and the table the page must then match.
  struct TCase {
    const char* fName;
    QByteArray fSprache;  // the key's line; empty: none
    const char* fSuite;   // the suite's language letter
    const TSeitenTexte* fTexte;
  };
  // Rules traced by the rows: the key is matched in any case with spaces trimmed; two-letter codes
  // count; with no key the suite's language is used; an unknown code falls back to the suite's
  // language; a suite language that has no table ("R") gives German.
  const std::vector<TCase> cases = {
      {"German by default", "", "D", &cDeutsch},
      {"French", "Sprache=F\r\n", "D", &cFranzoesisch},
      {"Italian", "Sprache=I\r\n", "D", &cItalienisch},
      {"English", "Sprache=E\r\n", "D", &cEnglisch},
      {"two letters, any case", "sprache= fr \r\n", "D", &cFranzoesisch},
      {"German asked for in a French suite", "Sprache=de\r\n", "F", &cDeutsch},
      {"the suite's language", "", "I", &cItalienisch},
      {"an unknown code: the suite's language", "Sprache=X\r\n", "E", &cEnglisch},
      {"a suite language not printed: German", "", "R", &cDeutsch},
  };
  // Every table, used to make sure no heading of another language is left on the page.
  const std::vector<const TSeitenTexte*> alle = {&cDeutsch, &cFranzoesisch, &cItalienisch,
                                                 &cEnglisch};
  // Filled by the first case, which is German, and then held fixed, so every later language must
  // yield the very same QR payload.
  QByteArray deutscherCode;
  for (const TCase& c : cases) {
    // Each language runs twice, with and without a debtor, because the heading at row 5 changes
    // with the debtor.
    for (const bool mitKunde : {true, false}) {
      SCOPED_TRACE(std::string(c.fName) + (mitKunde ? "" : ", no debtor"));
      Start();
      // Set before the hand-over file is written and prepared, so the fallback rows see the suite
      // letter of their own case.
      gLumo->SetLanguageFDIE(c.fSuite);
      QByteArray body = c.fSprache + "MitReferenz=1\r\nTotalBetrag=1949.75\r\n";
      // Empty values for all three debtor keys, written ahead of the bill's lines.
      if (!mitKunde) body += "KundenName=\r\nKundenStrasse=\r\nKundenPlzOrtschaft=\r\n";
      WriteHandover(body + cBill);
      ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
      ASSERT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
      const QString pdf = fs::ToNativePath(cPdfDir + "\\bill.pdf");
      const QString page = QString::fromUtf8(RunTool("pdftotext", {"-layout", pdf, "-"}).Out);
      for (const auto& [text, count] : c.fTexte->fTexte) {
        // Row 5 is the short payer heading. Without a debtor the longer heading replaces it and
        // also contains the short text, so counting it would mix the two. The texts are compared
        // by content, not by pointer.
        if (!mitKunde && QByteArrayView(text) == c.fTexte->fTexte[5].first) continue;
        EXPECT_EQ(page.count(QString::fromUtf8(text)), count) << text << "\n" << page.toStdString();
      }
      // The long heading shows once on each part when the debtor is missing, and not at all when
      // one is given.
      EXPECT_EQ(page.count(QString::fromUtf8(c.fTexte->fOhneKunde)), mitKunde ? 0 : 2);
      // No heading of another language is left.
      for (const TSeitenTexte* andere : alle)
        if (andere != c.fTexte)
          for (int i : {0, 1, 2, 9}) {
            const char* fremd = andere->fTexte[size_t(i)].first;
            EXPECT_EQ(page.count(QString::fromUtf8(fremd)), 0) << fremd;
          }
      // The language is the page's only: the QR code carries the same bill.
      if (mitKunde) {
        const QByteArray code = DecodedQr(pdf);
        EXPECT_EQ(code, fDM->QRCodeText().toUtf8());
        if (deutscherCode.isEmpty()) deutscherCode = code;
        EXPECT_EQ(code, deutscherCode);
      }
      EXPECT_TRUE(fMiliSec.empty());
      TearDown();
    }
  }
}

TEST_F(DMReportAusgabeTest, QrCodeMeasures46MmAndTheCutLineLies105MmAboveTheBottom) {
  Start();
  WriteHandover("MitReferenz=1\r\nTotalBetrag=1949.75\r\n" + cBill);
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  ASSERT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
  const QImage page = Rendered(fs::ToNativePath(cPdfDir + "\\bill.pdf"));
  ASSERT_FALSE(page.isNull());
  // A page height of 297 mm, within one pixel, shows the page is A4 and that MmToPx matches the
  // rendering scale used below.
  ASSERT_NEAR(page.height(), MmToPx(297), 1);
  // The dark extent around the QR code (the Swiss cross lies inside it); the
  // finder patterns make it the symbol's full size.
  int minX = page.width(), maxX = -1, minY = page.height(), maxY = -1;
  // Scans a window 64–116 mm across and 205–259 mm down. Any pixel with gray below 128 counts as
  // dark, and the outermost dark pixels give the symbol's extent.
  for (int y = int(MmToPx(205)); y < int(MmToPx(259)); ++y)
    for (int x = int(MmToPx(64)); x < int(MmToPx(116)); ++x)
      if (qGray(page.pixel(x, y)) < 128) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // Width and height are measured inclusively, hence +1, and must each come to 46 mm within 2
  // pixels.
  EXPECT_NEAR(maxX - minX + 1, MmToPx(46), 2);
  EXPECT_NEAR(maxY - minY + 1, MmToPx(46), 2);
  EXPECT_NEAR(minX, MmToPx(67), 2);
  // The cut line lies 105 mm above the bottom of a 297 mm page, that is 192 mm from the top. The
  // code must start 17 mm lower, at 209 mm.
  EXPECT_NEAR(minY, MmToPx(192 + 17), 2) << "17 mm below the cut line";
  // The cut line: the darkest row between the data band and the receipt title.
  int bestRow = -1, bestCount = 0;
  // Searches 185–196 mm from the top for the row with the most dark pixels; a tie keeps the upper
  // row.
  for (int y = int(MmToPx(185)); y < int(MmToPx(196)); ++y) {
    int count = 0;
    for (int x = 0; x < page.width(); ++x) count += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    if (count > bestCount) {
      bestCount = count;
      bestRow = y;
    }
  }
  // Measured from the bottom: page height minus the row must come to 105 mm within 1.5 pixels.
  EXPECT_NEAR(page.height() - bestRow, MmToPx(105), 1.5);
  // Checked against 199 mm of printable width: more than a fifth rules out a short stroke, and
  // less than 80 % rules out a solid rule.
  EXPECT_GT(bestCount, int(MmToPx(199) / 5)) << "across the printable width";
  EXPECT_LT(bestCount, int(MmToPx(199) * 0.8)) << "dotted, not solid";
}

// A second preparation from the same file must reset everything, with nothing added or doubled on
// the page.
TEST_F(DMReportAusgabeTest, PreparingTwiceFromTheSameFileGivesTheSamePage) {
  Start();
  WriteHandover("MitReferenz=1\r\nTotalBetrag=12.50\r\n" + cBill);
  // Builds one line per prepared item from its name, text, left, top, height and picture size.
  // Width is not part of it, so a change in width alone would go unseen.
  auto Seite = [this] {
    QStringList items;
    for (const report::TPreparedItem& item : fDM->frxReportZahlschein().Prepared().Items)
      items << QString("%1|%2|%3|%4|%5|%6")
                   .arg(item.Name, item.Text)
                   .arg(item.Left)
                   .arg(item.Top)
                   .arg(item.Height)
                   .arg(item.PictureData.size());
    return items;
  };
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  const QStringList erste = Seite();
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  // Compared as ordered lists, so the item order must match as well.
  EXPECT_EQ(Seite(), erste);
  // Guards against both preparations giving the same empty or nearly empty page.
  EXPECT_GT(erste.size(), 50);
}

// --- failures of the preparation -------------------------------------------------------

QByteArray TemplateWithout(const QStringList& aNames, const QString& aPageName = "Page1") {
  // Returns the test template with its first page renamed and every object whose name is listed
  // dropped from each band of that page. An empty list only renames. Other pages are left
  // untouched.
  QJsonObject root = QJsonDocument::fromJson(reporttest::TemplateBytes()).object();
  // QJson objects and arrays are values: each level is copied out, changed and written back, which
  // the assignments at the end of the function complete.
  QJsonArray pages = root["Pages"].toArray();
  QJsonObject page = pages[0].toObject();
  page["Name"] = aPageName;
  QJsonArray bands = page["Bands"].toArray();
  for (int b = 0; b < bands.size(); ++b) {
    QJsonObject band = bands[b].toObject();
    QJsonArray objects;
    for (const auto& o : band["Objects"].toArray())
      if (!aNames.contains(o.toObject()["Name"].toString())) objects.append(o);
    band["Objects"] = objects;
    bands[b] = band;
  }
  page["Bands"] = bands;
  pages[0] = page;
  root["Pages"] = pages;
  return QJsonDocument(root).toJson();
}

// Nothing is shown, but the error log has the cause (-173).
TEST_F(DMReportAusgabeTest, AMissingOrDamagedTemplatePreparesNothingAndSaysNothing) {
  struct TCase {
    const char* fName;
    // A null byte array means no template file at all; an empty but non-null one would be a
    // different case.
    QByteArray fTemplate;  // null: no file
    QString fGrund;
  };
  const QString vorlage = "C:\\RORIDUZ\\ReportZahlschein.fr3";
  // "damaged" is the real template cut to its first 500 bytes. "foreign" is well-formed JSON with
  // another format tag, so both parsing and the format check are covered.
  const std::vector<TCase> cases = {
      {"missing", QByteArray(), "LoadTemplate: " + vorlage + ": die Vorlage fehlt"},
      {"damaged", reporttest::TemplateBytes().left(500),
       "LoadFromBytes: " + vorlage + ": not a report template"},
      {"foreign", "{\"Format\": \"Other\", \"Pages\": []}",
       "LoadFromBytes: " + vorlage + ": not a report template"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start(c.fTemplate);
    WriteHandover(cBill);
    // A failed preparation must leave no prepared page, a closed record and no message to the
    // user, which the next lines check.
    EXPECT_FALSE(fDM->PrepareAusgabeDirekt(true).Ok());
    EXPECT_FALSE(fDM->frxReportZahlschein().IsPrepared());
    EXPECT_FALSE(fDM->cdsOutputZahlschein()->Active());
    EXPECT_TRUE(fMiliSec.empty());
    EXPECT_TRUE(fOK.isEmpty());
    // The application status also stays untouched by the failure.
    EXPECT_EQ(gLumo->AppStatus(), 0);
    // The log line carries the unit, code -173, a time field, the class and method, and the cause
    // given in the row.
    EXPECT_TRUE(ErrorLog().contains(
        ", uDMReportZahlschein, -173, 00:00_000, DMReportZahlschein / PrepareAusgabeDirekt: " +
        c.fGrund))
        << ErrorLog().toStdString();
    // Asked to open the result, yet no file may be written or opened, and printing must fail too.
    EXPECT_FALSE(fDM->DoReportPdf(cPdfDir, "bill.pdf", true).Ok());
    EXPECT_FALSE(QFileInfo::exists(fs::ToNativePath(cPdfDir + "\\bill.pdf")));
    EXPECT_TRUE(fOpened.isEmpty());
    EXPECT_FALSE(fDM->DoReportPrint().Ok());
    TearDown();
  }
}

TEST_F(DMReportAusgabeTest, AFailedPreparationLeavesNoEarlierBillForOutput) {
  struct TCase {
    const char* fName;
    std::function<void(DMReportAusgabeTest&)> fStoerung;
    // How many user messages the failing step alone should raise; the successful first step raises
    // none.
    size_t fMeldungen;  // messages of the failing step
  };
  const std::vector<TCase> cases = {
      {"template gone",
       [](DMReportAusgabeTest& t) {
         // Removing the template raises no user message, which the 0 for this row checks; the
         // other two rows expect one.
         QFile::remove(t.fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"));
       },
       0},
      {"hand-over file gone",
       [](DMReportAusgabeTest& t) { QFile::remove(t.fDrives.Native("C", cHandover)); }, 1},
      {"a payload the bank would refuse",
       [](DMReportAusgabeTest& t) {
         // Rewrites the hand-over file with an IBAN line ahead of the bill, so the second
         // preparation sees a payload that must be refused.
         t.WriteHandover("IBAN=CH12 3456 7890 1234 5678 9\r\n" + cBill);
       },
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    WriteHandover(cBill);
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
    // Done only after a successful first preparation, so a page does exist that must not survive
    // the failure.
    c.fStoerung(*this);
    EXPECT_FALSE(fDM->PrepareAusgabeDirekt(true).Ok());
    EXPECT_EQ(fMiliSec.size(), c.fMeldungen);
    // The earlier bill is gone, so neither a PDF nor a print can come from it.
    EXPECT_FALSE(fDM->frxReportZahlschein().IsPrepared());
    EXPECT_FALSE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
    EXPECT_FALSE(QFileInfo::exists(fs::ToNativePath(cPdfDir + "\\bill.pdf")));
    TearDown();
    // Cleared per case because the count check above compares exact totals.
    fMiliSec.clear();
  }
}

TEST_F(DMReportAusgabeTest, ObjectsTheTemplateLacksAreSkipped) {
  // For three pairs only one partner is removed, plus the picture object. The hand-over file has
  // no reference and a zero amount.
  Start(TemplateWithout({"SubTitelReferenz1", "TotalBetrag2", "LeerBetragRahmen1", "WerbeBild"}));
  WriteHandover("BildAufEsSwitch=1\r\nTotalBetrag=0.00\r\n" + cBill);
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  // The picture switch is on, but with the object missing no missing-file message may appear.
  EXPECT_TRUE(fMiliSec.empty()) << "no picture object, no picture rule";
  // Each removed partner stays absent, while the remaining frame (LeerBetragRahmen2) still shows
  // for the zero amount.
  EXPECT_EQ(PreparedItem("SubTitelReferenz2"), nullptr);
  EXPECT_EQ(PreparedItem("TotalBetrag1"), nullptr);
  EXPECT_NE(PreparedItem("LeerBetragRahmen2"), nullptr);
  EXPECT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
}

// Read ahead while the program waits, the template is still read at preparation:
// a file changed in between is the one the bill follows. The trial page of the
// read-ahead leaves a prepared bill as it was.
TEST_F(DMReportAusgabeTest, ATemplateReadAheadGivesWayToTheFileAtPreparation) {
  Start();
  WriteHandover("TotalBetrag=12.50\r\n" + cBill);
  // Reading ahead succeeds with the template present, but must not count as a prepared bill.
  EXPECT_TRUE(fDM->PreloadTemplate());
  EXPECT_FALSE(fDM->frxReportZahlschein().IsPrepared());
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  EXPECT_NE(PreparedItem("TotalBetrag1"), nullptr);
  const QString QRText = fDM->QRCodeText();
  // A second read-ahead after preparation leaves the prepared amount and QR text exactly as they
  // were.
  EXPECT_TRUE(fDM->PreloadTemplate());
  ASSERT_NE(PreparedItem("TotalBetrag1"), nullptr);
  ASSERT_NE(PreparedItem("Barcode2D1"), nullptr);
  EXPECT_EQ(PreparedItem("TotalBetrag1")->Text, "12.50");
  EXPECT_EQ(PreparedItem("Barcode2D1")->Text, QRText);
  EXPECT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
  // Changes the file between preparations; the next preparation must follow the file on disk, not
  // the read-ahead copy.
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                           TemplateWithout({"TotalBetrag1"}));
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  EXPECT_EQ(PreparedItem("TotalBetrag1"), nullptr);
  QFile::remove(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"));
  // With the file gone, read-ahead reports false but raises no message and writes nothing to the
  // error log.
  EXPECT_FALSE(fDM->PreloadTemplate());
  EXPECT_TRUE(fMiliSec.empty());
  EXPECT_TRUE(fOK.isEmpty());
  EXPECT_TRUE(ErrorLog().isEmpty()) << ErrorLog().toStdString();
}

// --- screen zoom --------------------------------------------------------------------------

TEST_F(DMReportAusgabeTest, AdjustBarcodeZoomMakesTheQRObjectTallerOnAnEnlargedScreen) {
  struct TCase {
    double fDpi;
    bool fMitHandover;  // the zoom is applied whether the bill is read or not
    double fHoehe;
  };
  // 120 dpi gives 173.86 × 120 / 96 = 217.325. Both 96 and 86.4 dpi keep 173.86, so a screen below
  // 96 dpi never shrinks the object.
  const std::vector<TCase> cases = {
      {120, true, 217.325}, {120, false, 217.325}, {96, true, 173.86}, {86.4, true, 173.86}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fDpi << " dpi, hand-over file " << c.fMitHandover);
    Start();
    TSystemFacts facts = TSystemFacts::FromSystem();
    // The lambda captures the case by reference, and the case stays alive for the whole pass of
    // the loop.
    facts.LogicalDpi = [&c] { return c.fDpi; };
    delete gInitAllVcl->FromSystem;
    gInitAllVcl->FromSystem = new TFromSystem(facts);
    if (c.fMitHandover) WriteHandover("TotalBetrag=5.00\r\n" + cBill);
    // Without a hand-over file preparation fails, yet the template's QR object must still carry
    // the zoomed height.
    EXPECT_EQ(fDM->PrepareAusgabeDirekt(true).Ok(), c.fMitHandover);
    const report::TReportObject* qr = fDM->frxReportZahlschein().FindObject("Barcode2D1");
    ASSERT_NE(qr, nullptr);
    EXPECT_NEAR(qr->Height, c.fHoehe, 0.01);
    // Only the height follows the zoom; the width stays at 173.86 whatever the dpi.
    EXPECT_NEAR(qr->Width, 173.86, 0.01);
    if (c.fMitHandover) {
      ASSERT_NE(PreparedItem("Barcode2D1"), nullptr);
      EXPECT_NEAR(PreparedItem("Barcode2D1")->Height, c.fHoehe, 0.01);
      // The symbol follows the width: the bill still scans.
      ASSERT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
      // Even with the taller object, the code read from the PDF must equal the payload.
      EXPECT_EQ(DecodedQr(fs::ToNativePath(cPdfDir + "\\bill.pdf")), fDM->QRCodeText().toUtf8());
    }
    TearDown();
  }
}

// --- the advertising picture -----------------------------------------------------------

TEST_F(DMReportAusgabeTest, AdvertisingPictureFollowsItsSwitchAndAMissingFileIsSaid) {
  // A red block, 200 × 100 pixels, as the suite keeps its pictures (BMP).
  QImage bild(200, 100, QImage::Format_RGB32);
  // A pure red that the colour test further down can tell apart from black print and white paper.
  bild.fill(QColor(220, 0, 0));
  struct TCase {
    const char* fName;
    QByteArray fSchalter;
    bool fDatei;
    bool fSichtbar;
    bool fMeldung;
  };
  const std::vector<TCase> cases = {
      {"switch on, file there", "BildAufEsSwitch=1\r\n", true, true, false},
      {"switch on, file missing", "BildAufEsSwitch=1\r\n", false, true, true},
      {"switch off", "BildAufEsSwitch=0\r\n", true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    // This is the path the module names in its message, so the expected text below is built from
    // it.
    const QString datei = gLumo->DirDataMitDbNr() + gLumo->X() + "BildAufEs.bmp";
    // Removed first so a picture saved in an earlier case cannot make "file missing" pass.
    QFile::remove(fs::ToNativePath(datei));
    if (c.fDatei) {
      QDir().mkpath(QFileInfo(fs::ToNativePath(datei)).path());
      ASSERT_TRUE(bild.save(fs::ToNativePath(datei), "BMP"));
    }
    WriteHandover(c.fSchalter + cBill);
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok()) << "the bill goes out in every case";
    if (c.fMeldung) {
      // Exactly one message, with code 10000 and the file's path in the wording given.
      ASSERT_EQ(fMiliSec.size(), 1u);
      EXPECT_EQ(fMiliSec[0].first, 10000);
      EXPECT_EQ(fMiliSec[0].second, "Sorry, Werbebild #\"" + datei + "\" #nicht gefunden.");
    } else {
      EXPECT_TRUE(fMiliSec.empty());
    }
    // With the switch on, the picture object stays on the page even when the file is missing.
    EXPECT_EQ(PreparedItem("WerbeBild") != nullptr, c.fSichtbar);
    ASSERT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
    // Red pixels in the middle of the page only when the picture is printed.
    const QImage page = Rendered(fs::ToNativePath(cPdfDir + "\\bill.pdf"));
    int rot = 0;
    // Samples every second pixel, 15–195 mm across and 84–176 mm down. A pixel counts as red when
    // its red part is above 180 and green and blue are both below 60.
    for (int y = int(MmToPx(84)); y < int(MmToPx(176)); y += 2)
      for (int x = int(MmToPx(15)); x < int(MmToPx(195)); x += 2) {
        const QRgb p = page.pixel(x, y);
        if (qRed(p) > 180 && qGreen(p) < 60 && qBlue(p) < 60) ++rot;
      }
    // More than 1000 red samples only when the switch is on and the file is there.
    EXPECT_EQ(rot > 1000, c.fSichtbar && c.fDatei) << rot;
    TearDown();
    fMiliSec.clear();
  }
}

// --- the PDF file ------------------------------------------------------------------------

TEST_F(DMReportAusgabeTest, DoReportPdfMakesTheDirectoryReplacesTheFileAndOpensWhenAsked) {
  Start();
  WriteHandover(cBill);
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  // Nested folders that do not yet exist; the call must create the whole chain.
  const QString dir = "C:\\RORIDUZ\\PDF\\Neu\\Tiefer";
  const QString pdf = fs::ToNativePath(dir + "\\bill.pdf");
  EXPECT_TRUE(fDM->DoReportPdf(dir, "bill.pdf", false).Ok());
  EXPECT_TRUE(fOpened.isEmpty());
  // An older file of the same name goes without a question.
  TTempDrives::WriteNative(pdf, "alt");
  EXPECT_TRUE(fDM->DoReportPdf(dir, "bill.pdf", true).Ok());
  // The file must now begin with a PDF 1.7 header.
  EXPECT_TRUE(TTempDrives::ReadNative(pdf).startsWith("%PDF-1.7"));
  // The opened path is recorded in the suite's drive-letter form, not the native form.
  EXPECT_EQ(fOpened, QStringList({dir + "\\bill.pdf"}));
  EXPECT_TRUE(fOK.isEmpty());
}

// Each failure says why, to the caller and in the error log (-172).
TEST_F(DMReportAusgabeTest, DoReportPdfIsFalseWhenThePdfWasNotWritten) {
  struct TCase {
    const char* fName;
    QString fDir, fFile;
    std::function<void(DMReportAusgabeTest&)> fVorher;
    rtl::TFehler::TArt fArt;
    QString fGrund;  // as the error log has it
  };
  // The first three rows fail before writing and the fourth while writing. Each must match both
  // the kind of error and the logged cause.
  const std::vector<TCase> cases = {
      {"drive not mapped",
       "Q:\\PDF",
       "bill.pdf",
       {},
       rtl::TFehler::TArt::Datei,
       "ForceDirectoriesChecked: Q:\\PDF: kein gültiger Pfad"},
      {"no directory",
       "",
       "bill.pdf",
       {},
       rtl::TFehler::TArt::Eingabe,
       "kein Ordner oder Name für das PDF"},
      {"no file name",
       cPdfDir,
       "",
       {},
       rtl::TFehler::TArt::Eingabe,
       "kein Ordner oder Name für das PDF"},
      {"a directory has the file's name", cPdfDir, "bill.pdf",
       [](DMReportAusgabeTest&) { QDir().mkpath(fs::ToNativePath(cPdfDir + "\\bill.pdf")); },
       rtl::TFehler::TArt::Datei,
       "WriteFileChecked: " + cPdfDir + "\\bill.pdf: keine gewöhnliche Datei"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    WriteHandover(cBill);
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
    // An empty std::function converts to false, so rows without a setup step skip it.
    if (c.fVorher) c.fVorher(*this);
    EXPECT_EQ(fDM->DoReportPdf(c.fDir, c.fFile, true).Art(), c.fArt);
    // Failures of the PDF step are logged under code -172, in the same line format as preparation
    // failures.
    EXPECT_TRUE(ErrorLog().contains(
        ", uDMReportZahlschein, -172, 00:00_000, DMReportZahlschein / DoReportPdf: " + c.fGrund))
        << ErrorLog().toStdString();
    EXPECT_TRUE(fOpened.isEmpty());
    EXPECT_TRUE(fOK.isEmpty());
    EXPECT_TRUE(fMiliSec.empty());
    TearDown();
  }
}

TEST_F(DMReportAusgabeTest, DeveloperMessagesAroundThePdf) {
  struct TCase {
    const char* fName;
    QString fDir, fFile;
    bool fOpen;
    bool fErgebnis;
    QStringList fMeldungen;
  };
  const QString ok = "Nach Ausgabe QR-Rechnung als PDF, Dateiname:#";
  const QString info = QString::fromUtf8(
      "Entwickler/Debug --> Informationen:#Nächster Schritt, Ausgabe QR-Rechnung als PDF, "
      "Dateiname:#");
  const QString sofort = QString::fromUtf8("Das PDF wird danach sofort geöffnet.");
  const QString hinten =
      QString::fromUtf8("Das PDF wird im Hintergrund generiert und nicht geöffnet.");
  // "Bill.PDF" passes without a parameter message, so the extension check ignores case. "bill.txt"
  // draws a parameter message but is still written. The unmapped drive fails, and the last message
  // then reports the file as missing.
  const std::vector<TCase> cases = {
      {"written and opened",
       cPdfDir,
       "Bill.PDF",
       true,
       true,
       {info + cPdfDir + "\\Bill.PDF#" + sofort,
        ok + cPdfDir + "\\Bill.PDF#Das PDF existiert, es geht weiter."}},
      {"not a .pdf name",
       cPdfDir,
       "bill.txt",
       false,
       true,
       {"Entwickler/Debug --> Parameter-Fehler:#In DoReport PPP mit aFileName: \"bill.txt\"",
        info + cPdfDir + "\\bill.txt#" + hinten,
        ok + cPdfDir + "\\bill.txt#Das PDF existiert, es geht weiter."}},
      {"directory cannot be made",
       "Q:\\PDF",
       "bill.pdf",
       false,
       false,
       {"Entwickler/Debug --> Parameter-Fehler:#In DoReport PPP mit aDirName: \"Q:\\PDF\"",
        info + "Q:\\PDF\\bill.pdf#" + hinten,
        ok + "Q:\\PDF\\bill.pdf#Das neu erstellte PDF kann nicht gefunden werden."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    // Debug mode turns on the developer messages that this test compares.
    gLumo->SetIsDebugAll(true);
    WriteHandover(cBill);
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
    // Messages raised during preparation are dropped, so only those of the PDF step are compared.
    fOK.clear();
    EXPECT_EQ(fDM->DoReportPdf(c.fDir, c.fFile, c.fOpen).Ok(), c.fErgebnis);
    EXPECT_EQ(fOK, c.fMeldungen);
    // A file is opened only when opening was asked for and the PDF was written.
    EXPECT_EQ(fOpened.size(), c.fOpen && c.fErgebnis ? 1 : 0);
    TearDown();
    fOK.clear();
    fOpened.clear();
  }
}

// --- trays and printing on the private scheduler ---------------------------------------------

class DMReportDruckTest : public DMReportAusgabeTest {
 protected:
  // Starts the private print scheduler and rebuilds the printer list, so the report sees its
  // queues before any test body runs.
  void SetUp() override {
    QString error;
    ASSERT_TRUE(fCups.StartOffice(error)) << error.toStdString();
    report::Printers().Refresh();
  }
  // The base teardown runs first, and the printer list is rebuilt after the scheduler stops so
  // later tests see no stale queues.
  void TearDown() override {
    DMReportAusgabeTest::TearDown();
    fCups.Stop();
    report::Printers().Refresh();
  }

  // Returns the value after "name=" from the first matching line, or an empty string when there is
  // none.
  static QString Attribute(const QStringList& aAttributes, const QString& aName) {
    for (const QString& line : aAttributes)
      if (line.startsWith(aName + "=")) return line.mid(aName.size() + 1);
    return QString();
  }

  TPrivateCups fCups;
};

TEST_F(DMReportDruckTest, DoPaperBinTurnsTrayNamesIntoNumbersOfTheChosenPrinter) {
  struct TCase {
    const char* fDrucker;
    QString fErster, fWeitere;
    int fBin, fBinOtherPages;
  };
  // "fach 1" giving 1 shows names match in any case. An unlisted tray falls back to 0. An empty
  // other-pages tray gives -1. With no first-page tray, both bins are -1 and the printer name
  // stays empty.
  const std::vector<TCase> cases = {
      {"Buero-Drucker", "Fach 2", "", 2, -1},      {"Buero-Drucker", "fach 1", "", 1, -1},
      {"Buero-Drucker", "Fach 9", "", 0, -1},  // not listed: the first tray
      {"Buero-Drucker", "Fach 1", "Fach 2", 1, 2}, {"Buero-Drucker", "Fach 1", "Fach 9", 1, 0},
      {"Buero-Drucker", "", "Fach 2", -1, -1},  // no first-page tray: none at all
      {"Etiketten", "Unten", "", 1, -1},           {"Ohne-Faecher", "Fach 1", "Fach 1", -1, -1},
  };
  Start();
  report::TReportPage* page = nullptr;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fDrucker << " / " << c.fErster.toStdString() << " / "
                                    << c.fWeitere.toStdString());
    // Reloaded per case, with the printer name cleared and both bins set to 7, so every expected
    // value must be written by DoPaperBin itself.
    ASSERT_TRUE(fDM->frxReportZahlschein().LoadFromBytes(reporttest::TemplateBytes()).Ok());
    fDM->frxReportZahlschein().SetPrinterName("");
    page = fDM->frxReportZahlschein().FindPage("Page1");
    page->Bin = 7;
    page->BinOtherPages = 7;
    ReportAll->SetPrintername(c.fDrucker);
    // With no printer current, trays must be looked up through the printer named in the settings.
    report::Printers().SetCurrentIndex(-1);  // another printer current meanwhile
    ReportAll->SetPaperBinFirstPage(c.fErster);
    ReportAll->SetPaperBinOtherPages(c.fWeitere);
    fDM->DoPaperBin();
    EXPECT_EQ(page->Bin, c.fBin);
    EXPECT_EQ(page->BinOtherPages, c.fBinOtherPages);
    // The report's printer is set only when a first-page tray is given.
    EXPECT_EQ(fDM->frxReportZahlschein().PrinterName(),
              c.fErster.isEmpty() ? QString() : QString(c.fDrucker));
  }
  // A template without the page "Page1" is left alone.
  ASSERT_TRUE(fDM->frxReportZahlschein().LoadFromBytes(TemplateWithout({}, "Seite1")).Ok());
  // The page is named "Seite1", so the lookup of "Page1" finds nothing and the preset bin must
  // stay 7.
  fDM->frxReportZahlschein().FindPage("Seite1")->Bin = 7;
  fDM->DoPaperBin();
  EXPECT_EQ(fDM->frxReportZahlschein().FindPage("Seite1")->Bin, 7);
}

TEST_F(DMReportDruckTest, ThePrintedBillReachesThePrinterWithTheTrayChosenByName) {
  struct TCase {
    const char* fName;
    const char* fDrucker;
    QString fGewuenscht;  // the tray the data settings file asks for
    QString fSlot;        // what the job carries
  };
  // The tray name, taken as the combo box shows it, decides the job's slot. An unlisted name takes
  // the first slot, and the label printer carries no slot at all.
  const std::vector<TCase> cases = {
      {"wanted tray listed", "Buero-Drucker", "Fach 2", "Slot3"},
      {"wanted tray not listed: the first", "Buero-Drucker", "Fach 9", "Slot1"},
      {"printer without default names: no tray", "Etiketten", "Fach 1", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start();
    WriteHandover("MitReferenz=1\r\nTotalBetrag=1949.75\r\n" + cBill);
    // As the main window does: tray list filled, its shown text taken as the
    // first-page tray before the output.
    vcl::TComboBox faecher(nullptr);
    // Fills the tray list for the printer with the wanted tray; its shown text is then set as the
    // first-page tray after InitNewReport, in the order the main window uses.
    ReportAll->LoadPaperBinAll(faecher, c.fDrucker, c.fGewuenscht);
    ReportAll->InitNewReport();
    ReportAll->SetPaperBinFirstPage(faecher.Text());
    ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
    ASSERT_TRUE(fDM->DoReportPrint().Ok());
    // Jobs must finish before lpstat lists them as completed.
    ASSERT_TRUE(fCups.WaitForJobs());
    // The newest job of the printer.
    const TToolResult jobs =
        RunTool("lpstat", {"-W", "completed", "-o", QString::fromLatin1(c.fDrucker)});
    ASSERT_TRUE(jobs.Ran) << jobs.Err.toStdString();
    int job = 0;
    for (const QString& zeile : QString::fromUtf8(jobs.Out).split('\n', Qt::SkipEmptyParts))
      job = std::max(job, zeile.section(' ', 0, 0).section('-', -1).toInt());
    ASSERT_GT(job, 0) << jobs.Out.toStdString();
    const QStringList attribute = fCups.JobAttributes(job);
    EXPECT_EQ(Attribute(attribute, "job-printer-uri").section('/', -1), c.fDrucker);
    // An empty expected slot also matches a job that carries no InputSlot, since Attribute then
    // returns an empty string.
    EXPECT_EQ(Attribute(attribute, "InputSlot"), c.fSlot);
    EXPECT_EQ(Attribute(attribute, "copies"), "1");
    // The device got the bill itself.
    const QString ausgabe = fCups.Output(c.fDrucker);
    const TToolResult text = RunTool("pdftotext", {"-layout", ausgabe, "-"});
    ASSERT_TRUE(text.Ran);
    EXPECT_TRUE(text.Out.contains("Pia Rutschmann"));
    EXPECT_EQ(DecodedQr(ausgabe), fDM->QRCodeText().toUtf8());
    // Removed so the next case reads only its own job's output.
    QFile::remove(ausgabe);
    // The scheduler stays for the next case: only the base part goes.
    DMReportAusgabeTest::TearDown();  // NOLINT(bugprone-parent-virtual-call)
  }
}

TEST_F(DMReportDruckTest, ALaterBillWithoutTrayGoesToThePrinterChosenThen) {
  Start();
  WriteHandover(cBill);
  ReportAll->SetPrintername("Buero-Drucker");
  ReportAll->SetPaperBinFirstPage("Fach 1");
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  EXPECT_EQ(fDM->frxReportZahlschein().PrinterName(), "Buero-Drucker");
  // The user picks a printer without trays: no tray name reaches the report.
  ReportAll->InitNewReport();
  ReportAll->SetPrintername("Ohne-Faecher");
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  ASSERT_TRUE(fDM->DoReportPrint().Ok());
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_TRUE(QFileInfo::exists(fCups.Output("Ohne-Faecher")));
  // The second bill must reach only the printer chosen then, not the earlier one.
  EXPECT_FALSE(QFileInfo::exists(fCups.Output("Buero-Drucker")));
}

TEST_F(DMReportDruckTest, WithoutTheSchedulerPrintingFailsQuietlyAndThePdfStillWorks) {
  Start();
  WriteHandover(cBill);
  // With the scheduler stopped and the list rebuilt, no printer or tray is known to the report.
  fCups.Stop();
  report::Printers().Refresh();
  ReportAll->SetPaperBinFirstPage("Fach 1");
  ASSERT_TRUE(fDM->PrepareAusgabeDirekt(true).Ok());
  // No tray can be resolved, so the prepared page keeps bin -1 despite the tray name.
  EXPECT_EQ(fDM->frxReportZahlschein().Prepared().Bin, -1);
  // Printing fails without any message to the user, while the PDF path still works.
  EXPECT_FALSE(fDM->DoReportPrint().Ok());
  EXPECT_TRUE(fMiliSec.empty());
  EXPECT_TRUE(fOK.isEmpty());
  EXPECT_TRUE(fSystem.isEmpty());
  EXPECT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
}

}  // namespace
