// Output of a prepared bill page: the PDF file as poppler reads it, the QR
// code as a scanner reads it, and where things lie on the sheet.

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "platform/fs/uFs.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uEnvVar.h"
#include "tests/support/uTempDrives.h"

using namespace report;
using namespace reporttest;

namespace {

const double cDpi = 150;
double MmToPx(double aMm) { return aMm * cDpi / 25.4; }

TPdfOptions BillOptions() {
  TPdfOptions options;
  options.Title = "Zahlschein";
  options.Author = "Lumosoft";
  options.Subject = "QR-Rechnung";
  options.CreationDate = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0));
  return options;
}

class ReportPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fReport.LoadFromBytes(TemplateBytes()).Ok());
    MakeBill(fBill);
    fReport.SetDataSet("Zahlschein", &fBill);
    fReport.FindObject("Barcode2D1")->Text = QString::fromUtf8(SamplePayload());
    ASSERT_TRUE(fs::ForceDirectories("C:\\OUT"));
  }

  // Amount shown or the corner marks; reference captions shown or not.
  void Prepare(bool aWithAmount, bool aWithReference) {
    for (const char* name : {"TotalBetrag1", "TotalBetrag2"})
      fReport.FindObject(name)->Visible = aWithAmount;
    for (const char* name : {"LeerBetragRahmen1", "LeerBetragRahmen2"})
      fReport.FindObject(name)->Visible = !aWithAmount;
    for (const char* name : {"SubTitelReferenz1", "SubTitelReferenz2"})
      fReport.FindObject(name)->Visible = aWithReference;
    ASSERT_TRUE(fReport.PrepareReport());
  }

  // Exports to C:\OUT\bill.pdf; the native path.
  QString Export() {
    const rtl::TFehler fehler = ExportPdf(fReport.Prepared(), "C:\\OUT\\bill.pdf", BillOptions());
    EXPECT_TRUE(fehler.Ok()) << fehler.Beschreibung().toStdString();
    return fs::ToNativePath("C:\\OUT\\bill.pdf");
  }

  // The page rendered by poppler, at 150 dpi unless told.
  QString Rendered(const QString& aPdf, int aDpi = 150) {
    const QString base = fDrives.Scratch() + "/page";
    EXPECT_TRUE(
        RunTool("pdftoppm", {"-r", QString::number(aDpi), "-png", "-singlefile", aPdf, base}).Ran);
    return base + ".png";
  }

  TTempDrives fDrives;
  TReport fReport;
  table::TClientDataSet fBill;
};

TEST_F(ReportPdf, DocumentInformationVersionAndPage) {
  Prepare(true, true);
  const QString pdf = Export();
  const TToolResult info = RunTool("pdfinfo", {"-isodates", pdf});
  ASSERT_TRUE(info.Ran) << info.Err.toStdString();
  EXPECT_EQ(InfoValue(info.Out, "Title"), "Zahlschein");
  EXPECT_EQ(InfoValue(info.Out, "Author"), "Lumosoft");
  EXPECT_EQ(InfoValue(info.Out, "Subject"), "QR-Rechnung");
  EXPECT_EQ(InfoValue(info.Out, "PDF version"), "1.7");
  EXPECT_EQ(InfoValue(info.Out, "Pages"), "1");
  EXPECT_TRUE(InfoValue(info.Out, "Page size").contains("(A4)"))
      << InfoValue(info.Out, "Page size").toStdString();
  EXPECT_TRUE(InfoValue(info.Out, "CreationDate").startsWith("2026-12-17T10:00:00"));
}

TEST_F(ReportPdf, FontsAreEmbedded) {
  Prepare(true, true);
  const TToolResult fonts = RunTool("pdffonts", {Export()});
  ASSERT_TRUE(fonts.Ran);
  const QStringList lines = QString::fromUtf8(fonts.Out).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_GE(lines.size(), 2) << "regular and bold expected";
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_TRUE(line.contains("LiberationSans")) << "Arial is laid out with its metric twin";
    // Columns: name type encoding emb sub uni object ID.
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 6);
    EXPECT_EQ(columns[columns.size() - 5], "yes");
  }
}

TEST_F(ReportPdf, VisibleTextsArePrintedAndHiddenOnesAreNot) {
  struct TCase {
    bool WithAmount;
    bool WithReference;
    int AmountCount;  // the invoice block always shows it
  };
  const TCase cases[] = {{true, true, 3}, {false, false, 1}, {false, true, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "amount " << c.WithAmount << ", reference " << c.WithReference);
    Prepare(c.WithAmount, c.WithReference);
    const TToolResult text = RunTool("pdftotext", {"-layout", Export(), "-"});
    ASSERT_TRUE(text.Ran);
    const QString page = QString::fromUtf8(text.Out);
    for (const char* shown :
         {"Empfangsschein", "Zahlteil", "Konto / Zahlbar an", "Annahmestelle", "Währung",
          "Zusätzliche Informationen", "Rechnungsdaten für QR-Code", "Muster Treuhand AG",
          "8001 Zürich", "Pia Rutschmann", "Marktgasse 28", "9400 Rorschach", "2026-0815",
          "17.12.2026", "CH44 3199 9123 0008 8901 2", "21 00000 00003 13947 14300 09017"})
      EXPECT_TRUE(page.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(page.count("CHF"), 3);
    EXPECT_EQ(page.count("1'949.75"), c.AmountCount);
    EXPECT_EQ(page.contains("Referenz"), c.WithReference);
  }
}

// The symbol is a 1-bit image mask: a screen's 72 dpi, a fax's 150 and a
// printer's 300 must all read it back exactly.
TEST_F(ReportPdf, QrCodeGivesBackThePayloadByteForByte) {
  Prepare(false, true);
  const QString pdf = Export();
  for (int dpi : {72, 150, 300}) {
    SCOPED_TRACE(dpi);
    const TToolResult scan =
        RunTool("ZXingReader", {"-bytes", "-format", "QRCode", Rendered(pdf, dpi)});
    ASSERT_TRUE(scan.Ran) << scan.Err.toStdString();
    EXPECT_EQ(scan.Out, SamplePayload());
  }
}

TEST_F(ReportPdf, QrCodeMeasures46MmAndTheCutLineLies105MmAboveTheBottom) {
  Prepare(false, true);
  QImage page(Rendered(Export()));
  ASSERT_FALSE(page.isNull());
  ASSERT_NEAR(page.height(), MmToPx(297), 1);
  auto dark = [&](int aX, int aY) { return qGray(page.pixel(aX, aY)) < 128; };
  // The QR code's dark extent, searched in a box around it (the Swiss cross
  // lies inside). Finder patterns make the extent the symbol's full size.
  int minX = page.width(), maxX = -1, minY = page.height(), maxY = -1;
  for (int y = int(MmToPx(205)); y < int(MmToPx(258)); ++y)
    for (int x = int(MmToPx(64)); x < int(MmToPx(116)); ++x)
      if (dark(x, y)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  EXPECT_NEAR(maxX - minX + 1, MmToPx(46), 2);
  EXPECT_NEAR(maxY - minY + 1, MmToPx(46), 2);
  EXPECT_NEAR(minX, MmToPx(67), 2);
  EXPECT_NEAR(minY, MmToPx(209), 2);
  // The cut line: the darkest row near 192 mm over the sheet's width, dotted
  // (neither empty nor solid).
  int bestRow = -1, bestCount = 0;
  for (int y = int(MmToPx(185)); y < int(MmToPx(199)); ++y) {
    int count = 0;
    for (int x = 0; x < page.width(); ++x) count += dark(x, y) ? 1 : 0;
    if (count > bestCount) {
      bestCount = count;
      bestRow = y;
    }
  }
  EXPECT_NEAR(page.height() - bestRow, MmToPx(105), 1.5);
  EXPECT_GT(bestCount, int(MmToPx(199) / 5));
  EXPECT_LT(bestCount, int(MmToPx(199) * 0.8));
}

TEST_F(ReportPdf, TextPositionsFollowTheLayout) {
  Prepare(true, true);
  const TToolResult bbox = RunTool("pdftotext", {"-bbox", Export(), "-"});
  ASSERT_TRUE(bbox.Ran);
  const QString html = QString::fromUtf8(bbox.Out);
  auto wordBox = [&](const QString& aWord, double& aX, double& aY) {
    const QRegularExpression re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>" +
                                QRegularExpression::escape(aWord) + "</word>");
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch()) return false;
    aX = m.captured(1).toDouble() * 25.4 / 72;
    aY = m.captured(2).toDouble() * 25.4 / 72;
    return true;
  };
  struct TCase {
    const char* Word;
    double LeftMm;  // object's left edge from the sheet's left
    double TopMm;   // object's top from the sheet's top
  };
  const TCase cases[] = {
      {"Empfangsschein", 5.5, 192 + 18.78 / cUnitsPerMm},
      {"Zahlteil", 67, 192 + 18.78 / cUnitsPerMm},
      {"Annahmestelle", -1, 192 + 311.05 / cUnitsPerMm},
      {"Rechnungsdaten", 5.5 + 380.72 / cUnitsPerMm, 15 + 19.12 / cUnitsPerMm},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Word);
    double x = 0, y = 0;
    ASSERT_TRUE(wordBox(c.Word, x, y));
    if (c.LeftMm >= 0) {
      EXPECT_NEAR(x, c.LeftMm + 2 / cUnitsPerMm, 0.5);
    }
    EXPECT_NEAR(y, c.TopMm, 1.0);
  }
  // "Annahmestelle" is right-aligned: it ends at its object's right edge.
  double x = 0, y = 0;
  ASSERT_TRUE(wordBox("Annahmestelle", x, y));
  const QRegularExpression re("xMax=\"([0-9.]+)\"[^>]*>Annahmestelle<");
  const double xMax = re.match(html).captured(1).toDouble() * 25.4 / 72;
  EXPECT_NEAR(xMax, 5.5 + (132.28 + 64.25 - 2) / cUnitsPerMm, 0.5);
}

TEST_F(ReportPdf, WrappedTextIsCutByWholeLinesAndNoWrapTextRunsOn) {
  TReportObject* wrapped = fReport.FindObject("Memo4");  // 10 pt, one line high, no column
  wrapped->Text = "Erste Zeile passt hinein " + QString("Zweite ").repeated(12) + "Unsichtbar";
  wrapped->CanGrow = false;
  TReportObject* runs = fReport.FindObject("AbsenderZeile1");  // 90 mm wide
  runs->WordWrap = false;
  runs->Clipped = false;
  runs->Left = 0;  // room on the sheet to run on
  runs->Text = "Laeuft ueber den rechten Rand hinaus und noch viel weiter bis ans Ende";
  Prepare(true, true);
  const TToolResult text = RunTool("pdftotext", {"-raw", Export(), "-"});
  ASSERT_TRUE(text.Ran);
  const QString page = QString::fromUtf8(text.Out);
  EXPECT_TRUE(page.contains("Erste Zeile passt hinein"));
  EXPECT_FALSE(page.contains("Unsichtbar"));
  EXPECT_TRUE(page.contains("noch viel weiter bis ans Ende"));
}

TEST_F(ReportPdf, ExistingFileIsReplacedAndFailuresLeaveItAlone) {
  Prepare(true, true);
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\OUT\\bill.pdf", "old content"));
  Export();
  QByteArray data;
  ASSERT_TRUE(fs::ReadFile("C:\\OUT\\bill.pdf", data));
  EXPECT_TRUE(data.startsWith("%PDF-1.7\n")) << data.left(20).toStdString();
  EXPECT_FALSE(data.contains("%PDF-1.5"));
  // A missing directory and a read-only file both fail without a trace, and
  // say why.
  const rtl::TFehler fehlt = ExportPdf(fReport.Prepared(), "C:\\FEHLT\\bill.pdf", BillOptions());
  EXPECT_EQ(fehlt.Art(), rtl::TFehler::TArt::Datei);
  EXPECT_EQ(fehlt.Text(), "C:\\FEHLT\\bill.pdf: der Ordner fehlt");
  EXPECT_FALSE(fs::DirectoryExists("C:\\FEHLT"));
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\OUT\\locked.pdf", "keep me"));
  ASSERT_TRUE(fs::FileSetReadOnly("C:\\OUT\\locked.pdf", true));
  const rtl::TFehler gesperrt = ExportPdf(fReport.Prepared(), "C:\\OUT\\locked.pdf", BillOptions());
  EXPECT_EQ(gesperrt.Beschreibung(),
            "WriteFileChecked: C:\\OUT\\locked.pdf: die Datei ist schreibgeschützt");
  ASSERT_TRUE(fs::ReadFile("C:\\OUT\\locked.pdf", data));
  EXPECT_EQ(data, "keep me");
  EXPECT_EQ(fs::ListFiles("C:\\OUT"), QStringList({"bill.pdf", "locked.pdf"}));
  // An unprepared page is no page.
  EXPECT_EQ(ExportPdf(TPreparedPage(), "C:\\OUT\\leer.pdf", BillOptions()).Art(),
            rtl::TFehler::TArt::Intern);
}

TEST_F(ReportPdf, PngRenderingShowsTheSamePage) {
  Prepare(false, false);
  ASSERT_TRUE(ExportPng(fReport.Prepared(), "C:\\OUT\\bill.png", cDpi));
  const QString png = fs::ToNativePath("C:\\OUT\\bill.png");
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_NEAR(image.width(), MmToPx(210), 1);
  EXPECT_NEAR(image.height(), MmToPx(297), 1);
  const TToolResult scan = RunTool("ZXingReader", {"-bytes", "-format", "QRCode", png});
  ASSERT_TRUE(scan.Ran);
  EXPECT_EQ(scan.Out, SamplePayload());
  QByteArray data;
  EXPECT_FALSE(ExportPngToBytes(fReport.Prepared(), 0, data));
  EXPECT_TRUE(data.isEmpty());
}

}  // namespace

namespace {

// A stand-in viewer on PATH records what it was asked to open.
TEST(ReportViewer, OpensTheFileWithTheSystemsViewer) {
  TTempDrives drives;
  const QString bin = drives.Scratch() + "/bin";
  const QString record = drives.Scratch() + "/opened.txt";
  TTempDrives::WriteNative(bin + "/xdg-open", ("#!/bin/sh\nprintf '%s' \"$1\" > " + record +
                                               ".part && mv " + record + ".part " + record + "\n")
                                                  .toUtf8());
  QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(fs::ForceDirectories("C:\\OUT"));
  ASSERT_TRUE(fs::WriteFileAtomic("C:\\OUT\\bill.pdf", "%PDF-1.7"));
  {
    TEnvVar path("PATH");
    path.Set(bin.toUtf8() + ":" + qgetenv("PATH"));
    EXPECT_FALSE(OpenWithViewer("C:\\OUT\\fehlt.pdf"));
    EXPECT_TRUE(OpenWithViewer("C:\\OUT\\bill.pdf"));
  }
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(record) && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_EQ(TTempDrives::ReadNative(record), fs::ToNativePath("C:\\OUT\\bill.pdf").toUtf8());
}

}  // namespace

namespace {

// A 40 x 20 picture: white, with a black 8 x 4 block at its top left.
QByteArray BlockPicture() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// The page at 96 dpi (one unit, one pixel): drawn directly, or written as PDF
// and rendered by poppler.
QImage Drawn(const TPreparedPage& aPage, bool aViaPdf) {
  QByteArray data;
  if (!aViaPdf) {
    EXPECT_TRUE(ExportPngToBytes(aPage, 96, data));
    return QImage::fromData(data);
  }
  QTemporaryDir dir;
  EXPECT_TRUE(ExportPdfToBytes(aPage, TPdfOptions(), data).Ok());
  QFile file(dir.path() + "/page.pdf");
  EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
  file.close();
  EXPECT_TRUE(RunTool("pdftoppm",
                      {"-r", "96", "-png", "-singlefile", file.fileName(), dir.path() + "/page"})
                  .Ran);
  return QImage(dir.path() + "/page.png");
}

// Pictures drawn over a horizontal line, on the screen's drawing and in the PDF.
TEST(ReportPicture, PlacementScalingAndWhiteTransparency) {
  struct TCase {
    const char* What;
    bool Stretched, Center, TransparentWhite;
    QRect Block;  // where the black block lands
    bool LineShowsThrough;
  };
  // Box: left 100, top 100, 80 x 40 on a sheet without margins.
  const TCase cases[] = {
      {"own size, top left", false, false, false, QRect(100, 100, 8, 4), false},
      {"own size, centred", false, true, false, QRect(120, 110, 8, 4), false},
      {"stretched to the box", true, false, false, QRect(100, 100, 16, 8), false},
      {"centred, white transparent", false, true, true, QRect(120, 110, 8, 4), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TPreparedPage page;
    page.Width = 300;
    page.Height = 300;
    TPreparedItem line;
    line.Kind = okLine;
    line.Left = 50;
    line.Top = 117.5;
    line.Width = 200;
    line.LineWidth = 1;
    TPreparedItem picture;
    picture.Kind = okPicture;
    picture.Left = 100;
    picture.Top = 100;
    picture.Width = 80;
    picture.Height = 40;
    picture.PictureData = BlockPicture();
    picture.Stretched = c.Stretched;
    picture.Center = c.Center;
    picture.TransparentWhite = c.TransparentWhite;
    page.Items = {line, picture};
    for (bool viaPdf : {false, true}) {
      SCOPED_TRACE(viaPdf ? "PDF" : "PNG");
      const QImage image = Drawn(page, viaPdf);
      ASSERT_EQ(image.size(), QSize(300, 300));
      // Edge pixels of a stretched picture are blended, by each renderer its own
      // way: half dark counts, and the far corner is taken one pixel inside.
      auto dark = [&](int aX, int aY) { return qGray(image.pixel(aX, aY)) < 128; };
      // Inside the block dark, just outside it light (unless on the line).
      const QRect b = c.Block;
      EXPECT_TRUE(dark(b.left(), b.top())) << qGray(image.pixel(b.left(), b.top()));
      EXPECT_TRUE(dark(b.right() - 1, b.bottom() - 1))
          << qGray(image.pixel(b.right() - 1, b.bottom() - 1));
      EXPECT_FALSE(dark(b.right() + 2, b.top()));
      EXPECT_FALSE(dark(b.left(), b.bottom() + 2));
      // The line under the picture's white, and beside the picture.
      EXPECT_EQ(dark(135, 117), c.LineShowsThrough);
      EXPECT_TRUE(dark(60, 117)) << "the line outside the picture";
    }
  }
}

TEST(ReportPicture, DamagedPictureIsSkipped) {
  TPreparedPage page;
  page.Width = page.Height = 50;
  TPreparedItem picture;
  picture.Kind = okPicture;
  picture.Width = picture.Height = 50;
  picture.PictureData = "not a picture";
  page.Items = {picture};
  QByteArray png;
  ASSERT_TRUE(ExportPngToBytes(page, 96, png));
  const QImage image = QImage::fromData(png);
  EXPECT_EQ(qGray(image.pixel(25, 25)), 255);
}

}  // namespace
