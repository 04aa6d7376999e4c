#pragma once
// The program's main block: single instances created in a fixed order with a
// status check between the steps, the event loop, and a teardown that frees
// everything in the reverse order. Every destructor guards its own body, so a
// failing free never stops the next one. The exit code is always 0.

namespace ZahlscheinMain {

int Run(int argc, char** argv);

// The part of the teardown that belongs to the bill run: the bill module (its
// end deletes the hand-over file), then the printer catalogue. The registries
// follow when their owner goes.
void FreeModules();

}  // namespace ZahlscheinMain
