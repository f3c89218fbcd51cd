#pragma once
// The program entry in its three steps, for a host that runs the main loop itself: a browser
// gives the program one call per displayed frame and must get control back after each, so there
// the loop below is driven from outside, one pass per call, instead of running to its end.

#include "platform/types/win_types.h"

namespace vantor::detail {

// Stores the instance and show command, calls the game's `initialize` and reports a failed start.
void StartProgram(HINSTANCE instance, int showCommand);
// One pass of the main loop: delivers every waiting message, then runs one frame. False, without
// running a frame, once the quit message has been retrieved into `message`.
bool RunLoopPass(MSG& message);
// Cleans up after the quit message and returns the exit code it carries.
int FinishProgram(const MSG& message);

}  // namespace vantor::detail
