#pragma once
// The single-instance guard: one running process per executable name. Called
// first thing in the program, before the application object exists.

#include <QString>

namespace MonoUse_LM {

// The platform's default application title: the executable's file name without
// extension, every character after the first in lower case ("Zahlschein").
QString DefaultTitle(const QString& aExecutablePath);
// True when this is the only running process of the executable; otherwise the
// caller ends at once with exit code 0 and no message.
bool ClaimSingleInstance();

}  // namespace MonoUse_LM
