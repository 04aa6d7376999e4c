#pragma once
// The program's main block: single instances created in a fixed order with a
// status check between the steps, the event loop, and a teardown in which every
// free is guarded on its own. The exit code is always 0.

#include <functional>
#include <vector>

#include <QString>

namespace ZahlscheinMain {

// One step of the teardown: a name for traces and the free itself.
struct TTeardownStep {
  QString Name;
  std::function<void()> Free;
};

// Runs every step in order; a failing step is swallowed and the next one runs.
// Returns the names of the steps that failed.
QStringList RunTeardown(const std::vector<TTeardownStep>& aSteps);

int Run(int argc, char** argv);

}  // namespace ZahlscheinMain
