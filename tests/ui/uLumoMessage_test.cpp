/*
 * Exercises TfmLumoMessage, the modal message dialog: line breaks, scroll bars, button sets and
 * their layout, automatic closing, keys, cursor, look and read marks. Each test calls a Show
 * method through Run, which queues the test's actions to run once the modal loop is going. Run
 * also arms a safety timer that forces the window shut and fails the test if it does not close.
 * The fixture builds gLumo and one dialog per test, with both timers sped up by 1000. It deletes
 * the dialog before gLumo. ReadMarkTest adds the data settings file that the "read" tick box
 * stores its marks in.
 */
#include "ui/uLumoMessage.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "env/uIniFileUtils.h"
#include "env/uLumo_Common.h"
#include "platform/fs/uFs.h"
#include "platform/profile/uProfile.h"
#include "platform/sys/uSysMessage.h"
#include "tests/support/uTempDrives.h"

using namespace vcl;

namespace {

// Upper limit for any one showing; a window still open after 5000 ms is closed by force.
constexpr int cSafetyMs = 5000;

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    // The dialog goes before gLumo, which it was created with.
    delete fDlg;
    FreeAndNil(gLumo);
  }
  void Start() {
    gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
    fDlg = new TfmLumoMessage();
    // Seconds become milliseconds; the intervals keep their values.
    fDlg->TimerAutoClose->SetSpeedup(1000);
    fDlg->TimerClose->SetSpeedup(1000);
  }

  // Calls aShow; aAct runs once the window is open. A window still open after
  // the safety time is closed by force and the test fails.
  int Run(const std::function<int()>& aShow, const std::function<void()>& aAct) {
    // An answer not needed (no window came) dies with this call, never runs later
    // on the caller's finished stack.
    QObject answerScope;
    if (aAct) QTimer::singleShot(0, &answerScope, aAct);
    QTimer safety;
    safety.setSingleShot(true);
    // Clears OnClose so no close handler can hold the window, then sets modal result 99, which
    // ends the modal loop.
    QObject::connect(&safety, &QTimer::timeout, [this] {
      // When no window came up there is nothing to close, and fForced stays false.
      if (!fDlg->isVisible()) return;
      fForced = true;
      fDlg->OnClose = nullptr;
      fDlg->SetModalResult(99);
    });
    safety.start(cSafetyMs);
    const int result = aShow();
    // Reported in the calling test, so a forced close fails that test while its result is still
    // returned.
    EXPECT_FALSE(fForced) << "the window did not close by itself";
    return result;
  }

  // Keys go where the focus is, as the keyboard's do.
  void Key(int aKey) {
    QTest::keyClick(fDlg->focusWidget() ? fDlg->focusWidget() : fDlg, Qt::Key(aKey));
  }

  // Lists visible buttons as "name@left" in the fixed order Stopp, Abort, NO, Over, OK, whatever
  // their positions, e.g. "bbNO@347", "bbOK@447".
  QStringList VisibleButtons() const {
    QStringList names;
    for (TBitBtn* b : {fDlg->bbStopp, fDlg->bbAbort, fDlg->bbNO, fDlg->bbOver, fDlg->bbOK})
      if (b->Visible()) names << b->Name() + "@" + QString::number(b->Left());
    return names;
  }

  TTempDrives fDrives;
  TfmLumoMessage* fDlg = nullptr;
  bool fForced = false;
};

TEST_F(MessageTest, HashMarksBreakLines) {
  struct Case {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"eins#zwei", {"eins", "zwei"}},
      {"eins##zwei", {"eins", "", "zwei"}},
      {"ein Absatz ohne Umbruch", {"ein Absatz ohne Umbruch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QStringList shown;
    const int r = Run([&] { return fDlg->ShowOK(c.text); },
                      [&] {
                        shown = fDlg->MemoShow->Lines();
                        fDlg->bbOK->click();
                      });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(shown, c.lines);
    // InternerShowText keeps the text with each "#" turned into "\r\n"; "##" gives an empty line
    // between.
    EXPECT_EQ(fDlg->InternerShowText(), QString(c.text).replace("#", "\r\n"));
  }
}

TEST_F(MessageTest, MoreThanEightDisplayedLinesGiveAScrollBarUnlessAutomatic) {
  // Seven "Zeile#" plus "Zeile" make exactly eight lines; the nine-line text adds "#neun".
  const QString eight = QString("Zeile#").repeated(7) + "Zeile";
  const QString nine = eight + "#neun";
  // 80 repeats of "langes Wort " have no "#", so any ninth displayed line comes only from word
  // wrap.
  const QString wrapped = QString("langes Wort ").repeated(80);  // one line, wrapped
  struct Case {
    QString name;
    std::function<int(const QString&)> show;
    QString text;
    bool scrolls;
  } cases[] = {
      {"eight lines", [&](const QString& t) { return fDlg->ShowOK(t); }, eight, false},
      {"nine lines", [&](const QString& t) { return fDlg->ShowOK(t); }, nine, true},
      {"wrapped", [&](const QString& t) { return fDlg->ShowNoOK(t); }, wrapped, true},
      {"automatic", [&](const QString& t) { return fDlg->ShowMiliSec(20, t); }, nine, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Starts at ssBoth, a value no case expects, so a read that never happened fails.
    TScrollStyle bars = ssBoth;
    bool panelEnabled = false;
    Run([&] { return c.show(c.text); },
        [&] {
          bars = fDlg->MemoShow->ScrollBars();
          panelEnabled = fDlg->PanelMemo->Enabled();
          // The automatic case hides OK's click and closes by its own 20 ms timer.
          if (fDlg->bbOK->Visible()) fDlg->bbOK->click();
        });
    // Beyond eight displayed lines the box gets a vertical bar and its panel is enabled, except
    // for the automatic variant.
    EXPECT_EQ(bars, c.scrolls ? ssVertical : ssNone);
    EXPECT_EQ(panelEnabled, c.scrolls);
  }
}

TEST_F(MessageTest, AutomaticDelayIsClampedAndClosesWithTheFocusResult) {
  struct Case {
    int code;
    int ms;
    int interval;
    int result;
  } cases[] = {
      {12, 9, 5000, mrOk},      {12, 10, 10, mrOk},   {12, 30000, 30000, mrOk},
      {12, 30001, 5000, mrOk},  {12, -1, 5000, mrOk}, {15, 10000, 10000, mrOk},
      {17, 20000, 20000, mrNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("code %1, %2 ms").arg(c.code).arg(c.ms).toStdString());
    int interval = 0;
    QString caption;
    const int r = Run(
        [&] {
          if (c.code == 12) return fDlg->ShowMiliSec(c.ms, "auto");
          if (c.code == 15) return fDlg->ShowMiliSecNoOK(c.ms, "auto");
          return fDlg->ShowMiliSecOkNO(c.ms, "auto");
        },
        [&] {
          interval = fDlg->TimerAutoClose->Interval();
          caption = fDlg->Caption();
        });
    EXPECT_EQ(interval, c.interval);
    // The close timer is always 300, whatever delay was asked for.
    EXPECT_EQ(fDlg->TimerClose->Interval(), 300);
    EXPECT_EQ(caption, "Lumosoft Dialog-Anzeige / Automatik");
    EXPECT_EQ(r, c.result);
  }
}

// Answered before its time: the automatic close must not carry over to the
// next message.
TEST_F(MessageTest, AnAnsweredAutomaticMessageLeavesNoTimerRunning) {
  // Answered by OK before its 100 ms run out.
  EXPECT_EQ(Run([&] { return fDlg->ShowMiliSec(100, "auto"); }, [&] { fDlg->bbOK->click(); }),
            mrOk);
  EXPECT_FALSE(fDlg->TimerAutoClose->Enabled());
  EXPECT_FALSE(fDlg->TimerClose->Enabled());
  bool openLater = false;
  Run([&] { return fDlg->ShowOK("next"); },
      [&] {
        // Sped up, a leftover 100 ms timer would have fired long before 500 ms, so the window
        // still being open shows that none carried over.
        QTimer::singleShot(500, fDlg, [&] {
          openLater = fDlg->isVisible();
          fDlg->bbOK->click();
        });
      });
  EXPECT_TRUE(openLater);
}

TEST_F(MessageTest, ButtonSetsAreLaidOutFromTheRightWithTheirFocus) {
  struct Case {
    int code;
    QStringList buttons;
    QString focus;
  } cases[] = {
      {1, {"bbOK@447"}, "bbOK"},
      {10, {"bbNO@347", "bbOK@447"}, "bbOK"},
      {11, {"bbNO@447", "bbOK@347"}, "bbNO"},
      {14, {"bbAbort@247", "bbNO@347", "bbOK@447"}, "bbOK"},
      {16, {"bbAbort@247", "bbOver@347", "bbOK@447"}, "bbOK"},
      {12, {"bbStopp@247", "bbAbort@347", "bbOK@447"}, "bbOK"},
      {15, {"bbStopp@247", "bbNO@347", "bbOK@447"}, "bbOK"},
      {17, {"bbNO@447", "bbOK@347"}, "bbNO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    QStringList buttons;
    QString focus;
    bool label = false;
    Run(
        [&] {
          switch (c.code) {
            case 1:
              return fDlg->ShowOK("x");
            case 10:
              return fDlg->ShowNoOK("x");
            case 11:
              return fDlg->ShowOKNo("x");
            case 14:
              return fDlg->ShowAbortNoOK("x");
            case 16:
              return fDlg->ShowAbortOverOK("x");
            case 12:
              return fDlg->ShowMiliSec(50, "x");
            case 15:
              return fDlg->ShowMiliSecNoOK(50, "x");
            default:
              return fDlg->ShowMiliSecOkNO(50, "x");
          }
        },
        [&] {
          buttons = VisibleButtons();
          if (TControl* f = fDlg->ActiveControl()) focus = f->Name();
          label = fDlg->lbAutomatik->Visible();
          // The automatic sets (12, 15, 17) close themselves, so only the others are clicked.
          if (c.code != 12 && c.code != 15 && c.code != 17) fDlg->bbOK->click();
        });
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(label, c.code == 12 || c.code == 15 || c.code == 17);
  }
}

TEST_F(MessageTest, StoppHoldsTheWindowAndF1ThenActsByButtonSet) {
  // Code 12: after Stopp the timer does nothing, F1 does nothing, OK closes.
  bool openAfterTimer = false;
  bool stoppEnabled = true;
  int r = Run([&] { return fDlg->ShowMiliSec(10000, "x"); },
              [&] {
                // On code 12, F1 acts as Stopp and disables the Stopp button.
                Key(Qt::Key_F1);
                stoppEnabled = fDlg->bbStopp->Enabled();
                // Fire runs the timer's handler at once. After Stopp it closes nothing and hides
                // the automatic label.
                fDlg->TimerAutoClose->Fire();
                QTimer::singleShot(20, fDlg, [&] {
                  openAfterTimer = fDlg->isVisible() && !fDlg->lbAutomatik->Visible();
                  // A second F1 under code 12 does nothing; only the OK click ends the showing.
                  Key(Qt::Key_F1);
                  QTimer::singleShot(20, fDlg, [&] { fDlg->bbOK->click(); });
                });
              });
  EXPECT_FALSE(stoppEnabled);
  EXPECT_TRUE(openAfterTimer);
  EXPECT_EQ(fDlg->Caption(), "Lumosoft Dialog-Anzeige / Automatik");
  EXPECT_EQ(r, mrOk);

  // Code 15: the second F1 presses Nein.
  r = Run([&] { return fDlg->ShowMiliSecNoOK(10000, "x"); },
          [&] {
            Key(Qt::Key_F1);
            fDlg->TimerAutoClose->Fire();
            QTimer::singleShot(20, fDlg, [&] { Key(Qt::Key_F1); });
          });
  EXPECT_EQ(r, mrNo);
}

// Coming back to the window runs the set-up again: Stopp is undone and the delay restarts.
TEST_F(MessageTest, ReactivationRunsTheSetUpAgain) {
  bool stoppEnabledAgain = false;
  bool labelAgain = false;
  const int r = Run([&] { return fDlg->ShowMiliSecNoOK(10000, "x"); },
                    [&] {
                      fDlg->bbStopp->click();
                      // Deactivation then activation is what reruns the set-up, which re-enables
                      // Stopp and shows the label again.
                      QEvent off(QEvent::WindowDeactivate);
                      QCoreApplication::sendEvent(fDlg, &off);
                      QEvent on(QEvent::WindowActivate);
                      QCoreApplication::sendEvent(fDlg, &on);
                      stoppEnabledAgain = fDlg->bbStopp->Enabled();
                      labelAgain = fDlg->lbAutomatik->Visible();
                      fDlg->TimerAutoClose->Fire();  // fStoppen stays: no closing
                      QTimer::singleShot(20, fDlg, [&] { fDlg->bbNO->click(); });
                    });
  EXPECT_TRUE(stoppEnabledAgain);
  EXPECT_TRUE(labelAgain);
  EXPECT_EQ(r, mrNo);
}

TEST_F(MessageTest, TheLastPressBeforeTheCloseTimerWins) {
  int r = Run([&] { return fDlg->ShowNoOK("x"); },
              [&] {
                // Both presses come before the close timer, and the result is that of the later
                // press.
                fDlg->bbOK->click();
                fDlg->bbNO->click();
              });
  EXPECT_EQ(r, mrNo);
  // Stopp after OK, before the close timer: the window stays for the next press.
  r = Run([&] { return fDlg->ShowMiliSec(10000, "x"); },
          [&] {
            fDlg->bbOK->click();
            fDlg->bbStopp->click();
            QTimer::singleShot(30, fDlg, [&] {
              if (fDlg->isVisible()) fDlg->bbAbort->click();
            });
          });
  // The Abbruch click is only made if Stopp kept the window open, so mrAbort proves that it did.
  EXPECT_EQ(r, mrAbort);
}

TEST_F(MessageTest, FunctionKeysEscAndLettersPressVisibleButtonsOnly) {
  struct Case {
    int code;
    QList<int> keys;
    int result;
  } cases[] = {
      {16, {Qt::Key_F6}, mrCancel},
      {16, {Qt::Key_Escape}, mrAbort},
      {14, {Qt::Key_F6, Qt::Key_F10}, mrOk},  // no Überschr. in this set
      {10, {Qt::Key_Escape, Qt::Key_N}, mrNo},
      {16, {Qt::Key_B}, mrCancel},
      {1, {Qt::Key_F1, Qt::Key_Escape, Qt::Key_Return}, mrOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const int r = Run(
        [&] {
          if (c.code == 16) return fDlg->ShowAbortOverOK("x");
          if (c.code == 14) return fDlg->ShowAbortNoOK("x");
          if (c.code == 10) return fDlg->ShowNoOK("x");
          return fDlg->ShowOK("x");
        },
        [&] {
          for (int k : c.keys) Key(k);
        });
    EXPECT_EQ(r, c.result);
  }
}

TEST_F(MessageTest, AShowWhileOpenReturnsNoAtOnceAndReplacesTheText) {
  int inner = -1;
  const int outer = Run([&] { return fDlg->ShowOK("erste"); },
                        [&] {
                          // The inner Show returns mrNo without a second modal loop, yet takes
                          // over the text and the button set 10.
                          inner = fDlg->ShowNoOK("zweite");
                          fDlg->bbOK->click();
                        });
  EXPECT_EQ(inner, mrNo);
  EXPECT_EQ(outer, mrOk);
  EXPECT_EQ(fDlg->InternerShowText(), "zweite");
  EXPECT_EQ(fDlg->InternerShowButton(), 10);
}

TEST_F(MessageTest, MouseOverAButtonGivesTheHandCursor) {
  // Both start at the opposite of the expected value so a missing read shows.
  TCursor before = crHandPoint, after = crDefault;
  Run([&] { return fDlg->ShowOK("x"); },
      [&] {
        before = fDlg->bbOK->Cursor();
        QTest::mouseMove(fDlg->bbOK, QPoint(5, 5));
        after = fDlg->bbOK->Cursor();
        fDlg->bbOK->click();
      });
  EXPECT_EQ(before, crDefault);
  EXPECT_EQ(after, crHandPoint);
  // The Qt cursor shape agrees with the control's own cursor value.
  EXPECT_EQ(fDlg->bbOK->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MessageTest, CursorIsTheArrowAfterAMessage) {
  // An hourglass set before the message is gone afterwards, with no override cursor left on the
  // application.
  Screen()->SetCursor(crHourGlass);
  Run([&] { return fDlg->ShowOK("x"); }, [&] { fDlg->bbOK->click(); });
  EXPECT_EQ(Screen()->Cursor(), crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Lime window, white text box, buttons at the right; LUMO_SCREENSHOT names a
// PNG file to keep the picture.
TEST_F(MessageTest, LooksLimeWithAWhiteBoxAndButtonsAtTheRight) {
  QImage shot;
  Run([&] { return fDlg->ShowAbortOverOK("Die Rechnung wurde gedruckt.#Zweite Zeile##Ende"); },
      [&] {
        shot = fDlg->grab().toImage();
        fDlg->bbOK->click();
      });
  // Dividing by the device pixel ratio compares logical sizes, so the check holds on high-DPI
  // screens too.
  ASSERT_EQ(shot.size() / shot.devicePixelRatio(), QSize(552, 210));
  const QColor lime(0, 255, 0);
  EXPECT_EQ(shot.pixelColor(2, 158), lime);                 // between box and buttons
  EXPECT_EQ(shot.pixelColor(60, 200), lime);                // below the automatic label's place
  EXPECT_EQ(shot.pixelColor(300, 140), QColor(Qt::white));  // inside the text box
  EXPECT_NE(shot.pixelColor(497, 182), lime);               // the OK button
  EXPECT_NE(shot.pixelColor(297, 182), lime);               // Abbruch
  EXPECT_EQ(shot.pixelColor(150, 165), lime);               // no button left of R - 3W
  // The picture is only saved when LUMO_SCREENSHOT is set and not empty.
  if (const QByteArray path = qgetenv("LUMO_SCREENSHOT"); !path.isEmpty()) {
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
  }
}

// As the message sink: an OK request shows the OK set, a timed one the
// automatic set; both with the "#" breaks made line breaks.
TEST_F(MessageTest, RequestsOfTheSinkTakeTheirButtonSet) {
  struct TCase {
    sys::TMessageRequest fRequest;
    int fButtonSet;
  };
  // A plain request gets set 1; the one with true and 10000 gets the automatic set 12.
  for (const TCase& c : {TCase{{"mit#OK"}, 1}, TCase{{"im#Dialog", true, 10000}, 12}}) {
    SCOPED_TRACE(c.fButtonSet);
    int set = 0;
    const int r = Run([&] { return fDlg->ShowRequest(c.fRequest); },
                      [&] {
                        set = fDlg->InternerShowButton();
                        fDlg->bbOK->click();
                      });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(set, c.fButtonSet);
    EXPECT_EQ(fDlg->InternerShowText(), QString(c.fRequest.Anzeige).replace("#", "\r\n"));
  }
}

TEST_F(MessageTest, DebugFlagsPrefixTheText) {
  // The directories must exist before the dialog and gLumo are made, so both are freed and Start
  // runs again after creating them.
  delete fDlg;
  FreeAndNil(gLumo);
  ASSERT_TRUE(fs::ForceDirectories("C:\\Prov\\Debug"));
  ASSERT_TRUE(fs::ForceDirectories("C:\\LumoCode\\Debug"));
  Start();
  QStringList shown;
  Run([&] { return fDlg->ShowOK("Hallo"); },
      [&] {
        shown = fDlg->MemoShow->Lines();
        fDlg->bbOK->click();
      });
  // The prefix line names both debug directories found, then the message follows on its own line.
  EXPECT_EQ(shown, QStringList({"Debug Prov,LumoCode, Information:", "Hallo"}));
}

// --- read marks ---------------------------------------------------------------------------------

class ReadMarkTest : public MessageTest {
 protected:
  void MakeDataIni() {
    ASSERT_TRUE(fs::ForceDirectories(gLumo->DirDataMitDbNr()));
    // Writing one value creates the data settings file, which read marks need before they can be
    // stored.
    ASSERT_TRUE(profile::WriteString(gLumo->DataIniFilename(), "GENERAL", "X", "1"));
  }
  // Shows with the tick box ticked and OK; tells whether the window was shown.
  bool ShowTicked(const QString& aKey, int& aResult, bool* aWasTicked = nullptr) {
    bool shown = false;
    aResult = Run([&] { return fDlg->ShowOkGelesen("Neu#seit heute", aKey); },
                  [&] {
                    // Showing tells whether the tick box was actually on screen in this showing.
                    shown = fDlg->checkboxGelesen->Showing();
                    if (aWasTicked) *aWasTicked = fDlg->checkboxGelesen->Checked();
                    fDlg->checkboxGelesen->SetChecked(true);
                    fDlg->bbOK->click();
                  });
    return shown;
  }
};

TEST_F(ReadMarkTest, TickedMessageIsStoredAndNotShownAgain) {
  MakeDataIni();
  int r = 0;
  EXPECT_TRUE(ShowTicked("INFO2025", r));
  EXPECT_EQ(r, mrOk);
  const QString mark = TIniFileUtils().LoadFromData("ANZEIGE", "INFO2025", "");
  // A ticked, confirmed message leaves a non-empty value under ANZEIGE for its key.
  EXPECT_FALSE(mark.trimmed().isEmpty());
  EXPECT_FALSE(ShowTicked("INFO2025", r));
  // Once marked, the same key is not shown again and returns mrNo.
  EXPECT_EQ(r, mrNo);
  // Another key is still shown; the tick box never hides after other messages.
  EXPECT_TRUE(ShowTicked("INFO2026", r));
  Run([&] { return fDlg->ShowOK("x"); },
      [&] {
        EXPECT_FALSE(fDlg->checkboxGelesen->Visible());
        fDlg->bbOK->click();
      });
}

TEST_F(ReadMarkTest, ACallThatFindsTheWindowOpenStoresNoMark) {
  MakeDataIni();
  int inner = -1;
  Run([&] { return fDlg->ShowOK("offen"); },
      [&] {
        fDlg->checkboxGelesen->SetChecked(true);
        inner = fDlg->ShowOkGelesen("x", "INFO");
        fDlg->bbOK->click();
      });
  EXPECT_EQ(inner, mrNo);
  // The call that found the window open returned mrNo and wrote nothing under ANZEIGE.
  EXPECT_EQ(TIniFileUtils().LoadFromData("ANZEIGE", "INFO", ""), "");
}

TEST_F(ReadMarkTest, EmptyKeyAlwaysShowsAndStoresNothing) {
  MakeDataIni();
  int r = 0;
  EXPECT_TRUE(ShowTicked("", r));
  EXPECT_TRUE(ShowTicked("", r));
  // An empty key is shown every time and never adds a key under ANZEIGE.
  EXPECT_EQ(profile::Keys(gLumo->DataIniFilename(), "ANZEIGE"), QStringList());
}

TEST_F(ReadMarkTest, WithoutDataSettingsFileTickingHasNoLastingEffect) {
  int r = 0;
  bool ticked = false;
  EXPECT_TRUE(ShowTicked("INFO", r, &ticked));
  // The first showing starts unticked; the tick made in it is still set at the second showing.
  EXPECT_FALSE(ticked);
  EXPECT_TRUE(ShowTicked("INFO", r, &ticked));
  EXPECT_TRUE(ticked);  // the box keeps its state between showings
  // Without the data settings file, ticking never creates it.
  EXPECT_FALSE(fs::FileExists(gLumo->DataIniFilename()));
}

}  // namespace
