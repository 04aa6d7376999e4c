// The kit on a real X server with a window manager (see run_x11.sh): pointer
// moves made by the server, window titles as the manager reads them, frames,
// and pixels on the screen.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <memory>

#include "platform/widgets/uVclControls.h"
#include "platform/widgets/uVclDb.h"
#include "platform/widgets/uVclForms.h"

using namespace vcl;

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The window's title as the window manager reads it.
QString NetWmName(const QWidget& aWindow) {
  xcb_connection_t* c = Connection();
  if (!c) return "<no X connection>";
  auto atom = [c](const char* aName) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(aName)), aName), nullptr),
        &free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  };
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
      xcb_get_property_reply(c,
                             xcb_get_property(c, 0, xcb_window_t(aWindow.winId()),
                                              atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
                             nullptr),
      &free);
  if (!r) return "<no property>";
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
}

// Shown, exposed and framed by the window manager.
void ShowFramed(TForm& aForm) {
  aForm.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&aForm));
  ASSERT_TRUE(QTest::qWaitFor([&] { return aForm.frameGeometry() != aForm.geometry(); }, 3000))
      << "no window manager framed the window";
}

TEST(X11Test, WindowTitlesAreExactlyAsSet) {
  Application()->SetTitle("zahlschein");
  TForm form(nullptr);
  form.SetCaption("Lumosoft Dialog-Anzeige");
  ShowFramed(form);
  EXPECT_TRUE(QTest::qWaitFor([&] { return NetWmName(form) == "Lumosoft Dialog-Anzeige"; }, 2000))
      << NetWmName(form).toStdString();
  form.Close();
}

TEST(X11Test, WindowSizeIsTheOuterFrame) {
  TForm form(nullptr);
  form.SetClientSize(600, 300);
  ShowFramed(form);
  EXPECT_EQ(form.ClientWidth(), 600);
  EXPECT_EQ(form.Width(), form.frameGeometry().width());
  EXPECT_EQ(form.Height(), form.frameGeometry().height());
  EXPECT_GT(form.Height(), 300) << "a title bar";
  // Setting the outer size gives that frame.
  form.SetBounds(40, 50, 700, 400);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().size() == QSize(700, 400); }, 2000))
      << form.frameGeometry().width() << "x" << form.frameGeometry().height();
  EXPECT_EQ(form.Width(), 700);
  form.Close();
}

// An outer size set before the first showing is the frame's once shown.
TEST(X11Test, AnOuterSizeSetBeforeShowingHolds) {
  TForm form(nullptr);
  form.SetBounds(30, 40, 500, 350);
  form.SetPosition(poScreenCenter);
  ShowFramed(form);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().size() == QSize(500, 350); }, 2000))
      << form.Width() << "x" << form.Height();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return (form.frameGeometry().center() - Screen()->WorkAreaRect().center())
                   .manhattanLength() <= 2;
      },
      2000));
  form.Close();
}

TEST(X11Test, ALimeListIsLimeOnTheScreen) {
  TForm form(nullptr);
  form.SetClientSize(300, 100);
  auto* list = new TComboBox(&form);
  list->SetBounds(10, 10, 200, 26);
  list->SetItems({"Fach 1", "Fach 2"});
  list->SetColor(QColor(0, 255, 0));
  ShowFramed(form);
  QTest::qWait(100);
  const QPoint at = list->mapToGlobal(QPoint(list->width() / 2 - 10, list->height() / 2));
  const QImage shot = form.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 255, 0));
  form.Close();
}

// The work area is the screen of the X server (1280 x 1024, no panel).
TEST(X11Test, ScreenFactsComeFromTheServer) {
  EXPECT_EQ(Screen()->WorkAreaRect(), QRect(0, 0, 1280, 1024));
  EXPECT_EQ(Screen()->Width(), 1280);
}

// Centred by its frame from the first showing on, not by the client area.
TEST(X11Test, ACentredWindowIsCentredAtItsFirstShowing) {
  TForm form(nullptr);
  form.SetClientSize(552, 210);
  form.SetPosition(poScreenCenter);
  ShowFramed(form);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return (form.frameGeometry().center() - Screen()->WorkAreaRect().center())
                   .manhattanLength() <= 2;
      },
      2000))
      << form.frameGeometry().y() << " vs " << (1024 - form.frameGeometry().height()) / 2;
  form.Close();
}

// Switching to another window and back leaves the focus on the edit: no
// exit, no enter.
TEST(X11Test, WindowSwitchesAreNoFocusChanges) {
  TForm first(nullptr);
  auto* edit = new TEdit(&first);
  new TEdit(&first);
  QStringList seen;
  edit->OnEnter = [&](TComponent*) { seen << "enter"; };
  edit->OnExit = [&](TComponent*) { seen << "exit"; };
  ShowFramed(first);
  first.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
  edit->SetFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
  seen.clear();
  TForm second(nullptr);
  ShowFramed(second);
  second.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  first.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(seen, QStringList());
  second.Close();
  first.Close();
}

// Real pointer moves: only the control under the pointer hears of it, with
// the position in its own client coordinates.
class MouseMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fData.AddFieldDef("Name", table::ftString, 20);
    fData.CreateDataSet();
    for (const char* name : {"Muster", "Beispiel", "Dritter"}) {
      fData.Append();
      fData.FieldByName("Name")->SetAsString(name);
      fData.Post();
    }
    fForm.SetClientSize(640, 400);
    fGrid = new TDBGrid(&fForm);
    fGrid->SetName("grid");
    fGrid->SetBounds(10, 10, 300, 150);
    fGrid->SetOptions(dgTitles);
    fGrid->SetDataSet(&fData);
    fMemo = new TMemo(&fForm);
    fMemo->SetName("memo");
    fMemo->SetBounds(320, 10, 150, 80);
    fPanel = new TPanel(&fForm);
    fPanel->SetName("panel");
    fPanel->SetBounds(10, 180, 200, 100);
    fLabel = new TLabel(&fForm, fPanel);
    fLabel->SetName("label");
    fLabel->SetCaption("Hinweis");
    fLabel->SetBounds(20, 20, 80, 20);
    fLabel->SetAutoSize(false);
    fList = new TListBox(&fForm);
    fList->SetName("list");
    fList->SetBounds(320, 100, 150, 80);
    fList->SetItems({"eins", "zwei"});
    fStrings = new TStringGrid(&fForm);
    fStrings->SetName("strings");
    fStrings->SetBounds(320, 200, 200, 100);
    for (TControl* c : QList<TControl*>{&fForm, fGrid, fMemo, fPanel, fLabel, fList, fStrings})
      c->OnMouseMove = [this](TComponent* aSender, int aX, int aY) {
        fMoves << Move{aSender->Name(), QPoint(aX, aY)};
      };
    fForm.SetName("form");
    ShowFramed(fForm);
  }
  void TearDown() override { fForm.Close(); }

  struct Move {
    QString Name;
    QPoint At;
  };
  // Moves the server's pointer to aAt in aWidget and waits for the moves it makes.
  QList<Move> MoveTo(QWidget* aWidget, QPoint aAt) {
    QCursor::setPos(fForm.mapToGlobal(QPoint(630, 390)));  // off every control but the window
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !fMoves.isEmpty() && fMoves.last().Name == "form"; }, 2000));
    fMoves.clear();
    QCursor::setPos(aWidget->mapToGlobal(aAt));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fMoves.isEmpty(); }, 2000));
    QTest::qWait(50);
    return fMoves;
  }
  // Client coordinates: inside a scrolling control's border.
  static QPoint Client(TControl* aControl, QWidget* aPart, QPoint aAt) {
    QPoint p = aPart->mapTo(aControl->Widget(), aAt);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(aControl->Widget()))
      p -= QPoint(area->frameWidth(), area->frameWidth());
    return p;
  }

  table::TClientDataSet fData;
  TForm fForm{nullptr};
  TDBGrid* fGrid = nullptr;
  TMemo* fMemo = nullptr;
  TPanel* fPanel = nullptr;
  TLabel* fLabel = nullptr;
  TListBox* fList = nullptr;
  TStringGrid* fStrings = nullptr;
  QList<Move> fMoves;
};

TEST_F(MouseMoveTest, OnlyTheControlUnderThePointerWithItsPosition) {
  struct Case {
    const char* what;
    TControl* control;
    QWidget* part;  // the widget the pointer is over
    QPoint at;
  };
  const Case cases[] = {
      {"grid title row", fGrid, fGrid->horizontalHeader(), QPoint(30, 5)},
      {"grid body", fGrid, fGrid->viewport(), QPoint(30, 30)},
      {"memo", fMemo, fMemo->viewport(), QPoint(40, 30)},
      {"label on a panel", fLabel, fLabel, QPoint(10, 8)},
      {"panel beside the label", fPanel, fPanel, QPoint(150, 70)},
      {"list box", fList, fList->viewport(), QPoint(40, 30)},
      {"string grid", fStrings, fStrings->viewport(), QPoint(40, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<Move> moves = MoveTo(c.part, c.at);
    ASSERT_FALSE(moves.isEmpty());
    for (const Move& m : moves) EXPECT_EQ(m.Name, c.control->Name());
    EXPECT_EQ(moves.last().At, Client(c.control, c.part, c.at));
  }
  // The title row is the top 20 pixels or so of the grid, as the hint lines expect.
  const QList<Move> title = MoveTo(fGrid->horizontalHeader(), QPoint(30, 5));
  ASSERT_FALSE(title.isEmpty());
  EXPECT_LT(title.last().At.y(), 20);
  const QList<Move> body = MoveTo(fGrid->viewport(), QPoint(30, 5));
  ASSERT_FALSE(body.isEmpty());
  EXPECT_GE(body.last().At.y(), fGrid->horizontalHeader()->height());
}

}  // namespace
