/*
 * Tests the look adjustment TFormLumoGUI applies when a form is created. Captions and hints
 * containing '#' become two-line text, and bevels, alignment, transparency and fonts are rewritten
 * by component name and kind. The screen cursor and the trace file follow creation, activation,
 * closing and destruction. TTestForm builds one component of each kind with a chosen design font
 * and calls DoCreate last, so every check sees the state after the adjustment. The fixture creates
 * the global gLumo before each test, because the form constructor hands it the small font name,
 * and frees it afterwards.
 */
#include "ui/FormLumo.h"

#include <gtest/gtest.h>

#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "tests/support/uTempDrives.h"

using namespace vcl;

namespace {

// Builds a font of the given family and point size; every design font below is made this way so
// the tests can tell which sizes the adjustment changed.
QFont Points(const QString& aName, int aPoints) {
  QFont f(aName);
  f.setPointSize(aPoints);
  return f;
}

// A small window with one component of each kind the look adjustment knows.
class TTestForm : public TFormLumoGUI {
 public:
  // The small font goes into gLumo before any component exists. Each component gets the design
  // font, except a few with fixed fonts (bbOK at 9 points, btPlain in Tahoma, the grid title and
  // dbtext in Arial Narrow 10). DoCreate must come after all components are made, since it adjusts
  // whatever the form owns at that moment.
  explicit TTestForm(const QString& aSmallFont, const QString& aDesignFont = "Arial Narrow") {
    if (gLumo) gLumo->SetSchriftnameSmall(aSmallFont);
    SetName("fmTest");
    const QFont design = Points(aDesignFont, 10);
    pnlFixTitel = Make<TPanel>("pnlFixTitel", design);
    pnlFixTitel->SetCaption("Titel#zweite Zeile");
    pnlFixTitel->SetHint("Hilfe#Text");
    pnlFixTitel->SetBevelOuter(bvSpace);
    pnlFixTitel->SetBevelInner(bvRaised);
    PNLFIXklein = Make<TPanel>("PNLFIXklein", design);
    PNLFIXklein->SetCaption("x#y");
    pnlBasisAlClient = Make<TPanel>("pnlBasisAlClient", design);
    pnlBasisAlClient->SetCaption("weg");
    pnlBasisAlClient->SetBevelOuter(bvLowered);
    pnlBasisAlClient->SetBevelInner(bvRaised);
    lbText = Make<TLabel>("lbText", design);
    lbText->SetCaption("a#b");
    lbText->SetTransparent(true);
    bbOK = Make<TBitBtn>("bbOK", Points(aDesignFont, 9));
    bbOK->SetCaption("O#K");
    btPlain = Make<TButton>("btPlain", Points("Tahoma", 9));
    btPlain->SetCaption("a#b");
    sbSpeed = Make<TSpeedButton>("sbSpeed", design);
    DBGridBaseListe = Make<TDBGrid>("DBGridBaseListe", design);
    DBGridBaseListe->SetTitleFont(Points("Arial Narrow", 10));
    imgLogo = Make<TImage>("imgLogo", design);
    imgLogo->SetShowHint(true);
    memoAlClient = Make<TMemo>("memoAlClient", design);
    dbmemo = Make<TDBMemo>("dbmemo", design);
    dbtext = Make<TDBText>("dbtext", Points("Arial Narrow", 10));
    dbtext->SetTransparent(true);
    DoCreate();
  }
  // DoDestroy writes the destroy-side trace entry, which the trace test reads once the form has
  // gone out of scope.
  ~TTestForm() override { DoDestroy(); }

  template <class T>
  T* Make(const QString& aName, const QFont& aFont) {
    // The form is passed as owner, so the component is listed among the form's components and
    // freed with it.
    auto* c = new T(this);
    c->SetName(aName);
    c->SetFont(aFont);
    return c;
  }

  TPanel *pnlFixTitel, *PNLFIXklein, *pnlBasisAlClient;
  TLabel* lbText;
  TBitBtn* bbOK;
  TButton* btPlain;
  TSpeedButton* sbSpeed;
  TDBGrid* DBGridBaseListe;
  TImage* imgLogo;
  TMemo* memoAlClient;
  TDBMemo* dbmemo;
  TDBText* dbtext;
};

class FormLumoTest : public ::testing::Test {
 protected:
  // A fresh TLumo for each test, so a small font set by one form does not carry into the next
  // test.
  void SetUp() override { gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE"); }
  void TearDown() override {
    // The screen cursor is global and the form sets it on creation and close, so it is reset
    // before the next test.
    Screen()->SetCursor(crDefault);
    FreeAndNil(gLumo);
  }
  TTempDrives fDrives;
};

TEST_F(FormLumoTest, CaptionsHintsBevelsAndFilling) {
  TTestForm f("Arial Narrow");
  EXPECT_EQ(f.pnlFixTitel->Caption(), "Titel\r\nzweite Zeile");
  EXPECT_EQ(f.pnlFixTitel->Hint(), "Hilfe\r\nText");
  EXPECT_EQ(f.PNLFIXklein->Caption(), "x\r\ny");
  EXPECT_EQ(f.pnlBasisAlClient->Caption(), "");
  EXPECT_EQ(f.pnlBasisAlClient->Align(), alClient);
  EXPECT_EQ(f.pnlFixTitel->Align(), alNone);
  EXPECT_EQ(f.DBGridBaseListe->Align(), alClient);
  EXPECT_EQ(f.memoAlClient->Align(), alClient);
  EXPECT_EQ(f.dbmemo->Align(), alNone);
  // Space outside: no bevels at all; lowered outside: no inner bevel.
  EXPECT_EQ(f.pnlFixTitel->BevelOuter(), bvNone);
  EXPECT_EQ(f.pnlFixTitel->BevelInner(), bvNone);
  EXPECT_EQ(f.pnlBasisAlClient->BevelOuter(), bvLowered);
  EXPECT_EQ(f.pnlBasisAlClient->BevelInner(), bvNone);
  EXPECT_FALSE(f.pnlFixTitel->ParentBackground());
  EXPECT_EQ(f.lbText->Caption(), "a\r\nb");
  EXPECT_FALSE(f.lbText->Transparent());
  EXPECT_EQ(f.bbOK->Caption(), "O\r\nK");
  EXPECT_EQ(f.btPlain->Caption(), "a#b");  // plain buttons keep their caption
  EXPECT_FALSE(f.dbtext->Transparent());
  EXPECT_EQ(f.dbtext->FontName(), "Arial");
  // An image without hint takes the hint display from its parent.
  EXPECT_TRUE(f.imgLogo->ParentShowHint());
}

// Each row gives a small font and a design font, then the expected panel and label fonts. With a
// narrow design and a non-narrow small font, the panel drops 2 points (10 to 8) and the label
// keeps 10. A design font that is not narrow becomes Arial at 10. The last row shows the narrow
// test ignores case.
TEST_F(FormLumoTest, NarrowFontRule) {
  struct Case {
    const char* small;
    const char* design;
    const char* panelFont;
    int panelSize;
    const char* labelFont;
    int labelSize;
  } cases[] = {
      {"Arial Narrow", "Arial Narrow", "Arial Narrow", 10, "Arial Narrow", 10},
      {"Arial", "Arial Narrow", "Arial", 8, "Arial", 10},
      {"Arial Narrow", "Tahoma", "Arial", 10, "Arial", 10},
      {"LIBERATION SANS NARROW", "arial narrow", "LIBERATION SANS NARROW", 10,
       "LIBERATION SANS NARROW", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.small) + " / " + c.design);
    TTestForm f(c.small, c.design);
    EXPECT_EQ(f.pnlFixTitel->FontName(), c.panelFont);
    EXPECT_EQ(f.pnlFixTitel->FontSize(), c.panelSize);
    EXPECT_EQ(f.lbText->FontName(), c.labelFont);
    EXPECT_EQ(f.lbText->FontSize(), c.labelSize);
    // Buttons end at 12 points; a narrow one loses 2 only when the small font is not narrow.
    EXPECT_EQ(f.btPlain->FontSize(), 12);
    EXPECT_EQ(f.btPlain->FontName(), "Arial");
    EXPECT_EQ(f.sbSpeed->FontName(), c.panelFont);
    EXPECT_EQ(f.memoAlClient->FontName(), "Arial");
    EXPECT_EQ(f.memoAlClient->FontSize(), 12);
    EXPECT_EQ(f.dbmemo->FontSize(), 12);
  }
}

// bbOK starts at 9 points and ends at 12 either way; its family becomes "Arial" only when the
// small font is "Arial".
TEST_F(FormLumoTest, BitmapButtonEndsAtTwelvePointsInEitherCase) {
  for (const char* small : {"Arial Narrow", "Arial"}) {
    SCOPED_TRACE(small);
    TTestForm f(small);
    EXPECT_EQ(f.bbOK->FontSize(), 12);
    EXPECT_EQ(f.bbOK->FontName(), QString(small) == "Arial" ? "Arial" : "Arial Narrow");
  }
}

// First block: small "Arial" with an Arial Narrow design gives the grid 12 - 2 = 10 points in
// Arial. Its options are reduced to a read-only row selection. Second block: a narrow small font
// leaves the narrow design name and gives 12 points.
TEST_F(FormLumoTest, GridFontTitleAndOptions) {
  {
    TTestForm f("Arial");
    EXPECT_EQ(f.DBGridBaseListe->FontSize(), 10);  // narrow, small not narrow: 12 - 2
    EXPECT_EQ(f.DBGridBaseListe->FontName(), "Arial");
    EXPECT_EQ(f.DBGridBaseListe->TitleFont().family(), "Arial");
    EXPECT_EQ(f.DBGridBaseListe->TitleFont().pointSize(), 10);  // "Arial" is not narrow
    const int o = f.DBGridBaseListe->Options();
    EXPECT_TRUE(o & dgRowSelect);
    EXPECT_TRUE(o & dgAlwaysShowSelection);
    EXPECT_TRUE(o & dgTitleHotTrack);
    EXPECT_FALSE(o & dgEditing);
    EXPECT_FALSE(o & dgMultiSelect);
    EXPECT_FALSE(o & dgAlwaysShowEditor);
  }
  {
    TTestForm f("Arial Narrow", "Tahoma Narrow");
    EXPECT_EQ(f.DBGridBaseListe->FontName(), "Tahoma Narrow");  // case 2 keeps the name
    EXPECT_EQ(f.DBGridBaseListe->FontSize(), 12);
    EXPECT_EQ(f.DBGridBaseListe->TitleFont().family(), "Arial Narrow");
  }
}

// Creation sets the hourglass, activation sets the app-start cursor, and closing sets the
// hourglass again without changing the close action.
TEST_F(FormLumoTest, CursorAtCreationActivationAndClosing) {
  TTestForm f("Arial");
  EXPECT_EQ(Screen()->Cursor(), crHourGlass);
  f.OnActivate(&f);
  EXPECT_EQ(Screen()->Cursor(), crAppStart);
  TCloseAction action = caFree;
  f.OnClose(&f, action);
  EXPECT_EQ(Screen()->Cursor(), crHourGlass);
  EXPECT_EQ(action, caFree);
}

// The trace file must already exist for anything to be written; the creation entry is also written
// only when the developer directory exists. Neither case creates the file.
TEST_F(FormLumoTest, TracesWithAndWithoutTheDeveloperDirectory) {
  const QString trace = TFormLumoGUI::TraceFile();
  struct Case {
    const char* name;
    bool traceFile;
    bool developer;
    const char* created;
    const char* destroyed;
  } cases[] = {
      {"no trace file", false, true, "", ""},
      {"trace file only", true, false, "", "fmTest"},
      {"developer machine", true, true, "fmTest", "fmTest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a clean state: trace file and developer directory removed, C:\Roriduz
    // present, then only what the case asks for is added.
    fs::DeleteFile(trace);
    fs::RemoveDir(TFormLumoGUI::DeveloperDir());
    ASSERT_TRUE(fs::ForceDirectories("C:\\Roriduz"));
    if (c.traceFile) {
      ASSERT_TRUE(profile::WriteString(trace, "Other", "X", "1"));
    }
    if (c.developer) {
      ASSERT_TRUE(fs::ForceDirectories(TFormLumoGUI::DeveloperDir()));
    }
    {
      TTestForm f("Arial");
      // Read while the form still lives; the destroyed entry is read after the block ends and
      // DoDestroy has run.
      EXPECT_EQ(profile::ReadString(trace, "Application", "LastCreatedFormName", ""), c.created);
    }
    EXPECT_EQ(profile::ReadString(trace, "Application", "LastDestroyedFormName", ""), c.destroyed);
    EXPECT_EQ(fs::FileExists(trace), c.traceFile);
  }
}

}  // namespace
