#pragma once
// Watching a replay at will: the keys that pause it, step it a frame at a time and change its
// speed, and the window title that shows where it is. The keys are read from the device while the
// replay drops the device's input anyway, so they never reach the game, whose input stays the
// recorded one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/types/win_types.h"

namespace vantor::platform::session {

enum class StepKey { kNone, kPauseResume, kStep, kSlower, kFaster };

// Pause or P pause and resume; "." runs one frame (and pauses a running replay); "-" halves the
// speed, "+" ("=" unshifted, or the keypad's) doubles it. None of them is a key a scripted session
// pushes through the device (arrows, Space, typing), so a replay is never paused by its own input.
StepKey StepKeyOf(UINT virtualKey);

// The speeds a replay runs at: the recorded pace times 2 to the power of the step, from 1/8 to 8,
// and above them unpaced.
inline constexpr int kSlowestStep = -3;
inline constexpr int kFastestStep = 3;
inline constexpr int kUnpacedStep = kFastestStep + 1;

struct ReplayControl {
  bool paused = false;
  bool stepAsked = false;  // paused, and one frame is to run
  int speedStep = 0;

  // Acts on a stepping key; true when the state changed.
  bool Press(StepKey key);
  bool Unpaced() const { return speedStep >= kUnpacedStep; }
  // How many recorded nanoseconds pass in one of the wall clock's (only when paced).
  double Speed() const;
};

// The program's name, which a window without a title shows in its place.
std::string ProgramName();

// "<title> - replay 123/698", then " paused" and the speed when it is not the recorded one
// (" x0.5", " x4", " unpaced"). `title` empty leaves the name out.
std::string ReplayTitle(const std::string& title, std::size_t frame, std::size_t frames, const ReplayControl& control);

// Where a paced replay stands: from `wall` on, a frame recorded to start at `recorded` runs at
// once, and later ones after their recorded distance from it over the speed.
struct Pace {
  std::chrono::steady_clock::time_point wall{};
  std::int64_t recorded = 0;

  // When the frame recorded to start at `start` is due.
  std::chrono::steady_clock::time_point Due(std::int64_t start, double speed) const;
};

}  // namespace vantor::platform::session
