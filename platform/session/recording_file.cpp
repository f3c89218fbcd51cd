// Reading a recording file, bounded, and checking that a recording keeps time.
#include <string>

#include "base/regular_file_internal.h"
#include "platform/session/recording_format.h"

namespace vantor::platform::session {
namespace {

std::string Duration(std::int64_t nanoseconds) {
  const std::uint64_t magnitude = nanoseconds < 0 ? 0 - static_cast<std::uint64_t>(nanoseconds)
                                                  : static_cast<std::uint64_t>(nanoseconds);
  const std::uint64_t seconds = magnitude / 1'000'000'000u;
  if (seconds >= 2 * 86400) return std::to_string(seconds / 86400) + " days";
  if (seconds >= 2 * 3600) return std::to_string(seconds / 3600) + " hours";
  if (seconds >= 1) return std::to_string(seconds) + " s";
  return std::to_string(magnitude / 1000u) + " us";
}

// A step from `before` to `after`, in wrapping arithmetic as the file encodes it; false with the
// fault when it goes back or jumps too far.
bool StepKeepsTime(std::int64_t before, std::int64_t after, const char* what, std::size_t number,
                   std::string& error) {
  const auto step = static_cast<std::int64_t>(static_cast<std::uint64_t>(after) - static_cast<std::uint64_t>(before));
  if (step >= 0 && step <= kLongestClockStep) return true;
  error = "the recording is damaged in frame " + std::to_string(number) + ": " + what +
          (step < 0 ? " goes back " + Duration(step)
                    : " jumps ahead " + Duration(step) + ", more than the hour a recording's clock may step");
  return false;
}

}  // namespace

bool CheckClock(const Frame& frame, std::size_t number, ClockState& state, std::string& error) {
  if (!StepKeepsTime(state.start, frame.startNanoseconds, "its start", number, error)) return false;
  state.start = frame.startNanoseconds;
  for (const std::int64_t reading : frame.clock) {
    if (!state.anyReading) {
      // The system's monotonic clock: any reading from 0 on is one it can give.
      if (reading < 0) {
        error = "the recording is damaged in frame " + std::to_string(number) + ": its clock reads before 0";
        return false;
      }
      state.anyReading = true;
    } else if (!StepKeepsTime(state.reading, reading, "the clock", number, error)) {
      return false;
    }
    state.reading = reading;
  }
  return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (detail::ReadRegularFile(path.c_str(), kLargestRecording, bytes, error)) return true;
  error = "cannot read the recording: " + error;
  return false;
}

bool ReadFile(const std::string& path, Recording& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return ReadFile(path, bytes, error) && Decode(bytes, out, error);
}

}  // namespace vantor::platform::session
