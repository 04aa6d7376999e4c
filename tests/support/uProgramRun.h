#pragma once
// Starts the real program the way the suite's calling program does, on a test's
// own drives and without a person at the screen, and collects what it left.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "tests/support/uTempDrives.h"

struct TProgramResult {
  bool Finished = false;  // ended within the time-out (else it was killed)
  int ExitCode = -1;      // -1 when it crashed or was killed
  QString Stderr;
};

struct TProgramOptions {
  QString ExeSuitePath = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE";
  QStringList Arguments;
  // Sees each line the program writes to standard error while it runs; what it
  // returns (when not empty) goes to the program's standard input. The program's
  // messages arrive as "zahlschein: Meldung: ..." and wait for such an answer;
  // without a handler each one is answered with OK.
  std::function<QByteArray(const QString& aLine)> OnStderrLine;
  // Standard input at its end from the start, as with </dev/null.
  bool InputEnded = false;
  // Further variables of the program's environment (name, value), set last; a
  // null value removes the variable (no display, for one).
  QList<QPair<QString, QString>> Environment;
};

TProgramResult RunProgram(const QString& aExecutable, const TTempDrives& aDrives,
                          const TProgramOptions& aOptions);
TProgramResult RunProgram(const QString& aExecutable, const TTempDrives& aDrives,
                          const QString& aExeSuitePath = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
