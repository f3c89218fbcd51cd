// Recording a session: a wrapper around the active driver that writes down what the real driver
// delivers, frame by frame.
//
// A frame is one call of the game's `run`. The main loop calls `run` when a look at the queue
// finds it empty, and every look first pumps the driver's events; so the pump that leaves the
// queue empty is the last one before `run`, and the next pump comes after `run` returned. The
// recorder closes a frame at that next pump. Everything between belongs to the frame: the
// device events pumped before it (through the window system's device tap), every reading of the
// library's clock (through the clock's source), and the hash of every present (folded into the
// expansion the driver runs anyway).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/clock_internal.h"
#include "base/outside_text_internal.h"
#include "platform/session/recording_format.h"
#include "platform/session/session_internal.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "platform/api/window_system_internal.h"

namespace vantor::platform::session {
namespace {

struct Recorder {
  bool running = false;
  WrappedDriver wrapped;
  std::unique_ptr<Writer> writer;
  std::string path;
  Frame current;
  bool frameOpen = false;  // `run` is being called for `current`
  bool stopAsked = false;  // the game asked to stop: the recording ends with the frame being run
  std::int64_t sessionStart = 0;
  Header header;
  HWND window = nullptr;  // the window frames are presented in, from the first present
  // Its modes as the game last left or saw them: a change beyond those is the player's.
  bool modes[2] = {};
};


Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

// The modes a player can change outside the game's calls.
constexpr WindowMode kPlayersModes[2] = {WindowMode::kFullScreen, WindowMode::kMaximized};

// Notes the window's modes as they are; with `record`, a change since the last look is written
// down as the player's.
void LookAtModes(Recorder& r, bool record) {
  if (r.window == nullptr) return;
  for (int i = 0; i < 2; ++i) {
    const bool on = r.wrapped.inner->window->windowModeOn(r.window, kPlayersModes[i]);
    if (record && on != r.modes[i]) {
      r.current.events.push_back(Event{EventKind::kMessage,
                                       static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(r.window)),
                                       kWindowModeMessage, static_cast<std::uint64_t>(kPlayersModes[i]), on ? 1 : 0});
    }
    r.modes[i] = on;
  }
}

// The game's own change of a mode: the replayed game makes it again, so it is not recorded.
bool SetWindowMode(HWND window, WindowMode mode, bool on) {
  Recorder& r = TheRecorder();
  const bool now = r.wrapped.inner->window->setWindowMode(window, mode, on);
  LookAtModes(r, false);
  return now;
}

std::int64_t RecordingClock() {
  // Under a replay the readings are the replay's (a session recorded as live input takes over).
  const detail::ClockSource replayed = ReplayClockSource();
  const std::int64_t now = replayed != nullptr ? replayed() : detail::SystemClockNanoseconds();
  Recorder& r = TheRecorder();
  if (r.running) r.current.clock.push_back(now);
  return now;
}

bool RecordTap(DeviceEventKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TheRecorder().current.events.push_back(
      Event{kind == DeviceEventKind::kMoved ? EventKind::kMove : EventKind::kMessage,
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window)), message,
            static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam)});
  return true;
}

void CloseFrame(Recorder& r) {
  r.writer->WriteFrame(r.current);
  r.current = Frame{};
  r.frameOpen = false;
}

void PumpEvents() {
  Recorder& r = TheRecorder();
  if (r.frameOpen) CloseFrame(r);
  if (r.stopAsked) {
    const Driver* inner = r.wrapped.inner;
    StopRecording();
    inner->window->pumpEvents();
    return;
  }
  SetDeviceEventTap(&RecordTap);
  r.wrapped.inner->window->pumpEvents();
  SetDeviceEventTap(nullptr);
  LookAtModes(r, true);
  if (MessageQueueEmpty()) {
    r.frameOpen = true;
    std::int64_t start = 0;
    r.current.startNanoseconds = ReplayFrameStart(start) ? start : detail::SystemClockNanoseconds() - r.sessionStart;
  }
}

// The first present tells the frame's size and layout.
void NotePresent(HWND window, std::uint64_t hash, const ShownRegion& region) {
  Recorder& r = TheRecorder();
  if (r.window == nullptr) {
    r.window = window;
    LookAtModes(r, false);
  }
  r.current.hashes.push_back(hash);
  if (!r.writer->HasHeader() && region.buffer != nullptr) {
    r.header.width = region.width;
    r.header.height = region.height;
    r.header.redMask = region.buffer->redMask;
    r.header.greenMask = region.buffer->greenMask;
    r.header.blueMask = region.buffer->blueMask;
    r.writer->WriteHeader(r.header);
  }
}

WrappedDriver& Wrapped() { return TheRecorder().wrapped; }
using Presents = HashedPresents<&Wrapped, &NotePresent>;

void Shutdown() {
  const Driver* inner = TheRecorder().wrapped.inner;
  StopRecording();
  if (inner != nullptr) inner->shutdown();
}

// A program that ends by exit() (a fatal file error) still leaves a whole recording.
void FinishAtExit() { StopRecording(); }

}  // namespace

void NoteReplayedEvent(const Event& event) {
  Recorder& r = TheRecorder();
  if (!r.running) return;
  r.current.events.push_back(event);
  // The replay puts the window in the recorded mode: the change is not the player's again.
  if (event.kind == EventKind::kMessage && event.message == kWindowModeMessage) {
    for (int i = 0; i < 2; ++i) {
      if (event.wParam == static_cast<std::uint64_t>(kPlayersModes[i])) r.modes[i] = event.lParam != 0;
    }
  }
}

void KeepValue(std::int64_t value) {
  Recorder& r = TheRecorder();
  if (r.running) r.current.events.push_back(Event{EventKind::kMessage, 0, kKeptValueMessage, 0, value});
}

bool StartRecording(const std::string& path) {
  std::string error;
  return StartRecording(path, error);
}

bool StartRecording(const std::string& path, std::string& error) {
  Recorder& r = TheRecorder();
  if (r.running) {
    error = r.stopAsked ? "the recording before is still finishing its last frame"
                        : "a session is already being recorded";
    return false;
  }
  r.writer = std::make_unique<Writer>();
  if (!r.writer->Open(path)) {
    error = r.writer->Error();
    return false;
  }
  r.running = true;
  r.path = path;
  r.current = Frame{};
  r.frameOpen = false;
  r.stopAsked = false;
  r.header = Header{};
  r.header.libraryVersion = LibraryVersion();
  r.window = nullptr;
  r.sessionStart = detail::SystemClockNanoseconds();
  r.wrapped.Wrap(ActiveDriver());
  r.wrapped.window.pumpEvents = &PumpEvents;
  r.wrapped.window.setWindowMode = &SetWindowMode;
  Presents::Install(r.wrapped);
  r.wrapped.driver.shutdown = &Shutdown;
  SetDriver(&r.wrapped.driver);
  detail::SetClockSource(&RecordingClock);
  static const bool registered = std::atexit(&FinishAtExit) == 0;
  (void)registered;
  return true;
}

bool RecordingRunning() {
  const Recorder& r = TheRecorder();
  return r.running && !r.stopAsked;
}

bool StopRecordingAtFrameEnd() {
  Recorder& r = TheRecorder();
  if (!RecordingRunning()) return false;
  r.stopAsked = true;
  return true;
}

void StopRecording() {
  Recorder& r = TheRecorder();
  if (!r.running) return;
  r.running = false;
  r.stopAsked = false;
  detail::SetClockSource(ReplayClockSource());
  // A frame whose `run` has been called is whole; events after the last one lead to no frame.
  if (r.frameOpen) CloseFrame(r);
  // A session that presented nothing still says which library made it.
  if (!r.writer->HasHeader()) r.writer->WriteHeader(r.header);
  const std::uint32_t frames = r.writer->FramesWritten();
  const std::string shown = detail::QuotedText(r.path, detail::kQuotedPathLimit);
  if (!r.writer->Finish()) {
    // The partial file keeps what reached it; an older recording at the path is left as it was.
    std::fprintf(stderr, "vantor: the recording %s could not be written whole (%s); what was written is in %s\n",
                 shown.c_str(), r.writer->Error().c_str(),
                 detail::QuotedText(r.writer->PartialPath(), detail::kQuotedPathLimit).c_str());
  } else {
    std::fprintf(stderr, "vantor: recorded %u frames to %s\n", frames, shown.c_str());
  }
  if (ActiveDriver().shutdown == &Shutdown) SetDriver(r.wrapped.inner);
}

}  // namespace vantor::platform::session
