#include "platform/widgets/uVclForms.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <optional>

#include "platform/widgets/uVclControls.h"

using namespace vcl;

namespace {

// Every modal test ends the loop itself after at most this long, so nothing hangs.
constexpr int cSafetyMs = 5000;

void Safety(TForm& aForm) {
  QTimer::singleShot(cSafetyMs, &aForm, [&aForm] {
    aForm.OnClose = nullptr;
    aForm.SetModalResult(mrAbort);
  });
}

TEST(FormTest, ShowModalRunsTimersAndReturnsTheResult) {
  TForm form(nullptr);
  int activations = 0;
  form.OnActivate = [&](TComponent*) { ++activations; };
  auto* timer = new TTimer(&form);
  timer->SetInterval(1);
  int ticks = 0;
  timer->OnTimer = [&](TComponent*) {
    if (++ticks == 3) form.SetModalResult(mrNo);
  };
  timer->SetEnabled(true);
  Safety(form);
  EXPECT_EQ(form.ShowModal(), mrNo);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(form.isVisible());
}

TEST(FormTest, CloseHandlerCanKeepTheModalWindowOpen) {
  TForm form(nullptr);
  int closes = 0;
  form.OnClose = [&](TComponent*, TCloseAction& aAction) {
    if (++closes == 1) aAction = caNone;
  };
  QTimer::singleShot(0, &form, [&] { form.Close(); });
  QTimer::singleShot(20, &form, [&] { form.Close(); });
  Safety(form);
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
}

TEST(FormTest, ShowModalOfAShowingWindowFails) {
  TForm form(nullptr);
  form.ShowWindow();
  EXPECT_THROW(form.ShowModal(), std::logic_error);
  form.Close();
  EXPECT_FALSE(form.isVisible());
}

// Keys go to the window first with key preview; a consumed key never reaches the edit.
TEST(FormTest, KeyPreviewSeesKeysFirstAndConsumes) {
  TForm form(nullptr);
  form.KeyPreview = true;
  auto* edit = new TEdit(&form);
  QList<int> seen;
  form.OnKeyDown = [&](TComponent*, int& aKey, int) {
    seen << aKey;
    if (aKey == Qt::Key_X) aKey = 0;
  };
  form.ShowWindow();
  edit->setFocus();
  QTest::keyClicks(edit, "axb");
  EXPECT_EQ(edit->Text(), "ab");
  // F2 is of no use to the edit and travels on to the window: still seen once.
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(seen, QList<int>({Qt::Key_A, Qt::Key_X, Qt::Key_B, Qt::Key_F2}));
  form.Close();
}

TEST(FormTest, EnterLettersAndSpacePressButtons) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  ok->SetCaption("&OK");
  ok->Default = true;
  auto* no = new TButton(&form);
  no->SetCaption("&Nein");
  auto* hidden = new TButton(&form);
  hidden->SetCaption("&Abbruch");
  hidden->Hide();
  auto* edit = new TEdit(&form);
  QStringList pressed;
  for (TButton* b : {ok, no, hidden}) b->OnClick = [&, b](TComponent*) { pressed << b->Caption(); };
  form.ShowWindow();

  no->setFocus();
  QTest::keyClick(no, Qt::Key_Return);  // the focused button
  QTest::keyClick(no, Qt::Key_Space);   // the focused button
  QTest::keyClick(no, Qt::Key_O);       // plain accelerator letter
  QTest::keyClick(no, Qt::Key_A);       // hidden button: nothing
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);  // the default button
  QTest::keyClick(edit, Qt::Key_N);       // an edit takes the letter
  EXPECT_EQ(pressed, QStringList({"&Nein", "&Nein", "&OK", "&OK"}));
  EXPECT_EQ(edit->Text(), "n");
  form.Close();
}

TEST(FormTest, ButtonWithModalResultEndsTheModalLoop) {
  TForm form(nullptr);
  auto* b = new TButton(&form);
  b->ModalResult = mrOk;
  QTimer::singleShot(0, &form, [b] { b->click(); });
  Safety(form);
  EXPECT_EQ(form.ShowModal(), mrOk);
}

// Enabling a running timer again keeps its time: it fires at its first time,
// not an interval after the second enabling.
TEST(TimerTest, EnablingARunningTimerDoesNotRestartIt) {
  TTimer timer(nullptr);
  timer.SetInterval(400);
  QElapsedTimer clock;
  qint64 firedAt = -1;
  timer.OnTimer = [&](TComponent*) {
    if (firedAt < 0) firedAt = clock.elapsed();
  };
  clock.start();
  timer.SetEnabled(true);
  QTimer::singleShot(300, [&] { timer.SetEnabled(true); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return firedAt >= 0; }, 2000));
  EXPECT_LT(firedAt, 650) << "restarted by the second enabling";
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
}

// Interval 0: enabled but silent (no busy loop); a real interval starts it.
TEST(TimerTest, IntervalZeroNeverFires) {
  TTimer timer(nullptr);
  int fired = 0;
  timer.OnTimer = [&](TComponent*) { ++fired; };
  timer.SetInterval(0);
  timer.SetEnabled(true);
  QTest::qWait(50);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timer.Enabled());
  timer.SetInterval(5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 2000));
}

// The kind the event loop registers the running timer with: coarse by
// default, precise once asked for and started again.
TEST(TimerTest, APreciseTimerIsRegisteredAsPrecise) {
  TForm owner(nullptr);
  TTimer timer(&owner);
  timer.SetInterval(200);
  const auto registered = [&timer]() -> std::optional<Qt::TimerType> {
    auto* qtimer = timer.findChild<QTimer*>();
    if (!qtimer) return std::nullopt;
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(qtimer);
    if (timers.size() != 1) return std::nullopt;
    return timers.front().timerType;
  };
  timer.SetEnabled(true);
  EXPECT_EQ(registered(), Qt::CoarseTimer);
  timer.SetEnabled(false);
  EXPECT_EQ(registered(), std::nullopt);
  timer.SetPrecise(true);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Precise());
  EXPECT_EQ(registered(), Qt::PreciseTimer);
  timer.SetEnabled(false);
}

TEST(ScreenTest, CursorKindsAndDefaultRestoresTheArrow) {
  Screen()->SetCursor(crHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen()->SetCursor(crAppStart);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  EXPECT_EQ(Screen()->Cursor(), crAppStart);
  Screen()->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScreenTest, ActiveControlChangeIsReported) {
  TForm form(nullptr);
  auto* a = new TEdit(&form);
  auto* b = new TEdit(&form);
  form.ShowWindow();
  QApplication::setActiveWindow(&form);  // the offscreen platform activates nothing itself
  a->SetFocus();
  int changes = 0;
  Screen()->OnActiveControlChange = [&] { ++changes; };
  b->SetFocus();
  Screen()->OnActiveControlChange = nullptr;
  EXPECT_GE(changes, 1);
  EXPECT_EQ(Screen()->ActiveControl(), b);
  form.Close();
}

TEST(ApplicationTest, HintTimingReachesTheToolTips) {
  Application()->SetHintTiming(250, 5000);
  EXPECT_EQ(Application()->HintPause, 250);
  EXPECT_EQ(Application()->HintHidePause, 5000);
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
}

}  // namespace

namespace {

// The application object owns the loop: the main window closing ends Run, also
// from within a modal window's loop.
TEST(ApplicationTest, ClosingTheMainWindowEndsRun) {
  for (const bool fromModal : {false, true}) {
    SCOPED_TRACE(fromModal ? "from a modal window" : "plain");
    TForm main(nullptr);
    TForm dialog(nullptr);
    Application()->MainForm = &main;
    bool safetyFired = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
      safetyFired = true;
      QCoreApplication::quit();
    });
    safety.start(cSafetyMs);
    int modal = mrNone;
    QTimer::singleShot(50, &main, [&] {
      if (!fromModal) {
        main.Close();
        return;
      }
      QTimer::singleShot(50, &main, [&] { main.Close(); });
      modal = dialog.ShowModal();
    });
    Application()->Run();
    Application()->MainForm = nullptr;
    EXPECT_FALSE(safetyFired);
    EXPECT_FALSE(main.isVisible());
    if (fromModal) {
      EXPECT_EQ(modal, mrCancel);
    }
  }
}

TEST(ApplicationTest, CloseRefusedByTheMainWindowKeepsRunning) {
  TForm main(nullptr);
  Application()->MainForm = &main;
  int closes = 0;
  main.OnClose = [&](TComponent*, TCloseAction& aAction) {
    if (++closes == 1) aAction = caNone;
  };
  QTimer::singleShot(20, &main, [&] { main.Close(); });
  QTimer::singleShot(80, &main, [&] {
    EXPECT_TRUE(main.isVisible());
    main.Close();
  });
  QTimer::singleShot(cSafetyMs, &main, [] { QCoreApplication::quit(); });
  Application()->Run();
  Application()->MainForm = nullptr;
  EXPECT_EQ(closes, 2);
}

}  // namespace

namespace {

// The program checking a tick box clicks it, as the suite's toolkit does; a
// radio button clicks when it becomes checked.
TEST(TickBoxTest, CheckedByTheProgramClicksOnAChange) {
  TForm form(nullptr);
  auto* tick = new TCheckBox(&form);
  auto* radio = new TRadioButton(&form);
  QStringList clicks;
  tick->OnClick = [&](TComponent*) { clicks << QString("tick %1").arg(tick->Checked()); };
  radio->OnClick = [&](TComponent*) { clicks << QString("radio %1").arg(radio->Checked()); };
  tick->SetChecked(true);
  tick->SetChecked(true);  // no change: no click
  tick->SetChecked(false);
  radio->SetChecked(true);
  radio->SetChecked(false);
  EXPECT_EQ(clicks, QStringList({"tick 1", "tick 0", "radio 1"}));
}

TEST(FormTest, TheDefaultButtonCarriesQtsDefaultMark) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  auto* other = new TButton(&form);
  ok->Default = true;
  form.ShowWindow();
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(other->isDefault());
  form.Close();
}

}  // namespace
