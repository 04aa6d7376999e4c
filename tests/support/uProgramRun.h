#pragma once
// Starts the real program the way the suite's calling program does, on a test's
// own drives and without a person at the screen, and collects what it left.

#include <QString>

#include "tests/support/uTempDrives.h"

struct TProgramResult {
  bool Finished = false;  // ended within the time-out (else it was killed)
  int ExitCode = -1;      // -1 when it crashed or was killed
  QString Stderr;
};

TProgramResult RunProgram(const QString& aExecutable, const TTempDrives& aDrives,
                          const QString& aExeSuitePath = "C:\\RORIDUZ\\ZAHLSCHEIN.EXE");
