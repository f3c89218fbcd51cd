#pragma once
// Recording a session as it is played and replaying it, chosen when the program starts.
//
// VANTOR_RECORD=FILE records the run to FILE; VANTOR_REPLAY=FILE replays FILE in place of the
// device's input (VANTOR_REPLAY_SPEED=max unpaced, VANTOR_REPLAY_DIFF=PNG a picture of the first
// frame that differs, VANTOR_REPLAY_UNTIL=N live input taking over after frame N, recorded too
// when VANTOR_RECORD is also set). Both work by wrapping the active driver's table, so nothing above the
// platform layer knows a session is recorded or replayed.

namespace vantor::platform::session {

// Reads the settings and, when one is given, wraps the active driver. A replay whose file is
// refused ends the program here, with a line on standard error and exit code 3.
void StartFromEnvironment();

// True while a session is replayed unpaced (VANTOR_REPLAY_SPEED=max): a game's own frame pacing
// computes its waits from the recorded clock as it did when recorded, but does not sleep them.
bool ReplayingUnpaced();

}  // namespace vantor::platform::session
