#pragma once
// TfmLumoMessage, the suite's modal message window: a text in a white box on a
// lime window, one of eight button sets, optional closing after a delay, and a
// "read" tick box whose mark is kept per message key in the data settings file.
// One instance per program: the visual registry makes it at the first message
// and installs it as the message sink (ShowRequest). Every Show call blocks
// until the window has closed and returns a modal result (1 OK, 2 Cancel,
// 3 Abort, 7 No); a call while the window is open returns 7 at once.

#include <QString>

#include "platform/sys/uSysMessage.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"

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
  // A request of the message sink: a plain one goes to the system box, the
  // others to ShowOK or ShowMiliSec.
  int ShowRequest(const sys::TMessageRequest& aRequest);

  // The text as prepared for the box (debug prefix, line breaks) and its button set.
  QString InternerShowText() const { return fInternerShowText; }
  int InternerShowButton() const { return fInternerShowButton; }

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
};
