/*
 * Gives the suite's base window its behaviour. On creation it may record the window's name in the
 * trace file, then walks its owned components and gives each one a uniform look by kind: fonts,
 * "#" turned into line breaks in captions and hints, bevels, grid options and alignment.
 * Activation and closing only change the screen cursor, and destruction records the name again.
 * Each group of kinds is adjusted in its own try block, so a failure is logged and the remaining
 * steps still run; panel and grid failures also set the application status while it is 0. Without
 * gLumo, paths use a backslash and the small font name is empty.
 */
#include "ui/FormLumo.h"

#include <exception>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"

using namespace vcl;

namespace {

const QString cSection = QStringLiteral("Application");

// The path separator of the suite object, or a backslash when there is none.
QString X() { return gLumo ? gLumo->X() : QStringLiteral("\\"); }

// Matches in any case, so "Arial Narrow" and "arial narrow" both count.
bool HasNarrow(const QString& aName) { return rtl::UpperCase(aName).contains("NARROW"); }

QString Small() { return gLumo ? gLumo->SchriftnameSmall() : QString(); }

// "#" in designed texts marks a line break, so "Name#Vorname" shows as two lines.
QString ReplaceHash(const QString& aText) { return QString(aText).replace("#", "\r\n"); }

// ncNoReduction keeps the size when the face becomes Arial; ncKeepNarrowName keeps a narrow face
// even when the small font is narrow too.
enum TNarrowCase { ncFull, ncNoReduction, ncKeepNarrowName };

// The narrow-font rule: a narrow face follows the small font name when that is
// narrow too; otherwise everything becomes Arial (a narrow one two points smaller).
void NarrowFontRule(TControl* aControl, TNarrowCase aCase = ncFull) {
  const QString s = Small();
  // A face that is not narrow always becomes Arial, whatever the small font name is.
  if (!HasNarrow(aControl->FontName())) {
    aControl->SetFontName("Arial");
  } else if (HasNarrow(s)) {
    if (aCase != ncKeepNarrowName) aControl->SetFontName(s);
  } else {
    // Example: "Arial Narrow" at 12 points with the small font "Tahoma" becomes Arial at 10
    // points.
    const int size = aControl->FontSize();
    aControl->SetFontName("Arial");
    if (aCase != ncNoReduction) aControl->SetFontSize(size - 2);
  }
}

void FillParentWhenNamed(TControl* aControl) {
  if (rtl::UpperCase(aControl->Name()).contains("ALCLIENT")) aControl->SetAlign(alClient);
}

// Only the first reported failure is kept; a later code never overwrites a status that is already
// set.
void SetStatusIfZero(int aCode) {
  if (gLumo && gLumo->AppStatus() == 0) gLumo->SetAppStatus(aCode);
}

void AdjustPanel(TPanel* aPanel) {
  NarrowFontRule(aPanel);
  // Only panels whose name starts with "pnlfix", in any case, keep their caption; every other
  // panel is left without one.
  if (rtl::SameText(aPanel->Name().left(6), "pnlfix"))
    aPanel->SetCaption(ReplaceHash(aPanel->Caption()));
  else
    aPanel->SetCaption(QString());
  aPanel->SetHint(ReplaceHash(aPanel->Hint()));
  aPanel->SetParentBackground(false);
  FillParentWhenNamed(aPanel);
  // A spaced outer bevel removes both bevels; a lowered outer bevel keeps itself and drops the
  // inner one.
  if (aPanel->BevelOuter() == bvSpace) {
    aPanel->SetBevelOuter(bvNone);
    aPanel->SetBevelInner(bvNone);
  } else if (aPanel->BevelOuter() == bvLowered) {
    aPanel->SetBevelInner(bvNone);
  }
}

void AdjustTitleFont(TDBGrid* aGrid) {
  const QString s = Small();
  // Examples: small font "Tahoma" makes any title Tahoma, then Arial at the same size. An empty
  // small font with an "Arial Narrow" title at 8 points gives Arial at 6.
  QFont f = aGrid->TitleFont();
  // An empty small font name leaves the title font's name as it is.
  if (!s.isEmpty()) f.setFamily(s);
  if (HasNarrow(f.family()) && !HasNarrow(s)) {
    f.setFamily("Arial");
    // Sizes below 6 are left as they are; this includes -1, which Qt returns for a pixel-sized
    // font.
    if (f.pointSize() >= 6) f.setPointSize(f.pointSize() - 2);
  } else if (!HasNarrow(f.family())) {
    f.setFamily("Arial");
  }
  aGrid->SetTitleFont(f);
}

void AdjustGrid(TDBGrid* aGrid) {
  // The size is set before the narrow rule, so any reduction starts from 12.
  aGrid->SetFontSize(12);
  NarrowFontRule(aGrid, ncKeepNarrowName);
  AdjustTitleFont(aGrid);
  // The whole option set is replaced, not added to.
  aGrid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                    dgRowSelect | dgAlwaysShowSelection | dgConfirmDelete | dgCancelOnExit |
                    dgTitleClick | dgTitleHotTrack);
  // A name starting with "DBGRIDBASE" in any case, or containing "ALCLIENT", makes the grid fill
  // its parent.
  if (rtl::SameText(aGrid->Name().left(10), "DBGRIDBASE") ||
      rtl::UpperCase(aGrid->Name()).contains("ALCLIENT"))
    aGrid->SetAlign(alClient);
}

void AdjustMemo(TMemo* aMemo) {
  aMemo->SetFontSize(12);
  aMemo->SetFontName("Arial");
  aMemo->SetHint(ReplaceHash(aMemo->Hint()));
  FillParentWhenNamed(aMemo);
}

// Every step whose kind matches, in this order; a bitmap button is also a button.
void AdjustComponent(TComponent* aComponent) {
  try {
    if (auto* p = dynamic_cast<TPanel*>(aComponent)) AdjustPanel(p);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    SetStatusIfZero(-14);
  }
  // A failure among labels and buttons is only logged; the application status stays unchanged.
  try {
    auto* l = dynamic_cast<TLabel*>(aComponent);
    // Data-aware texts are skipped here because they get their own treatment further down: Arial,
    // and no narrow rule.
    if (l && !dynamic_cast<TDBText*>(aComponent)) {
      NarrowFontRule(l, ncNoReduction);
      l->SetCaption(ReplaceHash(l->Caption()));
      l->SetHint(ReplaceHash(l->Hint()));
      l->SetTransparent(false);
    }
    if (auto* b = dynamic_cast<TBitBtn*>(aComponent)) {
      b->SetFontSize(12);
      NarrowFontRule(b);
      b->SetCaption(ReplaceHash(b->Caption()));
      b->SetHint(ReplaceHash(b->Hint()));
    }
    // A plain button's caption keeps any "#"; only its hint gets line breaks.
    if (auto* b = dynamic_cast<TButton*>(aComponent)) {
      b->SetFontSize(12);
      NarrowFontRule(b);
      b->SetHint(ReplaceHash(b->Hint()));
    }
    if (auto* b = dynamic_cast<TSpeedButton*>(aComponent)) {
      b->SetFontSize(12);
      NarrowFontRule(b);
      b->SetCaption(ReplaceHash(b->Caption()));
      b->SetHint(ReplaceHash(b->Hint()));
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  try {
    if (auto* g = dynamic_cast<TDBGrid*>(aComponent)) AdjustGrid(g);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    SetStatusIfZero(-13);
  }
  try {
    // An image without a hint stops showing hints itself and follows its parent's setting.
    if (auto* i = dynamic_cast<TImage*>(aComponent); i && i->Hint().isEmpty()) {
      i->SetShowHint(false);
      i->SetParentShowHint(true);
    }
    // The data-aware memo is a kind of its own, with the same steps.
    if (auto* m = dynamic_cast<TMemo*>(aComponent)) AdjustMemo(m);
    if (auto* t = dynamic_cast<TDBText*>(aComponent)) {
      t->SetFontName("Arial");
      t->SetHint(ReplaceHash(t->Hint()));
      t->SetTransparent(false);
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

}  // namespace

TFormLumoGUI::TFormLumoGUI(TComponent* aOwner) : TForm(aOwner) {
  SetName("FormLumoGUI");
  SetClientSize(652, 411);
  SetColor(palette().color(QPalette::Button));
  QFont f("Tahoma");
  f.setPixelSize(11);
  SetFont(f);
  // The handlers are wired here and run when the framework fires the matching events.
  OnCreate = [this](TComponent* aSender) { FormCreate(aSender); };
  OnActivate = [this](TComponent* aSender) { FormActivate(aSender); };
  OnClose = [this](TComponent* aSender, TCloseAction& aAction) { FormClose(aSender, aAction); };
  OnDestroy = [this](TComponent* aSender) { FormDestroy(aSender); };
}

TFormLumoGUI::~TFormLumoGUI() { DoDestroy(); }

// With a backslash separator this gives "C:\Roriduz\Lumo.ini".
QString TFormLumoGUI::TraceFile() { return "C:" + X() + "Roriduz" + X() + "Lumo.ini"; }
QString TFormLumoGUI::DeveloperDir() { return "C:" + X() + "LumoCode"; }

void TFormLumoGUI::FormCreate(TComponent* aSender) {
  // The hourglass stays until activation sets the start cursor.
  Screen()->SetCursor(crHourGlass);
  if (gLumo) {
    try {
      // The trace is written only when C:\LumoCode exists and the trace file already exists; it is
      // never called for a missing file.
      if (fs::DirectoryExists(DeveloperDir()) && dynamic_cast<TForm*>(aSender) &&
          fs::FileExists(TraceFile()))
        TIniFileUtils().SaveToIni(TraceFile(), cSection, "LastCreatedFormName", aSender->Name());
    } catch (const std::exception& e) {
      rtl::LogCaught(__func__, e);
    }
  }
  // Runs even without gLumo, so the look is adjusted in every program.
  AdjustLook();
}

void TFormLumoGUI::FormActivate(TComponent*) { Screen()->SetCursor(crAppStart); }

void TFormLumoGUI::FormClose(TComponent*, TCloseAction&) { Screen()->SetCursor(crHourGlass); }

void TFormLumoGUI::FormDestroy(TComponent* aSender) {
  // Unlike creation, no developer directory is needed here; only gLumo, a form sender and an
  // existing file.
  if (!gLumo || !dynamic_cast<TForm*>(aSender)) return;
  try {
    if (fs::FileExists(TraceFile()))
      TIniFileUtils().SaveToIni(TraceFile(), cSection, "LastDestroyedFormName", aSender->Name());
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
}

// From the last component to the first, as the suite's walk goes.
void TFormLumoGUI::AdjustLook() {
  for (int i = ComponentCount() - 1; i >= 0; --i) AdjustComponent(Components(i));
}
