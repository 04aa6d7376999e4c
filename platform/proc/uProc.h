#pragma once
// Processes on Linux: the process list from /proc, starting a program without
// any shell, the desktop's "open" for a file (xdg-open), the current directory,
// and a wait that keeps the event loop running. Paths here are native paths;
// the suite's paths are turned into native ones by the caller (platform/fs).

#include <QList>
#include <QString>
#include <QStringList>

namespace proc {

struct TProcessEntry {
  qint64 Pid = 0;
  // The executable's file name (from /proc/<pid>/exe, else the first word of
  // the command line, else the kernel's short name).
  QString ExeName;
};

// The running processes; ended processes not yet collected by their parent
// (zombies) are left out, as they run nothing any more.
QList<TProcessEntry> ProcessList();

// A regular file (also through a link) that this user may execute.
bool IsExecutable(const QString& aNativePath);

// Starts aProgram detached from this process with each element of aArguments as
// exactly one argument; nothing passes through a shell, so blanks, quotes and
// ";" in an argument stay in it. aWorkingDir empty: this process's current
// directory. True when the program was started; its process id in *aPid.
bool StartDetached(const QString& aProgram, const QStringList& aArguments,
                   const QString& aWorkingDir = QString(), qint64* aPid = nullptr);

// A parameter text split into arguments by the command-line rules of the
// suite's platform: blanks and tabs separate, double quotes group and are
// dropped, "" inside quotes is one quote; backslashes count only before a
// quote (2n of them give n and the quote groups, 2n+1 give n and a plain
// quote).
QStringList SplitCommandLine(const QString& aText);

// Opens a file or folder with the desktop's associated program ("xdg-open",
// found through PATH). True when xdg-open could be started.
bool OpenWithDefault(const QString& aNativePath);

QString CurrentDir();
// False when the directory cannot be entered.
bool SetCurrentDir(const QString& aNativePath);

// Waits aMiliSec milliseconds while the event loop goes on handling events;
// sleeps in between, so the wait costs no processor time. Without an
// application object it simply sleeps.
void WaitHandlingEvents(int aMiliSec);

}  // namespace proc
