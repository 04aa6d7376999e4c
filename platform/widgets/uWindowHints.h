#pragma once
// What a window tells the window manager beyond Qt's own hints.

class QWidget;

namespace vcl {

// A dialog border without border icons: a title bar with no menu, minimise or
// maximise box, and no close or resize function (the Motif hints that X window
// managers read). Call before the window is mapped; nothing on other platforms.
void SetDialogFrameHints(QWidget* aWindow);

}  // namespace vcl
