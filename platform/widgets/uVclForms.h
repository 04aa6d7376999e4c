#pragma once
// Windows, timers, the screen and the application object of the window kit.

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/widgets/uVclBase.h"

class QEventLoop;

namespace vcl {

// Standard modal results.
enum TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderStyle { bsSizeable, bsDialog, bsSingle, bsNone };

class TButton;

// A top-level window. ShowModal runs a nested event loop (timers keep firing)
// until a modal result is set and the close handler lets it stand.
class TForm : public QWidget, public TControl, public TWindowLink {
 public:
  explicit TForm(TComponent* aOwner);
  ~TForm() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& aCaption) { setWindowTitle(aCaption); }
  void SetClientSize(int aWidth, int aHeight);
  TPosition Position() const { return fPosition; }
  void SetPosition(TPosition aPosition) { fPosition = aPosition; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState aState);
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  // Dialog border without border icons: no close box, no system menu.
  void SetBorderStyle(TBorderStyle aStyle, bool aBorderIcons = true);
  bool KeyPreview = false;

  int ModalResult() const { return fModalResult; }
  void SetModalResult(int aValue) override;
  bool RoutesKeys() const override { return true; }
  int Categories() const override { return ccWinControl | ccScrollingControl; }
  bool Modal() const { return fLoop != nullptr; }

  // Shows the window modally and returns its modal result. Throws
  // std::logic_error for a window that is already showing.
  int ShowModal();
  void ShowWindow();  // the non-modal Show
  // A modal window: modal result Cancel; otherwise the close handler, then hiding.
  void Close();
  // Frees the window once the event loop is idle again.
  void Release();
  void BringToFront();
  bool Active() const { return fActive; }

  // The button that Enter presses when the focus is on no button.
  TButton* DefaultButton() const;
  // The focused control of this window, null when none.
  TControl* ActiveControl() const;
  // Moves the focus to the next (or previous) control in the tab order.
  void SelectNext(bool aForward);

  // The four handlers; they get the window as sender.
  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  std::function<void(TComponent* aSender, TCloseAction& aAction)> OnClose;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  // The control's key handlers (TControl::OnKeyDown, OnKeyPress) serve the
  // window too: with key preview they see the keys of every control of the
  // window first, before the control's own.

  // Calls OnCreate: kinds derived from TForm call it at the end of their set-up.
  void DoCreate();
  // Calls OnDestroy once, while the owned components still exist: derived
  // kinds call it first in their destructor (the base calls it otherwise).
  void DoDestroy();

 protected:
  bool event(QEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  void ApplyColor() override;

 private:
  friend class TKeyFilter;
  bool KeyFromChild(QObject* aWatched, QEvent* aEvent);
  bool PressAccelerator(QChar aLetter);
  void DoActivate();
  bool CloseModal();
  void PlaceOnScreen();
  void ShowButtons();

  int fModalResult = mrNone;
  QEventLoop* fLoop = nullptr;
  bool fActive = false;
  bool fDestroyCalled = false;
  // Centred again once the window manager has framed the window.
  bool fPlaceWhenFramed = false;
  TPosition fPosition = poDesigned;
  TBorderStyle fBorderStyle = bsSizeable;
  bool fBorderIcons = true;
  QObject* fKeyFilter = nullptr;
};

// A timer component: Enabled starts it, an interval change restarts a running one.
// Enabling a running timer does not restart it. With interval 0 it stays
// enabled but never fires, as the suite's timers do. A coarse timer (the
// default) may fire up to 5 % late so that the system can batch wake-ups; a
// precise one fires on the millisecond, for waits somebody sits through.
class TTimer : public QObject, public TComponent {
 public:
  explicit TTimer(TComponent* aOwner);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool aValue);
  int Interval() const { return fInterval; }
  void SetInterval(int aMiliSec);
  bool Precise() const { return fTimer.timerType() == Qt::PreciseTimer; }
  // Takes effect at the next start of the timer.
  void SetPrecise(bool aValue);
  TNotifyEvent OnTimer;
  // Test seams: runs the handler now, as if its time had come; and a divisor of
  // the real waiting time, so tests need not wait seconds (Interval stays as set).
  void Fire();
  void SetSpeedup(int aDivisor);

 private:
  void ApplyInterval();
  QTimer fTimer{this};
  bool fEnabled = false;
  int fInterval = 1000;
  int fSpeedup = 1;
};

// The screen object.
class TScreen {
 public:
  TScreen();
  TCursor Cursor() const { return fCursor; }
  void SetCursor(TCursor aCursor);
  QRect WorkAreaRect() const;
  int Width() const;
  int Height() const;
  int PixelsPerInch() const;
  QStringList Fonts() const;
  TForm* ActiveForm() const;
  TControl* ActiveControl() const;
  // Called when the focus moves to another control.
  std::function<void()> OnActiveControlChange;
  // Test seam: a fixed work area and resolution in place of the primary
  // screen's (what look and window placing compute with); null values
  // return to the real screen.
  void SetFixedScreen(const QRect& aWorkArea, const QSize& aResolution);

 private:
  TCursor fCursor = crDefault;
  QRect fFixedWorkArea;
  QSize fFixedResolution;
};

// The application object over QApplication. It owns the main event loop: Run
// returns once Terminate is called or the main window closes.
class TApplication {
 public:
  TApplication() = default;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  // The program's title (task bar, messages); window titles stay as set.
  QString Title() const { return fTitle; }
  void SetTitle(const QString& aTitle) { fTitle = aTitle; }
  TForm* MainForm = nullptr;
  int Tag = 0;
  // Hint timing in milliseconds: shown after rest, hidden after display (the
  // kit's one hint timing).
  int& HintPause = HintTiming().Pause;
  int& HintHidePause = HintTiming().HidePause;
  void SetHintTiming(int aPause, int aHidePause);
  // Shows the main window if it is not showing and runs the loop until the end.
  void Run();
  void ProcessMessages();
  void BringToFront();
  // Ends Run, also when called before it (the loop then never starts).
  void Terminate();
  bool Terminated() const { return fTerminated; }

 private:
  QString fTitle;
  bool fTerminated = false;
};

// The one screen and application object; created on first use.
TScreen* Screen();
TApplication* Application();

}  // namespace vcl
