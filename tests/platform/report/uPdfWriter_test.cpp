// The PDF written from a prepared page, read back by poppler: the text a
// reader finds, where each text ends, pictures and coloured paths as drawn
// on the screen, document information beyond ASCII.

#include "platform/report/uPdfWriter.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/platform/report/uReportFixture.h"

using namespace report;
using namespace reporttest;

namespace {

class PdfWriter : public ::testing::Test {
 protected:
  // The page written to a file of the temporary folder; its path.
  QString Write(const TPreparedPage& aPage, const TPdfOptions& aOptions = TPdfOptions()) {
    QByteArray pdf;
    const rtl::TFehler fehler = WritePdf(aPage, aOptions, pdf);
    EXPECT_TRUE(fehler.Ok()) << fehler.Beschreibung().toStdString();
    QString path = fDir.path() + "/page.pdf";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    return path;
  }

  // The page rendered by poppler at 96 dpi: one unit, one pixel.
  QImage Rendered(const TPreparedPage& aPage) {
    const QString base = fDir.path() + "/page";
    EXPECT_TRUE(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", Write(aPage), base}).Ran);
    return QImage(base + ".png");
  }

  QTemporaryDir fDir;
};

TPreparedItem TextItem(const QString& aText, double aTop, THAlign aAlign) {
  TPreparedItem item;
  item.Kind = okText;
  item.Left = 40;
  item.Top = aTop;
  item.Width = 500;
  item.Height = 20;
  item.Text = aText;
  item.Font.Size = 11;
  item.HAlign = aAlign;
  item.WordWrap = false;
  return item;
}

// Umlauts, ligature and kerning pairs: the reader gets the very text back, and
// each text ends where its layout ends, so glyph widths and pango's
// adjustments arrive whole.
TEST_F(PdfWriter, TextIsFoundAsWrittenAndEndsWhereItsLayoutEnds) {
  const QStringList texts = {"Währung für Größe Æsop", "office affluent fifty flow",
                             "AVATAR Toyota WAVE LT", "Zahlbar durch (Name/Adresse) 1 949.75"};
  TPreparedPage page;
  page.Width = 600;
  page.Height = 300;
  for (int i = 0; i < texts.size(); ++i) {
    page.Items.push_back(TextItem(texts[i], 20 + 30 * i, haRight));
    TPreparedItem bold = TextItem(texts[i], 150 + 30 * i, haLeft);
    bold.Font.Bold = true;
    page.Items.push_back(bold);
  }
  const QString pdf = Write(page);
  const TToolResult raw = RunTool("pdftotext", {"-raw", pdf, "-"});
  ASSERT_TRUE(raw.Ran);
  const QString all = QString::fromUtf8(raw.Out);
  for (const QString& text : texts) EXPECT_EQ(all.count(text), 2) << text.toStdString();

  const TToolResult bbox = RunTool("pdftotext", {"-bbox", pdf, "-"});
  ASSERT_TRUE(bbox.Ran);
  const QString html = QString::fromUtf8(bbox.Out);
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QString last = text.section(' ', -1);
    const QRegularExpression re("xMax=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(last) +
                                "</word>");
    const QRegularExpressionMatch m = re.match(html);
    ASSERT_TRUE(m.hasMatch());
    // Right-aligned: the inner gap of 2 units before the right edge, in points.
    EXPECT_NEAR(m.captured(1).toDouble(), (40 + 500 - 2) * 0.75, 0.02);
  }
}

// Fonts of PostScript outlines go in as OpenType programs, and a character
// the font lacks comes from the face the system falls back to: each is
// embedded, shown and found.
TEST_F(PdfWriter, EveryFaceOfThePageIsEmbeddedWhateverItsOutlines) {
  if (ResolvedFontFamily("Nimbus Sans", false) != "Nimbus Sans")
    GTEST_SKIP() << "no Nimbus Sans (fonts-urw-base35) on this machine";
  TPreparedPage page;
  page.Width = 600;
  page.Height = 200;
  TPreparedItem postScript = TextItem("Nimbus Sans Rechnung", 20, haLeft);
  postScript.Font.Name = "Nimbus Sans";
  // Liberation Sans has no arrows: another face draws this one.
  TPreparedItem fallback = TextItem("Pfeil \u2933 Ende", 60, haLeft);
  page.Items = {postScript, fallback};
  const QString pdf = Write(page);
  const TToolResult fonts = RunTool("pdffonts", {pdf});
  ASSERT_TRUE(fonts.Ran);
  const QStringList lines = QString::fromUtf8(fonts.Out).split('\n', Qt::SkipEmptyParts).mid(2);
  EXPECT_GE(lines.size(), 3) << fonts.Out.toStdString();
  bool openType = false;
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 6);
    EXPECT_EQ(columns[columns.size() - 5], "yes");
    openType = openType || (line.contains("NimbusSans") && line.contains("Type 0C"));
  }
  EXPECT_TRUE(openType) << fonts.Out.toStdString();
  // Readers are told so, not left to find out: one OpenType program of
  // PostScript outlines, the TrueType ones as such.
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.count("/CIDFontType0 "), 1);
  EXPECT_EQ(bytes.count("/FontFile3 "), 1);
  EXPECT_EQ(bytes.count("/Subtype /OpenType"), 1);
  EXPECT_EQ(bytes.count("/FontFile2 "), lines.size() - 1);
  const TToolResult text = RunTool("pdftotext", {"-raw", pdf, "-"});
  EXPECT_TRUE(QString::fromUtf8(text.Out).contains("Nimbus Sans Rechnung"));
  EXPECT_TRUE(QString::fromUtf8(text.Out).contains(QString::fromUtf8("Pfeil \u2933 Ende")));
  // Ink where the PostScript outlines are drawn.
  const QImage image = Rendered(page);
  int dark = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 42; x < 200; ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);
}

TEST_F(PdfWriter, DocumentInformationBeyondAscii) {
  TPreparedPage page;
  page.Width = page.Height = 100;
  TPdfOptions options;
  options.Title = "Zahlschein für Müller (Kopie) \\ 1";
  options.Author = "Büro Zürich";
  options.Subject = "Rechnung (2)";
  options.CreationDate = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
  const TToolResult info = RunTool("pdfinfo", {"-isodates", Write(page, options)});
  ASSERT_TRUE(info.Ran);
  EXPECT_EQ(InfoValue(info.Out, "Title"), options.Title);
  EXPECT_EQ(InfoValue(info.Out, "Author"), options.Author);
  EXPECT_EQ(InfoValue(info.Out, "Subject"), options.Subject);
  EXPECT_TRUE(InfoValue(info.Out, "CreationDate").startsWith("2026-12-17T10:00:00"));
}

TEST_F(PdfWriter, AnEmptyPageIsRefusedAndLeavesNoBytes) {
  QByteArray pdf = "old";
  const rtl::TFehler fehler = WritePdf(TPreparedPage(), TPdfOptions(), pdf);
  EXPECT_EQ(fehler.Art(), rtl::TFehler::TArt::Intern);
  EXPECT_EQ(fehler.Beschreibung(), "WritePdf: die Seite hat keine Grösse");
  EXPECT_TRUE(pdf.isEmpty());
}

// A white square path over a black one, and a blue line 4 units wide: colours and
// strokes as the screen drawing shows them.
TEST_F(PdfWriter, PathsKeepTheirColourAndStrokes) {
  TPreparedPage page;
  page.Width = page.Height = 200;
  TPreparedItem black;
  black.Kind = okPath;
  black.Left = black.Top = 50;
  black.PathData = "M 0 0 L 100 0 L 100 100 L 0 100 Z";
  black.Fill = true;
  TPreparedItem white = black;
  white.Left = white.Top = 75;
  white.PathData = "M 0 0 L 50 0 L 50 50 L 0 50 Z";
  white.Color = 0xFFFFFF;
  TPreparedItem stroke;
  stroke.Kind = okPath;
  stroke.Left = 10;
  stroke.Top = 20;
  stroke.PathData = "M 0 0 L 180 0";
  stroke.LineWidth = 4;
  stroke.Color = 0x0000FF;
  page.Items = {black, white, stroke};
  const QImage image = Rendered(page);
  ASSERT_EQ(image.size(), QSize(200, 200));
  EXPECT_LT(qGray(image.pixel(60, 60)), 40);
  EXPECT_GT(qGray(image.pixel(100, 100)), 215) << "white over black";
  const QRgb blue = image.pixel(100, 20);
  EXPECT_GT(qBlue(blue), 200);
  EXPECT_LT(qRed(blue), 60);
  EXPECT_GT(qGray(image.pixel(100, 26)), 215) << "a 4-unit line ends 2 below its path";
}

// A path's drawing is kept for the next page: the same path data elsewhere, in
// another colour or stroked instead of filled, is drawn as that page asks.
TEST_F(PdfWriter, APathKeptFromAnEarlierPageFollowsThisPage) {
  TPreparedPage page;
  page.Width = page.Height = 200;
  TPreparedItem square;
  square.Kind = okPath;
  square.Left = square.Top = 20;
  square.PathData = "M 0 0 L 60 0 L 60 60 L 0 60 Z";
  square.Fill = true;
  page.Items = {square};
  const QImage first = Rendered(page);
  EXPECT_LT(qGray(first.pixel(50, 50)), 40);
  EXPECT_GT(qGray(first.pixel(150, 150)), 215);

  page.Items[0].Left = page.Items[0].Top = 120;
  page.Items[0].Color = 0xFF0000;
  const QImage moved = Rendered(page);
  EXPECT_GT(qGray(moved.pixel(50, 50)), 215) << "not where the earlier page had it";
  EXPECT_GT(qRed(moved.pixel(150, 150)), 200);
  EXPECT_LT(qGreen(moved.pixel(150, 150)), 60);

  page.Items[0].Fill = false;
  page.Items[0].LineWidth = 2;
  const QImage stroked = Rendered(page);
  EXPECT_GT(qGray(stroked.pixel(150, 150)), 215) << "an outline, not a filled square";
  EXPECT_GT(qRed(stroked.pixel(150, 120)), 200);
}

}  // namespace
