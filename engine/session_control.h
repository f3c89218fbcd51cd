#pragma once
/// \file
/// Recording a session from the game's own code, and asking about a replay. The settings
/// (`VANTOR_RECORD`, `VANTOR_REPLAY`, ...) work as they always have; these calls are for a game
/// that chooses its recording's file itself, for instance one that keeps the player's last session
/// in its user folder for a bug report.
///
/// A recording replays from the program's start (`VANTOR_REPLAY=FILE`), so start it in the game's
/// `initialize`, before anything is drawn or timed: a recording started later begins in the middle
/// of the game, which a replay from the start does not reach in the same state.

#include <cstdint>
#include <string>

namespace vantor::Session {

/// Starts recording the session to `fileName` (the file is written as `fileName.part` and put in
/// place when the recording ends). False, with a line on standard error, when the file cannot be
/// made or a recording already runs (one from `VANTOR_RECORD` too). While a session is replayed
/// this writes nothing and answers true, so the replayed game runs as it did and the file being
/// replayed is never written over.
bool StartRecording(const std::string& fileName);

/// Ends the recording with the frame being run, which is written whole when it ends; the program's
/// end ends a recording too. False when no recording runs.
bool StopRecording();

/// True while a recording runs (from StartRecording or `VANTOR_RECORD`), or one was started by the
/// game while it is replayed.
bool IsRecording();

/// True while a recorded session is replayed: its frames are delivered and compared. False once the
/// replay ended or live input took over (`VANTOR_REPLAY_UNTIL`). A game that draws otherwise when
/// this is true no longer matches its recording.
bool IsReplaying();

/// The frame being replayed, counted from 1, while IsReplaying(); 0 otherwise.
std::uint32_t ReplayFrame();

/// Returns `value`, and keeps it in the recording while one runs; while a session is replayed,
/// returns the value the recording kept at this call instead. For what a game takes from outside
/// the library's input and clock that a replay must see the same: a random seed from the time of
/// day (`srand(Keep(time(nullptr)))`), say. A replayed game that keeps more or fewer values in a
/// frame than were recorded differs from the recording at that frame.
std::int64_t Keep(std::int64_t value);

}  // namespace vantor::Session
