/*
 * Builds and runs a modal message dialog with a fixed 552 x 210 layout: a memo holding the text
 * and up to three of five glyph buttons placed under its right edge. Each Show operation stores
 * the prepared text and a button-set code in fields and then runs the dialog through ShowPrepared.
 * FormActivate reads those fields when the dialog activates: it lays out the buttons, fills the
 * memo, sets the focus and, for the automatic sets, starts the auto-close timer. Buttons and keys
 * only store a result in fModalResult and start TimerClose, whose tick applies that result and
 * closes the dialog. ShowOkGelesen skips a message already marked as read in the data ini file,
 * and stores that mark when the check box is ticked.
 */
#include "ui/uLumoMessage.h"

#include <exception>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/rtl/uRtl.h"
#include "ui/uLumolook.h"

using namespace vcl;

namespace {

// FormActivate switches to cCaptionAuto when lbAutomatik is visible, which Layout arranges for the
// automatic button sets only.
const QString cCaption = QStringLiteral("Lumosoft Dialog-Anzeige");
const QString cCaptionAuto = QStringLiteral("Lumosoft Dialog-Anzeige / Automatik");
// The data ini section where ShowOkGelesen reads and writes read marks, keyed by the caller's id
// code.
const QString cSection = QStringLiteral("ANZEIGE");
// Delay between a button press and the actual close, carried out by TimerClose.
constexpr int cCloseMs = 300;

// The size is given in pixels, in line with the pixel bounds used throughout the layout.
QFont ArialPx(int aPixels) {
  QFont f("Arial");
  f.setPixelSize(aPixels);
  return f;
}

}  // namespace

TfmLumoMessage::TfmLumoMessage(TComponent* aOwner) : TForm(aOwner) {
  SetName("fmLumoMessage");
  SetBorderStyle(bsDialog, false);
  SetPosition(poScreenCenter);
  SetClientSize(552, 210);
  setFixedSize(552, 210);
  SetColor(QColor(0, 255, 0));
  SetFont(ArialPx(13));
  // Lets FormKeyDown see F1, F6, F10 and Escape before the focused button or memo does.
  KeyPreview = true;

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetBounds(0, 0, 552, 217);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(QColor(0, 255, 0));
  Panel1->SetParentBackground(false);

  PanelMemo = new TPanel(this, Panel1);
  PanelMemo->SetName("PanelMemo");
  PanelMemo->SetBounds(0, 0, 553, 155);
  PanelMemo->SetBevelOuter(bvNone);
  PanelMemo->SetColor(QColor(0, 255, 0));
  PanelMemo->SetParentBackground(false);
  // Disabled while at rest; FormActivate enables it only to place the caret, and leaves it enabled
  // only when the memo needs a scroll bar.
  PanelMemo->SetEnabled(false);

  MemoShow = new TMemo(this, PanelMemo);
  MemoShow->SetName("MemoShow");
  MemoShow->SetBounds(5, 5, 542, 151);
  MemoShow->SetColor(Qt::white);
  MemoShow->SetFontColor(Qt::black);
  MemoShow->SetFont(ArialPx(15));
  MemoShow->SetWordWrap(true);
  MemoShow->SetScrollBars(ssNone);
  MemoShow->SetTabStop(false);

  lbAutomatik = new TLabel(this, Panel1);
  lbAutomatik->SetName("lbAutomatik");
  lbAutomatik->SetCaption("automatisch weiter nach ...");
  lbAutomatik->SetColor(Qt::white);
  lbAutomatik->SetTransparent(false);
  QFont systemFont;
  systemFont.setPixelSize(13);
  lbAutomatik->SetFont(systemFont);
  lbAutomatik->SetCaption(lbAutomatik->Caption());  // fit the new font
  lbAutomatik->SetLeft(5);
  lbAutomatik->SetTop(165);
  lbAutomatik->Hide();

  checkboxGelesen = new TCheckBox(this, Panel1);
  checkboxGelesen->SetName("checkboxGelesen");
  checkboxGelesen->SetCaption("gelesen, nicht mehr anzeigen");
  checkboxGelesen->SetBounds(111, 182, 212, 17);
  checkboxGelesen->SetChecked(false);

  // The buttons start hidden, and their left positions are provisional: PlaceButtons sets the real
  // ones on each activation.
  bbStopp = MakeButton("bbStopp", "&Stopp", 252, QColor(200, 0, 0), QChar(0x25A0));
  bbAbort = MakeButton("bbAbort", "&Abbruch", 290, QColor(120, 120, 120), 'X');
  bbNO = MakeButton("bbNO", "&Nein", 329, QColor(220, 60, 30), '-');
  bbOver = MakeButton("bbOver", QString::fromUtf8("Ü&berschr."), 377, QColor(30, 90, 200), '>');
  bbOK = MakeButton("bbOK", "&OK", 448, QColor(0, 140, 0), QChar(0x2713));
  bbOK->Default = true;
  bbOK->Show();

  bbOK->OnClick = [this](TComponent*) { Press(mrOk); };
  bbNO->OnClick = [this](TComponent*) { Press(mrNo); };
  bbAbort->OnClick = [this](TComponent*) { Press(mrAbort); };
  // The Ü&berschr. button answers mrCancel.
  bbOver->OnClick = [this](TComponent*) { Press(mrCancel); };
  // Stopp does not close the dialog; it only cancels the pending automatic close.
  bbStopp->OnClick = [this](TComponent*) { PressStopp(); };

  TimerAutoClose = new TTimer(this);
  TimerAutoClose->SetName("TimerAutoClose");
  TimerAutoClose->SetEnabled(false);
  TimerAutoClose->OnTimer = [this](TComponent*) { TimerAutoCloseTimer(); };
  TimerClose = new TTimer(this);
  TimerClose->SetName("TimerClose");
  TimerClose->SetEnabled(false);
  TimerClose->SetInterval(cCloseMs);
  TimerClose->OnTimer = [this](TComponent*) { TimerCloseTimer(); };

  OnActivate = [this](TComponent*) { FormActivate(); };
  OnClose = [this](TComponent*, TCloseAction&) { FormClose(); };
  OnKeyDown = [this](TComponent*, int& aKey, int) { FormKeyDown(aKey); };
  SetCaption(cCaption);
  // A first value only; FormActivate resets it to mrNo.
  fModalResult = mrAbort;
}

TBitBtn* TfmLumoMessage::MakeButton(const QString& aName, const QString& aCaption, int aLeft,
                                    const QColor& aColor, QChar aSymbol) {
  auto* b = new TBitBtn(this, Panel1);
  b->SetName(aName);
  b->SetCaption(aCaption);
  b->SetBounds(aLeft, 161, 100, 43);
  b->SetGlyph(RoundGlyph(aColor, aSymbol, 22));
  b->Widget()->setMouseTracking(true);
  // Mouse tracking, enabled just above, lets this handler fire without a pressed button, so the
  // hand cursor shows on hover.
  b->OnMouseMove = [b](TComponent*, int, int) { b->SetCursor(crHandPoint); };
  b->Hide();
  return b;
}

// --- the Show operations -------------------------------------------------------------------

int TfmLumoMessage::ShowOK(const QString& aAnzeige) { return ShowWith(1, aAnzeige, false, 0); }
// The codes passed here are the values SetCodes gives to the fields that Layout compares against.
// ShowOK's 1 matches none of them, so it falls through to the set with only OK.
int TfmLumoMessage::ShowNoOK(const QString& aAnzeige) { return ShowWith(10, aAnzeige, false, 0); }
int TfmLumoMessage::ShowOKNo(const QString& aAnzeige) { return ShowWith(11, aAnzeige, false, 0); }
int TfmLumoMessage::ShowAbortNoOK(const QString& aAnzeige) {
  return ShowWith(14, aAnzeige, false, 0);
}
int TfmLumoMessage::ShowAbortOverOK(const QString& aAnzeige) {
  return ShowWith(16, aAnzeige, false, 0);
}
// aMS is stored only for the automatic sets; FormActivate passes it through sys::AutoCloseMs
// before using it as the timer interval.
int TfmLumoMessage::ShowMiliSec(int aMS, const QString& aAnzeige) {
  return ShowWith(12, aAnzeige, true, aMS);
}
int TfmLumoMessage::ShowMiliSecNoOK(int aMS, const QString& aAnzeige) {
  return ShowWith(15, aAnzeige, true, aMS);
}
int TfmLumoMessage::ShowMiliSecOkNO(int aMS, const QString& aAnzeige) {
  return ShowWith(17, aAnzeige, true, aMS);
}

// Plain requests are shown outside this dialog.
int TfmLumoMessage::ShowRequest(const sys::TMessageRequest& aRequest) {
  if (aRequest.Plain) return sys::ShowPlainMessage(aRequest);
  if (aRequest.Automatic) return ShowMiliSec(aRequest.MS, aRequest.Anzeige);
  return ShowOK(aRequest.Anzeige);
}

void TfmLumoMessage::SetCodes() {
  fNOOK = 10;
  fOKNO = 11;
  fAUTO = 12;
  fABORTNOOK = 14;
  fAUTONOOK = 15;
  fABORTOVEROK = 16;
  fAUTOOKNO = 17;
}

int TfmLumoMessage::ShowWith(int aButtonSet, const QString& aAnzeige, bool aAutomatic, int aMS) {
  checkboxGelesen->Hide();
  SetCodes();
  // Non-automatic calls leave fStoppen and fMiliSec as the last automatic call left them.
  if (aAutomatic) {
    fStoppen = false;
    fMiliSec = aMS;
  }
  fInternerShowText = PrepareText(aAnzeige);
  fInternerShowButton = aButtonSet;
  return ShowPrepared();
}

// When the dialog is already open, the new text is not shown: the window comes to the front and
// the call answers mrNo without a second modal loop. An exception from the modal run is logged and
// also answers mrNo.
int TfmLumoMessage::ShowPrepared() {
  if (Screen()->Cursor() == crHourGlass) Screen()->SetCursor(crAppStart);
  if (isVisible()) {
    BringToFront();
    return mrNo;
  }
  try {
    return ShowModal();
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
    return mrNo;
  }
}

bool TfmLumoMessage::ReadMarkPossible(const QString& aIdCodeGelesen) const {
  return !aIdCodeGelesen.isEmpty() && gLumo && fs::DirectoryExists(gLumo->DirDataMitDbNr()) &&
         fs::FileExists(gLumo->DataIniFilename());
}

// Returns mrNo at once, without showing anything, when a non-blank read mark for the id code is
// found.
int TfmLumoMessage::ShowOkGelesen(const QString& aAnzeige, const QString& aIdCodeGelesen) {
  try {
    if (ReadMarkPossible(aIdCodeGelesen)) {
      const QString mark = rtl::Trim(TIniFileUtils().LoadFromData(cSection, aIdCodeGelesen, ""));
      if (!mark.isEmpty()) return mrNo;
    }
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  // ShowWith hides the check box, so it appears only for this operation.
  checkboxGelesen->Hide();
  SetCodes();
  checkboxGelesen->Show();
  fInternerShowText = PrepareText(aAnzeige);
  fInternerShowButton = 1;
  // A call that only found the window open has not shown anything to mark.
  const bool wasOpen = isVisible();
  const int result = ShowPrepared();
  try {
    // Stores the current date and time as the mark; any non-blank value suppresses later calls.
    if (!wasOpen && checkboxGelesen->Checked() && ReadMarkPossible(aIdCodeGelesen))
      TIniFileUtils().SaveToDataDatumZeit(cSection, aIdCodeGelesen, rtl::Now());
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  return result;
}

// Prefixes a debug header and turns each '#' into a line break. Example: with only the Prov debug
// flag set, "A#B" becomes "Debug Prov, Information:\r\nA\r\nB".
QString TfmLumoMessage::PrepareText(const QString& aAnzeige) const {
  QString words;
  if (gLumo && gLumo->IsDebugProv()) words += "Prov,";
  if (gLumo && gLumo->IsDebugRoriduz()) words += "Roriduz,";
  if (gLumo && gLumo->IsDebugLumoCode()) words += "LumoCode,";
  QString text = words.isEmpty() ? QString() : "Debug " + words + " Information:#";
  text += aAnzeige;
  text.replace("#", "\r\n");
  return text;
}

// --- activation set-up ----------------------------------------------------------------------

void TfmLumoMessage::FormActivate() {
  try {
    fModalResult = mrNo;
    for (TBitBtn* b : {bbStopp, bbAbort, bbNO, bbOver, bbOK}) b->Hide();
    lbAutomatik->Hide();
    MemoShow->SetScrollBars(ssNone);
  } catch (const std::exception& e) {
    rtl::LogCaught(__func__, e);
  }
  // Must run before the caption is chosen, because Layout decides whether lbAutomatik is visible.
  Layout();
  SetCaption(lbAutomatik->Visible() ? cCaptionAuto : cCaption);
  MemoShow->Clear();
  MemoShow->AddText(fInternerShowText);
  Screen()->SetCursor(crDefault);
  PanelMemo->SetEnabled(true);
  // Focus and a caret at 0 make the memo show its text from the first line.
  if (MemoShow->CanFocus()) MemoShow->SetFocus();
  MemoShow->SetSelection(0, 0);

  const bool automatic = fInternerShowButton == fAUTO || fInternerShowButton == fAUTONOOK ||
                         fInternerShowButton == fAUTOOKNO;
  if (automatic) {
    PanelMemo->SetEnabled(false);
    FocusRule();
    fMiliSec = sys::AutoCloseMs(fMiliSec);
    // An automatic close answers with the result of the button that takes the focus: mrOk, or mrNo
    // for the OK/No automatic set.
    fModalResult = fFocus;
    TimerAutoClose->SetInterval(fMiliSec);
    TimerAutoClose->SetEnabled(true);
  } else {
    // With more than 8 lines the memo gets a vertical scroll bar and the panel stays enabled, so
    // it can be scrolled; otherwise the panel is disabled again.
    if (MemoShow->DisplayedLineCount() > 8) {
      MemoShow->SetScrollBars(ssVertical);
    } else {
      PanelMemo->SetEnabled(false);
    }
    FocusRule();
  }
}

// Slots are right-aligned to the memo's right edge and as wide as bbOK. Example: memo left 5 and
// width 542 give r = 547; with w = 100 the slots start at 247, 347 and 447. A null slot stays
// empty.
void TfmLumoMessage::PlaceButtons(TBitBtn* aLeft3, TBitBtn* aLeft2, TBitBtn* aLeft1) {
  const int r = MemoShow->Left() + MemoShow->Width();
  const int w = bbOK->Width();
  if (aLeft3) {
    aLeft3->SetLeft(r - 3 * w);
    aLeft3->Show();
  }
  if (aLeft2) {
    aLeft2->SetLeft(r - 2 * w);
    aLeft2->Show();
  }
  if (aLeft1) {
    aLeft1->SetLeft(r - w);
    aLeft1->Show();
  }
}

// Sets fFocus to mrOk unless a set lists No after OK. Stopp is re-enabled here because an earlier
// PressStopp may have disabled it.
void TfmLumoMessage::Layout() {
  const int code = fInternerShowButton;
  fFocus = mrOk;
  if (code == fNOOK) {
    PlaceButtons(nullptr, bbNO, bbOK);
  } else if (code == fOKNO) {
    PlaceButtons(nullptr, bbOK, bbNO);
    fFocus = mrNo;
  } else if (code == fAUTO) {
    PlaceButtons(bbStopp, bbAbort, bbOK);
    lbAutomatik->Show();
  } else if (code == fABORTNOOK) {
    PlaceButtons(bbAbort, bbNO, bbOK);
  } else if (code == fAUTONOOK) {
    PlaceButtons(bbStopp, bbNO, bbOK);
    lbAutomatik->Show();
  } else if (code == fABORTOVEROK) {
    PlaceButtons(bbAbort, bbOver, bbOK);
  } else if (code == fAUTOOKNO) {
    PlaceButtons(nullptr, bbOK, bbNO);
    lbAutomatik->Show();
    fFocus = mrNo;
  } else {
    PlaceButtons(nullptr, nullptr, bbOK);
  }
  bbStopp->SetEnabled(true);
}

bool TfmLumoMessage::Usable(TBitBtn* aButton) const {
  return aButton->Visible() && aButton->Enabled();
}

// mrNo prefers No and falls back to OK; mrOk goes to OK; when neither can take the focus, nothing
// is focused.
void TfmLumoMessage::FocusRule() {
  auto canTake = [](TBitBtn* b) { return b->Enabled() && b->Visible() && b->CanFocus(); };
  if (fFocus == mrNo && canTake(bbNO))
    bbNO->SetFocus();
  else if ((fFocus == mrNo || fFocus == mrOk) && canTake(bbOK))
    bbOK->SetFocus();
  Repaint();
}

// --- buttons, keys, timers, closing ------------------------------------------------------------

void TfmLumoMessage::Press(int aResult) {
  // The close is deferred: TimerClose applies this result after cCloseMs.
  fModalResult = aResult;
  TimerClose->SetEnabled(true);
}

void TfmLumoMessage::PressStopp() {
  // fStoppen makes TimerAutoCloseTimer skip the close, so the dialog then waits for a button.
  fModalResult = mrNone;
  fStoppen = true;
  bbStopp->SetEnabled(false);
  lbAutomatik->Hide();
}

// F1 goes to Stopp while it is usable and to No otherwise. The key is consumed only when the
// target button is visible and enabled.
void TfmLumoMessage::FormKeyDown(int& aKey) {
  TBitBtn* target = nullptr;
  switch (aKey) {
    case Qt::Key_F1:
      target = Usable(bbStopp) ? bbStopp : bbNO;
      break;
    case Qt::Key_F6:
      target = bbOver;
      break;
    case Qt::Key_F10:
      target = bbOK;
      break;
    case Qt::Key_Escape:
      target = bbAbort;
      break;
    default:
      return;
  }
  if (!Usable(target)) return;
  target->Click();
  aKey = 0;
}

void TfmLumoMessage::TimerAutoCloseTimer() {
  // One-shot: it is switched off at its first tick.
  TimerAutoClose->SetEnabled(false);
  if (!fStoppen) TimerClose->SetEnabled(true);
}

void TfmLumoMessage::TimerCloseTimer() {
  TimerClose->SetEnabled(false);
  SetModalResult(fModalResult);
  Close();
}

// Any close, including one not started by a button, answers fModalResult; stopping both timers
// keeps a pending tick from firing after the dialog has closed.
void TfmLumoMessage::FormClose() {
  TimerAutoClose->SetEnabled(false);
  TimerClose->SetEnabled(false);
  SetModalResult(fModalResult);
}
