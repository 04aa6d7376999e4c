#pragma once
// TfmLumoMessage, the suite's modal message window: a text in a white box on a
// lime window, one of eight button sets, optional closing after a delay, and a
// "read" tick box whose mark is kept per message key in the data settings file.
// One instance per program (gInitAllVcl->LumoMessage). Every Show call blocks
// until the window has closed and returns a modal result (1 OK, 2 Cancel,
// 3 Abort, 7 No); a call while the window is open returns 7 at once. With
// LUMO_MESSAGES=stderr the text also goes to standard error and a line on
// standard input answers it.

#include <QString>
#include <memory>
#include <optional>

#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"

class QSocketNotifier;

class TfmLumoMessage : public vcl::TForm {
 public:
  explicit TfmLumoMessage(vcl::TComponent* aOwner = nullptr);

  int ShowOK(const QString& aAnzeige);
  int ShowOkGelesen(const QString& aAnzeige, const QString& aIdCodeGelesen);
  int ShowNoOK(const QString& aAnzeige);
  int ShowOKNo(const QString& aAnzeige);
  int ShowMiliSec(int aMS, const QString& aAnzeige);
  int ShowMiliSecNoOK(int aMS, const QString& aAnzeige);
  int ShowMiliSecOkNO(int aMS, const QString& aAnzeige);
  int ShowAbortNoOK(const QString& aAnzeige);
  int ShowAbortOverOK(const QString& aAnzeige);

  // The text as prepared for the box (debug prefix, line breaks) and its button set.
  QString InternerShowText() const { return fInternerShowText; }
  int InternerShowButton() const { return fInternerShowButton; }
  // Test seam for callers: the next Show call prepares as usual, shows nothing
  // and returns this result.
  void SetNextAnswer(int aResult) { fNextAnswer = aResult; }

  // Design components.
  vcl::TPanel* Panel1;
  vcl::TPanel* PanelMemo;
  vcl::TMemo* MemoShow;
  vcl::TLabel* lbAutomatik;
  vcl::TCheckBox* checkboxGelesen;
  vcl::TBitBtn* bbStopp;
  vcl::TBitBtn* bbAbort;
  vcl::TBitBtn* bbNO;
  vcl::TBitBtn* bbOver;
  vcl::TBitBtn* bbOK;
  vcl::TTimer* TimerAutoClose;
  vcl::TTimer* TimerClose;

 private:
  int ShowWith(int aButtonSet, const QString& aAnzeige, bool aAutomatic, int aMS);
  int ShowPrepared();
  std::unique_ptr<QSocketNotifier> ListenForAnswer();
  void SetCodes();
  QString PrepareText(const QString& aAnzeige) const;
  void FormActivate();
  void FormClose();
  void FormKeyDown(int& aKey);
  void Layout();
  void PlaceButtons(vcl::TBitBtn* aLeft3, vcl::TBitBtn* aLeft2, vcl::TBitBtn* aLeft1);
  void FocusRule();
  void Press(int aResult);
  void PressStopp();
  bool Usable(vcl::TBitBtn* aButton) const;
  vcl::TBitBtn* MakeButton(const QString& aName, const QString& aCaption, int aLeft,
                           const QColor& aColor, QChar aSymbol);
  void TimerAutoCloseTimer();
  void TimerCloseTimer();
  bool ReadMarkPossible(const QString& aIdCodeGelesen) const;

  QString fInternerShowText;
  int fInternerShowButton = 1;
  int fFocus = 1;
  int fMiliSec = 5000;
  bool fStoppen = false;
  int fModalResult = 3;
  int fNOOK = 10, fOKNO = 11, fAUTO = 12, fABORTNOOK = 14, fAUTONOOK = 15, fABORTOVEROK = 16,
      fAUTOOKNO = 17;
  std::optional<int> fNextAnswer;
};

// The registry's dialog (gInitAllVcl->LumoMessage) shows the text; before that
// dialog exists, the plain system message box does. Never raises.
void LumoShowOK(const QString& aAnzeige);
void LumoShowMiliSec(int aMS, const QString& aAnzeige);
