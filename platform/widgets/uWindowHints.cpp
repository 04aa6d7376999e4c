#include "platform/widgets/uWindowHints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vcl {

namespace {

// The Motif window-manager hints: which fields count, then the allowed
// functions and the decorations.
enum : uint32_t {
  cMwmHintsFunctions = 1,
  cMwmHintsDecorations = 2,
  cMwmFuncMove = 4,
  cMwmDecorBorder = 2,
  cMwmDecorTitle = 8,
};

xcb_atom_t Atom(xcb_connection_t* aConnection, const char* aName) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      aConnection, xcb_intern_atom(aConnection, 0, uint16_t(std::strlen(aName)), aName), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

}  // namespace

void SetDialogFrameHints(QWidget* aWindow) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !aWindow || !aWindow->isWindow()) return;
  // The offscreen platform answers the question, without a connection.
  xcb_connection_t* c = x11->connection();
  if (!c) return;
  const xcb_atom_t hints = Atom(c, "_MOTIF_WM_HINTS");
  if (hints == XCB_ATOM_NONE) return;
  // Qt sets only the functions for a title bar without buttons, and its
  // decorations then count as "all": both are given here.
  const uint32_t value[5] = {cMwmHintsFunctions | cMwmHintsDecorations, cMwmFuncMove,
                             cMwmDecorBorder | cMwmDecorTitle, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(aWindow->winId()), hints, hints, 32, 5,
                      value);
  xcb_flush(c);
}

}  // namespace vcl
