// The message dialog on a real X server with a window manager (run_x11.sh):
// what the window manager is told about its frame, and what a close request
// of the window manager does. With LUMO_SCREENSHOT_DIR set, the screen with
// the open dialog is saved there as "lumomessage.png".
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "env/uLumo_Common.h"
#include "tests/support/uScreenGrab.h"
#include "tests/support/uTempDrives.h"
#include "ui/uLumoMessage.h"

namespace {

// The Motif hints as xprop shows them: flags, functions, decorations.
struct TMotifHints {
  bool Found = false;
  unsigned Flags = 0, Functions = 0, Decorations = 0;
};

TMotifHints MotifHints(const QWidget& aWindow) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(aWindow.winId()), "_MOTIF_WM_HINTS"});
  TMotifHints h;
  if (!xprop.waitForFinished(5000)) return h;
  // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x4, 0xa, 0x0, 0x0"
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
  const QStringList v = out.section('=', 1).split(',', Qt::SkipEmptyParts);
  if (v.size() < 3) return h;
  h.Found = true;
  h.Flags = v[0].trimmed().toUInt(nullptr, 16);
  h.Functions = v[1].trimmed().toUInt(nullptr, 16);
  h.Decorations = v[2].trimmed().toUInt(nullptr, 16);
  return h;
}

xcb_atom_t Atom(xcb_connection_t* aConnection, const char* aName) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      aConnection, xcb_intern_atom(aConnection, 0, uint16_t(std::strlen(aName)), aName), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// What the window manager sends when its close box is clicked.
void SendDeleteWindow(const QWidget& aWindow) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t* c = x11->connection();
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = xcb_window_t(aWindow.winId());
  e.type = Atom(c, "WM_PROTOCOLS");
  e.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

enum : unsigned {
  cFlagFunctions = 1,
  cFlagDecorations = 2,
  cFuncAll = 1,
  cFuncMinimize = 8,
  cFuncMaximize = 16,
  cFuncClose = 32,
  cDecorAll = 1,
  cDecorMenu = 16,
  cDecorMinimize = 32,
  cDecorMaximize = 64,
};

TEST(LumoMessageX11, NoBorderIconsAndTheWindowManagersCloseRequestClosesNothing) {
  TTempDrives drives;
  gLumo = new TLumo("Zahlschein", "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
  auto* dlg = new TfmLumoMessage();
  TMotifHints hints;
  bool openAfterClose = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    hints = MotifHints(*dlg);
    SendDeleteWindow(*dlg);
    // The close request has arrived once a round trip to the server is done.
    QTest::qWait(500);
    openAfterClose = dlg->isVisible();
    SaveScreenIfAsked("lumomessage.png");
    QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_Return);
  });
  const int result =
      dlg->ShowOK("Sorry, der Einzahlungsschein wurde nicht gedruckt#Grund: Drucker abgelehnt");
  EXPECT_EQ(result, 1) << "OK, not a close";
  EXPECT_TRUE(openAfterClose) << "the window manager's close request closed the dialog";

  ASSERT_TRUE(hints.Found) << "no _MOTIF_WM_HINTS";
  EXPECT_TRUE(hints.Flags & cFlagDecorations) << "the decorations are not given";
  EXPECT_TRUE(hints.Flags & cFlagFunctions) << "the functions are not given";
  EXPECT_EQ(hints.Decorations & (cDecorAll | cDecorMenu | cDecorMinimize | cDecorMaximize), 0u)
      << std::hex << hints.Decorations;
  EXPECT_EQ(hints.Functions & (cFuncAll | cFuncClose | cFuncMinimize | cFuncMaximize), 0u)
      << std::hex << hints.Functions;
  delete dlg;
  FreeAndNil(gLumo);
}

}  // namespace
