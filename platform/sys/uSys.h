#pragma once
// Small operating-system facts and services that the rules need and Linux
// provides differently from the suite's platform.

#include <QString>
#include <QStringList>

namespace sys {

// The single-instance lock: an exclusive flock on a file named after aTitle in a
// folder only this user can write: $XDG_RUNTIME_DIR, else "lumo-locks" in the
// user's cache folder ($XDG_CACHE_HOME or ~/.cache), made with mode 0700. The
// file is opened without following a link and never deleted; the kernel frees
// the lock when the process ends, also after a crash. The path is empty when no
// private folder can be had.
QString InstanceLockPath(const QString& aTitle);
// True when this process now holds the lock; false when another process has it.
// A lock file that cannot be opened at all counts as held, with the cause in the
// log (the guard must not stop the program because of a broken folder).
bool AcquireInstanceLock(const QString& aTitle);
void ReleaseInstanceLock();

// Installed font families from the process's fontconfig configuration.
QStringList InstalledFonts();
// Loads that configuration on a thread of its own (reading every configuration
// file and font cache takes milliseconds), so that the start-up goes on
// meanwhile. InstalledFonts waits for it; a second call does nothing.
void StartFontSetup();

// Monotonic milliseconds, wrapping like the suite's 32-bit tick count.
quint32 TickCount();

// Waits aMiliSec milliseconds while the event loop keeps handling events;
// the thread sleeps between them. Returns at once for 0.
void DelayHandlingEvents(quint32 aMiliSec);

// The system's default beep; silent where there is no bell.
void Beep();

}  // namespace sys
