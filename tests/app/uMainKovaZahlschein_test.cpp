// The main window in the test process, driven by real mouse and key events:
// the services as the main block makes them, printers of the test's own print
// scheduler, messages answered through the message dialog's next answer.

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <map>
#include <vector>

#include "app/MainKovaZahlschein.h"
#include "app/uDMReportZahlschein.h"
#include "app/uReportAll_lm.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/report/uPrinters.h"
#include "platform/sys/uSysMessage.h"
#include "registry/uInitAll.h"
#include "registry/uInitAllVcl.h"
#include "tests/platform/report/uPrivateCups.h"
#include "tests/platform/report/uReportFixture.h"
#include "tests/support/uTempDrives.h"
#include "ui/uLumolook.h"

namespace {

const char* cHandover = "RORIDUZ/TEMP_DIRECTORY_LUMO/Zahlschein.ini";
const char* cPdfDir = "RORIDUZ/_PDF1001/Einzahlungsscheine";
const QByteArray cBill =
    "AbsenderName=Muster Treuhand AG\r\nAbsenderZeile3=8001 Zuerich\r\n"
    "IBAN=CH93 0076 2011 6238 5295 7\r\nKundenName=Pia Rutschmann\r\nDruckNr=4711\r\n";
const QColor cTeal(0, 128, 128);
const QColor cFineYellow(255, 255, 191);

class MainKovaZahlscheinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    if (!fCups.StartOffice(error)) GTEST_SKIP() << error.toStdString();
    report::Printers().Refresh();
    // Every message is noted and answered with OK, as a person would.
    sys::SetMessageSink([this](const sys::TMessageRequest& aMessage) {
      (aMessage.Plain ? fSystem : fShown) << aMessage.Anzeige;
      return vcl::mrOk;
    });
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/ReportZahlschein.fr3"),
                             reporttest::TemplateBytes());
    TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                             "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                             "[Buero-Drucker]\r\nEINZAHLUNGSSCHEINSCHACHT=Fach 2\r\n"
                             "[Mandant]\r\nMandantName=Muster Treuhand AG\r\n");
    vcl::Application()->SetTitle("zahlschein");
    // The look scales the window to this screen: 1920 x 1080 with a task bar.
    vcl::Screen()->SetFixedScreen(QRect(0, 0, 1920, 1040), QSize(1920, 1080));
  }

  // The services and the window, as the main block makes them, shown.
  void Start(const QByteArray& aHandover = QByteArray()) {
    Create(aHandover);
    fm->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm));
    ASSERT_TRUE(QTest::qWaitFor([this] { return fm->Active(); }, 5000)) << "never activated";
  }
  void Create(const QByteArray& aHandover = QByteArray()) {
    if (!aHandover.isNull())
      TTempDrives::WriteNative(fDrives.Native("C", cHandover), "[ZAHLSCHEIN]\r\n" + aHandover);
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    gInitAll = new TInitAll(QStringList());
    gInitAllVcl = new TInitAllVcl();
    ReportAll = new TReportAll(nullptr);
    DMReportZahlschein = new TDMReportZahlschein();
    fmMainKovaZahlschein = new TfmMainKovaZahlschein();
    fm = fmMainKovaZahlschein;
  }

  void TearDown() override {
    FreeAll();
    vcl::Screen()->SetFixedScreen(QRect(), QSize());
    sys::SetMessageSink({});
    fCups.Stop();
    report::Printers().Refresh();
  }

  // The window goes after the registries, before the environment object.
  void FreeAll() {
    FreeAndNil(DMReportZahlschein);
    FreeAndNil(ReportAll);
    FreeAndNil(gInitAllVcl);
    FreeAndNil(gInitAll);
    FreeAndNil(fmMainKovaZahlschein);
    FreeAndNil(gLumo);
    fm = nullptr;
  }

  // Keys go where a person's keys go: to the control with the focus.
  void Key(Qt::Key aKey) {
    QTest::keyClick(fm->focusWidget() ? fm->focusWidget() : static_cast<QWidget*>(fm), aKey);
  }

  // The jobs the scheduler got so far.
  static int Jobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }
  QString LastShown() const { return fShown.isEmpty() ? QString() : fShown.last(); }
  bool HandoverExists() { return QFileInfo::exists(fDrives.Native("C", cHandover)); }
  QStringList Pdfs() { return QDir(fDrives.Native("C", cPdfDir)).entryList(QDir::Files); }
  bool Closed() {
    return QTest::qWaitFor([this] { return !fm->isVisible(); }, 5000);
  }
  // PDF pressed without a hand-over file: the user is told, no PDF, the
  // window closes with Abort.
  void PressPdfWithoutHandoverFile() {
    QTest::mouseClick(fm->bbPDF, Qt::LeftButton);
    EXPECT_TRUE(LastShown().startsWith("Sorry, Zahlschein-Datei: #\"C:\\RORIDUZ"))
        << LastShown().toStdString();
    EXPECT_TRUE(LastShown().endsWith("\" #nicht gefunden."));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(fm->RunResult(), vcl::mrAbort);
    EXPECT_TRUE(Pdfs().isEmpty());
  }

  TTempDrives fDrives;
  TPrivateCups fCups;
  TfmMainKovaZahlschein* fm = nullptr;
  QStringList fSystem;
  QStringList fShown;
};

TEST_F(MainKovaZahlscheinTest, CaptionAndDisplayLineTellWhatRunsWhere) {
  Start(cBill);
  EXPECT_EQ(fm->Caption(), "zahlschein / C:\\RORIDUZ\\DATA1001 / Muster Treuhand AG");
  EXPECT_EQ(fm->lbAnzeige->Caption(), "gestoppt, weiter mit Knopfdruck");
}

// Every run waits through both timers; coarse ones would fire late.
TEST_F(MainKovaZahlscheinTest, TheRunTimersArePrecise) {
  Start(cBill);
  EXPECT_TRUE(fm->TimerStart->Precise());
  EXPECT_TRUE(fm->TimerClose->Precise());
}

TEST_F(MainKovaZahlscheinTest, ActivationPreselectsPrinterTrayAndAmountBox) {
  struct TCase {
    const char* fName;
    QByteArray fSchalter;
    bool fMitBetrag;
  };
  const std::vector<TCase> cases = {
      {"an amount", "TotalBetrag=10.00\r\n", true},
      {"amount 0.00", "TotalBetrag=0.00\r\n", false},
      {"no amount", "", false},
      {"an amount, switched off", "TotalBetrag=10.00\r\nMitBetragSwitch=0\r\n", false},
      {"no amount, switched on", "MitBetragSwitch=1\r\n", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fName);
    Start(c.fSchalter + cBill);
    EXPECT_EQ(fm->cbPrinterListe->Text(), "Buero-Drucker");
    EXPECT_EQ(fm->cbPapierschacht->Text(), "Fach 2");
    EXPECT_EQ(fm->cbMitBetrag->Checked(), c.fMitBetrag);
    EXPECT_TRUE(fm->bbPDF->isEnabled());
    EXPECT_TRUE(fm->bbDrucken->isEnabled());
    EXPECT_TRUE(fm->lbBittePapierZahlschein->isVisible());
    EXPECT_TRUE(fSystem.isEmpty()) << fSystem.join("\n").toStdString();
    FreeAll();
  }
}

TEST_F(MainKovaZahlscheinTest, TheUsersPickOfPrinterAndTrayGoesToTheCatalogue) {
  Start(cBill);
  ASSERT_EQ(fm->cbPrinterListe->Items(),
            QStringList({"Buero-Drucker", "Etiketten", "Ohne-Faecher"}));
  EXPECT_EQ(ReportAll->PaperBinFirstPage(), "Fach 2");

  fm->cbPapierschacht->setFocus();
  QTest::keyClick(fm->cbPapierschacht, Qt::Key_Up);
  EXPECT_EQ(fm->cbPapierschacht->Text(), "Fach 1");
  EXPECT_EQ(ReportAll->PaperBinFirstPage(), "Fach 1");

  // Another printer: its own trays; it lists none of the default names and the
  // data settings keep no tray for it, so none is chosen.
  fm->cbPrinterListe->setFocus();
  QTest::keyClick(fm->cbPrinterListe, Qt::Key_Down);
  EXPECT_EQ(ReportAll->Printername(), "Etiketten");
  EXPECT_EQ(fm->cbPapierschacht->Items(), QStringList({"Oben", "Unten"}));
  EXPECT_EQ(fm->cbPapierschacht->ItemIndex(), -1);
  EXPECT_TRUE(fm->bbPDF->isEnabled());
}

TEST_F(MainKovaZahlscheinTest, DruckenWritesThePdfAsksForPaperPrintsAndCloses) {
  Start(cBill);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !fm->TimerStart->Enabled(); }, 5000));
  QTest::mouseClick(fm->bbDrucken, Qt::LeftButton);
  EXPECT_EQ(LastShown(), QString::fromUtf8(
                             "STOPP#Bitte Papier für QR-Rechnung einlegen und mit OK bestätigen."));
  EXPECT_FALSE(HandoverExists()) << "gone right after the print";
  EXPECT_EQ(Pdfs().size(), 1);
  EXPECT_EQ(fm->RunResult(), vcl::mrOk);
  EXPECT_TRUE(fm->pnlAnzeige->Caption().isEmpty());
  EXPECT_TRUE(Closed());
  ASSERT_TRUE(fCups.WaitForJobs());
  EXPECT_TRUE(fCups.JobAttributes(1).contains("InputSlot=Slot3"));
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  EXPECT_EQ(count, 1);
}

// Two presses on one output button: queued before the window gets to them, or
// the second a moment after the first output, while the window is about to
// close. The second is dropped, never made into a second output.
TEST_F(MainKovaZahlscheinTest, TwoPressesMakeOneOutput) {
  auto postClick = [](QWidget* aButton) {
    const QPointF mitte = QRectF(aButton->rect()).center();
    const QPointF global = aButton->mapToGlobal(mitte);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(
          aButton, new QMouseEvent(t, mitte, global, Qt::LeftButton,
                                   t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
  };
  int gedruckt = 0;
  for (bool papier : {false, true}) {
    for (bool gepostet : {true, false}) {
      SCOPED_TRACE(std::string(papier ? "Drucken" : "PDF") + (gepostet ? ", queued" : ", later"));
      Start(cBill);
      ASSERT_TRUE(QTest::qWaitFor([this] { return !fm->TimerStart->Enabled(); }, 5000));
      int geoeffnet = 0;
      DMReportZahlschein->OnOpenPdf = [&geoeffnet](const QString&) { return ++geoeffnet > 0; };
      QStringList& meldungen = fShown;
      meldungen.clear();
      QWidget* knopf = papier ? static_cast<QWidget*>(fm->bbDrucken) : fm->bbPDF;
      if (gepostet) {
        postClick(knopf);
        postClick(knopf);
      } else {
        QTest::mouseClick(knopf, Qt::LeftButton);
        ASSERT_EQ(Pdfs().size(), 1) << "the first output is done";
        ASSERT_TRUE(fm->isVisible());
        QTest::mouseClick(knopf, Qt::LeftButton);
      }
      EXPECT_TRUE(Closed());
      EXPECT_EQ(geoeffnet, papier ? 0 : 1);
      EXPECT_EQ(Pdfs().size(), 1);
      EXPECT_EQ(meldungen.filter("Bitte Papier").size(), papier ? 1 : 0)
          << meldungen.join("\n").toStdString();
      EXPECT_TRUE(meldungen.filter("nicht gefunden").isEmpty())
          << meldungen.join("\n").toStdString();
      EXPECT_FALSE(fm->AusgabeFehler()) << fm->AusgabeFehler().Beschreibung().toStdString();
      if (papier) {
        ASSERT_TRUE(fCups.WaitForJobs());
        EXPECT_EQ(Jobs(), ++gedruckt);
      }
      FreeAll();
      QDir(fDrives.Native("C", cPdfDir)).removeRecursively();
    }
  }
}

TEST_F(MainKovaZahlscheinTest, WithoutHandoverFileTheWindowWaitsAndPdfEndsWithTheMessage) {
  Start();
  EXPECT_TRUE(fm->EsSeitenStopp());
  EXPECT_TRUE(fm->EsPdfAusgabe());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !fm->TimerStart->Enabled(); }, 5000));
  EXPECT_TRUE(fm->bbPDF->hasFocus()) << "PDF is the button to press";
  EXPECT_TRUE(fm->isVisible()) << "the window waits for the user";
  EXPECT_FALSE(fm->TimerClose->Enabled());

  PressPdfWithoutHandoverFile();
}

// The calling program's hand-over file goes while the window waits for the user.
TEST_F(MainKovaZahlscheinTest, AHandoverFileGoneWhileTheWindowWaitsGivesNoPdfAndSaysSo) {
  // The outcome of an earlier run, whose PDF is gone by now.
  TTempDrives::WriteNative(fDrives.Native("C", "RORIDUZ/DATA1001/data.ini"),
                           "[AUSGABE]\r\nAuftragsPrinter=Buero-Drucker\r\n"
                           "LastZahlscheinPdfName=C:\\RORIDUZ\\_PDF1001\\alt.pdf\r\n");
  Start(cBill);
  ASSERT_TRUE(fm->EsSeitenStopp());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !fm->TimerStart->Enabled(); }, 5000));
  ASSERT_TRUE(fm->isVisible());
  ASSERT_TRUE(QFile::remove(fDrives.Native("C", cHandover)));

  PressPdfWithoutHandoverFile();
  EXPECT_EQ(profile::ReadString("C:\\RORIDUZ\\DATA1001\\data.ini", "AUSGABE",
                                "LastZahlscheinPdfName", ""),
            "");
  EXPECT_FALSE(HandoverExists());
}

TEST_F(MainKovaZahlscheinTest, BackToTheCallerAndEscCloseWithoutOutput) {
  for (bool mitEsc : {false, true}) {
    SCOPED_TRACE(mitEsc ? "Esc" : "zurueck zur Herkunft");
    Start(cBill);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fm->TimerStart->Enabled(); }, 5000));
    if (mitEsc)
      Key(Qt::Key_Escape);
    else
      QTest::mouseClick(fm->bbAbbruch, Qt::LeftButton);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(fm->RunResult(), vcl::mrAbort);
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_TRUE(HandoverExists()) << "deleted only when the bill module goes";
    FreeAll();
    EXPECT_FALSE(HandoverExists());
  }
}

TEST_F(MainKovaZahlscheinTest, F11ShowsTheInformationAndEscHidesItBeforeItLeaves) {
  Start(cBill);
  ASSERT_FALSE(fm->pnlInfo->isVisible());
  Key(Qt::Key_F11);
  EXPECT_TRUE(fm->pnlInfo->isVisible());
  Key(Qt::Key_Escape);
  EXPECT_FALSE(fm->pnlInfo->isVisible());
  EXPECT_TRUE(fm->isVisible());
  QTest::mouseClick(fm->bbInfo, Qt::LeftButton);
  EXPECT_TRUE(fm->pnlInfo->isVisible());
  QTest::mouseClick(fm->bbInfo, Qt::LeftButton);
  EXPECT_FALSE(fm->pnlInfo->isVisible());
}

TEST_F(MainKovaZahlscheinTest, TestLabelTurnsTestModeOnAtTheSixthClickAndThenToggles) {
  Start(cBill);
  const QColor anfang = fm->lbTestmodus->Color();
  const struct {
    int fKlicks;
    bool fTestmodus;
    QColor fFarbe;
  } schritte[] = {{5, false, anfang},
                  {1, true, QColor(0, 255, 0)},
                  {1, false, QColor(128, 128, 128)},
                  {1, true, QColor(0, 255, 0)}};
  int klicks = 0;
  for (const auto& s : schritte) {
    for (int i = 0; i < s.fKlicks; ++i) QTest::mouseClick(fm->lbTestmodus, Qt::LeftButton);
    klicks += s.fKlicks;
    SCOPED_TRACE(klicks);
    EXPECT_EQ(gLumo->Testmodus(), s.fTestmodus);
    EXPECT_EQ(fm->lbTestmodus->Color(), s.fFarbe);
  }
}

TEST_F(MainKovaZahlscheinTest, HintLineFollowsTheMouse) {
  Start(cBill);
  // The hint bar starts empty; its lines are trimmed.
  EXPECT_EQ(fm->lbHint1->Caption(), "");
  auto zeigeAuf = [this](QWidget* aWidget, const QString& aZeile1) {
    QTest::mouseMove(aWidget, aWidget->rect().center());
    return QTest::qWaitFor([&] { return fm->lbHint1->Caption() == aZeile1; }, 3000);
  };
  ASSERT_TRUE(zeigeAuf(fm->bbDrucken, "Ausgabe auf dem Drucker"))
      << fm->lbHint1->Caption().toStdString();
  EXPECT_EQ(fm->lbHint2->Caption(), "");
  EXPECT_EQ(fm->bbDrucken->cursor().shape(), Qt::PointingHandCursor) << "a button is clickable";
  ASSERT_TRUE(
      zeigeAuf(fm->cbMitBetrag,
               QString::fromUtf8("Es können auch QR-Rechnungen ohne Betrag gedruckt werden.")));
  EXPECT_EQ(fm->lbHint2->Caption(),
            QString::fromUtf8("z.B. für Raten-, Teilzahlungen, bei Gutschriften und Mahnungen."));
  // The drop-down lists tell their hint as the mouse enters them.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(fm->cbPrinterListe, &enter);
  EXPECT_EQ(fm->lbHint1->Caption(),
            QString::fromUtf8("Ausgabeberäte / siehe auch Grundeinstellungen /"));
  EXPECT_EQ(fm->lbHint2->Caption(), "Standard-Drucker einstellen");
}

TEST_F(MainKovaZahlscheinTest, TheLookScalesAndFramesTheWindowAndBuildsItsBars) {
  Start(cBill);
  const TLumolook& look = *gInitAll->Lumolook;
  // 1920 / 1200 x 84 % = 1.344, capped at 1.3 for a window that is not maximised.
  EXPECT_NEAR(look.ZoomFaktorWidth(), 1.3, 1e-9);
  EXPECT_NEAR(look.ZoomFaktorHeight(), 1.3, 1e-9);
  EXPECT_EQ(fm->Width(), 1249);            // trunc(961 x 1.3)
  EXPECT_EQ(fm->Height(), 570);            // trunc(439 x 1.3)
  EXPECT_EQ(fm->bbDrucken->Width(), 157);  // trunc(121 x 1.3)
  EXPECT_EQ(fm->bbAbbruch->Width(), 252);  // trunc(194 x 1.3)
  EXPECT_EQ(fm->pnlRechts->Width(), 364);  // trunc(280 x 1.3)
  // The title keeps its scaled place and fits its text in its scaled font.
  EXPECT_EQ(fm->lbGrosstitel->pos(), QPoint(15, 20));  // trunc(12 x 1.3), trunc(16 x 1.3)
  EXPECT_TRUE(fm->lbGrosstitel->AutoSize());
  EXPECT_EQ(fm->lbGrosstitel->size(), fm->lbGrosstitel->sizeHint());
  for (vcl::TBitBtn* b : {fm->bbInfo, fm->bbDrucken, fm->bbPDF, fm->bbAbbruch})
    EXPECT_EQ(b->Glyph().size(), QSize(24, 24)) << b->Name().toStdString();
  // The buttons keep their order on the hint bar: back, PDF, print.
  EXPECT_LT(fm->bbAbbruch->Left(), fm->bbPDF->Left());
  EXPECT_LT(fm->bbPDF->Left(), fm->bbDrucken->Left());
  EXPECT_EQ(fm->bbAbbruch->Left() + fm->bbAbbruch->Width(), fm->bbPDF->Left());
  EXPECT_EQ(fm->bbPDF->Left() + fm->bbPDF->Width(), fm->bbDrucken->Left());
  // The display line lies right above the hint bar, which closes the main area.
  EXPECT_EQ(fm->pnlAnzeige->Top() + fm->pnlAnzeige->Height(), fm->pnlHint->Top());
  EXPECT_EQ(fm->pnlHint->Top() + fm->pnlHint->Height(), fm->pnlBasisAlclient->ClientHeight());

  // A teal frame panel on each edge of the window.
  std::map<vcl::TAlign, int> rahmen;
  for (int i = 0; i < fm->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<vcl::TPanel*>(fm->Components(i));
        p && p->parentWidget() == fm && p->Color() == cTeal && !p->Enabled())
      ++rahmen[p->Align()];
  EXPECT_EQ(rahmen, (std::map<vcl::TAlign, int>{
                        {vcl::alLeft, 1}, {vcl::alRight, 1}, {vcl::alTop, 1}, {vcl::alBottom, 1}}));

  // The main area fills the frame; the hint bar is fine yellow at its bottom.
  EXPECT_EQ(fm->pnlBasisAlclient->Align(), vcl::alClient);
  EXPECT_EQ(fm->pnlHint->parentWidget(), fm->pnlBasisAlclient);
  EXPECT_EQ(fm->pnlHint->Align(), vcl::alBottom);
  EXPECT_EQ(fm->pnlHint->Color(), cFineYellow);
  for (vcl::TLabel* l : {fm->lbHint1, fm->lbHint2}) {
    EXPECT_EQ(l->Color(), cFineYellow);
    EXPECT_EQ(l->FontColor(), QColor(255, 0, 0));
  }
  // The information panel is the look's: teal, on the window, centred by F11.
  EXPECT_EQ(look.InfoPanel(), fm->pnlInfo);
  EXPECT_EQ(fm->pnlInfo->Color(), cTeal);
  Key(Qt::Key_F11);
  ASSERT_TRUE(fm->pnlInfo->isVisible());
  EXPECT_EQ(fm->pnlInfo->Left(), (fm->Width() - fm->pnlInfo->Width()) / 2 - 8);
  // The fields are open.
  EXPECT_EQ(fm->Tag, 65000);
}

// A window manager may have the window painted before it activates it: the
// first paint already shows the title's size and the buttons' pictures.
TEST_F(MainKovaZahlscheinTest, AWindowPaintedBeforeItsActivationLooksAsAfter) {
  Create(cBill);
  fm->grab();
  EXPECT_FALSE(fm->Active());
  EXPECT_EQ(fm->lbGrosstitel->size(), fm->lbGrosstitel->sizeHint());
  for (vcl::TBitBtn* b : {fm->bbInfo, fm->bbDrucken, fm->bbPDF, fm->bbAbbruch})
    EXPECT_EQ(b->Glyph().size(), QSize(24, 24)) << b->Name().toStdString();
}

TEST_F(MainKovaZahlscheinTest, WithoutTheLookTheCreationStopsAtItsStage) {
  gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  gInitAll = new TInitAll(QStringList());
  gInitAllVcl = new TInitAllVcl();
  FreeAndNil(gInitAll->Lumolook);
  fmMainKovaZahlschein = new TfmMainKovaZahlschein();
  EXPECT_EQ(gLumo->AppStatus(), -20);
  EXPECT_TRUE(fmMainKovaZahlschein->Caption().isEmpty()) << "later stages skipped";
  const QString log =
      QString::fromUtf8(TTempDrives::ReadNative(fDrives.Native("C", "RORIDUZ/ERRORLOG.INI")));
  EXPECT_TRUE(log.contains("fmMainKovaZahlschein / CreateLumolook")) << log.toStdString();
}

TEST_F(MainKovaZahlscheinTest, PdfFileNameKeepsTheInvoiceNumberInsideTheDirectory) {
  struct TCase {
    QByteArray fDruckNr;
    QString fTeil;
  };
  const std::vector<TCase> cases = {
      {"4711", "4711"}, {"2025/001", "2025-001"}, {"a\\b", "a?b"}, {"", "123456789"}};
  Start(cBill);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fDruckNr.toStdString());
    TTempDrives::WriteNative(fDrives.Native("C", cHandover),
                             "[ZAHLSCHEIN]\r\nDruckNr=" + c.fDruckNr + "\r\n");
    const QString name = fm->PdfFileName(DMReportZahlschein->LeseZahlschein(), ".pdf");
    EXPECT_TRUE(name.startsWith("Zahlschein_vom_" + QDate::currentDate().toString("yyyy-MM-dd") +
                                "_Zur_DruckNr_"));
    EXPECT_TRUE(name.endsWith("_Zur_DruckNr_" + c.fTeil + "_DATA1001.pdf")) << name.toStdString();
    EXPECT_FALSE(name.contains('/') || name.contains('\\'));
  }
  // An invoice number of 300 characters: only its end is cut.
  TTempDrives::WriteNative(fDrives.Native("C", cHandover),
                           "[ZAHLSCHEIN]\r\nDruckNr=" + QByteArray(300, '7') + "\r\n");
  const QString name = fm->PdfFileName(DMReportZahlschein->LeseZahlschein(), ".pdf");
  EXPECT_EQ(name.toUtf8().size(), fs::MaxFileNameBytes());
  EXPECT_TRUE(name.startsWith("Zahlschein_vom_" + QDate::currentDate().toString("yyyy-MM-dd") +
                              "_Zur_DruckNr_7777"));
  EXPECT_TRUE(name.endsWith("7777_DATA1001.pdf")) << name.toStdString();
}

}  // namespace
