#include "ui/uFeldfocus.h"

#include <QColor>
#include <exception>

#include "env/uLumo_Common.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"

using namespace vcl;

namespace {

// The resting colours equal the environment's default open and closed colours.
const QColor cFeldOpen(228, 255, 179);
const QColor cFeldClose(255, 255, 191);
const int cTagFelderOffen = 65000;
// Caret positions past the end of any edit and any memo.
const int cEndeEdit = 255;
const int cEndeMemo = 32766;
// A click later than this after entering a field places the caret as usual.
const double cKlickFrist = 500.0 / (24.0 * 60 * 60 * 1000);

bool StatusOk() { return !gLumo || gLumo->AppStatus() >= 0; }

// Edits (data-aware ones included), memos and drop-down lists.
bool IsInputField(const TControl* aControl) {
  return dynamic_cast<const TEdit*>(aControl) || dynamic_cast<const TMemo*>(aControl) ||
         dynamic_cast<const TComboBox*>(aControl);
}

bool NothingSelected(TControl* aControl) {
  if (auto* e = dynamic_cast<TEdit*>(aControl)) return e->SelLength() == 0;
  if (auto* m = dynamic_cast<TMemo*>(aControl)) return !m->textCursor().hasSelection();
  if (auto* c = dynamic_cast<TComboBox*>(aControl)) return c->SelLength() == 0;
  return true;
}

void CaretToEnd(TControl* aControl) {
  if (auto* e = dynamic_cast<TEdit*>(aControl)) e->SetSelection(cEndeEdit, 0);
  if (auto* m = dynamic_cast<TMemo*>(aControl)) m->SetSelection(cEndeMemo, 0);
  if (auto* c = dynamic_cast<TComboBox*>(aControl)) c->SetSelection(cEndeEdit, 0);
}

// The active control counts as the window itself when the window has the focus
// but no control of it does.
bool IsFormItself(const TControl* aActive) { return !aActive && Screen()->ActiveForm() != nullptr; }

void Ignored(const char* aWhere, const std::exception& aError) {
  qWarning("FeldFocus %s: %s", aWhere, aError.what());
}

}  // namespace

TFeldfocus::TFeldfocus() {
  Screen()->OnActiveControlChange = [this] { ActiveControlChange(); };
}

TFeldfocus::~TFeldfocus() {
  fOldCompo = nullptr;
  Screen()->OnActiveControlChange = nullptr;
}

void TFeldfocus::ActiveControlChange() {
  TControl* active = Screen()->ActiveControl();
  if (!StatusOk() || !active) {
    fOldCompo = nullptr;
    return;
  }
  TForm* form = Screen()->ActiveForm();
  const QString formName = form ? form->Name() : QString();
  if (TControl* old = TControl::Of(fOldCompo.data())) {
    // The same window and control again (a re-activation): nothing moved.
    if (formName == fLastFormName && active->Name() == fLastActiveCompoName) return;
    try {
      if (IsInputField(old)) {
        const bool offen = form && form->Tag >= cTagFelderOffen;
        old->SetColor(offen ? cFeldOpen : cFeldClose);
        if (offen)
          if (auto* e = dynamic_cast<TEdit*>(old)) e->SetSelection(cEndeEdit, 0);
      } else {
        fOldCompo = nullptr;
      }
    } catch (const std::exception& e) {
      Ignored("ActiveControlChange", e);
      fOldCompo = nullptr;
    }
  }
  if (IsInputField(active)) {
    active->SetColor(Qt::white);
    if (active->Name() != fLastActiveCompoName && NothingSelected(active)) CaretToEnd(active);
    fOldCompo = active->Widget();
  } else {
    fOldCompo = nullptr;
  }
  if (fLastActiveCompoName == fClickCompoName) fClickCompoName.clear();
  TControl* now = TControl::Of(fOldCompo.data());
  fLastActiveCompoName = now ? now->Name() : QString();
  fLastFormName = formName;
}

bool TFeldfocus::CheckSetFocus(TComponent* Sender) {
  auto* c = dynamic_cast<TControl*>(Sender);
  if (!c) return false;
  if (auto* b = dynamic_cast<TSpeedButton*>(c)) {
    if (!b->Enabled() || !b->Visible()) return false;
    b->SetDown(true);
    return true;
  }
  const bool kind = dynamic_cast<TButton*>(c) || dynamic_cast<TEdit*>(c) ||
                    dynamic_cast<TCheckBox*>(c) || dynamic_cast<TComboBox*>(c) ||
                    dynamic_cast<TDBGrid*>(c) || dynamic_cast<TStringGrid*>(c) ||
                    dynamic_cast<TMemo*>(c) || dynamic_cast<TListBox*>(c);
  if (!kind || !c->Enabled() || !c->Visible() || !c->CanFocus()) return false;
  // The focus may still be refused by the window system; the request counts.
  c->SetFocus();
  return true;
}

void TFeldfocus::AutoFocus(TComponent* Sender, bool AutofocusSperre) {
  if (!AutofocusSperre) CheckSetFocus(Sender);
}

void TFeldfocus::KeyDownPfeilInTab(int& Key, int aShift) {
  if ((Key != Qt::Key_Down && Key != Qt::Key_Up) || aShift != 0 || !StatusOk()) return;
  TForm* form = Screen()->ActiveForm();
  if (!form) return;
  TControl* a = Screen()->ActiveControl();
  // Memos and grids keep their arrows; drop-down lists give theirs up.
  const bool moves = dynamic_cast<TEdit*>(a) || dynamic_cast<TPanel*>(a) ||
                     dynamic_cast<TButton*>(a) || dynamic_cast<TCheckBox*>(a) ||
                     dynamic_cast<TComboBox*>(a) || dynamic_cast<TRadioButton*>(a) ||
                     IsFormItself(a) || a == form;
  if (!moves) return;
  form->SelectNext(Key == Qt::Key_Down);
  Key = 0;
}

void TFeldfocus::KeyPressEnterInTab(QChar& Key) {
  if (Key != QChar(13) || !StatusOk()) return;
  TForm* form = Screen()->ActiveForm();
  if (!form) return;
  TControl* a = Screen()->ActiveControl();
  const bool moves = dynamic_cast<TEdit*>(a) || dynamic_cast<TPanel*>(a) ||
                     dynamic_cast<TCheckBox*>(a) || dynamic_cast<TComboBox*>(a) ||
                     dynamic_cast<TDBGrid*>(a) || dynamic_cast<TRadioButton*>(a) ||
                     IsFormItself(a) || a == form || (dynamic_cast<TButton*>(a) && fShiftIsPressed);
  if (!moves) return;
  Key = QChar(0);
  form->SelectNext(!fShiftIsPressed);
}

void TFeldfocus::ClearEnterClick() {
  fEnterCompoName.clear();
  fClickCompoName.clear();
  fTimeEnter = 0;
}

bool TFeldfocus::CheckSelectAll(TComponent* Sender, int Aktion) {
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (!e || !Screen()->ActiveForm() || !StatusOk()) return false;
  if (Aktion == 3) {
    ClearEnterClick();
    return false;
  }
  if (Aktion == 1) {
    e->AutoSelect = true;
    e->SelectAll();
    fEnterCompoName = e->Name();
    fTimeEnter = rtl::Now();
    return false;
  }
  // A click: the first one soon after entering keeps the whole text selected;
  // a later one places the caret as clicks do.
  if (!fEnterCompoName.isEmpty() && fClickCompoName.isEmpty() &&
      rtl::Now() - fTimeEnter > cKlickFrist)
    fClickCompoName = fEnterCompoName;
  if (fClickCompoName.isEmpty() && !fEnterCompoName.isEmpty() && e->AutoSelect) {
    fClickCompoName = fEnterCompoName;
    e->SelectAll();
  } else if (fClickCompoName.isEmpty() && !e->AutoSelect) {
    e->AutoSelect = true;
  }
  return false;
}

bool TFeldfocus::CheckSelectNone(TComponent* Sender) {
  if (!Screen()->ActiveForm() || !StatusOk()) return false;
  ClearEnterClick();
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (!e || e->Name().isEmpty()) return false;
  if (e->AutoSelect) e->SetSelection(cEndeEdit, 0);
  return true;
}

bool TFeldfocus::CursorPosBerechnenUndSetzen(const QString& aSuchText, TComponent* Sender) {
  auto* e = dynamic_cast<TEdit*>(Sender);
  if (!e || aSuchText.isEmpty()) return false;
  const qsizetype p = rtl::UpperCase(e->Text()).indexOf(rtl::UpperCase(aSuchText)) + 1;
  if (p <= 0) return false;
  ClearEnterClick();
  // The position counted from 1 plus the length, taken as counted from 0: one
  // character after the match (its trailing blanks not counted).
  e->SetSelection(int(p + rtl::TrimRight(aSuchText).size()), cEndeEdit);
  return true;
}
