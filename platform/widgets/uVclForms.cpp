#include "platform/widgets/uVclForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QTextEdit>
#include <stdexcept>

#include "platform/sys/uSys.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uWindowHints.h"

namespace vcl {

// --- key handling of a window ------------------------------------------------------------

// Sees the keys of every widget of the application before they arrive and
// hands those of its window to it.
class TKeyFilter : public QObject {
 public:
  explicit TKeyFilter(TForm* aForm) : fForm(aForm) {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::KeyPress) return false;
    return fForm->KeyFromChild(aWatched, aEvent);
  }

 private:
  TForm* fForm;
};

namespace {

bool TakesText(QWidget* aWidget) {
  if (qobject_cast<QLineEdit*>(aWidget) || qobject_cast<QPlainTextEdit*>(aWidget) ||
      qobject_cast<QTextEdit*>(aWidget))
    return true;
  auto* combo = qobject_cast<QComboBox*>(aWidget);
  return combo && combo->isEditable();
}

bool TakesReturn(QWidget* aWidget) {
  return qobject_cast<QPlainTextEdit*>(aWidget) || qobject_cast<QTextEdit*>(aWidget);
}

}  // namespace

// --- windows ------------------------------------------------------------------------------

TForm::TForm(TComponent* aOwner) : QWidget(nullptr, Qt::Window), TControl(aOwner, this) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  fKeyFilter = new TKeyFilter(this);
  qApp->installEventFilter(fKeyFilter);
}

TForm::~TForm() {
  if (qApp) qApp->removeEventFilter(fKeyFilter);
  delete fKeyFilter;
  DoDestroy();
}

void TForm::DoDestroy() {
  if (fDestroyCalled) return;
  fDestroyCalled = true;
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
  }
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::SetClientSize(int aWidth, int aHeight) {
  ForgetOuterSize();
  resize(aWidth, aHeight);
  Realign(this);
}

TWindowState TForm::WindowState() const {
  if (isMinimized()) return wsMinimized;
  if (isMaximized()) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState aState) {
  Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (aState == wsMinimized) s |= Qt::WindowMinimized;
  if (aState == wsMaximized) s |= Qt::WindowMaximized;
  setWindowState(s);
}

void TForm::SetBorderStyle(TBorderStyle aStyle, bool aBorderIcons) {
  fBorderStyle = aStyle;
  fBorderIcons = aBorderIcons;
  Qt::WindowFlags f = aStyle == bsDialog ? Qt::Dialog : Qt::Window;
  if (aStyle == bsNone) f |= Qt::FramelessWindowHint;
  if (!aBorderIcons) f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  setWindowFlags(f);
}

void TForm::ApplyColor() {
  QPalette p = palette();
  if (!ParentColor() && Color().isValid()) p.setColor(QPalette::Window, Color());
  setPalette(p);
  setAutoFillBackground(true);
}

void TForm::SetModalResult(int aValue) {
  fModalResult = aValue;
  if (fLoop && aValue != mrNone) fLoop->quit();
}

void TForm::PlaceOnScreen() {
  if (fPosition != poScreenCenter && fPosition != poDesktopCenter &&
      fPosition != poMainFormCenter && fPosition != poOwnerFormCenter)
    return;
  QRect area = Screen()->WorkAreaRect();
  if (fPosition == poMainFormCenter && Application()->MainForm && Application()->MainForm != this)
    area = Application()->MainForm->frameGeometry();
  if (fPosition == poOwnerFormCenter)
    if (auto* owner = dynamic_cast<TForm*>(Owner())) area = owner->frameGeometry();
  QRect r = frameGeometry();
  r.moveCenter(area.center());
  move(r.topLeft());
  // Before the first showing the frame is not known yet; place again once it is.
  fPlaceWhenFramed = frameGeometry() == geometry();
}

// Qt draws the default mark of a button it is told about.
void TForm::ShowButtons() {
  for (TButton* b : findChildren<TButton*>()) b->setDefault(b->Default);
}

int TForm::ShowModal() {
  if (isVisible() || fLoop) throw std::logic_error("a showing window cannot be made modal");
  fModalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  ShowButtons();
  PlaceOnScreen();
  show();
  raise();
  activateWindow();
  // Some platforms (offscreen) report no activation; the set-up must still run.
  if (!fActive) DoActivate();
  QEventLoop loop;
  fLoop = &loop;
  for (;;) {
    if (fModalResult != mrNone && CloseModal()) break;
    // Ending the program ends every loop; the window then closes as cancelled.
    if (Application()->Terminated()) {
      if (fModalResult == mrNone) fModalResult = mrCancel;
      break;
    }
    loop.exec(QEventLoop::DialogExec);
  }
  fLoop = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  fActive = false;
  return fModalResult;
}

bool TForm::CloseModal() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) fModalResult = mrNone;
  return fModalResult != mrNone;
}

void TForm::ShowWindow() {
  ShowButtons();
  PlaceOnScreen();
  show();
  raise();
  activateWindow();
  if (OnShow) OnShow(this);
}

void TForm::Close() {
  if (fLoop) {
    SetModalResult(mrCancel);
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (action == caMinimize) {
    showMinimized();
    return;
  }
  hide();
  if (action == caFree) Release();
  // The main window closing ends the program.
  if (Application()->MainForm == this) Application()->Terminate();
}

void TForm::Release() { deleteLater(); }

void TForm::BringToFront() {
  raise();
  activateWindow();
}

TButton* TForm::DefaultButton() const {
  for (TButton* b : findChildren<TButton*>())
    if (b->Default && b->isVisible() && b->isEnabled()) return b;
  return nullptr;
}

TControl* TForm::ActiveControl() const { return Of(focusWidget()); }

void TForm::SelectNext(bool aForward) { focusNextPrevChild(aForward); }

void TForm::DoActivate() {
  fActive = true;
  if (OnActivate) OnActivate(this);
}

bool TForm::event(QEvent* aEvent) {
  // The control base already sends events while this form's own fields are not
  // yet set: look at a field only for the events that concern it.
  if ((aEvent->type() == QEvent::Move || aEvent->type() == QEvent::Resize) && fPlaceWhenFramed &&
      frameGeometry() != geometry()) {
    fPlaceWhenFramed = false;
    PlaceOnScreen();
    fPlaceWhenFramed = false;
  }
  // Created, not yet mapped: the window manager reads the frame hints at the mapping.
  if (aEvent->type() == QEvent::Show && !fBorderIcons) SetDialogFrameHints(this);
  // The focus mark shows from the start, not only once the keyboard was used
  // (Qt forgets the keyboard's use whenever a window is shown).
  if (aEvent->type() == QEvent::Show) setAttribute(Qt::WA_KeyboardFocusChange);
  if (aEvent->type() == QEvent::WindowActivate) {
    if (!fActive) DoActivate();
  } else if (aEvent->type() == QEvent::WindowDeactivate) {
    if (fActive) {
      fActive = false;
      if (OnDeactivate) OnDeactivate(this);
    }
  }
  return QWidget::event(aEvent);
}

void TForm::closeEvent(QCloseEvent* aEvent) {
  aEvent->ignore();
  // Without border icons there is no close box: a window manager that still
  // offers one (or Alt+F4 there) closes nothing.
  if (aEvent->spontaneous() && !fBorderIcons) return;
  Close();
}

bool TForm::KeyFromChild(QObject* aWatched, QEvent* aEvent) {
  auto* w = qobject_cast<QWidget*>(aWatched);
  if (!w || w->window() != this || !isVisible() || !isEnabled()) return false;
  // Only where the key arrives: an unused key travels on to the parents, and the
  // application's filters see it again at each of them.
  if (w != (focusWidget() ? focusWidget() : this)) return false;
  auto* e = static_cast<QKeyEvent*>(aEvent);
  int key = e->key();
  const int shift = ShiftOf(int(e->modifiers()));
  if (KeyPreview && (OnKeyDown || OnKeyPress)) {
    if (DoKey(e)) return true;
  }
  QWidget* focus = focusWidget();
  // Then the focused control's own handlers.
  // Then the focused control's own handlers (the window's, when nothing has the focus).
  TControl* target = focus ? OwnerOf(focus) : this;
  if (target && (target != this || !KeyPreview) && target->DoKey(e)) return true;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (auto* b = qobject_cast<QAbstractButton*>(focus)) {
      b->click();
      return true;
    }
    if (TakesReturn(focus)) return false;
    if (TButton* d = DefaultButton()) {
      d->click();
      return true;
    }
    return false;
  }
  // Plain letters press the button they are the accelerator of, as long as the
  // focus is not on a control that takes text.
  const QString text = e->text();
  if ((shift & (ssCtrl | ssAlt)) == 0 && text.size() == 1 && text[0].isLetterOrNumber() &&
      !TakesText(focus))
    return PressAccelerator(text[0]);
  return false;
}

bool TForm::PressAccelerator(QChar aLetter) {
  for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || !b->isEnabled()) continue;
    const QChar acc = AcceleratorOf(b->text());
    if (!acc.isNull() && acc.toCaseFolded() == aLetter.toCaseFolded()) {
      b->click();
      return true;
    }
  }
  return false;
}

// --- timers ---------------------------------------------------------------------------------

TTimer::TTimer(TComponent* aOwner) : QObject(dynamic_cast<QObject*>(aOwner)), TComponent(aOwner) {
  ApplyInterval();
  QObject::connect(&fTimer, &QTimer::timeout, [this] { Fire(); });
}

void TTimer::SetEnabled(bool aValue) {
  fEnabled = aValue;
  ApplyInterval();
}

void TTimer::SetInterval(int aMiliSec) {
  fInterval = std::max(0, aMiliSec);
  ApplyInterval();
}

void TTimer::SetPrecise(bool aValue) {
  fTimer.setTimerType(aValue ? Qt::PreciseTimer : Qt::CoarseTimer);
}

void TTimer::SetSpeedup(int aDivisor) {
  fSpeedup = std::max(1, aDivisor);
  ApplyInterval();
}

// Qt restarts a running timer on a new interval; starting is left to a
// stopped one, so enabling again keeps the time already run.
void TTimer::ApplyInterval() {
  if (fInterval > 0 && fTimer.interval() != std::max(1, fInterval / fSpeedup))
    fTimer.setInterval(std::max(1, fInterval / fSpeedup));
  if (!fEnabled || fInterval == 0)
    fTimer.stop();
  else if (!fTimer.isActive())
    fTimer.start();
}

void TTimer::Fire() {
  if (OnTimer) OnTimer(this);
}

// --- screen -------------------------------------------------------------------------------------

TScreen::TScreen() {
  QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget*) {
    if (OnActiveControlChange) OnActiveControlChange();
  });
}

void TScreen::SetCursor(TCursor aCursor) {
  fCursor = aCursor;
  if (aCursor == crDefault) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return;
  }
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (aCursor == crHourGlass) shape = Qt::WaitCursor;
  if (aCursor == crAppStart) shape = Qt::BusyCursor;
  if (aCursor == crHandPoint) shape = Qt::PointingHandCursor;
  if (aCursor == crIBeam) shape = Qt::IBeamCursor;
  if (QGuiApplication::overrideCursor())
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  else
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

void TScreen::SetFixedScreen(const QRect& aWorkArea, const QSize& aResolution) {
  fFixedWorkArea = aWorkArea;
  fFixedResolution = aResolution;
}

QRect TScreen::WorkAreaRect() const {
  if (!fFixedWorkArea.isNull()) return fFixedWorkArea;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

int TScreen::Width() const {
  if (fFixedResolution.isValid()) return fFixedResolution.width();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
  if (fFixedResolution.isValid()) return fFixedResolution.height();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

int TScreen::PixelsPerInch() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInch()) : 96;
}

QStringList TScreen::Fonts() const { return sys::InstalledFonts(); }

TForm* TScreen::ActiveForm() const {
  if (auto* f = dynamic_cast<TForm*>(QApplication::activeModalWidget())) return f;
  return dynamic_cast<TForm*>(QApplication::activeWindow());
}

TControl* TScreen::ActiveControl() const { return TControl::Of(QApplication::focusWidget()); }

// --- application ------------------------------------------------------------------------------

namespace {

// Hands the application's hint timing to Qt's tool tips.
class THintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint aHint, const QStyleOption* aOption, const QWidget* aWidget,
                QStyleHintReturn* aReturn) const override {
    if (aHint == SH_ToolTip_WakeUpDelay) return Application()->HintPause;
    return QProxyStyle::styleHint(aHint, aOption, aWidget, aReturn);
  }
};

}  // namespace

void TApplication::SetHintTiming(int aPause, int aHidePause) {
  HintPause = aPause;
  HintHidePause = aHidePause;
  if (!dynamic_cast<THintStyle*>(QApplication::style())) QApplication::setStyle(new THintStyle);
}

void TApplication::Run() {
  if (!fTerminated) {
    if (MainForm && !MainForm->isVisible()) MainForm->ShowWindow();
    QApplication::exec();
  }
  fTerminated = false;
}
void TApplication::ProcessMessages() {
  // Utility code may run without an application object (tools, fuzz targets).
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TApplication::BringToFront() {
  if (MainForm) MainForm->BringToFront();
}

// exit, not quit: quit asks every window first, and a window whose close
// handler says no would keep the program alive.
void TApplication::Terminate() {
  fTerminated = true;
  QCoreApplication::exit(0);
}

TScreen* Screen() {
  static TScreen* screen = new TScreen();
  return screen;
}

TApplication* Application() {
  static TApplication* app = new TApplication();
  return app;
}

}  // namespace vcl
