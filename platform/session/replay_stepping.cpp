// The stepping keys of a replay, its speeds, and the title that shows them.
#include "platform/session/replay_stepping.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace vantor::platform::session {

// Turns key codes into stepping actions, applies them to a replay's pause and speed state, and
// derives the title text and frame due times from that state. A key goes through StepKeyOf to
// Press, which updates the ReplayControl that ReplayTitle reads. Pace::Due takes the speed as a
// plain factor, such as Speed() gives.
StepKey StepKeyOf(UINT virtualKey) {
  switch (virtualKey) {
    case 0x13:  // Pause
    case 'P':
      return StepKey::kPauseResume;
    case 0xBE:  // "."
    case 0x6E:  // the keypad's "."
      return StepKey::kStep;
    case 0xBD:  // "-"
    case 0x6D:  // the keypad's "-"
      return StepKey::kSlower;
    case 0xBB:  // "=" and "+"
    case 0x6B:  // the keypad's "+"
      return StepKey::kFaster;
    default:
      return StepKey::kNone;
  }
}

bool ReplayControl::Press(StepKey key) {
  switch (key) {
    case StepKey::kPauseResume:
      paused = !paused;
      // Drops a step still pending, so it cannot outlive the pause it was asked in.
      stepAsked = false;
      return true;
    case StepKey::kStep:
      if (!paused) {
        paused = true;
        return true;
      }
      // ReplayTitle doesn't read this flag, so the title stays the same and the result is false.
      stepAsked = true;
      return false;
    case StepKey::kSlower:
      if (speedStep == kSlowestStep) return false;
      --speedStep;
      return true;
    case StepKey::kFaster:
      // One press past x8 (step 3) reaches unpaced (step 4), where further presses change nothing.
      if (speedStep == kUnpacedStep) return false;
      ++speedStep;
      return true;
    case StepKey::kNone:
      break;
  }
  return false;
}

std::string ProgramName() {
#if defined(__GLIBC__)
  return program_invocation_short_name != nullptr ? program_invocation_short_name : "";
#else
  return "";
#endif
}

double ReplayControl::Speed() const { return std::ldexp(1.0, speedStep); }

std::string ReplayTitle(const std::string& title, std::size_t frame, std::size_t frames, const ReplayControl& control) {
  // Plain ASCII: SDL's X11 title keeps other characters only under a UTF-8 locale.
  std::string text = title.empty() ? "" : title + " - ";
  text += "replay " + std::to_string(frame) + "/" + std::to_string(frames);
  if (control.paused) text += " paused";
  if (control.Unpaced()) {
    text += " unpaced";
  } else if (control.speedStep != 0) {
    char speed[16];
    std::snprintf(speed, sizeof speed, " x%g", control.Speed());
    text += speed;
  }
  return text;
}

std::chrono::steady_clock::time_point Pace::Due(std::int64_t start, double speed) const {
  // With speed 2, a frame recorded 40 ms after `recorded` is due 20 ms after `wall`; speed must
  // not be zero.
  const double distance = static_cast<double>(start - recorded) / speed;
  return wall + std::chrono::nanoseconds(static_cast<std::int64_t>(distance));
}

}  // namespace vantor::platform::session
