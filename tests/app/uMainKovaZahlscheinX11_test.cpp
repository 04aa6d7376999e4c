// The main window on a real X server with a window manager (run_x11.sh, a
// 1920 x 1080 screen) in stop mode: the look's pixels and the hint line under
// the real pointer. With LUMO_SCREENSHOT_DIR set, the screen is saved there as
// "mainkova_1920x1080.png" for a person to look at.

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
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

class MainKovaX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::primaryScreen()->size() != QSize(1920, 1080))
      GTEST_SKIP() << "needs a 1920 x 1080 screen";
    QString error;
    if (!fCups.StartOffice(error)) GTEST_SKIP() << error.toStdString();
    report::Printers().Refresh();
    sys::SetSystemMessageHook([](const QString&) {});
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                             reporttest::TemplateBytes());
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                             "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                             "[Buero-Drucker]\r\nEINZAHLUNGSSCHEINSCHACHT=Fach 2\r\n"
                             "[Mandant]\r\nMandantName=Muster Treuhand AG\r\n");
    // Stop mode: the switches of the hand-over file are left at their defaults.
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini"),
                             "[ZAHLSCHEIN]\r\nDruckNr=4711\r\nTotalBetrag=120.50\r\n");
    vcl::Application()->SetTitle("zahlschein");
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    gInitAll = new TInitAll(QStringList());
    gInitAllVcl = new TInitAllVcl();
    ReportAll = new TReportAll(nullptr);
    DMReportZahlschein = new TDMReportZahlschein();
    fmMainKovaZahlschein = new TfmMainKovaZahlschein();
  }

  void TearDown() override {
    FreeAndNil(DMReportZahlschein);
    FreeAndNil(ReportAll);
    FreeAndNil(gInitAllVcl);
    FreeAndNil(gInitAll);
    FreeAndNil(fmMainKovaZahlschein);
    FreeAndNil(gLumo);
    sys::SetSystemMessageHook({});
    fCups.Stop();
    report::Printers().Refresh();
  }

  TTempDrives fDrives;
  TPrivateCups fCups;
};

TEST_F(MainKovaX11Test, StopModeWindowWithTheHintOfDruckenUnderThePointer) {
  TfmMainKovaZahlschein* fm = fmMainKovaZahlschein;
  ASSERT_EQ(gLumo->AppStatus(), 0);
  EXPECT_NEAR(gInitAll->Lumolook->ZoomFaktorWidth(), 1.3, 1e-9);
  fm->ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fm));
  ASSERT_TRUE(QTest::qWaitFor([fm] { return fm->Active() && !fm->TimerStart->Enabled(); }, 5000));
  ASSERT_TRUE(fm->bbDrucken->isEnabled());
  EXPECT_TRUE(fm->isVisible()) << "stop mode waits for the user";

  // The server's own pointer over "Drucken".
  QCursor::setPos(fm->bbDrucken->mapToGlobal(fm->bbDrucken->rect().center()));
  ASSERT_TRUE(
      QTest::qWaitFor([fm] { return fm->lbHint1->Caption() == "Ausgabe auf dem Drucker"; }, 3000))
      << fm->lbHint1->Caption().toStdString();
  EXPECT_EQ(fm->lbHint2->Caption(), "");
  QTest::qWait(300);

  // The teal frame, the fine yellow hint bar, the lime printer list.
  EXPECT_EQ(ScreenPixelAt(fm, QPoint(2, fm->height() / 2)), cTeal);
  EXPECT_EQ(ScreenPixelAt(fm, QPoint(fm->width() - 3, fm->height() / 2)), cTeal);
  EXPECT_EQ(ScreenPixelAt(fm->lbHint2, QPoint(100, fm->lbHint2->height() / 2)), cFineYellow);
  EXPECT_EQ(ScreenPixelAt(fm->cbPrinterListe, QPoint(fm->cbPrinterListe->width() - 60,
                                                     fm->cbPrinterListe->height() / 2)),
            QColor(0, 255, 0));

  SaveScreenIfAsked("mainkova_1920x1080.png");
  QTest::mouseClick(fm->bbAbbruch, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([fm] { return !fm->isVisible(); }, 5000));
  EXPECT_EQ(fm->RunResult(), vcl::mrAbort);
}

}  // namespace
