#pragma once
// The one way a message reaches the person, for every layer. Each message is a
// request to one sink: the visual registry installs the suite's dialog there,
// tests a recorder. Without a sink the plain system box shows it. Without a
// person at the screen (LUMO_MESSAGES=stderr) the text goes to standard error
// instead and a line on standard input answers it: its number is the button's
// result, an empty line is OK; closed or ended input takes OK, so an unattended
// run never waits for nobody.

#include <QString>
#include <functional>

namespace sys {

struct TMessageRequest {
  QString Anzeige;         // "#" breaks the line (not for Plain)
  bool Automatic = false;  // closes by itself after MS milliseconds
  int MS = 0;
  bool Plain = false;  // the plain system box of the start-up phase, text as given
};
// The answer is the pressed button's modal result (1 = OK).
using TMessageSink = std::function<int(const TMessageRequest&)>;
constexpr int cAnswerOk = 1;

// Hands aRequest to the sink, or to the default when there is none. Never raises;
// a failing sink answers OK.
int ShowMessage(const TMessageRequest& aRequest);
// A plain box (start-up messages, texts with "\r\n" breaks).
void ShowSystemMessage(const QString& aText);

// Installs the sink; an empty one restores the default. Returns the one it replaced.
TMessageSink SetMessageSink(TMessageSink aSink);
bool HasMessageSink();

// The default without a sink: standard error in the mode below or without a
// widget application, else the system's message box.
int ShowPlainMessage(const TMessageRequest& aRequest);

// The time a message that closes by itself stays: aMS, or 5 s when aMS is
// below 10 ms or above 30 s.
constexpr int cDefaultAutoCloseMs = 5000;
int AutoCloseMs(int aMS);

// True when nobody is at the screen: LUMO_MESSAGES=stderr.
bool MessagesOnStderr();

// Before the application object: whether the window kit has a screen. A chosen
// QT_QPA_PLATFORM or a display (DISPLAY, WAYLAND_DISPLAY) is used as it is;
// without either, a run with nobody at the screen takes the offscreen one.
// False when there is no screen to use.
bool ChooseScreen();

}  // namespace sys

// The suite's names: a message with an OK button, and one that closes by itself.
void LumoShowOK(const QString& aAnzeige);
void LumoShowMiliSec(int aMS, const QString& aAnzeige);
