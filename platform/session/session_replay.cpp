// Replaying a session: a wrapper around the active driver that delivers the recorded events in
// their frames and checks every present against the recording.
//
// Frames are told apart as the recorder tells them (session_record.cpp). The driver's own events
// are still pumped, so that its window lives on, but the device tap drops all of them except a
// request to close the window; the recorded events of a frame are posted at the first pump of that
// frame. The library's clock answers with the recorded readings in order. The first difference
// (a frame hash, a count of presents or clock readings, the frame's size) ends the replay with
// exit code 3; the end of the last recorded frame ends it with the quit code 0.
//
// While it runs, the stepping keys (replay_stepping.h) read from the device pause it, step it and
// change its speed, and the main window's title shows the frame and the state; the title is put
// back when the replay ends.
//
// A replay told to stop at a frame (`until`) steps aside there instead: from then on the driver's
// events pass, nothing is compared, and the clock runs on from the last recorded reading, so the
// game sees no jump in time and a recording made on top of the replay keeps time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/clock_internal.h"
#include "base/outside_text_internal.h"
#include "platform/session/diff_picture.h"
#include "platform/session/recording_format.h"
#include "platform/session/replay_stepping.h"
#include "platform/session/session_internal.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "platform/api/window_system_internal.h"

namespace vantor::platform::session {
namespace {

struct Replayer {
  bool running = false;
  WrappedDriver wrapped;
  // The file's bytes, read once; the frames are decoded from them one at a time as the replay
  // reaches them, so a replay holds the file and one frame, not every frame decoded.
  std::vector<std::uint8_t> bytes;
  FrameReader reader;
  Header header;
  Frame frame;                  // the frame being replayed
  std::size_t frameCount = 0;   // whole frames in the recording
  bool cut = false;             // the file ends without its end record, after the last whole frame
  std::size_t cutAt = 0;        // where that frame ends
  ReplayOptions options;
  std::size_t index = 0;        // the frame being replayed, from 0
  bool posted = false;          // its events are in the queue
  bool frameOpen = false;       // its `run` is being called
  std::size_t clockRead = 0;    // readings of this frame handed out
  std::size_t presented = 0;    // presents of this frame checked
  std::size_t keptAt = 0;       // where the next kept value is looked for among the frame's events
  std::size_t keptRead = 0;     // kept values of this frame handed back
  std::size_t presents = 0;     // presents checked in all
  bool sizeChecked = false;
  bool finished = false;
  bool failed = false;
  bool gameRecording = false;   // the game started a recording of its own (none is made)
  bool tookOver = false;        // live input has taken over after frame `options.until`
  bool anyReading = false;      // the clock was read during the replay
  std::int64_t lastReading = 0; // the last recorded reading handed out
  std::int64_t lastStart = 0;   // the recorded start of the last frame replayed
  std::int64_t clockOffset = 0; // after the take-over: the library's clock less the system's
  std::int64_t liveSince = 0;   // the system's clock at the take-over
  std::string message;
  ReplayControl control;        // paused, a step asked, the speed
  Pace pace;                    // where the recorded pace stands against the wall clock
  bool controlChanged = false;  // a stepping key changed the state: the pace and title follow
  HWND window = nullptr;        // the window the frames are presented in
  std::string title;            // its own title, shown again when the replay ends
  bool titleShown = false;      // its title shows the replay
  std::chrono::steady_clock::time_point titleAt{};  // when the title was last set
};

Replayer& TheReplayer() {
  static Replayer replayer;
  return replayer;
}

std::string FrameName(std::size_t index) { return "frame " + std::to_string(index + 1); }

// The window's own title again.
void RestoreTitle(Replayer& r) {
  if (!r.titleShown) return;
  r.titleShown = false;
  SetWindowTitle(r.window, r.title);
}

// How often the title follows the frame number while nothing else changes: a title set thousands
// of times a second (an unpaced replay) costs the window system more than the frames.
constexpr auto kTitlePeriod = std::chrono::milliseconds(100);

void ShowTitle(Replayer& r, bool now) {
  const WindowInfo* info = FindWindowInfo(r.window);
  if (info == nullptr) return;
  const auto at = std::chrono::steady_clock::now();
  if (!now && r.titleShown && at - r.titleAt < kTitlePeriod) return;
  if (!r.titleShown) {
    r.title = info->title;
    r.titleShown = true;
  }
  r.titleAt = at;
  SetWindowTitle(r.window, ReplayTitle(r.title.empty() ? ProgramName() : r.title, r.index, r.frameCount, r.control));
}

void Say(Replayer& r, const std::string& line) {
  RestoreTitle(r);
  r.message = line;
  std::fprintf(stderr, "replay: %s\n", line.c_str());
  std::fflush(stderr);
}

// Ends the replay at the first difference: the loop ends at its next look at the queue.
void Fail(Replayer& r, const std::string& line) {
  if (r.failed || r.finished) return;
  r.failed = true;
  Say(r, line);
  PostQuitMessage(kReplayFailed);
}

bool Live(const Replayer& r) {
  return r.running && !r.failed && !r.finished && !r.tookOver && r.index < r.frameCount;
}

std::int64_t ReplayClock() {
  Replayer& r = TheReplayer();
  if (r.running && r.tookOver) return detail::SystemClockNanoseconds() + r.clockOffset;
  if (!Live(r)) return detail::SystemClockNanoseconds();
  const Frame& frame = r.frame;
  if (r.clockRead >= frame.clock.size()) {
    Fail(r, FrameName(r.index) + " differs from the recording: the clock was read more than the " +
                std::to_string(frame.clock.size()) + " times recorded");
    return frame.clock.empty() ? detail::SystemClockNanoseconds() : frame.clock.back();
  }
  r.anyReading = true;
  r.lastReading = frame.clock[r.clockRead++];
  return r.lastReading;
}

// Only closing the window passes while a recording is replayed; the stepping keys act on the
// replay and are dropped with the rest.
bool ReplayTap(DeviceEventKind kind, HWND, UINT message, WPARAM wParam, LPARAM) {
  if (kind != DeviceEventKind::kPosted) return false;
#ifndef __EMSCRIPTEN__
  // A page cannot wait inside a frame for a key to end a pause, so the browser has no stepping.
  if (message == WM_KEYDOWN) {
    Replayer& r = TheReplayer();
    const StepKey key = StepKeyOf(static_cast<UINT>(wParam));
    if (key != StepKey::kNone && Live(r)) {
      if (r.control.Press(key)) r.controlChanged = true;
    }
  }
#else
  (void)wParam;
#endif
  return message == WM_CLOSE;
}

// Pumps the driver with the device's input dropped; true when nothing passed (a request to close
// would be in the queue).
bool PumpDropped(Replayer& r) {
  SetDeviceEventTap(&ReplayTap);
  r.wrapped.inner->window->pumpEvents();
  SetDeviceEventTap(nullptr);
  return MessageQueueEmpty();
}

// A stepping key changed the state: the pace starts again from the last frame run (a paused
// replay does not run to catch up when it resumes), and the title says so at once.
void FollowControl(Replayer& r) {
  if (!r.controlChanged) return;
  r.controlChanged = false;
  r.pace = Pace{std::chrono::steady_clock::now(), r.lastStart};
  ShowTitle(r, true);
}

void PostRecordedEvents(const Frame& frame) {
  Replayer& r = TheReplayer();
  for (const Event& event : frame.events) {
    // A kept value is handed to the game's call, which a recording on top keeps again.
    if (event.kind != EventKind::kMessage || event.message != kKeptValueMessage) NoteReplayedEvent(event);
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(event.window));
    if (event.kind == EventKind::kMessage && event.message == kKeptValueMessage) continue;
    if (event.kind == EventKind::kMessage && event.message == kWindowModeMessage) {
      // The player's full screen or maximise: the window is put the same way.
      if (event.wParam == static_cast<std::uint64_t>(WindowMode::kFullScreen) ||
          event.wParam == static_cast<std::uint64_t>(WindowMode::kMaximized)) {
        r.wrapped.inner->window->setWindowMode(window, static_cast<WindowMode>(event.wParam), event.lParam != 0);
      }
    } else if (event.kind == EventKind::kMove) {
      MoveWindowTo(window, static_cast<int>(event.wParam), static_cast<int>(event.lParam));
    } else {
      PostMessageA(window, event.message, static_cast<WPARAM>(event.wParam), static_cast<LPARAM>(event.lParam));
    }
  }
}

// The frame whose `run` just returned: everything recorded for it must have happened.
void CloseFrame(Replayer& r) {
  const Frame& frame = r.frame;
  if (r.presented != frame.hashes.size()) {
    Fail(r, FrameName(r.index) + " differs from the recording: " + std::to_string(r.presented) +
                " presents, the recording has " + std::to_string(frame.hashes.size()));
    return;
  }
  if (r.clockRead != frame.clock.size()) {
    Fail(r, FrameName(r.index) + " differs from the recording: the clock was read " + std::to_string(r.clockRead) +
                " times, the recording has " + std::to_string(frame.clock.size()));
    return;
  }
  const std::size_t kept = static_cast<std::size_t>(std::count_if(frame.events.begin(), frame.events.end(), [](const Event& e) {
    return e.kind == EventKind::kMessage && e.message == kKeptValueMessage;
  }));
  if (r.keptRead != kept) {
    Fail(r, FrameName(r.index) + " differs from the recording: the game kept " + std::to_string(r.keptRead) +
                " values, the recording has " + std::to_string(kept));
    return;
  }
  r.keptAt = 0;
  r.keptRead = 0;
  r.lastStart = frame.startNanoseconds;
  r.frameOpen = false;
  r.posted = false;
  r.clockRead = 0;
  r.presented = 0;
  ++r.index;
  std::string error;
  // The whole file was read through once before the replay began, so this cannot fail unless
  // the bytes in memory did.
  if (r.index < r.frameCount && !r.reader.Next(r.frame, error)) Fail(r, error.empty() ? "the recording ends early" : error);
}

// The frame to stop at has been replayed: live input takes over.
void TakeOver(Replayer& r) {
  r.tookOver = true;
  r.liveSince = detail::SystemClockNanoseconds();
  // Never behind the last reading the game saw, so its time runs on without a step back.
  r.clockOffset = r.anyReading ? r.lastReading - r.liveSince : 0;
  Say(r, std::to_string(r.index) + " frames replayed, all matched (" + std::to_string(r.presents) +
             " presents); live input takes over from frame " + std::to_string(r.index + 1));
}

void Finish(Replayer& r) {
  if (r.cut) {
    // What a killed session leaves: everything it held was replayed, and the rest never was.
    Fail(r, "the recording is cut short after frame " + std::to_string(r.frameCount) + ", at byte " +
                std::to_string(r.cutAt) + " (the session that made it did not finish); the " +
                std::to_string(r.frameCount) + " frames before matched (" + std::to_string(r.presents) + " presents)");
    return;
  }
  r.finished = true;
  Say(r, std::to_string(r.frameCount) + " frames replayed, all matched (" + std::to_string(r.presents) + " presents)");
  PostQuitMessage(0);
}

// How long one piece of a paced wait is: the window system's events are read between pieces, so
// a close (or SIGINT/SIGTERM, which the driver turns into one) ends the wait within it.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

// Waits while the replay is paced and the frame's recorded start is ahead, or while it is paused
// and no step is asked, reading the driver's events between slices. False when the wait was cut
// short by an event that passed (a request to close, now in the queue).
bool WaitToRun(Replayer& r, std::int64_t startNanoseconds) {
  for (;;) {
    FollowControl(r);
    if (r.control.paused) {
      if (r.control.stepAsked) {
        r.control.stepAsked = false;
        return true;
      }
      std::this_thread::sleep_for(kWaitSlice);
    } else {
      if (r.control.Unpaced()) return true;
      const auto left = r.pace.Due(startNanoseconds, r.control.Speed()) - std::chrono::steady_clock::now();
      if (left <= std::chrono::nanoseconds::zero()) return true;
      std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(left, kWaitSlice));
    }
    if (!PumpDropped(r)) return false;
  }
}

void PumpEvents() {
  Replayer& r = TheReplayer();
  // The frame is closed before the driver is pumped, so that at the take-over this pump's events
  // already reach the game.
  if (Live(r) && r.frameOpen) {
    CloseFrame(r);
    if (!r.failed && r.options.until != 0 && r.index == r.options.until) TakeOver(r);
    if (Live(r) && r.window != nullptr) ShowTitle(r, r.control.paused);
  }
  if (r.running && r.tookOver) {
    // The device tap is left as it is: a recorder around the replay sees the live events.
    r.wrapped.inner->window->pumpEvents();
    return;
  }
  PumpDropped(r);
  if (!r.running || r.failed || r.finished) return;
  FollowControl(r);
  if (r.index == r.frameCount) {
    Finish(r);
    return;
  }
  const Frame& frame = r.frame;
  if (!r.posted) {
    r.posted = true;
    PostRecordedEvents(frame);
  }
  if (MessageQueueEmpty()) {
    // A wait cut short leaves the frame unopened: the close is handled first, as any event is.
    if (!WaitToRun(r, frame.startNanoseconds)) return;
    r.frameOpen = true;
  }
}

void CheckPresent(HWND window, std::uint64_t hash, const ShownRegion& region) {
  Replayer& r = TheReplayer();
  if (!Live(r)) return;
  if (r.window == nullptr) r.window = window;
  const Header& header = r.header;
  if (!r.sizeChecked) {
    r.sizeChecked = true;
    if (header.width != region.width || header.height != region.height) {
      Fail(r, "the recording was made with a frame of " + std::to_string(header.width) + " x " +
                  std::to_string(header.height) + ", this run presents " + std::to_string(region.width) + " x " +
                  std::to_string(region.height));
      return;
    }
  }
  const Frame& frame = r.frame;
  const std::size_t number = r.presented++;
  ++r.presents;
  if (number >= frame.hashes.size()) {
    Fail(r, FrameName(r.index) + " differs from the recording: it presents more than the " +
                std::to_string(frame.hashes.size()) + " times recorded");
    return;
  }
  if (frame.hashes[number] == hash) return;
  std::string line = FrameName(r.index) + " differs from the recording";
  if (frame.hashes.size() > 1) line += " (present " + std::to_string(number + 1) + " of the frame)";
  if (!r.options.diffPath.empty()) {
    line += WritePicture(r.options.diffPath, region) ? "; this run's frame is in " + r.options.diffPath
                                                     : "; the picture " + r.options.diffPath + " could not be written";
  }
  Fail(r, line);
}

WrappedDriver& Wrapped() { return TheReplayer().wrapped; }
using Presents = HashedPresents<&Wrapped, &CheckPresent>;

// The program ends: a replay that neither finished nor failed was cut off by the game or the user.
void Shutdown() {
  Replayer& r = TheReplayer();
  const Driver* inner = r.wrapped.inner;
  if (r.running && !r.finished && !r.failed && !r.tookOver) {
    Fail(r, "the game ended in " + FrameName(r.index) + " of the recording's " + std::to_string(r.frameCount));
  }
  const bool failed = r.failed;
  StopReplay();
  if (inner != nullptr) inner->shutdown();
  if (failed) std::exit(kReplayFailed);
}

std::string LayoutName(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) return "5-6-5";
  if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F) return "5-5-5";
  char masks[64];
  std::snprintf(masks, sizeof masks, "masks %04X/%04X/%04X", red, green, blue);
  return masks;
}

// Reads the whole file through once, before the game starts: a file refused anywhere is refused
// before the first frame, and a replay always has an end (the end record, or where a killed
// session's file stops).
bool CheckFrames(std::span<const std::uint8_t> bytes, std::size_t& frames, bool& cut, std::size_t& cutAt,
                 std::string& error) {
  FrameReader reader;
  if (!reader.Start(bytes, true, error)) return false;
  Frame frame;
  ClockState clock;
  while (reader.Next(frame, error)) {
    if (!CheckClock(frame, reader.FramesRead(), clock, error)) return false;
  }
  if (!reader.Ended() && !reader.Cut()) return false;
  frames = reader.FramesRead();
  cut = reader.Cut();
  cutAt = reader.Offset();
  if (frames == 0) {
    error = cut ? "the recording holds no whole frame (the session that made it was cut off in its first frame)"
                : "the recording holds no frames (the session that made it ended before its first frame)";
    return false;
  }
  return true;
}

}  // namespace

bool StartReplay(const std::string& path, const ReplayOptions& options, std::string& error) {
  Replayer& r = TheReplayer();
  if (r.running) {
    error = "a session is already being replayed";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return false;
  // The header first: a file of another version or layout is refused for that, whatever follows.
  FrameReader headerReader;
  if (!headerReader.Start(bytes, true, error)) return false;
  const Header header = headerReader.header();
  if (header.libraryVersion != LibraryVersion()) {
    error = "it was recorded with Vantor " +
            (header.libraryVersion.empty() ? "(unknown)" : detail::QuotedText(header.libraryVersion)) +
            ", this is Vantor " + LibraryVersion();
    return false;
  }
  std::uint32_t red = 0, green = 0, blue = 0;
  ActiveDriver().display->pixelLayout(red, green, blue);
  const bool hasLayout = header.redMask != 0 || header.greenMask != 0 || header.blueMask != 0;
  if (hasLayout && (header.redMask != red || header.greenMask != green || header.blueMask != blue)) {
    error = "it was recorded on a " + LayoutName(header.redMask, header.greenMask, header.blueMask) +
            " display, this display is " + LayoutName(red, green, blue);
    return false;
  }
  std::size_t frames = 0, cutAt = 0;
  bool cut = false;
  if (!CheckFrames(bytes, frames, cut, cutAt, error)) return false;
  ReplayOptions chosen = options;
  if (chosen.until > frames) {
    std::fprintf(stderr,
                 "vantor: VANTOR_REPLAY_UNTIL=%zu is past the end of the recording (%zu frames); it is replayed to "
                 "its end\n",
                 chosen.until, frames);
    chosen.until = 0;
  }
  r = Replayer{};
  r.bytes = std::move(bytes);
  if (!r.reader.Start(r.bytes, true, error) || !r.reader.Next(r.frame, error)) return false;
  r.running = true;
  r.header = header;
  r.frameCount = frames;
  r.cut = cut;
  r.cutAt = cutAt;
  r.options = chosen;
  r.sizeChecked = header.width == 0 && header.height == 0;
  r.pace = Pace{std::chrono::steady_clock::now(), 0};
  r.control.speedStep = chosen.paced ? 0 : kUnpacedStep;
  r.wrapped.Wrap(ActiveDriver());
  r.wrapped.window.pumpEvents = &PumpEvents;
  Presents::Install(r.wrapped);
  r.wrapped.driver.shutdown = &Shutdown;
  SetDriver(&r.wrapped.driver);
  detail::SetClockSource(&ReplayClock);
  return true;
}

ReplayOutcome CurrentReplay() {
  const Replayer& r = TheReplayer();
  return ReplayOutcome{r.finished, r.failed, r.frameCount, r.index, r.options.until, r.tookOver, r.message};
}

bool ReplayingUnpaced() {
  const Replayer& r = TheReplayer();
  // A faster replay than recorded is paced by the replay alone: the game's own waits would hold it
  // back to the recorded pace.
  return Live(r) && (r.control.Unpaced() || r.control.speedStep > 0);
}

bool Replaying() { return Live(TheReplayer()); }

std::size_t ReplayedFrame() {
  const Replayer& r = TheReplayer();
  return Live(r) ? r.index + 1 : 0;
}

bool ReplayedValue(std::int64_t& value) {
  Replayer& r = TheReplayer();
  if (!Live(r)) return false;
  const std::vector<Event>& events = r.frame.events;
  for (; r.keptAt < events.size(); ++r.keptAt) {
    const Event& event = events[r.keptAt];
    if (event.kind != EventKind::kMessage || event.message != kKeptValueMessage) continue;
    value = event.lParam;
    ++r.keptAt;
    ++r.keptRead;
    return true;
  }
  Fail(r, FrameName(r.index) + " differs from the recording: the game kept more values than the " +
              std::to_string(r.keptRead) + " recorded");
  return false;
}

bool& GameRecordingWhileReplayed() { return TheReplayer().gameRecording; }

detail::ClockSource ReplayClockSource() { return TheReplayer().running ? &ReplayClock : nullptr; }

bool ReplayFrameStart(std::int64_t& startNanoseconds) {
  const Replayer& r = TheReplayer();
  if (r.running && r.tookOver) {
    startNanoseconds = r.lastStart + (detail::SystemClockNanoseconds() - r.liveSince);
    return true;
  }
  if (!Live(r)) return false;
  startNanoseconds = r.frame.startNanoseconds;
  return true;
}

void StopReplay() {
  Replayer& r = TheReplayer();
  if (!r.running) return;
  RestoreTitle(r);
  r.running = false;
  detail::SetClockSource(nullptr);
  if (ActiveDriver().shutdown == &Shutdown) SetDriver(r.wrapped.inner);
}

}  // namespace vantor::platform::session
