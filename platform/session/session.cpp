// Choosing a session from the environment, and what the recorder and the replayer share.
#include "platform/session/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/outside_text_internal.h"
#include "platform/session/session_internal.h"
#include "platform/driver/settings.h"

#ifndef VANTOR_LIBRARY_VERSION
#error "VANTOR_LIBRARY_VERSION is set from the project's version by platform/session/CMakeLists.txt"
#endif

namespace vantor::platform::session {
namespace {

const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

const char* LibraryVersion() { return VANTOR_LIBRARY_VERSION; }

void StartFromEnvironment() {
  const char* record = Setting("VANTOR_RECORD");
  const char* replay = Setting("VANTOR_REPLAY");
  if (replay != nullptr) {
    if (record != nullptr) std::fprintf(stderr, "vantor: VANTOR_RECORD is ignored while VANTOR_REPLAY is set\n");
    ReplayOptions options;
    if (ChosenSetting("VANTOR_REPLAY_SPEED", {"recorded", "max"}, "a replay speed", "recorded") == 1) {
      options.paced = false;
    }
    if (const char* diff = Setting("VANTOR_REPLAY_DIFF")) options.diffPath = diff;
    std::string error;
    if (!StartReplay(replay, options, error)) {
      std::fprintf(stderr, "replay: %s: %s\n", detail::QuotedText(replay, detail::kQuotedPathLimit).c_str(),
                   error.c_str());
      std::fflush(stderr);
      std::exit(kReplayFailed);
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

void WrappedDriver::Wrap(const Driver& wrapped) {
  inner = &wrapped;
  driver = wrapped;
  window = *wrapped.window;
  display = *wrapped.display;
  driver.window = &window;
  driver.display = &display;
}

ShownRegion Clip(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, buffer.width);
  const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, buffer.height);
  if (buffer.pixels == nullptr || left >= right || top >= bottom) return ShownRegion{&buffer, 0, 0, 0, 0};
  return ShownRegion{&buffer, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

}  // namespace vantor::platform::session
