// The main window on a real X server with a window manager (run_x11.sh), in
// stop mode: the look's pixels, the hint line under the real pointer, the
// information panel, the empty lists, the scaled caption and QR code, and the
// focus. The same program runs on a 1920 x 1080 and a 1024 x 768 screen; a
// test that holds for one size only says so. With LUMO_SCREENSHOT_DIR set,
// the screen is saved there as "mainkova_<width>x<height>.png" for a person
// to look at.

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "app/MainKovaZahlschein.h"
#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uLumo_Common.h"
#include "platform/report/uPrinters.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uScreenGrab.h"
#include "tests/support/uTempDrives.h"
#include "ui/uLumolook.h"

namespace {

const QColor cTeal(0, 128, 128);
const QColor cFineYellow(255, 255, 191);
const QColor cLime(0, 255, 0);
// Stop mode: the switches of the hand-over file are left at their defaults.
const char* cStopMode = "[ZAHLSCHEIN]\r\nDruckNr=4711\r\nTotalBetrag=120.50\r\n";

QSize ScreenSize() { return QGuiApplication::primaryScreen()->size(); }

// A widget as the screen shows it.
QImage OnScreen(QWidget* aWidget, QRect aRect = QRect()) {
  if (aRect.isNull()) aRect = aWidget->rect();
  const QPoint g = aWidget->mapToGlobal(aRect.topLeft());
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, g.x(), g.y(), aRect.width(), aRect.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The rows and pixels of an image that differ from its background colour.
struct TInk {
  int Rows = 0;
  int Pixels = 0;
  int Darkest = 255;
};

TInk InkOn(const QImage& aImage, const QColor& aBackground) {
  TInk ink;
  for (int y = 0; y < aImage.height(); ++y) {
    bool row = false;
    for (int x = 0; x < aImage.width(); ++x) {
      const QColor c = aImage.pixelColor(x, y);
      if (c.rgb() == aBackground.rgb()) continue;
      row = true;
      ++ink.Pixels;
      ink.Darkest = std::min(ink.Darkest, qGray(c.rgb()));
    }
    if (row) ++ink.Rows;
  }
  return ink;
}

class MainKovaX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ScreenSize() != QSize(1920, 1080) && ScreenSize() != QSize(1024, 768))
      GTEST_SKIP() << "needs a 1920 x 1080 or a 1024 x 768 screen";
    sys::SetMessageSink([](const sys::TMessageRequest&) { return sys::cAnswerOk; });
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                             reporttest::TemplateBytes());
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                             "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                             "[Buero-Drucker]\r\nEINZAHLUNGSSCHEINSCHACHT=Fach 2\r\n"
                             "[Mandant]\r\nMandantName=Muster Treuhand AG\r\n");
  }

  // The office's printers (or a print server without any), the hand-over
  // file, then the program's objects and the window, shown and active.
  void Start(const char* aHandover, bool aPrinters = true) {
    QString error;
    if (!(aPrinters ? fCups.StartOffice(error) : fCups.Start(error)))
      GTEST_SKIP() << error.toStdString();
    report::Printers().Refresh();
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"),
                             aHandover);
    vcl::Application()->SetTitle("zahlschein");
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    gInitAll = new TInitAll(QStringList());
    gInitAllVcl = new TInitAllVcl();
    ReportAll = new TReportAll(nullptr);
    DMReportZahlschein = new TDMReportZahlschein();
    fmMainKovaZahlschein = new TfmMainKovaZahlschein();
    fm = fmMainKovaZahlschein;
    ASSERT_EQ(gLumo->AppStatus(), 0);
    fm->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return fm->Active() && !fm->TimerStart->Enabled(); }, 5000));
    // The pointer away from the window: no control is drawn hovered.
    QCursor::setPos(0, ScreenSize().height() - 1);
    QTest::qWait(300);
  }

  void TearDown() override {
    FreeAndNil(DMReportZahlschein);
    FreeAndNil(ReportAll);
    FreeAndNil(gInitAllVcl);
    FreeAndNil(gInitAll);
    FreeAndNil(fmMainKovaZahlschein);
    FreeAndNil(gLumo);
    sys::SetMessageSink({});
    fCups.Stop();
    report::Printers().Refresh();
  }

  TTempDrives fDrives;
  TPrivateCups fCups;
  TfmMainKovaZahlschein* fm = nullptr;
};

TEST_F(MainKovaX11Test, StopModeWindowWithTheHintOfDruckenUnderThePointer) {
  Start(cStopMode);
  if (ScreenSize() == QSize(1920, 1080)) {
    EXPECT_NEAR(gInitAll->Lumolook->ZoomFaktorWidth(), 1.3, 1e-9);
  }
  ASSERT_TRUE(fm->bbDrucken->isEnabled());
  EXPECT_TRUE(fm->isVisible()) << "stop mode waits for the user";

  // The server's own pointer over "Drucken".
  QCursor::setPos(fm->bbDrucken->mapToGlobal(fm->bbDrucken->rect().center()));
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return fm->lbHint1->Caption() == "Ausgabe auf dem Drucker"; }, 3000))
      << fm->lbHint1->Caption().toStdString();
  EXPECT_EQ(fm->lbHint2->Caption(), "");
  QTest::qWait(300);

  // The teal frame, the fine yellow hint bar, the lime printer list.
  EXPECT_EQ(ScreenPixelAt(fm, QPoint(2, fm->height() / 2)), cTeal);
  EXPECT_EQ(ScreenPixelAt(fm, QPoint(fm->width() - 3, fm->height() / 2)), cTeal);
  EXPECT_EQ(ScreenPixelAt(fm->lbHint2, QPoint(100, fm->lbHint2->height() / 2)), cFineYellow);
  EXPECT_EQ(ScreenPixelAt(fm->cbPrinterListe, QPoint(fm->cbPrinterListe->width() - 60,
                                                     fm->cbPrinterListe->height() / 2)),
            cLime);

  SaveScreenIfAsked(
      QString("mainkova_%1x%2.png").arg(ScreenSize().width()).arg(ScreenSize().height()));
  QTest::mouseClick(fm->bbAbbruch, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !fm->isVisible(); }, 5000));
  EXPECT_EQ(fm->RunResult(), vcl::mrAbort);
}

// The panel holding the lines is disabled (it takes no clicks); its lines are
// still drawn in their font colour, black on white, not greyed.
TEST_F(MainKovaX11Test, TheInformationPanelsLinesKeepTheirFontColour) {
  Start(cStopMode);
  QTest::mouseClick(fm->bbInfo, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return fm->pnlInfo->isVisible(); }, 3000));
  QTest::qWait(300);
  ASSERT_FALSE(fm->pnlInfoInnen->isEnabled());
  int lines = 0;
  for (vcl::TControl* c : fm->pnlInfoInnen->DirectControls()) {
    auto* l = dynamic_cast<vcl::TLabel*>(c);
    if (!l || l->Caption().isEmpty() || l->Caption() == "..") continue;
    SCOPED_TRACE(l->Caption().toStdString());
    const TInk ink = InkOn(OnScreen(l), Qt::white);
    EXPECT_GT(ink.Pixels, 0);
    EXPECT_LE(ink.Darkest, 60) << "the text is greyed";
    ++lines;
  }
  EXPECT_EQ(lines, 8);
  SaveScreenIfAsked(
      QString("mainkova_info_%1x%2.png").arg(ScreenSize().width()).arg(ScreenSize().height()));
}

// A print server without printers: both lists are empty and show their prompt.
TEST_F(MainKovaX11Test, EmptyListsShowTheirPrompt) {
  Start(cStopMode, false);
  for (vcl::TComboBox* c : {fm->cbPrinterListe, fm->cbPapierschacht}) {
    SCOPED_TRACE(c->Name().toStdString());
    ASSERT_EQ(c->ItemIndex(), -1);
    ASSERT_FALSE(c->TextHint().isEmpty());
    // The field left of the arrow: the prompt's letters on the lime face.
    QStyleOptionComboBox option;
    option.initFrom(c);
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    const TInk ink = InkOn(OnScreen(c, field.adjusted(2, 2, -2, -2)), cLime);
    EXPECT_GT(ink.Pixels, 40) << "no prompt in the empty list";
    EXPECT_GE(ink.Rows, 6);
  }
  EXPECT_EQ(fm->cbPrinterListe->TextHint(), QString::fromUtf8("Bitte Drucker vorwählen"));
  EXPECT_EQ(fm->cbPapierschacht->TextHint(), QString::fromUtf8("Bitte Papierschacht auswählen"));
}

// The tick box names its own font, so the look scales it once, like the
// window's: at 1024 x 768 (factor 0.7168) the caption stays readable.
TEST_F(MainKovaX11Test, TheAmountCaptionIsScaledOnce) {
  Start(cStopMode);
  vcl::TCheckBox* cb = fm->cbMitBetrag;
  QStyleOptionButton option;
  option.initFrom(cb);
  option.text = cb->text();
  const QRect text = cb->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, cb);
  const TInk ink = InkOn(OnScreen(cb, text), cb->palette().color(QPalette::Window));
  EXPECT_GT(ink.Pixels, 0);
  if (ScreenSize() == QSize(1024, 768)) {
    EXPECT_GE(ink.Rows, 8) << "glyph height";
    EXPECT_EQ(cb->FontSize(), fm->FontSize()) << "the window's size, scaled once";
  }
  EXPECT_EQ(cb->FontName(), "Arial");
}

// The sample QR code grows and shrinks with the window, whole, with its quiet
// zone, and can be read from the screen.
TEST_F(MainKovaX11Test, TheSampleQrCodeFitsTheScaledWindowAndReads) {
  Start(cStopMode);
  vcl::TImage* image = fm->Image1;
  const QSize picture = image->Picture().size();
  EXPECT_LE(picture.width(), image->width());
  EXPECT_LE(picture.height(), image->height());
  const double zoom = gInitAll->Lumolook->ZoomFaktorHeight();
  // Five pixels a module in the design, whole pixels scaled.
  EXPECT_EQ(picture.width() % 33, 0) << picture.width();
  EXPECT_EQ(picture.width() / 33,
            std::min(int(5 * zoom), std::min(image->width(), image->height()) / 33));
  const QString png = fDrives.Scratch() + "/qr.png";
  ASSERT_TRUE(OnScreen(image).save(png));
  const reporttest::TToolResult scan =
      reporttest::RunTool("ZXingReader", {"-format", "QRCode", png});
  ASSERT_TRUE(scan.Ran);
  EXPECT_TRUE(scan.Out.contains("https://lumosoft.example")) << scan.Out.toStdString();
}

// The button that has the focus at the start shows its focus mark at once;
// when an output disables the buttons, the focus goes to a button, not into a list.
TEST_F(MainKovaX11Test, TheFocusMarkShowsAtOnceAndAnOutputLeavesTheFocusOnAButton) {
  Start(
      "[ZAHLSCHEIN]\r\nEsAusgabeStopp=0\r\nEsPdfAusgabe=0\r\nDruckNr=4711\r\n"
      "TotalBetrag=120.50\r\nIBAN=CH93 0076 2011 6238 5295 7\r\n");
  ASSERT_TRUE(fm->bbDrucken->hasFocus()) << "stop mode for paper focuses Drucken";
  const QImage focused = OnScreen(fm->bbDrucken);
  fm->bbAbbruch->setFocus(Qt::OtherFocusReason);
  QTest::qWait(200);
  const QImage unfocused = OnScreen(fm->bbDrucken);
  EXPECT_NE(focused, unfocused) << "no focus mark on the focused button";

  fm->bbDrucken->setFocus(Qt::OtherFocusReason);
  QTest::qWait(100);
  QTest::keyClick(fm->bbDrucken, Qt::Key_Space);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(qobject_cast<QAbstractButton*>(focus), nullptr)
      << "the focus went to " << focus->objectName().toStdString();
  EXPECT_TRUE(fCups.WaitForJobs());
}

}  // namespace
