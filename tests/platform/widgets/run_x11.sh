#!/usr/bin/env bash
# Runs a test program on a private X server with a window manager, so that real
# pointer moves, window frames and painted pixels can be checked. Exit code 77
# (skipped) when no X server can be started here. LUMO_X11_SCREEN chooses the
# screen (width x height x depth). xvfb-run -a can hand two servers started at
# the same moment one display, so the tests that use it hold the ctest lock
# "x_server".
set -u
if [ -z "${LUMO_X11_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 77; }
  LUMO_X11_INNER=1 exec xvfb-run -a -s "-screen 0 ${LUMO_X11_SCREEN:-1280x1024x24}" "$0" "$@"
fi
wm=""
if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The manager is up once it names itself on the root window.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
QT_QPA_PLATFORM=xcb "$@"
rc=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null
exit $rc
