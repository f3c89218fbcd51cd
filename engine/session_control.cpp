// A game's own calls to record its session and to ask about a replay.
#include "engine/session_control.h"

#include <cstdio>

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

}  // namespace vantor::Session
