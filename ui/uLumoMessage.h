#pragma once
// TfmLumoMessage, the suite's modal message window: a text in a white box on a
// lime window, one of eight button sets, optional closing after a delay, and a
// "read" tick box whose mark is kept per message key in the data settings file.
// One instance per program, made by the visual registry at the first message
// (SetLumoMessageDialogMaker) or handed over ready (SetLumoMessageDialog).
// Every Show call blocks until the window has closed and returns a modal
// result (1 OK, 2 Cancel, 3 Abort, 7 No); a call while the window is open
// returns 7 at once. With LUMO_MESSAGES=stderr the text also goes to standard
// error and a line on standard input answers it.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"

class QSocketNotifier;

class TfmLumoMessage : public vcl::TForm {
 public:
  explicit TfmLumoMessage(vcl::TComponent* aOwner = nullptr);
  // A dialog that goes is no longer the one messages go to.
  ~TfmLumoMessage() override;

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

// One message on its way out: the text with "#" line breaks and, for the
// automatic variant, its delay.
struct TLumoMessageRequest {
  QString Anzeige;
  bool Automatic = false;
  int MS = 0;
};
using TLumoMessageSink = std::function<void(const TLumoMessageRequest&)>;

// Every LumoShowOK and LumoShowMiliSec goes to the one sink. The product's sink
// shows the text in the registry's dialog, or, before that dialog exists, in
// the plain system message box. Neither call raises.
void LumoShowOK(const QString& aAnzeige);
void LumoShowMiliSec(int aMS, const QString& aAnzeige);

// The registry hands over its dialog here, and null before it releases it.
void SetLumoMessageDialog(TfmLumoMessage* aDialog);
// Or a maker that makes the dialog when the first message needs it, so that a
// run without a message never builds the window; an empty one stops that.
using TLumoMessageDialogMaker = std::function<TfmLumoMessage*()>;
void SetLumoMessageDialogMaker(TLumoMessageDialogMaker aMaker);
// The dialog, made by the maker when there is none yet; null without either.
TfmLumoMessage* LumoMessageDialog();
// Replaces the sink (tests); an empty one restores the product's. Returns the
// one it replaced, so a test can record and pass the message on.
TLumoMessageSink SetLumoMessageSink(TLumoMessageSink aSink);
// The product's sink, as described above.
void ShowLumoMessageRequest(const TLumoMessageRequest& aRequest);
