// Choosing a session from the environment, and what the recorder and the replayer share.
#include "platform/session/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "base/outside_text_internal.h"
#include "platform/session/session_internal.h"
#include "platform/driver/settings.h"


#ifndef VANTOR_LIBRARY_VERSION
#error "VANTOR_LIBRARY_VERSION is set from the project's version by platform/session/CMakeLists.txt"
#endif

namespace vantor::platform::session {
namespace {

// An empty variable counts as unset, so `VANTOR_RECORD=` starts nothing.
const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// A frame number: decimal digits only, 1 or more (a number too large for a size is as far past
// any recording's end as the largest size).
bool FrameNumber(const char* text, std::size_t& frame) {
  std::size_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    const std::size_t digit = static_cast<std::size_t>(*c - '0');
    value = value > (SIZE_MAX - digit) / 10 ? SIZE_MAX : value * 10 + digit;
  }
  if (value == 0) return false;
  frame = value;
  return true;
}


}  // namespace

const char* LibraryVersion() { return VANTOR_LIBRARY_VERSION; }

// In a page, the browser driver has put the VANTOR_ settings of the page's address into the
// environment before the program's main (platform/web/web_driver.cpp).
void StartFromEnvironment() {
  const char* record = Setting("VANTOR_RECORD");
  const char* replay = Setting("VANTOR_REPLAY");
  if (replay != nullptr) {
    ReplayOptions options;
    if (ChosenSetting("VANTOR_REPLAY_SPEED", {"recorded", "max"}, "a replay speed", "recorded") == 1) {
      options.paced = false;
    }
    if (const char* diff = Setting("VANTOR_REPLAY_DIFF")) options.diffPath = diff;
    if (const char* until = Setting("VANTOR_REPLAY_UNTIL"); until != nullptr && !FrameNumber(until, options.until)) {
      std::fprintf(stderr, "vantor: VANTOR_REPLAY_UNTIL=%s is not a frame number (1 or more); the recording is "
                   "replayed to its end\n", detail::QuotedText(until).c_str());
    }
    std::string error;
    if (!StartReplay(replay, options, error)) {
      std::fprintf(stderr, "replay: %s: %s\n", detail::QuotedText(replay, detail::kQuotedPathLimit).c_str(),
                   error.c_str());
      std::fflush(stderr);
      std::exit(kReplayFailed);
    }
    if (record == nullptr) return;
    // With a take-over, the new recording holds the replayed frames and then the live ones.
    std::string recordError;
    if (CurrentReplay().until == 0) {
      std::fprintf(stderr, "vantor: VANTOR_RECORD is ignored while VANTOR_REPLAY is set\n");
    } else if (!StartRecording(record, recordError)) {
      std::fprintf(stderr, "vantor: cannot write the recording %s (%s); the game runs unrecorded\n",
                   detail::QuotedText(record, detail::kQuotedPathLimit).c_str(), recordError.c_str());
    }
    return;
  }
  std::string error;
  if (record != nullptr && !StartRecording(record, error)) {
    std::fprintf(stderr, "vantor: cannot write the recording %s (%s); the game runs unrecorded\n",
                 detail::QuotedText(record, detail::kQuotedPathLimit).c_str(), error.c_str());
  }
}

void StopSession() {
  StopRecording();
  StopReplay();
}

// The driver copy points at this object's own `window` and `display`, so entries can be replaced
// without touching the original table, which stays reachable through `inner`. Those pointers do
// not follow a copy of the object: wrap it where it will stay, as StartReplay does by resetting
// its Replayer first.
void WrappedDriver::Wrap(const Driver& wrapped) {
  inner = &wrapped;
  driver = wrapped;
  window = *wrapped.window;
  display = *wrapped.display;
  driver.window = &window;
  driver.display = &display;
}

ShownRegion Clip(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  // Edges are 64-bit so that `x + width` cannot overflow. With x = -10, width = 50 and a 640-wide
  // buffer, left is 0 and right 40, giving a width of 40.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, buffer.width);
  const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, buffer.height);
  // A zero size keeps HashedPresent from reading any row.
  if (buffer.pixels == nullptr || left >= right || top >= bottom) return ShownRegion{&buffer, 0, 0, 0, 0};
  return ShownRegion{&buffer, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

}  // namespace vantor::platform::session
