// A game's own calls to record its session and to ask about a replay.
#include "engine/session_control.h"

#include <cstdio>

#include "engine/session_control_internal.h"

#include "base/outside_text_internal.h"
#include "platform/session/session_internal.h"

namespace vantor::Session {
namespace {

namespace session = platform::session;

}  // namespace

bool StartRecording(const std::string& fileName) {
  // The replayed game is answered as it was when it was recorded, and nothing is written.
  if (session::Replaying()) {
    bool& recording = session::GameRecordingWhileReplayed();
    if (recording) return false;
    recording = true;
    return true;
  }
  std::string error;
  if (!session::StartRecording(fileName, error)) {
    std::fprintf(stderr, "vantor: cannot record to %s (%s)\n",
                 detail::QuotedText(fileName, detail::kQuotedPathLimit).c_str(), error.c_str());
    return false;
  }
  return true;
}

bool StopRecording() {
  if (session::Replaying()) {
    bool& recording = session::GameRecordingWhileReplayed();
    const bool was = recording;
    recording = false;
    return was;
  }
  return session::StopRecordingAtFrameEnd();
}

bool IsRecording() {
  return session::Replaying() ? session::GameRecordingWhileReplayed() : session::RecordingRunning();
}

bool IsReplaying() { return session::Replaying(); }

std::uint32_t ReplayFrame() { return static_cast<std::uint32_t>(session::ReplayedFrame()); }

std::int64_t Keep(std::int64_t value) {
  std::int64_t replayed = 0;
  if (session::ReplayedValue(replayed)) value = replayed;
  // A recording made on top of a replay (live input taking over) keeps it again.
  session::KeepValue(value);
  return value;
}

}  // namespace vantor::Session

namespace vantor::detail {

std::string ScreenshotName(const std::string& name) {
  if (!platform::session::Replaying()) return name;
  const std::size_t slash = name.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = name.rfind('.');
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot <= base) dot = name.size();
  return name.substr(0, dot) + ".replay" + name.substr(dot);
}

}  // namespace vantor::detail
