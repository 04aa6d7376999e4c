/*
 * Drives a TFeldfocus object through real Qt windows and checks what it does to field colours,
 * caret, selection and focus moves, and which control name it reports as last active. Each test
 * builds a TFocusForm whose form-level key handlers forward to the fixture's focus object. It then
 * shows and activates the form, sends keys or mouse events with QTest and inspects the controls. A
 * form tag of 65000 is the case the tests call an open window, and 0 a closed one. A negative app
 * status on gLumo is the failed start, under which keys and colours are left alone.
 */
#include "ui/uFeldfocus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "env/uLumo_Common.h"
#include "platform/rtl/uRtl.h"
#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclForms.h"
#include "tests/support/uTempDrives.h"

using namespace vcl;

namespace {

// White marks the focused field. The other two are what a field takes when focus leaves it, on an
// open and on a closed window; cFeldClose is also every field's starting colour.
const QColor cWhite(255, 255, 255);
const QColor cFeldOpen(228, 255, 179);
const QColor cFeldClose(255, 255, 191);

// A window as the suite builds them: the focus object hears its keys first.
class TFocusForm : public TForm {
 public:
  TFocusForm(TFeldfocus& aFocus, int aTag) : TForm(nullptr) {
    SetName("fmFocus");
    Tag = aTag;
    SetClientSize(400, 300);
    // Key preview lets the form's OnKeyDown see each key before the focused control does, which is
    // how an arrow can move focus without ever reaching the edit.
    KeyPreview = true;
    OnKeyDown = [&aFocus](TComponent*, int& aKey, int aShift) {
      // The Shift state is stored before the key is handled. KeyPressEnterInTab gets only the
      // character, so Shift+Enter can only be told from plain Enter through this stored state.
      aFocus.SetShiftIsPressed(aShift & ssShift);
      aFocus.KeyDownPfeilInTab(aKey, aShift);
    };
    OnKeyPress = [&aFocus](TComponent*, QChar& aKey) { aFocus.KeyPressEnterInTab(aKey); };
    // Controls stack 30 pixels apart from top 10. Created in this order, they tab as edEins,
    // edZwei, cbEins, cbZwei, bbOK, the sequence the Tab and arrow tests follow.
    edEins = Make<TEdit>("edEins", 10);
    edZwei = Make<TEdit>("edZwei", 40);
    cbEins = Make<TComboBox>("cbEins", 70);
    cbZwei = Make<TComboBox>("cbZwei", 100);
    bbOK = Make<TButton>("bbOK", 130);
    // "Muster AG Basel" has 15 characters; the search test counts positions in it.
    for (TEdit* e : {edEins, edZwei}) e->SetText("Muster AG Basel");
    for (TComboBox* c : {cbEins, cbZwei}) c->SetItems({"Fach 1", "Fach 2"});
    // cbEins starts on item 0 so the down-arrow test can see that its choice did not change.
    cbEins->SetItemIndex(0);
    for (TControl* c : QList<TControl*>{edEins, edZwei, cbEins, cbZwei}) c->SetColor(cFeldClose);
  }
  // Creates a child of this form at x 10 with the given top, 200 by 24, and names it. The form
  // owns it and deletes it with itself.
  template <class T>
  T* Make(const QString& aName, int aTop) {
    auto* c = new T(this);
    c->SetName(aName);
    c->SetBounds(10, aTop, 200, 24);
    return c;
  }
  void ShowActive() {
    ShowWindow();
    activateWindow();
    // Focus and activation events only reach an active window. A failed ASSERT here returns only
    // from this helper.
    ASSERT_TRUE(QTest::qWaitForWindowActive(this));
  }

  TEdit* edEins;
  TEdit* edZwei;
  TComboBox* cbEins;
  TComboBox* cbZwei;
  TButton* bbOK;
};

class FocusTest : public ::testing::Test {
 protected:
  // A fresh gLumo for each test, so an app status set by one test never reaches the next.
  void SetUp() override { gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE"); }
  void TearDown() override {
    // Restores the real clock, which the 500 ms click test replaces with its own counter.
    rtl::SetClock({});
    FreeAndNil(gLumo);
  }
  // Focus as the user gives it, and the focus object has seen it.
  static void FocusOn(TControl* aControl) {
    aControl->SetFocus();
    // SetFocus may be handled later by the window system, so this waits up to 2000 ms for the
    // focus to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return aControl->Focused(); }, 2000));
  }

  TTempDrives fDrives;
  // Forms are locals of the test bodies and their lambdas hold a reference to this member, so it
  // outlives every form.
  TFeldfocus fFocus;
};

TEST_F(FocusTest, TabbingBetweenTwoComboBoxesOnAnOpenWindow) {
  TFocusForm f(fFocus, 65000);
  f.ShowActive();
  FocusOn(f.cbEins);
  EXPECT_EQ(f.cbEins->Color(), cWhite);
  EXPECT_EQ(fFocus.LastActiveControlName(), "cbEins");
  QTest::keyClick(f.cbEins, Qt::Key_Tab);
  ASSERT_TRUE(f.cbZwei->Focused());
  // On an open window the field left behind takes cFeldOpen instead of returning to cFeldClose.
  EXPECT_EQ(f.cbEins->Color(), cFeldOpen);
  EXPECT_EQ(f.cbZwei->Color(), cWhite);
  EXPECT_EQ(fFocus.LastActiveControlName(), "cbZwei");
  // To a button: the field rests, no field is white.
  QTest::keyClick(f.cbZwei, Qt::Key_Tab);
  ASSERT_TRUE(f.bbOK->Focused());
  EXPECT_EQ(f.cbZwei->Color(), cFeldOpen);
  // Focus on a button clears the name instead of keeping the last field's.
  EXPECT_EQ(fFocus.LastActiveControlName(), "");
  f.Close();
}

TEST_F(FocusTest, AnOpenWindowPutsTheCaretOfTheFieldLeftAtTheEnd) {
  TFocusForm f(fFocus, 65000);
  f.ShowActive();
  FocusOn(f.edEins);
  // Caret at 3 with nothing selected, so a move to the end shows as SelStart 15.
  f.edEins->SetSelection(3, 0);
  QTest::keyClick(f.edEins, Qt::Key_Tab);
  ASSERT_TRUE(f.edZwei->Focused());
  EXPECT_EQ(f.edEins->Color(), cFeldOpen);
  EXPECT_EQ(f.edEins->SelStart(), f.edEins->Text().size());
  EXPECT_EQ(f.edEins->SelLength(), 0);
  f.Close();
}

TEST_F(FocusTest, AClosedWindowKeepsTheCaretAndReactivationChangesNothing) {
  TFocusForm f(fFocus, 0);
  f.ShowActive();
  FocusOn(f.edEins);
  EXPECT_EQ(f.edEins->Color(), cWhite);
  f.edEins->SetSelection(3, 0);
  QTest::keyClick(f.edEins, Qt::Key_Tab);
  ASSERT_TRUE(f.edZwei->Focused());
  EXPECT_EQ(f.edEins->Color(), cFeldClose);
  // The colour goes back to cFeldClose rather than cFeldOpen.
  EXPECT_EQ(f.edEins->SelStart(), 3);  // not moved on a closed window
  EXPECT_EQ(f.edZwei->Color(), cWhite);
  // The caret is set at 2 so the check after reactivation can show it was not moved.
  f.edZwei->SetSelection(2, 0);

  // Another window takes the focus, then ours comes back with the same field.
  QWidget other;
  // A second top-level window takes activation away from the form.
  other.resize(100, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // Qt gives the focus back to the form's last focused widget on activation; the wait covers its
  // delivery.
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.edZwei->Focused(); }, 2000));
  EXPECT_EQ(f.edZwei->Color(), cWhite);
  EXPECT_EQ(f.edEins->Color(), cFeldClose);
  EXPECT_EQ(f.edZwei->SelStart(), 2);
  EXPECT_EQ(fFocus.LastActiveControlName(), "edZwei");
  f.Close();
}

TEST_F(FocusTest, CheckSetFocusOnlyForControlsThatCanTakeIt) {
  TFocusForm f(fFocus, 0);
  auto* hidden = f.Make<TButton>("bbHidden", 160);
  hidden->Hide();
  auto* disabled = f.Make<TButton>("bbDisabled", 190);
  disabled->SetEnabled(false);
  auto* speed = f.Make<TSpeedButton>("sbSchnell", 220);
  // A speed button with a group index is pressed down instead of focused, so focus stays on
  // edEins.
  speed->SetGroupIndex(1);
  auto* hiddenSpeed = f.Make<TSpeedButton>("sbVersteckt", 250);
  hiddenSpeed->SetGroupIndex(2);
  hiddenSpeed->Hide();
  auto* label = f.Make<TLabel>("lbText", 280);
  f.ShowActive();
  FocusOn(f.edEins);

  EXPECT_FALSE(fFocus.CheckSetFocus(hidden));
  EXPECT_FALSE(fFocus.CheckSetFocus(disabled));
  EXPECT_FALSE(fFocus.CheckSetFocus(label));
  // Null, hidden, disabled and label controls all return false and leave the focus where it was.
  EXPECT_FALSE(fFocus.CheckSetFocus(nullptr));
  EXPECT_TRUE(f.edEins->Focused());

  EXPECT_TRUE(fFocus.CheckSetFocus(speed));
  EXPECT_TRUE(speed->Down());
  EXPECT_TRUE(f.edEins->Focused());
  EXPECT_FALSE(fFocus.CheckSetFocus(hiddenSpeed));
  EXPECT_FALSE(hiddenSpeed->Down());

  EXPECT_TRUE(fFocus.CheckSetFocus(f.bbOK));
  EXPECT_TRUE(f.bbOK->Focused());
  // With true the focus stays on bbOK; with false it moves to cbZwei.
  fFocus.AutoFocus(f.cbZwei, true);
  EXPECT_TRUE(f.bbOK->Focused());
  fFocus.AutoFocus(f.cbZwei, false);
  EXPECT_TRUE(f.cbZwei->Focused());
  f.Close();
}

TEST_F(FocusTest, ArrowsAndEnterMoveBetweenFields) {
  TFocusForm f(fFocus, 0);
  int keysAtEdit = 0;
  // Counts every key that reaches the edit's own handler.
  f.edZwei->OnKeyDown = [&](TComponent*, int&, int) { ++keysAtEdit; };
  f.ShowActive();

  FocusOn(f.edZwei);
  QTest::keyClick(f.edZwei, Qt::Key_Up);
  EXPECT_TRUE(f.edEins->Focused());
  EXPECT_EQ(keysAtEdit, 0);  // the key did not reach the edit

  FocusOn(f.edZwei);
  QTest::keyClick(f.edZwei, Qt::Key_Down);
  EXPECT_TRUE(f.cbEins->Focused());
  // A drop-down list moves on instead of changing its choice.
  QTest::keyClick(f.cbEins, Qt::Key_Down);
  EXPECT_TRUE(f.cbZwei->Focused());
  EXPECT_EQ(f.cbEins->ItemIndex(), 0);
  // With a modifier the arrow is the control's.
  QTest::keyClick(f.cbZwei, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_TRUE(f.cbZwei->Focused());

  FocusOn(f.edEins);
  QTest::keyClick(f.edEins, Qt::Key_Return);
  EXPECT_TRUE(f.edZwei->Focused());
  // Shift+Enter moves back to the previous field.
  QTest::keyClick(f.edZwei, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_TRUE(f.edEins->Focused());
  // Enter on a button presses it unless Shift is held.
  int pressed = 0;
  f.bbOK->OnClick = [&](TComponent*) { ++pressed; };
  FocusOn(f.bbOK);
  QTest::keyClick(f.bbOK, Qt::Key_Return);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(f.bbOK->Focused());
  // Shift+Enter does not click the button but moves focus back to cbZwei, the control before it.
  QTest::keyClick(f.bbOK, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(f.cbZwei->Focused());

  // A failed start leaves the keys alone.
  gLumo->SetAppStatus(-5);
  FocusOn(f.edZwei);
  QTest::keyClick(f.edZwei, Qt::Key_Up);
  EXPECT_TRUE(f.edZwei->Focused());
  f.Close();
}

// The suite's edits call CheckSelectAll with 1 on entering, 2 on a click and 3
// on leaving; the click arrives with the mouse button's release.
class TClickFilter : public QObject {
 public:
  TClickFilter(TFeldfocus& aFocus, TEdit* aEdit) : fFocus(aFocus), fEdit(aEdit) {
    // The filter sees the edit's events before the edit handles them.
    aEdit->installEventFilter(this);
    aEdit->OnEnter = [this](TComponent* aSender) { fFocus.CheckSelectAll(aSender, 1); };
    aEdit->OnExit = [this](TComponent* aSender) { fFocus.CheckSelectAll(aSender, 3); };
  }
  bool eventFilter(QObject*, QEvent* aEvent) override {
    // The release changes no selection: the click's handler may run first.
    if (aEvent->type() == QEvent::MouseButtonRelease) fFocus.CheckSelectAll(fEdit, 2);
    // Returning false passes the release on, so the edit still places its caret.
    return false;
  }

 private:
  TFeldfocus& fFocus;
  TEdit* fEdit;
};

TEST_F(FocusTest, TheFirstClickWithin500MsKeepsTheTextSelected) {
  // TDateTime counts days, so adding fractions of a day moves this fixed clock forward.
  rtl::TDateTime now = 46000.5;
  rtl::SetClock([&] { return now; });
  // One millisecond in days: 1 / (24 * 60 * 60 * 1000) = 1 / 86,400,000.
  const double ms = 1.0 / (24.0 * 60 * 60 * 1000);
  TFocusForm f(fFocus, 65000);
  TClickFilter filter(fFocus, f.edZwei);
  f.ShowActive();
  const QPoint inside(60, 12);
  struct Case {
    int line;
    int afterMs;
    bool allSelected;
  } cases[] = {{__LINE__, 100, true}, {__LINE__, 500, true}, {__LINE__, 600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Focus is first put elsewhere, so the press on edZwei is an entry and the edit calls
    // CheckSelectAll with 1.
    FocusOn(f.edEins);
    QTest::mousePress(f.edZwei, Qt::LeftButton, {}, inside);
    ASSERT_TRUE(f.edZwei->Focused());
    // The clock advances between press and release, and the release is what calls CheckSelectAll
    // with 2.
    now += c.afterMs * ms;
    QTest::mouseRelease(f.edZwei, Qt::LeftButton, {}, inside);
    if (c.allSelected) {
      EXPECT_EQ(f.edZwei->SelLength(), f.edZwei->Text().size());
    } else {
      EXPECT_EQ(f.edZwei->SelLength(), 0);
      // Without the selection kept, the caret lands at the click point 60 pixels in, strictly
      // inside the text.
      EXPECT_GT(f.edZwei->SelStart(), 0);
      EXPECT_LT(f.edZwei->SelStart(), f.edZwei->Text().size());
    }
    // A second click places the caret as usual.
    QTest::mouseClick(f.edZwei, Qt::LeftButton, {}, inside);
    EXPECT_EQ(f.edZwei->SelLength(), 0);
  }
  f.Close();
}

TEST_F(FocusTest, SelectNoneAndTheSearchPosition) {
  TFocusForm f(fFocus, 0);
  f.ShowActive();
  FocusOn(f.edEins);
  f.edEins->SelectAll();
  // On an edit, CheckSelectNone drops the selection and puts the caret at the end (15); a combo
  // box gets false.
  EXPECT_TRUE(fFocus.CheckSelectNone(f.edEins));
  EXPECT_EQ(f.edEins->SelLength(), 0);
  EXPECT_EQ(f.edEins->SelStart(), f.edEins->Text().size());
  EXPECT_FALSE(fFocus.CheckSelectNone(f.cbEins));

  // "Muster AG Basel": "ag " found at 8 (from 1); the selection starts one after it.
  EXPECT_TRUE(fFocus.CursorPosBerechnenUndSetzen("ag ", f.edEins));
  // The match ignores case, since "ag " finds "AG ". 0-based position 10 is the "B" of "Basel",
  // and the length 15 - 10 = 5 selects "Basel" to the end.
  EXPECT_EQ(f.edEins->SelStart(), 8 + 2);
  EXPECT_EQ(f.edEins->SelLength(), f.edEins->Text().size() - 10);
  // Text not found, an empty search text and a combo box all return false.
  EXPECT_FALSE(fFocus.CursorPosBerechnenUndSetzen("Zürich", f.edEins));
  EXPECT_FALSE(fFocus.CursorPosBerechnenUndSetzen("", f.edEins));
  EXPECT_FALSE(fFocus.CursorPosBerechnenUndSetzen("Fach", f.cbEins));
  f.Close();
}

TEST_F(FocusTest, AFailedStartLeavesTheColours) {
  // The status is set before the form is built and shown, so the focus object already sees the
  // failed start on entry.
  gLumo->SetAppStatus(-9);
  TFocusForm f(fFocus, 65000);
  f.ShowActive();
  FocusOn(f.edEins);
  // The focused field stays cFeldClose instead of turning white.
  EXPECT_EQ(f.edEins->Color(), cFeldClose);
  f.Close();
}

}  // namespace
