/*
 * Tests for TLumolook, which fits a window to the screen. Each LookTest case fixes the screen size
 * through UseScreen and reads the zoom percentage through InitLook. It then builds a TLookForm of
 * named panels, edits, labels, a button and a data grid, calls Einstellen2020 or Einstellen, and
 * checks sizes, fonts, the added teal frame, the hint bar and the information panel. Other cases
 * call the static helpers (zoom factors, hint splitting) directly, or the small operations on
 * controls built by hand. SetUp gives every case a fresh global gLumo, and TearDown clears the
 * fixed screen and the message sink before freeing it.
 */
#include "ui/uLumolook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

using namespace vcl;

namespace {

// Colour of the four frame panels and of the information panel after set-up.
const QColor cTeal(0, 128, 128);
// Background of the hint bar, of fuchsia-marked fields and of highlighted grid columns; it has the
// same RGB as cFeldClose, so a colour check cannot tell the two apart.
const QColor cFineYellow(255, 255, 191);
// Colour of edits and combo boxes after FeldColorOpen.
const QColor cFeldOpen(228, 255, 179);
// Colour of the same fields after FeldColorClose.
const QColor cFeldClose(255, 255, 191);

// Palette Base colour, which a freshly made edit carries; a flat-bevel edit is expected to keep it
// when fields are opened.
QColor WindowColor() { return QApplication::palette().color(QPalette::Base); }

// A window named by the look's conventions; each named part only when asked for.
struct TParts {
  // Basis adds a client-aligned main panel that becomes the parent of the working controls;
  // without it they sit on the form itself.
  bool Basis = true;
  bool Hint = true;
  // Hint1 and Hint2 go on pnlHint when Hint is on, otherwise on the form.
  bool Hint1 = true;
  bool Hint2 = true;
  // Info adds a top strip holding bbInfo, plus the information panel with three lines; it is off
  // by default.
  bool Info = false;
};

class TLookForm : public TForm {
 public:
  // Form font is Arial 10, while controls get their own 12, 14 or 10 points, so the checks can
  // tell the scaling of an own font from the scaling of the parent's.
  explicit TLookForm(int aWidth = 1200, int aHeight = 700, TParts aParts = {}) : TForm(nullptr) {
    SetName("fmLook");
    SetClientSize(aWidth, aHeight);
    QFont f("Arial");
    f.setPointSize(10);
    SetFont(f);
    // Parent for edits, labels, button and grid: the main panel when present, else the form.
    QWidget* area = this;
    if (aParts.Basis) {
      pnlBasisAlClient = new TPanel(this);
      pnlBasisAlClient->SetName("pnlBasisAlClient");
      pnlBasisAlClient->SetCaption("Basis");
      pnlBasisAlClient->SetAlign(alClient);
      area = pnlBasisAlClient;
    }
    if (aParts.Hint) {
      pnlHint = new TPanel(this);
      pnlHint->SetName("pnlHint");
      pnlHint->SetCaption("Hinweis");
      pnlHint->SetBounds(0, 600, 1000, 49);
    }
    // The cast gives both branches of the conditional the common type QWidget*.
    QWidget* hintArea = pnlHint ? static_cast<QWidget*>(pnlHint) : this;
    if (aParts.Hint1) lbHint1 = MakeLabel("lbHint1", "Hint", hintArea, QPoint(5, 6));
    if (aParts.Hint2) lbHint2 = MakeLabel("lbHint2", "zwei", hintArea, QPoint(5, 24));
    edName = new TEdit(this, area);
    edName->SetName("edName");
    edName->SetBounds(100, 50, 200, 24);
    edName->SetFont(Points(12));
    cbWahl = new TComboBox(this, area);
    cbWahl->SetName("cbWahl");
    cbWahl->SetBounds(100, 100, 200, 26);
    lbTitel = MakeLabel("lbTitel", "Titel", area, QPoint(12, 16));
    lbTitel->SetFont(Points(14));
    lbFest = MakeLabel("lbFest", "fest", area, QPoint(40, 200));
    // With AutoSize off, lbFest keeps the given bounds and is expected to scale like other
    // controls, unlike lbTitel, which sizes itself.
    lbFest->SetAutoSize(false);
    lbFest->SetBounds(40, 200, 100, 30);
    bbOK = new TBitBtn(this, area);
    bbOK->SetName("bbOK");
    bbOK->SetBounds(500, 300, 120, 44);
    bbOK->SetFont(Points(12));
    DBGrid = new TDBGrid(this, area);
    DBGrid->SetName("DBGrid");
    DBGrid->SetBounds(10, 350, 400, 150);
    DBGrid->SetFont(Points(10));
    // ParentFont is set after an own 10-point font; on 1366 × 768 the grid font is expected to
    // follow the form's new 9 points scaled again, giving 8.
    DBGrid->SetParentFont(true);
    if (aParts.Info) {
      pnlOben = new TPanel(this, area);
      pnlOben->SetName("pnlOben");
      pnlOben->SetBounds(0, 0, 900, 53);
      bbInfo = new TBitBtn(this, pnlOben);
      bbInfo->SetName("bbInfo");
      bbInfo->SetCaption("Info");
      bbInfo->SetBounds(800, 2, 79, 49);
      pnlInfo = new TPanel(this, area);
      pnlInfo->SetName("pnlInfo");
      pnlInfo->SetCaption("Info");
      // At 2000,2000 the panel lies outside the client area, so it can come into view only through
      // DoInfo's centring.
      pnlInfo->SetBounds(2000, 2000, 300, 100);
      pnlInfoInnen = new TPanel(this, pnlInfo);
      pnlInfoInnen->SetName("pnlInfoInnen");
      pnlInfoInnen->SetBounds(8, 8, 100, 80);
      // Labels are named lbInfo1 to lbInfo3 by pre-incrementing fInfoLines; all start at 0,0, and
      // set-up is expected to stack them with alTop.
      for (const char* line :
           {"Ausgabe QR-Rechnung", "Im Normalfall wird alles automatisch angewählt.", ".."})
        MakeLabel(QString("lbInfo%1").arg(++fInfoLines), line, pnlInfoInnen, QPoint(0, 0));
    }
  }

  // Arial at the given point size, used as a control's own font.
  static QFont Points(int aPoints) {
    QFont f("Arial");
    f.setPointSize(aPoints);
    return f;
  }
  // The label is owned by the form, parented to aParent and moved to aAt; its size is left to the
  // label.
  TLabel* MakeLabel(const QString& aName, const QString& aCaption, QWidget* aParent, QPoint aAt) {
    auto* l = new TLabel(this, aParent);
    l->SetName(aName);
    l->SetCaption(aCaption);
    l->SetLeft(aAt.x());
    l->SetTop(aAt.y());
    return l;
  }
  // The frame panels the set-up added: the panels without a name.
  QList<TPanel*> Frame() const {
    // Walks every owned component; each panel the test creates has a name, so unnamed panels are
    // the ones set-up added.
    QList<TPanel*> list;
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TPanel*>(Components(i)); p && p->Name().isEmpty()) list << p;
    return list;
  }
  // First frame panel with the given alignment, or nullptr; tests ASSERT four frame panels before
  // dereferencing.
  TPanel* FramePanel(TAlign aAlign) const {
    for (TPanel* p : Frame())
      if (p->Align() == aAlign) return p;
    return nullptr;
  }

  // Fields stay nullptr when their TParts flag is off.
  TPanel* pnlBasisAlClient = nullptr;
  TPanel* pnlHint = nullptr;
  TLabel* lbHint1 = nullptr;
  TLabel* lbHint2 = nullptr;
  TEdit* edName = nullptr;
  TComboBox* cbWahl = nullptr;
  TLabel* lbTitel = nullptr;
  TLabel* lbFest = nullptr;
  TBitBtn* bbOK = nullptr;
  TDBGrid* DBGrid = nullptr;
  TPanel* pnlOben = nullptr;
  TBitBtn* bbInfo = nullptr;
  TPanel* pnlInfo = nullptr;
  TPanel* pnlInfoInnen = nullptr;

 private:
  // Running number for the information label names.
  int fInfoLines = 0;
};

// Fixture owning the look under test; InitLook must run after UseScreen, since Init reads the
// screen then.
class LookTest : public ::testing::Test {
 protected:
  // Each case starts with a new gLumo for the Zahlschein program; NewLumo replaces it where a case
  // needs another path.
  void SetUp() override { NewLumo("C:\\RORIDUZ\\ZAHLSCHEIN.EXE"); }
  void TearDown() override {
    // An empty rect and size release the fixed screen for later tests; resetting the sink drops a
    // lambda that captured a finished case's locals.
    Screen()->SetFixedScreen(QRect(), QSize());
    sys::SetMessageSink({});
    FreeAndNil(gLumo);
  }
  void NewLumo(const QString& aExe) {
    // Freeing first lets a case call NewLumo again without keeping the earlier instance.
    FreeAndNil(gLumo);
    gLumo = new TLumo("Zahlschein", aExe);
  }
  // The screen the look sees: its work area and its resolution.
  void UseScreen(int aWidth, int aHeight, int aTaskBar = 40) {
    // The task bar is taken off the height: 1366 × 768 with 40 gives a 1366 × 728 work area, the
    // height used for vertical placement.
    Screen()->SetFixedScreen(QRect(0, 0, aWidth, aHeight - aTaskBar), QSize(aWidth, aHeight));
  }
  void InitLook(const QString& aZoomProzent = QString()) {
    // An empty argument writes nothing, so Init falls back to 84.
    if (!aZoomProzent.isEmpty()) {
      ASSERT_TRUE(profile::WriteString(gLumo->LumoIniFilename(), "Bildschirm", "ZoomProzent",
                                       aZoomProzent));
    }
    // Init takes the percentage from the settings file and the frame thickness from the currently
    // fixed screen.
    fLook.Init(gLumo->LumoIniFilename());
  }

  TTempDrives fDrives;
  TLumolook fLook;
};

// --- zoom -----------------------------------------------------------------------------------

TEST(LookZoomTest, FactorsOfBothVariants) {
  // expected = workWidth / basis × prozent / 100, capped at 1.3 unless maximised: 1366 / 1200 ×
  // 0.84 = 0.9562, 1920 gives 1.344 and 2560 gives 1.792.
  struct Case {
    int line;
    int workWidth, basis, prozent;
    bool maximiert;
    double expected;
  } cases[] = {
      {__LINE__, 1366, 1200, 84, false, 0.9562},
      {__LINE__, 1920, 1200, 84, false, 1.3},  // 1.344 capped
      {__LINE__, 2560, 1200, 84, false, 1.3},
      {__LINE__, 2560, 1200, 84, true, 1.792},  // maximised: no cap
      {__LINE__, 1200, 1200, 100, false, 1.0},
      {__LINE__, 1920, 0, 84, false, 1.0},  // no base width: factor 1
      {__LINE__, 1920, -5, 84, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Width and height factors come out equal in this variant.
    const TZoomFaktor z = TLumolook::ZoomFaktor2020(c.workWidth, c.basis, c.prozent, c.maximiert);
    EXPECT_NEAR(z.Width, c.expected, 1e-9);
    EXPECT_NEAR(z.Height, c.expected, 1e-9);
  }
  // The cap is 1.3 exactly, whatever the work area: a size times it loses no pixel.
  for (const int workWidth : {1920, 2560, 2973, 3015, 7680}) {
    SCOPED_TRACE(workWidth);
    const TZoomFaktor capped = TLumolook::ZoomFaktor2020(workWidth, 1200, 84, false);
    EXPECT_EQ(capped.Width, 1.3);
    EXPECT_EQ(capped.Height, 1.3);
    EXPECT_EQ(int(1000 * capped.Width), 1300);
  }
  // The older variant: each direction by itself, brought down to 1.3 in height.
  TZoomFaktor z = TLumolook::ZoomFaktorAlt(1366, 728, 1200, 700, 84, false);
  // The older variant scales each direction by itself: 1366 / 1200 × 0.84 ≈ 0.9562 and 728 / 700 ×
  // 0.84 = 0.8736, both under the cap.
  EXPECT_NEAR(z.Width, 1366.0 / 1200 * 0.84, 1e-9);
  EXPECT_NEAR(z.Height, 728.0 / 700 * 0.84, 1e-9);
  // Here the width is 2560 / 800 × 0.84 = 2.688 and the height 1400 / 500 × 0.84 = 2.352; the
  // height becomes 1.3 and the width is cut by the same 1.3 / 2.352 to about 1.486, keeping the
  // proportion.
  z = TLumolook::ZoomFaktorAlt(2560, 1400, 800, 500, 84, false);
  EXPECT_EQ(z.Height, 1.3);
  EXPECT_NEAR(z.Width, 2560.0 / 800 * 0.84 * (1.3 / (1400.0 / 500 * 0.84)), 1e-9);
  // Maximised, the height keeps 2.352.
  z = TLumolook::ZoomFaktorAlt(2560, 1400, 800, 500, 84, true);
  EXPECT_NEAR(z.Height, 1400.0 / 500 * 0.84, 1e-9);
  // A base width of zero gives a width factor of 1.
  z = TLumolook::ZoomFaktorAlt(2560, 1400, 0, 500, 84, false);
  EXPECT_EQ(z.Width, 1.0);
}

TEST_F(LookTest, InitReadsTheZoomAndTheFrameFromTheScreen) {
  UseScreen(1366, 768);
  InitLook();
  // With no entry in the settings file the percentage is 84.
  EXPECT_EQ(fLook.ZoomProzentConfig(), 84);
  EXPECT_EQ(fLook.RanddickeProgrammTopBottom(), 6);
  EXPECT_EQ(fLook.RanddickeProgrammLeftRight(), 3);  // 16:9
  UseScreen(1024, 768);
  InitLook("90");
  EXPECT_EQ(fLook.ZoomProzentConfig(), 90);
  EXPECT_EQ(fLook.RanddickeProgrammLeftRight(), 4);  // 4:3
  // A non-number, zero and a negative value each fall back to 84.
  for (const char* bad : {"viel", "0", "-20"}) {
    SCOPED_TRACE(bad);
    InitLook(bad);
    EXPECT_EQ(fLook.ZoomProzentConfig(), 84);
  }
}

TEST_F(LookTest, Screen1366ScalesWindowControlsAndFonts) {
  UseScreen(1366, 768);
  InitLook();
  TLookForm f;
  fLook.Einstellen2020(&f, 1200, true);
  // 1366 / 1200 × 0.84 = 0.9562 in both directions.
  EXPECT_NEAR(fLook.ZoomFaktorWidth(), 0.9562, 1e-9);
  EXPECT_NEAR(fLook.ZoomFaktorHeight(), 0.9562, 1e-9);
  // 1200 × 0.9562 = 1147.44 and 700 × 0.9562 = 669.34, truncated.
  EXPECT_EQ(f.Width(), 1147);
  EXPECT_EQ(f.Height(), 669);
  // Centred across, (1366 − 1147) / 2 = 109, and placed a third of the way down, (728 − 669) / 3 =
  // 19.
  EXPECT_EQ(f.Left(), (1366 - 1147) / 2);
  EXPECT_EQ(f.Top(), (728 - 669) / 3);
  EXPECT_EQ(f.FontName(), "Arial");
  EXPECT_EQ(f.FontSize(), 9);  // trunc(10 x 0.9562)
  // Edits: Arial, bounds and own font scaled.
  EXPECT_EQ(f.edName->geometry(), QRect(95, 47, 191, 22));
  // 12 × 0.9562 = 11.47.
  EXPECT_EQ(f.edName->FontSize(), 11);
  // 500, 300, 120 and 44 give 478.1, 286.9, 114.7 and 42.07.
  EXPECT_EQ(f.bbOK->geometry(), QRect(478, 286, 114, 42));
  // A label sizing itself keeps its size but moves; a fixed one is scaled.
  EXPECT_EQ(f.lbTitel->Left(), 11);
  EXPECT_EQ(f.lbTitel->Top(), 15);
  EXPECT_EQ(f.lbTitel->FontSize(), 13);
  // 40, 200, 100 and 30 give 38.2, 191.2, 95.6 and 28.7.
  EXPECT_EQ(f.lbFest->geometry(), QRect(38, 191, 95, 28));
  // The data grid keeps its bounds; its font is scaled even though it is the parent's.
  EXPECT_EQ(f.DBGrid->Width(), 400);
  EXPECT_EQ(f.DBGrid->FontSize(), 8);  // trunc(9 x 0.9562): the window's new size, scaled
  // The frame: four teal panels, disabled, scaled with the other panels.
  ASSERT_EQ(f.Frame().size(), 4);
  for (TPanel* p : f.Frame()) {
    EXPECT_EQ(p->Color(), cTeal);
    EXPECT_FALSE(p->Enabled());
    EXPECT_EQ(p->BevelOuter(), bvNone);
  }
  EXPECT_EQ(f.FramePanel(alLeft)->Width(), 6);   // trunc((4 + 3) x 0.9562)
  EXPECT_EQ(f.FramePanel(alRight)->Width(), 6);  // trunc((4 + 3) x 0.9562)
  EXPECT_EQ(f.FramePanel(alTop)->Height(), 9);   // trunc((4 + 6) x 0.9562)
  EXPECT_EQ(f.FramePanel(alBottom)->Height(), 9);
  // The main area fills what the frame leaves.
  EXPECT_EQ(f.pnlBasisAlClient->geometry(), QRect(6, 9, 1147 - 12, 669 - 18));
  // With the third argument true, fields are opened and the form's Tag is 65000.
  EXPECT_EQ(f.Tag, 65000);
  EXPECT_TRUE(fLook.FelderOffen());
  // Status 0 means no failure was recorded; a failed set-up leaves −40.
  EXPECT_EQ(gLumo->AppStatus(), 0);
}

TEST_F(LookTest, Screen2560CapsANormalWindowButNotAMaximisedOne) {
  UseScreen(2560, 1440);
  InitLook();
  TLookForm normal(1200, 700);
  // With the third argument false, Tag stays 0 and FelderOffen is false.
  fLook.Einstellen2020(&normal, 1200, false);
  // 2560 / 1200 × 0.84 = 1.792 is capped to 1.3 for a window that is not maximised.
  EXPECT_NEAR(fLook.ZoomFaktorWidth(), 1.3, 1e-9);
  // 1200 × 1.3 = 1560 and 700 × 1.3 = 910; left (2560 − 1560) / 2 = 500, top (1400 − 910) / 3 =
  // 163.
  EXPECT_EQ(normal.Width(), 1560);
  EXPECT_EQ(normal.Height(), 910);
  EXPECT_EQ(normal.Left(), (2560 - 1560) / 2);
  EXPECT_EQ(normal.Top(), (1400 - 910) / 3);
  EXPECT_EQ(normal.FramePanel(alBottom)->Height(), 13);  // trunc(10 x 1.3)
  EXPECT_EQ(normal.Tag, 0);
  EXPECT_FALSE(fLook.FelderOffen());

  TLookForm maximised(1200, 700);
  // The maximised state lifts the cap: other cases pass true for non-maximised windows and still
  // get 1.3.
  maximised.SetWindowState(wsMaximized);
  fLook.Einstellen2020(&maximised, 1200, true);
  EXPECT_NEAR(fLook.ZoomFaktorWidth(), 1.792, 1e-9);
  EXPECT_NEAR(fLook.ZoomFaktorHeight(), 1.792, 1e-9);
  // A maximised window keeps its size; its controls and fonts grow.
  EXPECT_EQ(maximised.edName->geometry(), QRect(179, 89, 358, 43));
  // 10 × 1.792 = 17.92.
  EXPECT_EQ(maximised.FontSize(), 17);
  // Its bottom frame is three times as thick: trunc((4 + 18) x 1.792).
  EXPECT_EQ(maximised.FramePanel(alBottom)->Height(), 39);
  // The top keeps the plain thickness: (4 + 6) × 1.792 = 17.9.
  EXPECT_EQ(maximised.FramePanel(alTop)->Height(), 17);
}

TEST_F(LookTest, FactorOneLeavesSizesAndFontsButAddsTheFrame) {
  // With no task bar the work area is 1200 × 800, and 100 % gives 1200 / 1200 × 1 = 1.0.
  UseScreen(1200, 800, 0);
  InitLook("100");
  TLookForm f(1000, 600);
  // Captured before set-up so the checks can demand that nothing moved.
  const QRect edit = f.edName->geometry();
  const QRect label = f.lbFest->geometry();
  fLook.Einstellen2020(&f, 1200, true);
  EXPECT_EQ(fLook.ZoomFaktorWidth(), 1.0);
  EXPECT_EQ(f.Width(), 1000);
  EXPECT_EQ(f.Height(), 600);
  EXPECT_EQ(f.FontSize(), 10);
  EXPECT_EQ(f.edName->geometry(), edit);
  EXPECT_EQ(f.edName->FontSize(), 12);
  EXPECT_EQ(f.lbFest->geometry(), label);
  EXPECT_EQ(f.lbTitel->FontSize(), 14);
  ASSERT_EQ(f.Frame().size(), 4);
  // The left frame is 4 + 6 × 800 / 1200 = 8 and the top 4 + 6 = 10; factor 1 truncates nothing
  // away.
  EXPECT_EQ(f.FramePanel(alLeft)->Width(), 4 + 6 * 800 / 1200);
  EXPECT_EQ(f.FramePanel(alTop)->Height(), 10);
}

TEST_F(LookTest, OlderVariantPlacesAsDesigned) {
  UseScreen(1366, 768);
  InitLook();
  TLookForm f(1200, 700);
  // Einstellen is expected to turn a screen-centred window into a designed-position one.
  f.SetPosition(poScreenCenter);
  fLook.Einstellen(&f, true);
  EXPECT_EQ(f.Position(), poDesigned);
  EXPECT_NEAR(fLook.ZoomFaktorWidth(), 1366.0 / 1200 * 0.84, 1e-9);
  // Separate factors: 0.9562 across and 0.8736 down.
  EXPECT_NEAR(fLook.ZoomFaktorHeight(), 728.0 / 700 * 0.84, 1e-9);
  // int(700 × 0.8736) = 611.
  EXPECT_EQ(f.Height(), int(700 * (728.0 / 700 * 0.84)));
}

TEST_F(LookTest, DesktopCentreBecomesScreenCentre) {
  UseScreen(1920, 1080);
  InitLook();
  TLookForm f;
  // Desktop centring is expected to become screen centring.
  f.SetPosition(poDesktopCenter);
  fLook.Einstellen2020(&f, 1200, true);
  EXPECT_EQ(f.Position(), poScreenCenter);
  // A default-position window gets the frame without the extra 4 pixels.
  TLookForm g;
  g.SetPosition(poDefault);
  // With poDefault the top frame is 6 × 1.3 = 7.8, truncated to 7, instead of (4 + 6) × 1.3 = 13.
  fLook.Einstellen2020(&g, 1200, true);
  EXPECT_EQ(g.FramePanel(alTop)->Height(), int(6 * 1.3));
}

// --- hint bar and information panel ------------------------------------------------------------

TEST_F(LookTest, HintBarNeedsBothPanels) {
  UseScreen(1920, 1080);
  InitLook();
  {
    SCOPED_TRACE("both panels");
    TLookForm f;
    fLook.Einstellen2020(&f, 1200, true);
    // With both the main panel and the hint panel, the hint panel moves into the main area at its
    // bottom, loses its caption and turns fine yellow.
    EXPECT_EQ(f.pnlHint->Parent(), f.pnlBasisAlClient);
    EXPECT_EQ(f.pnlHint->Align(), alBottom);
    EXPECT_EQ(f.pnlHint->Caption(), "");
    EXPECT_EQ(f.pnlHint->Color(), cFineYellow);
    EXPECT_EQ(f.pnlHint->BevelInner(), bvLowered);
    // 46 × 1.3 = 59.8, truncated to 59.
    EXPECT_EQ(f.pnlHint->Height(), int(1.3 * 46));
    // The bar ends flush with the inner bottom of the main panel.
    EXPECT_EQ(f.pnlHint->geometry().bottom(), f.pnlBasisAlClient->contentsRect().bottom());
    for (TLabel* l : {f.lbHint1, f.lbHint2}) {
      EXPECT_EQ(l->Caption(), "");
      EXPECT_EQ(l->FontColor(), QColor(255, 0, 0));
      EXPECT_TRUE(l->Font().bold());
      EXPECT_EQ(l->FontSize(), 13);
      EXPECT_EQ(l->Color(), cFineYellow);
      EXPECT_EQ(l->Layout(), tlCenter);
    }
    EXPECT_EQ(f.lbHint1->Top(), 5);
    // The second line starts halfway down the bar: 59 / 2 = 29.
    EXPECT_EQ(f.lbHint2->Top(), int(1.3 * 46) / 2);
    EXPECT_EQ(f.pnlBasisAlClient->Caption(), "");
  }
  {
    SCOPED_TRACE("no main area");
    // Without the main panel the hint panel is only scaled like any panel; caption, colour and
    // alignment stay.
    TLookForm f(1200, 700, TParts{.Basis = false});
    const QRect before = f.pnlHint->geometry();
    fLook.Einstellen2020(&f, 1200, true);
    EXPECT_EQ(f.pnlHint->Caption(), "Hinweis");
    EXPECT_NE(f.pnlHint->Color(), cFineYellow);
    EXPECT_EQ(f.pnlHint->Align(), alNone);
    EXPECT_EQ(f.lbHint1->Caption(), "Hint");
    EXPECT_EQ(f.pnlHint->Height(), int(before.height() * 1.3));  // only the panel scaling
  }
  {
    SCOPED_TRACE("second line without the first");
    // Without lbHint1 the bar is still coloured, but lbHint2 keeps its caption and its font
    // colour.
    TLookForm f(1200, 700, TParts{.Hint1 = false});
    fLook.Einstellen2020(&f, 1200, true);
    EXPECT_EQ(f.pnlHint->Color(), cFineYellow);
    EXPECT_EQ(f.lbHint2->Caption(), "zwei");
    EXPECT_NE(f.lbHint2->FontColor(), QColor(255, 0, 0));
  }
}

TEST_F(LookTest, InformationPanelIsSetUpAndShownByDoInfo) {
  UseScreen(1920, 1080);
  InitLook();
  TLookForm f(1200, 700, TParts{.Info = true});
  fLook.Einstellen2020(&f, 1200, true);
  // InfoPanel hands back the form's pnlInfo.
  ASSERT_EQ(fLook.InfoPanel(), f.pnlInfo);
  EXPECT_EQ(f.pnlOben->Parent(), f.pnlBasisAlClient);
  EXPECT_EQ(f.pnlOben->Align(), alTop);
  // bbInfo gets an explanatory hint and is left out of the tab order.
  EXPECT_TRUE(f.bbInfo->Hint().startsWith("Hier oben rechts sind zusätzliche Informationen"));
  EXPECT_FALSE(f.bbInfo->TabStop());
  EXPECT_FALSE(f.pnlInfo->Visible());
  // Moved from the main area onto the form itself, and hidden until DoInfo.
  EXPECT_EQ(f.pnlInfo->Parent(), &f);  // on the window itself
  EXPECT_EQ(f.pnlInfo->Color(), cTeal);
  EXPECT_EQ(f.pnlInfo->Caption(), "");
  EXPECT_FALSE(f.pnlInfoInnen->Enabled());
  // The panel height is the sum of the stacked line heights plus 30, and its width fits the widest
  // line.
  int lines = 0, widest = 0;
  for (TControl* c : f.pnlInfoInnen->DirectControls()) {
    auto* l = dynamic_cast<TLabel*>(c);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Align(), alTop);
    lines += l->Height();
    widest = std::max(widest, l->Width());
  }
  EXPECT_EQ(f.pnlInfo->Height(), lines + 30);
  EXPECT_GE(f.pnlInfo->Width(), widest);

  // Shown so that geometry and childAt work on a laid-out window.
  f.ShowWindow();
  // DoInfo toggles: this call shows and centres the panel, the next one hides it.
  fLook.DoInfo(f.pnlInfo);
  EXPECT_TRUE(f.pnlInfo->Visible());
  // Centred, then moved 8 pixels left.
  EXPECT_EQ(f.pnlInfo->Left(), (f.Width() - f.pnlInfo->Width()) / 2 - 8);
  EXPECT_EQ(f.pnlInfo->Top(), (f.Height() - f.pnlInfo->Height()) / 2);
  // The inner panel fills the outer one less an 8-pixel margin on each side.
  EXPECT_EQ(f.pnlInfoInnen->geometry(),
            QRect(8, 8, f.pnlInfo->Width() - 16, f.pnlInfo->Height() - 16));
  // In front of the main area.
  QWidget* top = f.childAt(f.pnlInfo->geometry().center());
  EXPECT_TRUE(top == f.pnlInfo || f.pnlInfo->isAncestorOf(top));
  fLook.DoInfo(f.pnlInfo);
  EXPECT_FALSE(f.pnlInfo->Visible());
  // A click on the shown panel hides it.
  fLook.DoInfo(f.pnlInfo);
  // Point 2,2 lies in the outer panel's margin, outside the inner panel.
  QTest::mouseClick(f.pnlInfo, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(f.pnlInfo->Visible());
  f.Close();
}

// --- field colours -----------------------------------------------------------------------------

TEST_F(LookTest, FieldColoursAndAFlatBevel) {
  // No UseScreen here, since only colours and Tag are checked.
  InitLook();
  TLookForm f;
  auto* flat = new TEdit(&f, &f);
  flat->SetName("edFlat");
  flat->BevelKind = bkFlat;
  auto* memo = new TMemo(&f, &f);
  memo->SetName("memoBunt");
  // Fuchsia marks a field that FeldColorOpen turns fine yellow.
  memo->SetColor(QColor(255, 0, 255));
  auto* dbEdit = new TDBEdit(&f, &f);
  // Starts in the closed colour and is opened like a plain edit.
  dbEdit->SetColor(cFeldClose);
  auto* other = new TEdit(&f, &f);
  other->SetColor(QColor(0, 0, 255));
  // Precondition: a new edit carries palette Base.
  ASSERT_EQ(flat->Color(), WindowColor());

  // Opening returns true and sets the form's Tag to 65000.
  EXPECT_TRUE(fLook.FeldColorOpen(&f));
  EXPECT_EQ(f.Tag, 65000);
  EXPECT_EQ(f.edName->Color(), cFeldOpen);
  EXPECT_EQ(f.cbWahl->Color(), cFeldOpen);
  EXPECT_EQ(dbEdit->Color(), cFeldOpen);
  EXPECT_EQ(flat->Color(), WindowColor());  // a flat bevel keeps its colour when opened
  EXPECT_EQ(memo->Color(), cFineYellow);    // fuchsia marks a field for fine yellow
  EXPECT_EQ(other->Color(), QColor(0, 0, 255));

  // Closing gives every field class, the flat edit included, the closed colour, and sets Tag to 0.
  fLook.FeldColorClose(&f);
  EXPECT_EQ(f.Tag, 0);
  EXPECT_FALSE(fLook.FelderOffen());
  EXPECT_EQ(f.edName->Color(), cFeldClose);
  EXPECT_EQ(f.cbWahl->Color(), cFeldClose);
  EXPECT_EQ(flat->Color(), cFeldClose);  // but gets the closed colour
  EXPECT_EQ(other->Color(), QColor(0, 0, 255));
  // Closed fields open again.
  fLook.FeldColorOpen(&f);
  // Opening again skips the flat edit, so after a close it keeps the closed colour.
  EXPECT_EQ(f.edName->Color(), cFeldOpen);
  EXPECT_EQ(flat->Color(), cFeldClose);  // flat: stays as it is
}

// --- hint lines ------------------------------------------------------------------------------

TEST(LookHintTest, SplittingIntoFourLines) {
  // 300 characters, over the 255 allowed after the first break.
  const QString long300 = QString(300, 'x');
  struct Case {
    int line;
    QString hint;
    QStringList expected;
  } cases[] = {
      {__LINE__, "Drucker\r\nSchacht", {"Drucker", "Schacht", "", ""}},
      {__LINE__, "  ohne Trenner  ", {"  ohne Trenner  ", "", "", ""}},
      {__LINE__, "eins#zwei#drei#vier#fünf", {"eins", "zwei", "drei", "vier"}},
      {__LINE__, " a \r\n b \r\n c \r\n d ", {"a", "b", "c", "d"}},
      // "#" separates only where no carriage return is left.
      {__LINE__, "a#b\r\nc", {"a#b", "c", "", ""}},
      {__LINE__, "a\r\nb#c", {"a", "b", "c", ""}},
      {__LINE__, "", {"", "", "", ""}},
      // After the first break at most 255 characters go on, the line feed among them.
      {__LINE__, "kurz\r\n" + long300 + "\r\nweg", {"kurz", QString(254, 'x'), "", ""}},
      {__LINE__, "kurz#" + long300, {"kurz", QString(255, 'x'), "", ""}},
  };
  // In every case the result has four entries: short hints are padded with empty strings, and a
  // fifth part is dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TLumolook::HintZeilen(c.hint), c.expected);
  }
}

TEST_F(LookTest, HintLinesOfControlsAndTheFirstAndLastLine) {
  TLookForm f;
  // CR LF splits the hint: the first line is returned, the second written to h2.
  f.bbOK->SetHint("OK\r\nweiter");
  QString h2, h3, h4;
  EXPECT_EQ(fLook.HintZeileHolen(f.bbOK, h2, h3, h4), "OK");
  EXPECT_EQ(h2, "weiter");
  EXPECT_EQ(h3, "");
  // Not a control: no hint.
  TTimer timer(&f);
  // A timer is no control, so HintZeileHolen returns an empty string.
  EXPECT_EQ(fLook.HintZeileHolen(&timer, h2, h3, h4), "");

  // HintZeileAufteilen returns the trimmed first line and writes the trimmed last line; once a CR
  // splits, "#" stays inside a line.
  struct Case {
    int line;
    QString hint, first, last;
  } cases[] = {
      {__LINE__, "", "", ""},
      {__LINE__, " eins ", "eins", ""},
      {__LINE__, "eins\r\nzwei\r\ndrei", "eins", "drei"},
      {__LINE__, "eins#zwei#drei", "eins", "drei"},
      {__LINE__, "eins\r\nzwei# drei ", "eins", "zwei# drei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Overwritten in every case, including an empty hint.
    QString last = "alt";
    EXPECT_EQ(fLook.HintZeileAufteilen(c.hint, last), c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(LookTest, DeveloperHearsOfControlClassesTheLookDoesNotKnow) {
  // This executable path makes gLumo report a developer, which the assertion guards.
  NewLumo("C:\\LUMOCODE\\ZAHLSCHEIN.EXE");
  ASSERT_TRUE(gLumo->IsDevelopeur());
  QStringList messages;
  // The sink records each text and answers OK, so no dialog waits for a person.
  sys::SetMessageSink([&](const sys::TMessageRequest& aMessage) {
    messages << aMessage.Anzeige;
    return sys::cAnswerOk;
  });
  UseScreen(1920, 1080);
  InitLook();
  TLookForm f;
  auto* upDown = new TUpDown(&f, &f);
  upDown->SetName("udZahl");
  // TUpDown is unknown to SchriftUndZoomen; exactly one message comes, and the status stays 0.
  fLook.Einstellen2020(&f, 1200, true);
  EXPECT_EQ(
      messages,
      QStringList{"Entwickler: Lumolook, \"SchriftUndZoomen\", es fehlt Class: \"TUpDown\"."});
  EXPECT_EQ(gLumo->AppStatus(), 0);
  // A progress bar is no control with a hint in the look's sense.
  messages.clear();
  // A progress bar makes HintZeileHolen report its class and return an empty string.
  auto* bar = new TProgressBar(&f, &f);
  QString h2, h3, h4;
  EXPECT_EQ(fLook.HintZeileHolen(bar, h2, h3, h4), "");
  EXPECT_EQ(
      messages,
      QStringList{"Entwickler: Lumolook, \"HintZeileHolen\", es fehlt Class: \"TProgressBar\"."});
}

TEST_F(LookTest, FailedSetUpSetsStatusAndWritesTheErrorLog) {
  InitLook();
  // A null form makes set-up fail: status −40 and an error log line naming Lumolook.Einstellen.
  fLook.Einstellen2020(nullptr, 1200, true);
  EXPECT_EQ(gLumo->AppStatus(), -40);
  // The log is read through its native path.
  const QString log =
      QString::fromUtf8(TTempDrives::ReadNative(fs::ToNativePath(gLumo->ErrorLogIniFilename())));
  EXPECT_TRUE(log.contains(", -40, ")) << log.toStdString();
  EXPECT_TRUE(log.contains(" / Lumolook.Einstellen")) << log.toStdString();
}

// --- cursor and small operations -----------------------------------------------------------

TEST_F(LookTest, HandCursorForClickableControlsOnly) {
  TLookForm f;
  auto* image = new TImage(&f, &f);
  auto* imageWithHint = new TImage(&f, &f);
  imageWithHint->SetHint("Logo");
  auto* busy = new TButton(&f, &f);
  busy->SetCursor(crIBeam);
  auto* yellowText = new TDBText(&f, &f);
  yellowText->SetColor(gLumo->clYellowWithHandPoint);
  auto* plainText = new TDBText(&f, &f);
  // Each control is checked once, in any order.
  for (TControl* c : QList<TControl*>{f.bbOK, f.cbWahl, f.DBGrid, image, imageWithHint, busy,
                                      yellowText, plainText, f.edName, f.lbTitel})
    fLook.CheckCursorHand(c);
  EXPECT_EQ(f.bbOK->Cursor(), crHandPoint);
  EXPECT_EQ(f.cbWahl->Cursor(), crHandPoint);
  EXPECT_EQ(f.DBGrid->Cursor(), crHandPoint);
  // An image gets the hand only when it has a hint.
  EXPECT_EQ(image->Cursor(), crDefault);
  EXPECT_EQ(imageWithHint->Cursor(), crHandPoint);
  // A cursor already set to something other than the default is kept.
  EXPECT_EQ(busy->Cursor(), crIBeam);
  // A DBText gets the hand only in the colour clYellowWithHandPoint.
  EXPECT_EQ(yellowText->Cursor(), crHandPoint);
  EXPECT_EQ(plainText->Cursor(), crDefault);
  EXPECT_EQ(f.edName->Cursor(), crDefault);
  EXPECT_EQ(f.lbTitel->Cursor(), crDefault);
}

TEST_F(LookTest, SmallOperations) {
  TLookForm f;
  auto* panel = new TPanel(&f, &f);
  panel->SetName("pnlKnoepfe");
  panel->SetBounds(0, 0, 300, 200);
  auto* b1 = new TButton(&f, panel);
  b1->SetHeight(30);
  auto* b2 = new TSpeedButton(&f, panel);
  b2->SetHeight(20);
  auto* l = new TLabel(&f, panel);
  l->SetAutoSize(false);
  l->SetHeight(15);
  auto* e = new TEdit(&f, panel);
  e->SetHeight(99);
  // 30 + 20 + 15 = 65: the button, the speed button and the fixed label; the 99-pixel edit is not
  // counted.
  EXPECT_EQ(fLook.PanelHoeheViaButtonsBerechnen(panel), 65);

  // Sets the font colour of the panel and of its child controls.
  fLook.PanelEnableShowOtherFontColor(panel, Qt::blue);
  EXPECT_EQ(panel->FontColor(), QColor(Qt::blue));
  EXPECT_EQ(b1->FontColor(), QColor(Qt::blue));
  EXPECT_EQ(l->FontColor(), QColor(Qt::blue));

  // HintPanel removes both bevels.
  fLook.HintPanel(panel);
  EXPECT_EQ(panel->BevelOuter(), bvNone);
  EXPECT_EQ(panel->BevelInner(), bvNone);

  auto* radio = new TRadioGroup(&f, panel);
  radio->SetBounds(0, 0, 100, 50);
  // Centred in the 300 × 200 parent panel: ((300 − 100) / 2, (200 − 50) / 2) = (100, 75).
  fLook.RadioGroupZentrieren(radio, &f);
  EXPECT_EQ(radio->geometry(), QRect(100, 75, 100, 50));

  auto* sb = new TSpeedButton(&f, panel);
  sb->SetGroupIndex(1);
  // The speed button's Tag picks the parent panel's colour and whether the button is down; the
  // call returns that down state.
  const struct {
    int tag;
    bool down;
    QColor colour;
  } tags[] = {{950, true, Qt::white},
              {800, true, Qt::yellow},
              {650, true, QColor(0, 255, 0)},
              {550, false, Qt::red},
              {100, false, Qt::black}};
  for (const auto& t : tags) {
    SCOPED_TRACE(t.tag);
    sb->Tag = t.tag;
    EXPECT_EQ(fLook.ColorSwitchByTagIdViaSpeedButton(sb), t.down);
    EXPECT_EQ(panel->Color(), t.colour);
  }
  // A plain button returns false.
  EXPECT_FALSE(fLook.ColorSwitchByTagIdViaSpeedButton(b1));

  auto* cb = new TCheckBox(&f, panel);
  cb->SetCaption("Unterverzeichnisse mitnehmen");
  // Width 10 is far too narrow for the caption.
  cb->SetWidth(10);
  fLook.CheckboxWeiteJustieren(cb, &f);
  // The caption's width plus the character height (for the tick), give or take the label's margin.
  const int text = cb->fontMetrics().horizontalAdvance("Unterverzeichnisse mitnehmen");
  // FontHeight is negative, so subtracting it adds the character height.
  ASSERT_LT(cb->FontHeight(), 0);
  EXPECT_GE(cb->Width(), text - cb->FontHeight());
  EXPECT_LE(cb->Width(), text - cb->FontHeight() + 4);

  // MenuKleinStandard leaves the maximised state for an 800 × 500 window centred on the screen.
  f.SetWindowState(wsMaximized);
  fLook.MenuKleinStandard(&f);
  EXPECT_EQ(f.WindowState(), wsNormal);
  EXPECT_EQ(f.Width(), 800);
  EXPECT_EQ(f.Height(), 500);
  EXPECT_EQ(f.Position(), poScreenCenter);

  // For 12 the width is only checked to lie between zero and two inches.
  const double tab = fLook.TabulatorWeiteInch(12);
  EXPECT_GT(tab, 0.0);
  EXPECT_LT(tab, 2.0);
}

TEST_F(LookTest, HighlightedGridColumns) {
  TLookForm f;
  // Four columns, the last without a field name.
  QList<TColumn> columns(4);
  columns[0].FieldName = "Name";
  columns[1].FieldName = "Ort";
  columns[2].FieldName = "PLZ";
  f.DBGrid->SetColumns(columns);
  // "ORT" matches "Ort" whatever the case; other columns with a field turn white.
  fLook.ColorForColumnFineYellow(f.DBGrid, "ORT");
  QList<TColumn> c = f.DBGrid->Columns();
  EXPECT_EQ(c[0].Color, QColor(Qt::white));
  EXPECT_EQ(c[1].Color, cFineYellow);
  EXPECT_FALSE(c[3].Color.isValid());  // no field: left alone
  // Both names match regardless of case; the middle column goes back to white.
  fLook.ColorForColumnTwiceFineYellow(f.DBGrid, "name", "plz");
  c = f.DBGrid->Columns();
  EXPECT_EQ(c[0].Color, cFineYellow);
  EXPECT_EQ(c[1].Color, QColor(Qt::white));
  EXPECT_EQ(c[2].Color, cFineYellow);
}

}  // namespace
