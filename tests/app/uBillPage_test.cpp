// Golden tests of the rendered bill page: the words poppler finds on it and
// where (pdftotext -bbox), its pixels at 300 dpi (pdftoppm), its fonts
// (pdffonts) and its QR code read back (ZXingReader). Sizes of the QR-bill's
// own elements are those of the Swiss QR-bill style guide.

#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "tests/app/uDMReportFixture.h"

using namespace dmtest;

namespace {

const double cDpi = 300;
double PtToMm(double aPt) { return aPt * 25.4 / 72; }
int Px(double aMm) { return int(aMm / 25.4 * cDpi); }
double PxToMm(int aPx) { return aPx * 25.4 / cDpi; }

struct TWord {
  QString Text;
  double Left, Top, Right, Bottom;  // mm from the sheet's top left
};

// The sheet's parts in millimetres: the bill below the cut line at 192 mm.
struct TRegion {
  double Left, Top, Right, Bottom;
  bool Holds(const TWord& aWord) const {
    return aWord.Left >= Left && aWord.Right <= Right && aWord.Top >= Top && aWord.Bottom <= Bottom;
  }
};
const TRegion cReceipt = {0, 192, 62, 297};
const TRegion cPaymentInfo = {118, 192, 210, 297};  // the right column of the payment part
const TRegion cHeaderLeft = {0, 10, 100, 70};
const TRegion cHeaderRight = {100, 10, 210, 70};

// A bill rendered from a hand-over file, and what the tools read from it.
struct TBill {
  QString Pdf;
  QString Layout;  // pdftotext -layout
  std::vector<TWord> Words;
  QImage Image;  // 300 dpi, grey
  QByteArray Qr;
  QByteArray Fonts;  // pdffonts
};

class BillPageTest : public DMReportAusgabeTest {
 public:
  // Writes the bill as PDF and reads it back with the tools.
  TBill Render(const QByteArray& aHandover, bool aMitBetrag = true) {
    Start();
    WriteHandover(aHandover);
    TBill bill;
    EXPECT_TRUE(fDM->PrepareAusgabeDirekt(aMitBetrag).Ok());
    EXPECT_TRUE(fDM->DoReportPdf(cPdfDir, "bill.pdf", false).Ok());
    EXPECT_TRUE(fMiliSec.empty());
    bill.Pdf = fs::ToNativePath(cPdfDir + "\\bill.pdf");
    bill.Layout = QString::fromUtf8(RunTool("pdftotext", {"-layout", bill.Pdf, "-"}).Out);
    const QString html = QString::fromUtf8(RunTool("pdftotext", {"-bbox", bill.Pdf, "-"}).Out);
    static const QRegularExpression cWord(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto m = cWord.globalMatch(html); m.hasNext();) {
      const auto w = m.next();
      bill.Words.push_back({w.captured(5), PtToMm(w.captured(1).toDouble()),
                            PtToMm(w.captured(2).toDouble()), PtToMm(w.captured(3).toDouble()),
                            PtToMm(w.captured(4).toDouble())});
    }
    const QString base = fDrives.Scratch() + "/bill";
    EXPECT_TRUE(
        RunTool("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", bill.Pdf, base}).Ran);
    bill.Image = QImage(base + ".png");
    EXPECT_FALSE(bill.Image.isNull());
    bill.Qr = RunTool("ZXingReader", {"-bytes", "-format", "QRCode", base + ".png"}).Out;
    bill.Fonts = RunTool("pdffonts", {bill.Pdf}).Out;
    return bill;
  }
  void Finish() {
    TearDown();
    fMiliSec.clear();
  }
  // Where a prepared item begins, in mm from the sheet's top.
  double ItemTopMm(const QString& aName) {
    const report::TPreparedItem* item = PreparedItem(aName);
    EXPECT_NE(item, nullptr) << aName.toStdString();
    return item ? item->Top / report::cUnitsPerMm : 0;
  }
};

// The words of a region in reading order (lines top to bottom, then left to
// right), run together without blanks: a text wrapped over lines or split at
// a hyphen still reads as one.
QString RunTogether(const std::vector<TWord>& aWords, const TRegion& aRegion) {
  std::vector<TWord> in;
  for (const TWord& w : aWords)
    if (aRegion.Holds(w)) in.push_back(w);
  std::stable_sort(in.begin(), in.end(), [](const TWord& a, const TWord& b) {
    if (std::abs(a.Bottom - b.Bottom) > 0.5) return a.Bottom < b.Bottom;
    return a.Left < b.Left;
  });
  QString out;
  for (const TWord& w : in) out += w.Text;
  return out;
}

QString WithoutBlanks(QString aText) { return aText.remove(' '); }

// --- no text is lost ------------------------------------------------------------------

struct TAdresse {
  const char* Name;
  const char* Strasse;
  const char* PlzOrt;
};
const TAdresse cKurzAbsender = {"Muster Treuhand AG", "Bahnhofstrasse 7", "8001 Zuerich"};
const TAdresse cKurzKunde = {"Pia Rutschmann", "Marktgasse 28", "9400 Rorschach"};
const TAdresse cLangAbsender = {"MUSTER TREUHAND UND VERWALTUNGSGESELLSCHAFT A",
                                "Obere Roetelstrasse-Ueberfuehrung 123b", "8001 Zuerich"};
const TAdresse cLangKunde = {"WILLIAM MAXIMILIAN WOLFGANG MUELLER-WEISSENBA",
                             "Chemin des Grands-Champs-de-Mont-Vully 12a",
                             "1786 Sugiez-Mont-Vully-les-Champs"};

QByteArray Handover(const TAdresse& aAbsender, const TAdresse& aKunde,
                    const QByteArray& aMehr = "MitReferenz=1\r\nTotalBetrag=1949.75\r\n") {
  return aMehr + "AbsenderName=" + aAbsender.Name + "\r\nAbsenderZeile2=" + aAbsender.Strasse +
         "\r\nAbsenderZeile3=" + aAbsender.PlzOrt + "\r\nKundenName=" + aKunde.Name +
         "\r\nKundenStrasse=" + aKunde.Strasse + "\r\nKundenPlzOrtschaft=" + aKunde.PlzOrt +
         "\r\nIBAN=CH93 0076 2011 6238 5295 7\r\nQRIBAN=CH44 3199 9123 0008 8901 2\r\n"
         "KundenNummer=123\r\nDruckNr=4711\r\nRechnungsDatum=17.12.2026\r\n";
}

TEST_F(BillPageTest, LongNamesAndStreetsPrintWholeOnBothPartsWithoutOverlapping) {
  struct TCase {
    const char* Name;
    TAdresse Absender, Kunde;
  };
  const TCase cases[] = {
      {"long creditor", cLangAbsender, cKurzKunde},
      {"long debtor", cKurzAbsender, cLangKunde},
      {"everything long", cLangAbsender, cLangKunde},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBill bill = Render(Handover(c.Absender, c.Kunde));
    const QString receipt = RunTogether(bill.Words, cReceipt);
    const QString payment = RunTogether(bill.Words, cPaymentInfo);
    const QString headerLeft = RunTogether(bill.Words, cHeaderLeft);
    const QString headerRight = RunTogether(bill.Words, cHeaderRight);
    for (const TAdresse* a : {&c.Absender, &c.Kunde}) {
      const QString lines = WithoutBlanks(QString(a->Name) + a->Strasse + a->PlzOrt);
      EXPECT_TRUE(receipt.contains(lines))
          << lines.toStdString() << "\nreceipt: " << receipt.toStdString();
      EXPECT_TRUE(payment.contains(lines))
          << lines.toStdString() << "\npayment part: " << payment.toStdString();
    }
    EXPECT_TRUE(headerLeft.contains(
        WithoutBlanks(QString(c.Absender.Name) + c.Absender.Strasse + c.Absender.PlzOrt)))
        << headerLeft.toStdString();
    EXPECT_TRUE(headerRight.contains(
        WithoutBlanks(QString(c.Kunde.Name) + c.Kunde.Strasse + c.Kunde.PlzOrt)))
        << headerRight.toStdString();
    // Lines pushed down do not run into one another, and the receipt's
    // information stays above its amount section (260 mm).
    for (size_t i = 0; i < bill.Words.size(); ++i) {
      const TWord& a = bill.Words[i];
      if (cReceipt.Holds(a) && a.Top < 259 && a.Text != "Währung") {
        EXPECT_LT(a.Bottom, 260.5) << a.Text.toStdString();
      }
      for (size_t j = i + 1; j < bill.Words.size(); ++j) {
        const TWord& b = bill.Words[j];
        const bool overlap = a.Left < b.Right - 0.1 && b.Left < a.Right - 0.1 &&
                             a.Top < b.Bottom - 0.1 && b.Top < a.Bottom - 0.1;
        EXPECT_FALSE(overlap) << a.Text.toStdString() << " / " << b.Text.toStdString();
      }
    }
    // The QR code carries the same creditor and debtor as the page.
    EXPECT_EQ(bill.Qr, fDM->QRCodeText().toUtf8());
    EXPECT_TRUE(fDM->QRCodeText().contains(c.Absender.Name));
    EXPECT_TRUE(fDM->QRCodeText().contains(c.Kunde.Name));
    Finish();
  }
}

// --- the information columns flow --------------------------------------------------------

// The lowest edge of the words that make up a text, in mm: the line it ends on.
double LineBottom(const std::vector<TWord>& aWords, const TRegion& aRegion, const QString& aText) {
  for (const TWord& w : aWords)
    if (aRegion.Holds(w) && w.Text == aText) return w.Bottom;
  ADD_FAILURE() << "no word " << aText.toStdString();
  return 0;
}

TEST_F(BillPageTest, BlocksMoveUpWithOneBlankLineBetweenThemAtTheGuidesPitch) {
  const TAdresse ohneStrasse = {"Pia Rutschmann", "", "9400 Rorschach"};
  const TBill bill = Render(Handover(cKurzAbsender, ohneStrasse));
  struct TCase {
    const char* Name;
    TRegion Region;
    double PitchPt;
  };
  const TCase cases[] = {{"receipt", cReceipt, 9}, {"payment part", cPaymentInfo, 11}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const double pitch = PtToMm(c.PitchPt);
    const auto bottom = [&](const char* aText) {
      return LineBottom(bill.Words, c.Region, QString::fromUtf8(aText));
    };
    // Lines of a block one pitch apart; the next block's value three (a blank
    // line and its heading) below the last line of the block before.
    EXPECT_NEAR(bottom("Muster") - bottom("CH44"), pitch, 0.05);
    EXPECT_NEAR(bottom("Zuerich") - bottom("Bahnhofstrasse"), pitch, 0.05);
    EXPECT_NEAR(bottom("00000") - bottom("Zuerich"), 3 * pitch, 0.05);
    // An empty street leaves no blank line in the address.
    EXPECT_NEAR(bottom("Rorschach") - bottom("Rutschmann"), pitch, 0.05);
  }
  // Nor in the invoice block's, whose lines stand 5 mm apart.
  EXPECT_NEAR(LineBottom(bill.Words, cHeaderRight, "Rorschach") -
                  LineBottom(bill.Words, cHeaderRight, "Rutschmann"),
              18.90 / report::cUnitsPerMm, 0.05);
}

// Every text field at its size limit, in wide capitals that break at blanks
// and hyphens: 45 characters, a town of 35 after a postcode of 9 digits; the
// invoice number at its limit (10 digits with a reference, 20 characters
// without), the date text at its 15.
QString Feld(const char* aWoerter, int aLaenge = 45) {
  QString text = QString(aWoerter).left(aLaenge);
  EXPECT_EQ(text.size(), aLaenge);
  return text;
}

TEST_F(BillPageTest, EveryFieldAtItsLimitFitsItsColumnWithNothingLost) {
  const QString felder[] = {
      Feld("WOHNWERKSTATT MUEHLEMATT WALDMANN AG WOHLWENDER"),
      Feld("OBERE WALDWEIDSTRASSE-MUEHLEMATTWEG-NORD 1234b"),
      "123456789 " + Feld("WOHLENSCHWIL-MUEHLAU-MAUENSEE-WAGENHAUSEN", 35),
      Feld("MAXIMILIAN WOLFGANG WEHRMUELLER-MOOSWALDNER AG"),
      Feld("CHEMIN DES GRANDS-CHAMPS-DE-MONT-VULLY-DESSUS 12a"),
      "987654321 " + Feld("MOUDON-WAADT-MONTMAGNY-MUEHLEBERG-WISEN", 35),
  };
  const QString datum = Feld("17. Dezember 2026", 15);
  for (int i = 0; i < 8; ++i) {
    const bool mitReferenz = i & 1, mitKunde = i & 2, mitBetrag = i & 4;
    SCOPED_TRACE(QString("reference %1, debtor %2, amount %3")
                     .arg(mitReferenz)
                     .arg(mitKunde)
                     .arg(mitBetrag)
                     .toStdString());
    const QString druckNr = mitReferenz ? "1234567890" : Feld("RE-2026-WMW-WWMMWWMMWWMM", 20);
    const QString kunde[] = {mitKunde ? felder[3] : "", mitKunde ? felder[4] : "",
                             mitKunde ? felder[5] : ""};
    const QByteArray handover =
        QString(
            "MitReferenz=%1\r\nTotalBetrag=%2\r\nAbsenderName=%3\r\nAbsenderZeile2=%4\r\n"
            "AbsenderZeile3=%5\r\nKundenName=%6\r\nKundenStrasse=%7\r\n"
            "KundenPlzOrtschaft=%8\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n"
            "QRIBAN=CH44 3199 9123 0008 8901 2\r\nKundenNummer=1234567890123456\r\n"
            "DruckNr=%9\r\nRechnungsDatum=%10\r\n")
            .arg(int(mitReferenz))
            .arg(mitBetrag ? "999999999.99" : "0.00")
            .arg(felder[0], felder[1], felder[2], kunde[0], kunde[1], kunde[2], druckNr, datum)
            .toUtf8();
    const TBill bill = Render(handover);

    // Every word on both parts.
    const QString receipt = RunTogether(bill.Words, cReceipt);
    const QString payment = RunTogether(bill.Words, cPaymentInfo);
    QStringList texte = {felder[0], felder[1], felder[2], kunde[0], kunde[1], kunde[2]};
    if (mitReferenz) texte << "123456789012345612345678903";
    for (const QString& text : texte) {
      EXPECT_TRUE(receipt.contains(WithoutBlanks(text))) << text.toStdString();
      EXPECT_TRUE(payment.contains(WithoutBlanks(text))) << text.toStdString();
    }
    EXPECT_TRUE(payment.contains("Rechnungs-Nummer:" + WithoutBlanks(druckNr)))
        << druckNr.toStdString();
    EXPECT_TRUE(payment.contains("vom:" + WithoutBlanks(datum)));

    // The receipt's column ends above its amount section (68 mm below the cut
    // line), the payment part's 5 mm above the sheet's bottom edge; no word
    // runs into another.
    const QStringList betragsteil = {"Währung", "Betrag", "CHF", "999", "999.99", "Annahmestelle"};
    for (size_t a = 0; a < bill.Words.size(); ++a) {
      const TWord& w = bill.Words[a];
      if (cReceipt.Holds(w) && !betragsteil.contains(w.Text)) {
        EXPECT_LE(w.Bottom, 260.05) << w.Text.toStdString();
      }
      if (cPaymentInfo.Holds(w)) {
        EXPECT_LE(w.Bottom, 292.05) << w.Text.toStdString();
      }
      for (size_t b = a + 1; b < bill.Words.size(); ++b) {
        const TWord& v = bill.Words[b];
        const bool overlap = w.Left < v.Right - 0.1 && v.Left < w.Right - 0.1 &&
                             w.Top < v.Bottom - 0.1 && v.Top < w.Bottom - 0.1;
        EXPECT_FALSE(overlap) << w.Text.toStdString() << " / " << v.Text.toStdString();
      }
    }
    if (!mitKunde) {
      const auto bottomMm = [&](const char* aName) {
        const report::TPreparedItem* item = PreparedItem(aName);
        return item ? (item->Top + item->Height) / report::cUnitsPerMm : 1e9;
      };
      EXPECT_LE(bottomMm("ZahlbarDurchLeerRahmen1"), 260.05);
      EXPECT_LE(bottomMm("ZahlbarDurchLeerRahmen2"), 292.05);
    }
    // Values step down no further than 7 pt (receipt) and 8 pt (payment
    // part); headings keep 6 pt and 8 pt.
    for (const report::TPreparedItem& item : fDM->frxReportZahlschein().Prepared().Items) {
      if (item.Kind != report::okText || item.Text.isEmpty() ||
          item.Top < 192 * report::cUnitsPerMm)
        continue;
      const bool quittung = item.Left < 62 * report::cUnitsPerMm;
      if (!item.Font.Bold) {
        EXPECT_GE(item.Font.Size, quittung ? 7 : 8) << item.Name.toStdString();
      } else if (item.Font.Size < 11) {  // the titles are 11 pt
        EXPECT_EQ(item.Font.Size, quittung ? 6 : 8) << item.Name.toStdString();
      }
    }
    EXPECT_EQ(bill.Qr, fDM->QRCodeText().toUtf8());
    Finish();
  }
}

// A word wider than the receipt's column by itself is broken inside, with a
// hyphen that readers find; the payment part's wider column takes it whole,
// and the blank before it is where its line breaks first.
TEST_F(BillPageTest, AWordBrokenInsideKeepsItsHyphenAsText) {
  const QString wort = "Aeb" + QString("b").repeated(32);
  const TAdresse kunde = {"Hans Aeberhard", "Marktgasse 28", "9400 Rorschach"};
  // The name's bytes must outlive the address that points at them.
  const QByteArray name = ("Hans " + wort).toUtf8();
  const TAdresse absender = {name.constData(), "Bahnhofstrasse 7", "8001 Zuerich"};
  const TBill bill = Render(Handover(absender, kunde));
  const QString text = QString::fromUtf8(RunTool("pdftotext", {"-raw", bill.Pdf, "-"}).Out);
  EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
  std::vector<TWord> teile;
  for (const TWord& w : bill.Words)
    if (w.Top > 192 && (w.Text.startsWith("Aebb") || (w.Text.startsWith("bb") && w.Left < 62)))
      teile.push_back(w);
  ASSERT_EQ(teile.size(), 3u) << "two parts on the receipt, one whole word on the payment part";
  const TWord& anfang = teile[0].Left < 62 ? teile[0] : teile[1];
  EXPECT_TRUE(anfang.Text.endsWith("-")) << anfang.Text.toStdString();
  EXPECT_TRUE(text.contains(anfang.Text + "\n")) << text.toStdString();
  EXPECT_TRUE(RunTogether(bill.Words, cReceipt).contains("Hans" + anfang.Text))
      << "the name's first word stays on the line before";
  EXPECT_TRUE(RunTogether(bill.Words, cPaymentInfo).contains("Hans" + wort));
}

// --- account, reference, amount ---------------------------------------------------------

TEST_F(BillPageTest, AccountInBlocksOfFourReferenceInItsBlocksAmountWithSpacedThousands) {
  struct TCase {
    const char* Mehr;
    const char* Konto;
    const char* Referenz;  // empty: none
    const char* Betrag;    // as printed; empty: none
    const char* BetragImQr;
  };
  const TCase cases[] = {
      {"MitReferenz=1\r\nTotalBetrag=1234567.80\r\n", "CH44 3199 9123 0008 8901 2",
       "00 00000 00000 01230 00000 47116", "1 234 567.80", "1234567.80"},
      {"TotalBetrag=150.00\r\n", "CH93 0076 2011 6238 5295 7", "", "150.00", "150.00"},
      {"TotalBetrag=1000.00\r\n", "CH93 0076 2011 6238 5295 7", "", "1 000.00", "1000.00"},
      {"TotalBetrag=0.00\r\n", "CH93 0076 2011 6238 5295 7", "", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mehr);
    const TBill bill = Render(Handover(cKurzAbsender, cKurzKunde, c.Mehr));
    EXPECT_EQ(bill.Layout.count(c.Konto), 2) << bill.Layout.toStdString();
    if (*c.Referenz) {
      EXPECT_EQ(bill.Layout.count(c.Referenz), 2);
    }
    if (*c.Betrag) {
      // The invoice block and both parts.
      EXPECT_EQ(bill.Layout.count(QRegularExpression(
                    "(^|\\s)" + QRegularExpression::escape(c.Betrag) + "(\\s|$)")),
                3);
    }
    // The payload keeps account and amount as they stand.
    const QStringList zeilen = fDM->QRCodeText().split("\r\n");
    EXPECT_TRUE(zeilen.contains(WithoutBlanks(c.Konto)));
    EXPECT_EQ(zeilen.value(18), QString(c.BetragImQr));
    EXPECT_EQ(bill.Qr, fDM->QRCodeText().toUtf8());
    Finish();
  }
}

TEST_F(BillPageTest, ThePayloadIsWhatItWasByteForByte) {
  const TBill bill =
      Render(Handover(cKurzAbsender, cKurzKunde, "MitReferenz=1\r\nTotalBetrag=1234567.80\r\n"));
  const QByteArray expected =
      "SPC\r\n0200\r\n1\r\nCH4431999123000889012\r\nS\r\nMuster Treuhand AG\r\n"
      "Bahnhofstrasse\r\n7\r\n8001\r\nZuerich\r\nCH\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "1234567.80\r\nCHF\r\nS\r\nPia Rutschmann\r\nMarktgasse\r\n28\r\n9400\r\nRorschach\r\n"
      "CH\r\nQRR\r\n000000000000012300000047116\r\n: 4711 / 17.12.2026\r\nEPD\r\n";
  EXPECT_EQ(fDM->QRCodeText().toUtf8(), expected);
  EXPECT_EQ(bill.Qr, fDM->QRCodeText().toUtf8());
}

// --- corner marks ---------------------------------------------------------------------------

int DarkAt(const QImage& aImage, int aX, int aY) {
  return aX >= 0 && aY >= 0 && aX < aImage.width() && aY < aImage.height() &&
         qGray(aImage.pixel(aX, aY)) < 128;
}

struct TBox {
  double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;  // mm
  bool Empty() const { return Right < Left; }
};

// The ink inside a window (mm).
TBox Ink(const QImage& aImage, double aLeft, double aTop, double aRight, double aBottom) {
  TBox box;
  for (int y = Px(aTop); y <= Px(aBottom); ++y)
    for (int x = Px(aLeft); x <= Px(aRight); ++x)
      if (DarkAt(aImage, x, y)) {
        box.Left = std::min(box.Left, PxToMm(x));
        box.Right = std::max(box.Right, PxToMm(x + 1));
        box.Top = std::min(box.Top, PxToMm(y));
        box.Bottom = std::max(box.Bottom, PxToMm(y + 1));
      }
  return box;
}

struct TField {
  const char* Name;
  double Left, Top, Width, Height;  // mm on the sheet, where the standard wants it
};

// Measures a corner-mark field from its four marks: outer size, arm length
// and stroke, each within the standard's tolerance.
void ExpectCornerField(const QImage& aImage, const TField& aField) {
  SCOPED_TRACE(aField.Name);
  const double out = 0.35;  // search outside the wanted edge, past the tolerance
  const double in = 4;      // and inside, past the 3 mm arms
  const double l = aField.Left, t = aField.Top;
  const double r = l + aField.Width, b = t + aField.Height;
  const TBox tl = Ink(aImage, l - out, t - out, l + in, t + in);
  const TBox tr = Ink(aImage, r - in, t - out, r + out, t + in);
  const TBox bl = Ink(aImage, l - out, b - in, l + in, b + out);
  const TBox br = Ink(aImage, r - in, b - in, r + out, b + out);
  for (const TBox* corner : {&tl, &tr, &bl, &br}) ASSERT_FALSE(corner->Empty());
  const double width = std::max(tr.Right, br.Right) - std::min(tl.Left, bl.Left);
  const double height = std::max(bl.Bottom, br.Bottom) - std::min(tl.Top, tr.Top);
  EXPECT_NEAR(width, aField.Width, 0.3);
  EXPECT_NEAR(height, aField.Height, 0.3);
  EXPECT_NEAR(tl.Left, l, 0.3);
  EXPECT_NEAR(tl.Top, t, 0.3);
  for (const TBox* corner : {&tl, &tr, &bl, &br}) {
    EXPECT_NEAR(corner->Right - corner->Left, 3, 0.3) << "arm across";
    EXPECT_NEAR(corner->Bottom - corner->Top, 3, 0.3) << "arm down";
  }
  // Stroke: the dark run across the middle of the top left marks' two arms.
  const auto run = [&](bool aAcross) {
    int count = 0;
    for (int i = -Px(0.4); i <= Px(0.4); ++i) {
      const int x = aAcross ? Px(tl.Left + 1.5) : Px(tl.Left) + i;
      const int y = aAcross ? Px(tl.Top) + i : Px(tl.Top + 1.5);
      count += DarkAt(aImage, x, y);
    }
    return PxToMm(count);
  };
  const double stroke = 0.75 * 25.4 / 72;  // 0.26 mm
  const double pixel = 25.4 / cDpi;
  EXPECT_NEAR(run(true), stroke, pixel + 0.01) << "top arm";
  EXPECT_NEAR(run(false), stroke, pixel + 0.01) << "left arm";
}

const TField cBetragQuittung = {"receipt amount", 27, 262.06, 30, 10};
const TField cBetragZahlteil = {"payment-part amount", 77.44, 264.88, 40, 15};
// The debtor fields flow with their column; their tops come from the page.
const TField cKundeQuittung = {"receipt debtor", 5, 0, 52, 20};
const TField cKundeZahlteil = {"payment-part debtor", 118.24, 0, 65, 25};

TEST_F(BillPageTest, CornerMarkFieldsHaveTheStandardsSizesAndStroke) {
  const TAdresse ohneKunde = {"", "", ""};
  struct TCase {
    const char* Name;
    const char* Mehr;
    bool MitKunde;
    std::vector<TField> Felder;
    std::vector<const char*> Fehlen;  // objects not drawn
  };
  const std::vector<TCase> cases = {
      {"amount and debtor",
       "TotalBetrag=150.00\r\n",
       true,
       {},
       {"LeerBetragRahmen1", "LeerBetragRahmen2", "ZahlbarDurchLeerRahmen1",
        "ZahlbarDurchLeerRahmen2"}},
      {"no amount",
       "TotalBetrag=0.00\r\n",
       true,
       {cBetragQuittung, cBetragZahlteil},
       {"ZahlbarDurchLeerRahmen1", "ZahlbarDurchLeerRahmen2"}},
      {"amount, no debtor",
       "TotalBetrag=150.00\r\n",
       false,
       {cKundeQuittung, cKundeZahlteil},
       {"LeerBetragRahmen1", "LeerBetragRahmen2"}},
      {"neither",
       "",
       false,
       {cBetragQuittung, cBetragZahlteil, cKundeQuittung, cKundeZahlteil},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBill bill = Render(Handover(cKurzAbsender, c.MitKunde ? cKurzKunde : ohneKunde, c.Mehr));
    for (TField f : c.Felder) {
      if (f.Top == 0)
        f.Top = ItemTopMm(f.Left < 62 ? "ZahlbarDurchLeerRahmen1" : "ZahlbarDurchLeerRahmen2");
      ExpectCornerField(bill.Image, f);
    }
    for (const char* name : c.Fehlen) EXPECT_EQ(PreparedItem(name), nullptr) << name;
    // Drawn as vectors of 0.75 pt, not as pictures.
    for (const char* name : {"LeerBetragRahmen1", "ZahlbarDurchLeerRahmen2"})
      if (const report::TPreparedItem* item = PreparedItem(name)) {
        EXPECT_EQ(item->Kind, report::okPath);
        EXPECT_DOUBLE_EQ(item->LineWidth, 0.75 * report::cUnitsPerPt);
      }
    Finish();
  }
}

TEST_F(BillPageTest, WithoutADebtorTheHeadingAsksForNameAndAddress) {
  const TBill bill = Render(Handover(cKurzAbsender, {"", "", ""}, "TotalBetrag=150.00\r\n"));
  EXPECT_EQ(bill.Layout.count("Zahlbar durch (Name/Adresse)"), 2);
  // The invoice block keeps its plain heading; the bill's parts have none.
  EXPECT_EQ(bill.Layout.count("Zahlbar durch"), 3);
  const QString receipt = RunTogether(bill.Words, cReceipt);
  const QString payment = RunTogether(bill.Words, cPaymentInfo);
  EXPECT_TRUE(receipt.contains("Zahlbardurch(Name/Adresse)"));
  EXPECT_TRUE(payment.contains("Zahlbardurch(Name/Adresse)"));
  // The heading stands right above its field (poppler's word box reaches a
  // little below the glyphs' descent).
  for (const TWord& w : bill.Words) {
    if (w.Text != "(Name/Adresse)") continue;
    const double fieldTop =
        ItemTopMm(w.Left < 62 ? "ZahlbarDurchLeerRahmen1" : "ZahlbarDurchLeerRahmen2");
    EXPECT_LT(w.Bottom, fieldTop + 0.2);
    EXPECT_GT(w.Bottom, fieldTop - 3);
  }
  EXPECT_FALSE(fDM->QRCodeText().contains("Rutschmann"));
}

// --- separation lines ---------------------------------------------------------------------

TEST_F(BillPageTest, CutLinesRunAcrossTheSheetAndToItsBottomEdgeWithScissors) {
  const TBill bill = Render(Handover(cKurzAbsender, cKurzKunde));
  const QImage& page = bill.Image;
  // Horizontal: 192 mm from the top, from edge to edge.
  const TBox across = Ink(page, 0, 191.8, 210, 192.2);
  EXPECT_NEAR(across.Left, 0, 0.5);
  EXPECT_NEAR(across.Right, 210, 0.5);
  EXPECT_NEAR((across.Top + across.Bottom) / 2, 192, 0.2);
  // Vertical: 62 mm from the left, from the cut line to the bottom edge and
  // not above it.
  const TBox down = Ink(page, 61.8, 150, 62.2, 297);
  EXPECT_NEAR(down.Top, 192, 0.5);
  EXPECT_NEAR(down.Bottom, 297, 0.5);
  EXPECT_NEAR((down.Left + down.Right) / 2, 62, 0.2);

  // A scissors symbol on each line: ink beside the line where a bare line has
  // none.
  const auto besideHorizontal = [&](double aFrom) {
    return Ink(page, aFrom, 190, aFrom + 6, 191.6).Empty() &&
           Ink(page, aFrom, 192.4, aFrom + 6, 194).Empty();
  };
  const auto besideVertical = [&](double aFrom) {
    return Ink(page, 60, aFrom, 61.6, aFrom + 6).Empty() &&
           Ink(page, 62.4, aFrom, 64, aFrom + 6).Empty();
  };
  EXPECT_FALSE(besideHorizontal(4.5)) << "scissors on the cut line";
  EXPECT_TRUE(besideHorizontal(20)) << "a bare stretch of the cut line";
  EXPECT_FALSE(besideVertical(194.5)) << "scissors on the vertical line";
  EXPECT_TRUE(besideVertical(230)) << "a bare stretch of the vertical line";
  const TBox scissors = Ink(page, 4, 189, 12, 195);
  EXPECT_GT(scissors.Right - scissors.Left, 4.5);
  EXPECT_GT(scissors.Bottom - scissors.Top, 2.5);
}

// --- Swiss cross ----------------------------------------------------------------------------

// The cross is drawn as vectors over the QR code's centre: a white ground of
// 7 mm, a black square inset by a 0.3 mm frame, and the flag's white cross
// (arms 6/32 of the square wide, 20/32 across). The QR code stays the only
// picture in the PDF.
TEST_F(BillPageTest, TheSwissCrossIsDrawnAsVectorsOnTheQrCodesCentre) {
  const TBill bill = Render(Handover(cKurzAbsender, cKurzKunde));
  const TToolResult list = RunTool("pdfimages", {"-list", bill.Pdf});
  ASSERT_TRUE(list.Ran) << list.Err.toStdString();
  const QStringList images = QString::fromUtf8(list.Out).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(images.size(), 1) << list.Out.toStdString();
  // Columns: page num type width height ...; one pixel per module.
  const QStringList columns = images[0].split(' ', Qt::SkipEmptyParts);
  ASSERT_GE(columns.size(), 5);
  const int modules = report::EncodeQr(fDM->QRCodeText().toUtf8()).Size;
  EXPECT_EQ(columns[3].toInt(), modules) << images[0].toStdString();
  EXPECT_EQ(columns[4].toInt(), modules) << images[0].toStdString();

  // The white ground: 7 mm, centred on the QR code, drawn over it.
  const report::TPreparedItem* qrItem = PreparedItem("Barcode2D1");
  const report::TPreparedItem* ground = PreparedItem("SchweizerKreuzGrund");
  const report::TPreparedItem* cross = PreparedItem("PictureSchweizerKreuz");
  ASSERT_TRUE(qrItem && ground && cross);
  for (const report::TPreparedItem* item : {ground, cross}) {
    EXPECT_NEAR(item->Width / report::cUnitsPerMm, 7, 0.01);
    EXPECT_NEAR(item->Height / report::cUnitsPerMm, 7, 0.01);
    EXPECT_NEAR(
        (item->Left + item->Width / 2 - qrItem->Left - qrItem->Width / 2) / report::cUnitsPerMm, 0,
        0.01);
    EXPECT_NEAR(
        (item->Top + item->Height / 2 - qrItem->Top - qrItem->Height / 2) / report::cUnitsPerMm, 0,
        0.01);
  }

  // On the page: the black square's ink, found within the white frame, is
  // 6.4 mm and centred on the symbol; the frame itself holds no ink.
  const QImage& page = bill.Image;
  const TBox qr = Ink(page, 64, 205, 116, 259);
  ASSERT_NEAR(qr.Right - qr.Left, 46, 0.2);
  const double cx = (qr.Left + qr.Right) / 2, cy = (qr.Top + qr.Bottom) / 2;
  const TBox square = Ink(page, cx - 3.35, cy - 3.35, cx + 3.35, cy + 3.35);
  EXPECT_NEAR(square.Right - square.Left, 6.4, 0.1);
  EXPECT_NEAR(square.Bottom - square.Top, 6.4, 0.1);
  EXPECT_NEAR((square.Left + square.Right) / 2, cx, 0.1);
  EXPECT_NEAR((square.Top + square.Bottom) / 2, cy, 0.1);
  EXPECT_TRUE(Ink(page, cx - 3.4, cy - 3.4, cx + 3.4, cy - 3.3).Empty()) << "frame above";
  EXPECT_TRUE(Ink(page, cx - 3.4, cy + 3.3, cx + 3.4, cy + 3.4).Empty()) << "frame below";
  EXPECT_TRUE(Ink(page, cx - 3.4, cy - 3.4, cx - 3.3, cy + 3.4).Empty()) << "frame left";
  EXPECT_TRUE(Ink(page, cx + 3.3, cy - 3.4, cx + 3.4, cy + 3.4).Empty()) << "frame right";
  // Inside the square: white on the cross (arms 1.2 mm wide, 4 mm across),
  // black around it. Each point lies 0.6 mm clear of an edge.
  struct TPoint {
    double Dx, Dy;  // mm from the centre
    bool Dark;
    const char* What;
  };
  const TPoint points[] = {
      {0, 0, false, "centre"},
      {-1.4, 0, false, "left arm"},
      {1.4, 0, false, "right arm"},
      {0, -1.4, false, "upper arm"},
      {0, 1.4, false, "lower arm"},
      {-2.6, 0, true, "beyond the left arm"},
      {2.6, 0, true, "beyond the right arm"},
      {0, -2.6, true, "beyond the upper arm"},
      {0, 2.6, true, "beyond the lower arm"},
      {-1.2, -1.2, true, "between the arms, top left"},
      {1.2, 1.2, true, "between the arms, bottom right"},
      {2.6, -2.6, true, "the square's corner"},
  };
  for (const TPoint& p : points)
    EXPECT_EQ(DarkAt(page, Px(cx + p.Dx), Px(cy + p.Dy)), p.Dark) << p.What;
  EXPECT_EQ(bill.Qr, fDM->QRCodeText().toUtf8());
}

// --- fonts ----------------------------------------------------------------------------------

TEST_F(BillPageTest, TheFontsAreArialOrItsMetricTwinEmbedded) {
  const TBill bill = Render(Handover(cKurzAbsender, cKurzKunde));
  const QStringList lines = QString::fromUtf8(bill.Fonts).split('\n', Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 2) << bill.Fonts.toStdString();
  QStringList families;
  for (const QString& line : lines.mid(2)) {  // after the two heading lines
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 5);
    const QString name = columns[0].mid(columns[0].indexOf('+') + 1);  // without the subset tag
    families << name;
    EXPECT_TRUE(QStringList({"LiberationSans", "LiberationSans-Bold", "ArialMT", "Arial-BoldMT",
                             "Arimo", "Arimo-Bold"})
                    .contains(name))
        << line.toStdString();
    EXPECT_TRUE(line.contains(" yes ")) << "embedded: " << line.toStdString();
  }
  families.removeDuplicates();
  EXPECT_EQ(families.size(), 2) << "regular and bold: " << families.join(", ").toStdString();
}

}  // namespace
