#pragma once
// TFeldfocus: the input field with the keyboard focus turns white and gets its
// open or closed colour back when the focus leaves (by the active window's tag,
// 65000 or more: open); the caret goes to the end of a newly entered field;
// arrow keys and Enter move between fields; a field's text is selected when it
// is entered and not again on a later click.
//
// One instance per program (gInitAll->FeldFocus). Creating it installs its
// handler as the screen object's active-control-change handler, so it acts on
// every window without any call from the windows.

#include <QChar>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/rtl/uRtl.h"

namespace vcl {
class TComponent;
class TControl;
}  // namespace vcl

class TFeldfocus {
 public:
  TFeldfocus();
  ~TFeldfocus();
  TFeldfocus(const TFeldfocus&) = delete;
  TFeldfocus& operator=(const TFeldfocus&) = delete;

  // Focuses the control when it can take the focus (a speed button is pressed
  // down instead); true when it was focused or pressed.
  bool CheckSetFocus(vcl::TComponent* Sender);
  void AutoFocus(vcl::TComponent* Sender, bool AutofocusSperre);
  // Up and Down without modifiers move to the previous and next field (Key 0).
  void KeyDownPfeilInTab(int& Key, int aShift);
  // Enter moves to the next field, with Shift held to the previous one (Key 0).
  void KeyPressEnterInTab(QChar& Key);
  // Aktion 1: the field is entered; 3: forget; others: a click in the field.
  // Always false.
  bool CheckSelectAll(vcl::TComponent* Sender, int Aktion);
  // Caret to the end without selection; forgets the enter and click state.
  bool CheckSelectNone(vcl::TComponent* Sender);
  // Selects from just after aSuchText (case ignored) to the end of the field.
  bool CursorPosBerechnenUndSetzen(const QString& aSuchText, vcl::TComponent* Sender);

  bool ShiftIsPressed() const { return fShiftIsPressed; }
  void SetShiftIsPressed(bool aValue) { fShiftIsPressed = aValue; }
  bool CtrlIsPressed() const { return fCtrlIsPressed; }
  void SetCtrlIsPressed(bool aValue) { fCtrlIsPressed = aValue; }
  bool AltIsPressed() const { return fAltIsPressed; }
  void SetAltIsPressed(bool aValue) { fAltIsPressed = aValue; }
  QString LastActiveControlName() const { return fLastActiveCompoName; }

 private:
  void ActiveControlChange();
  void ClearEnterClick();

  QString fLastFormName;
  // The field that carries the focus colour; it may go with its window.
  QPointer<QWidget> fOldCompo;
  QString fLastActiveCompoName;
  QString fEnterCompoName;
  QString fClickCompoName;
  rtl::TDateTime fTimeEnter = 0;
  bool fShiftIsPressed = false;
  bool fCtrlIsPressed = false;
  bool fAltIsPressed = false;
};
