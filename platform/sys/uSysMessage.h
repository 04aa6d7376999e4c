#pragma once
// The plain system message box of the start-up phase (before the suite's own
// dialog exists). With LUMO_MESSAGES=stderr the text goes to standard error
// instead, for runs without a person in front of the screen; tests may catch
// the messages with a hook.

#include <QString>
#include <functional>

namespace sys {

void ShowSystemMessage(const QString& aText);
// Tests: every message goes to aHook instead of a window; an empty hook restores.
void SetSystemMessageHook(std::function<void(const QString&)> aHook);

}  // namespace sys
