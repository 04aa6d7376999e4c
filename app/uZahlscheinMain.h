#pragma once
// The program's main block: single instances created in a fixed order with a
// status check between the steps, the event loop, and a teardown that frees
// everything in the reverse order. Every destructor guards its own body, so a
// failing free never stops the next one.

namespace ZahlscheinMain {

// What the calling program learns from the exit code.
enum TExitCode : int {
  cExitOK = 0,             // the output went out, the user left, or a second start
  cExitAusgabeFehler = 3,  // an output was asked for and failed; the hand-over file stays
  cExitKeinBildschirm = 4  // no screen to show the window on
};

int Run(int argc, char** argv);

// The part of the teardown that belongs to the bill run: the bill module (its
// end deletes the hand-over file unless a failed output keeps it), then the
// printer catalogue. The registries
// follow when their owner goes.
void FreeModules();

}  // namespace ZahlscheinMain
