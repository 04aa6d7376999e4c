// The look on a real X server with a window manager (run_x11.sh, a 1920 x 1080
// screen): real pointer moves over a data grid, and the pixels of a window set
// up like the program's main window. With LUMO_SCREENSHOT_DIR set, the screen
// is saved there as "lumolook_1920x1080.png" for a person to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "env/uLumo_Common.h"
#include "platform/table/uClientDataSet.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uScreenGrab.h"
#include "tests/support/uTempDrives.h"
#include "ui/FormLumo.h"
#include "ui/uLumolook.h"

using namespace vcl;

namespace {

// These are the colours the pixel checks expect: teal for the window frame and the info panel,
// fine yellow for the hint bar.
const QColor cTeal(0, 128, 128);
const QColor cFineYellow(255, 255, 191);

// The size is set in pixels, so text size does not depend on the screen's DPI setting.
QFont Pixels(const QString& aName, int aPixels, bool aBold = false) {
  QFont f(aName);
  f.setPixelSize(aPixels);
  f.setBold(aBold);
  return f;
}

// A window laid out as the program's main window, set up by the look at its
// creation with base width 1200 and open fields.
class TfmLookDemo : public TFormLumoGUI {
 public:
  // Controls are built first and hooked up afterwards. The mouse loop only reaches components that
  // already exist, and DoCreate runs last, so Einstellen2020 sees the whole window.
  explicit TfmLookDemo(TLumolook& aLook) : fLook(aLook) {
    SetName("fmLookDemo");
    SetCaption("QR-Rechnung drucken");
    SetClientSize(961, 439);
    fData.AddFieldDef("Name", table::ftString, 20);
    fData.AddFieldDef("Ort", table::ftString, 20);
    fData.CreateDataSet();
    for (const char* name : {"Muster AG", "Beispiel GmbH", "Dritte & Co."}) {
      fData.Append();
      fData.FieldByName("Name")->SetAsString(name);
      fData.FieldByName("Ort")->SetAsString("Basel");
      fData.Post();
    }

    pnlBasisAlclient = MakePanel("pnlBasisAlclient", this);
    pnlBasisAlclient->SetBevelOuter(bvNone);
    pnlOben = MakePanel("pnlOben", pnlBasisAlclient);
    pnlOben->SetBounds(0, 0, 920, 53);
    pnlOben->SetBevelInner(bvLowered);
    lbGrosstitel = MakeLabel("lbGrosstitel", pnlOben, "QR-Rechnung drucken (ex Einzahlungsschein)",
                             Pixels("Arial", 19));
    lbGrosstitel->SetBounds(12, 16, 391, 22);
    lbGrosstitel->SetHint("Titel, Inhalt von diesem Formular");
    bbInfo = new TBitBtn(this, pnlOben);
    bbInfo->SetName("bbInfo");
    bbInfo->SetCaption("Info");
    bbInfo->SetFont(Pixels("Tahoma", 13, true));
    bbInfo->SetWidth(79);
    bbInfo->SetAlign(alRight);
    bbInfo->OnClick = [this](TComponent*) { fLook.DoInfo(pnlInfo); };

    pnlHint = MakePanel("pnlHint", pnlBasisAlclient);
    pnlHint->SetBounds(0, 366, 920, 49);
    pnlHint->SetBevelInner(bvLowered);
    pnlHint->SetHint("Anzeige Hilfeinformationen");
    lbHint1 = MakeLabel("lbHint1", pnlHint, "Hint", Pixels("Arial", 13, true));
    lbHint1->SetAutoSize(false);
    lbHint1->SetBounds(5, 6, 740, 16);
    lbHint2 = MakeLabel("lbHint2", pnlHint, "", Pixels("Arial", 13, true));
    lbHint2->SetAutoSize(false);
    lbHint2->SetBounds(5, 24, 740, 16);
    bbDrucken = new TBitBtn(this, pnlHint);
    bbDrucken->SetName("bbDrucken");
    bbDrucken->SetCaption("Drucken");
    bbDrucken->SetWidth(121);
    bbDrucken->SetAlign(alRight);
    bbDrucken->SetHint("Ausgabe auf dem Drucker");

    pnlRechts = MakePanel("pnlRechts", pnlBasisAlclient);
    pnlRechts->SetWidth(280);
    pnlRechts->SetAlign(alRight);
    cbMitBetrag = new TCheckBox(this, pnlRechts);
    cbMitBetrag->SetName("cbMitBetrag");
    cbMitBetrag->SetCaption("Ausgabe mit Betrag (Normalfall)");
    cbMitBetrag->SetBounds(21, 112, 206, 22);
    cbMitBetrag->SetChecked(true);
    cbMitBetrag->SetHint(
        "Es können auch QR-Rechnungen ohne Betrag gedruckt werden. #z.B. für Raten-, "
        "Teilzahlungen, bei Gutschriften und Mahnungen.");
    cbPrinterListe = new TComboBox(this, pnlRechts);
    cbPrinterListe->SetName("cbPrinterListe");
    cbPrinterListe->SetBounds(1, 214, 278, 26);
    cbPrinterListe->SetFont(Pixels("Arial", 16));
    cbPrinterListe->SetItems({"Büro-Drucker", "PDF"});
    cbPrinterListe->SetItemIndex(0);
    cbPrinterListe->SetHint("Ausgabeberäte / siehe auch Grundeinstellungen /#Standard-Drucker");

    DBGridListe = new TDBGrid(this, pnlBasisAlclient);
    DBGridListe->SetName("DBGridListe");
    DBGridListe->SetBounds(20, 80, 600, 200);
    DBGridListe->SetDataSet(&fData);
    // The '#' marks split the hint into four parts: rows show parts one and two, the title row
    // parts three and four.
    DBGridListe->SetHint(
        "Rechnungen#Zeile anklicken wählt die Rechnung#Titel#Anklicken sortiert nach der Spalte");

    pnlInfo = MakePanel("pnlInfo", this);
    // The info panel starts far outside the 961 x 439 client area; the test only checks that it is
    // visible after bbInfo's click runs DoInfo.
    pnlInfo->SetBounds(2000, 2000, 500, 200);
    pnlInfoInnen = MakePanel("pnlInfoInnen", pnlInfo);
    pnlInfoInnen->SetBounds(8, 8, 300, 150);
    const char* lines[] = {"Ausgabe QR-Rechnung", "Im Normalfall wird alles automatisch angewählt.",
                           "und die QR-Rechnung wird ausgedruckt (oder PDF).",
                           "Im letzten moment können Sie aber Drucker, Papiereinzugsschacht "
                           "anpassen."};
    int n = 0;
    for (const char* line : lines) {
      ++n;
      // Line n sits 20 x n pixels down, so the lines are 20 apart starting at 20; only the first
      // line is bold.
      MakeLabel(QString("lbInfo%1").arg(n), pnlInfoInnen, line, Pixels("Arial", 13, n == 1))
          ->SetTop(20 * n);
    }

    // Every control tells the hint bar where the mouse is.
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TControl*>(Components(i)))
        c->OnMouseMove = [this](TComponent* aSender, int, int aY) {
          // HintMouseMoveAll returns the first hint line and fills zweite with the second. aY is
          // passed so that a grid can tell its title row from its data rows.
          QString zweite;
          lbHint1->SetCaption(fLook.HintMouseMoveAll(aSender, aY, zweite));
          lbHint2->SetCaption(zweite);
        };
    OnCreate = [this](TComponent* aSender) {
      FormCreate(aSender);
      fLook.Einstellen2020(this, 1200, true);
    };
    DoCreate();
  }
  ~TfmLookDemo() override { DoDestroy(); }

  // The form owns each control while aParent holds it on screen. Ownership is what puts the
  // control in Components and so in the mouse loop.
  TPanel* MakePanel(const QString& aName, QWidget* aParent) {
    auto* p = new TPanel(this, aParent);
    p->SetName(aName);
    return p;
  }
  TLabel* MakeLabel(const QString& aName, QWidget* aParent, const QString& aCaption,
                    const QFont& aFont) {
    auto* l = new TLabel(this, aParent);
    l->SetName(aName);
    l->SetFont(aFont);
    l->SetCaption(aCaption);
    return l;
  }

  TLumolook& fLook;
  table::TClientDataSet fData;
  TPanel *pnlBasisAlclient, *pnlOben, *pnlHint, *pnlRechts, *pnlInfo, *pnlInfoInnen;
  TLabel *lbGrosstitel, *lbHint1, *lbHint2;
  TBitBtn *bbInfo, *bbDrucken;
  TCheckBox* cbMitBetrag;
  TComboBox* cbPrinterListe;
  TDBGrid* DBGridListe;
};

class LookX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    fLook.Init(gLumo->LumoIniFilename());
  }
  // The cursor is reset here so that a hand cursor from pointing at a grid does not carry into the
  // next test.
  void TearDown() override {
    Screen()->SetCursor(crDefault);
    FreeAndNil(gLumo);
  }
  static void ShowFramed(TForm& aForm) {
    aForm.ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&aForm));
    // The extra 200 ms lets the window manager and the look finish drawing before any pixel is
    // read.
    QTest::qWait(200);
  }
  // Moves the server's pointer and waits until the hint bar has changed.
  static void PointTo(TfmLookDemo& aForm, QWidget* aWidget, QPoint aAt) {
    // The "-" marker makes the wait see a change even when the new hint equals the old one; after
    // 2 seconds the ASSERT ends only this helper.
    aForm.lbHint1->SetCaption("-");
    QCursor::setPos(aWidget->mapToGlobal(aAt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return aForm.lbHint1->Caption() != "-"; }, 2000));
  }

  TTempDrives fDrives;
  TLumolook fLook;
};

TEST_F(LookX11Test, GridTitleRowShowsLinesThreeAndFour) {
  TfmLookDemo f(fLook);
  ShowFramed(f);
  PointTo(f, f.DBGridListe->horizontalHeader(), QPoint(40, 5));
  EXPECT_EQ(f.lbHint1->Caption(), "Titel");
  EXPECT_EQ(f.lbHint2->Caption(), "Anklicken sortiert nach der Spalte");
  PointTo(f, f.DBGridListe->viewport(), QPoint(40, 30));
  EXPECT_EQ(f.lbHint1->Caption(), "Rechnungen");
  EXPECT_EQ(f.lbHint2->Caption(), "Zeile anklicken wählt die Rechnung");
  // The hand cursor over the grid's rows comes from the look, not from the grid's own settings.
  EXPECT_EQ(f.DBGridListe->Cursor(), crHandPoint);
  f.Close();
}

TEST_F(LookX11Test, MainWindowAt1200OnA1920Screen) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // The zoom and size checks below hold only at this screen size, so other screens skip the test
  // instead of failing it.
  if (screen != QSize(1920, 1080)) GTEST_SKIP() << "needs a 1920 x 1080 screen";
  TfmLookDemo f(fLook);
  // 1920 / 1200 x 84 % = 1.344, capped at 1.3 for a normal window.
  EXPECT_NEAR(fLook.ZoomFaktorWidth(), 1.3, 1e-9);
  // With a 3-pixel frame, x = 2 and width - 3 are the innermost frame pixels on the left and the
  // right.
  EXPECT_EQ(fLook.RanddickeProgrammLeftRight(), 3);
  EXPECT_EQ(f.Width(), 1249);  // trunc(961 x 1.3), before the window manager's frame
  // trunc(439 x 1.3) = trunc(570.7) = 570.
  EXPECT_EQ(f.Height(), 570);
  ShowFramed(f);
  // Pointing at the check box first fills both hint lines from its '#'-split hint, so the pixel
  // checks see a filled hint bar.
  PointTo(f, f.cbMitBetrag, QPoint(10, 8));
  f.bbInfo->Click();
  ASSERT_TRUE(f.pnlInfo->Visible());
  QTest::qWait(200);

  // The teal frame on the left, the fine yellow hint bar, the teal info panel.
  EXPECT_EQ(ScreenPixelAt(&f, QPoint(2, f.height() / 2)), cTeal);
  EXPECT_EQ(ScreenPixelAt(&f, QPoint(f.width() - 3, f.height() / 2)), cTeal);
  // The hint label is 740 pixels wide with no auto size; its right end, 3 pixels in, is still
  // label background and not text.
  EXPECT_EQ(ScreenPixelAt(f.lbHint2, QPoint(f.lbHint2->width() - 3, f.lbHint2->height() / 2)),
            cFineYellow);
  EXPECT_EQ(ScreenPixelAt(f.pnlInfo, QPoint(4, 4)), cTeal);
  EXPECT_EQ(f.lbHint1->Caption(), "Es können auch QR-Rechnungen ohne Betrag gedruckt werden.");
  EXPECT_EQ(f.lbHint2->Caption(),
            "z.B. für Raten-, Teilzahlungen, bei Gutschriften und Mahnungen.");

  SaveScreenIfAsked("lumolook_1920x1080.png");
  f.Close();
}

}  // namespace
