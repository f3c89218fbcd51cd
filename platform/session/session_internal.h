#pragma once
// The pieces of recording and replaying a session, for the start-up code and tests.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/clock_internal.h"
#include "platform/driver/driver.h"
#include "platform/session/recording_format.h"
#include "platform/types/pixel_buffer.h"
#include "platform/pixels/frame_hash.h"

namespace vantor::platform::session {

// The exit code of a replay that did not match its recording, or whose file was refused.
inline constexpr int kReplayFailed = 3;

// The library version recordings are stamped with.
const char* LibraryVersion();

// Wraps the active driver so that the session is recorded to `path`. False, with the system's
// reason in `error`, when the file cannot be made (the game then runs unrecorded).
bool StartRecording(const std::string& path, std::string& error);
bool StartRecording(const std::string& path);

struct ReplayOptions {
  bool paced = true;      // keep the recorded pace; false: as fast as the game runs
  std::string diffPath;   // where to write the picture of the first frame that differs ("": none)
  // The last frame replayed before the player's live input takes over (0: replay to the end). A
  // frame past the recording's end is reported with one line and the whole recording is replayed.
  std::size_t until = 0;
};
// Reads `path` and wraps the active driver so that the recording is replayed. False, with the
// reason in `error`, when the file is refused (cut, damaged, foreign, or made for another layout
// or library version).
bool StartReplay(const std::string& path, const ReplayOptions& options, std::string& error);

struct ReplayOutcome {
  bool finished = false;    // every frame of the recording was replayed and matched
  bool failed = false;      // a frame differed, or the game ended early
  std::size_t frames = 0;   // frames in the recording
  std::size_t replayed = 0; // frames completed so far
  std::size_t until = 0;    // the frame live input takes over after (0: none)
  bool tookOver = false;    // the replay reached `until` and live input took over
  std::string message;      // the line written to standard error, if any
};
ReplayOutcome CurrentReplay();

// Ends a recording or replay without ending the program: a recording is finished and closed, the
// wrapped driver and the system clock are put back. The program's own end does this through the
// driver's shutdown (and, for a replay, ends with its exit code).
void StopSession();

// Each half's own end, called by StopSession; nothing happens when that half is not running.
void StopRecording();
void StopReplay();

// For a game's own calls. A recording runs (and has not been asked to stop).
bool RecordingRunning();
// Ends the recording with the frame being run: the frame is written whole when it ends, at the
// next look at the queue (or at the program's end). False when no recording runs.
bool StopRecordingAtFrameEnd();
// A replay is delivering recorded frames and comparing them (not once live input took over).
bool Replaying();
// The frame being replayed, counted from 1, while Replaying(); else 0.
std::size_t ReplayedFrame();
// Whether the replayed game started a recording of its own: none is made, but the game is answered
// as it was when it was recorded. Starts false with each replay.
bool& GameRecordingWhileReplayed();

// A value the game keeps in the recording: noted in the frame being recorded, when one is.
void KeepValue(std::int64_t value);
// The value the recording kept in this place, while a replay delivers frames: true with it in
// `value`; false when none runs, or when the frame kept no more values (the replay then fails at
// this frame, and the game's own value stands).
bool ReplayedValue(std::int64_t& value);

// --- Shared by the recorder and the replayer ------------------------------------------------

// A recording made while a replay runs (live input taking over) holds the replayed frames as well:
// the replayer hands the recorder each recorded event it posts, and the recorder reads the clock
// and the frames' starts from the replay's time, which runs on from the last replayed reading.
void NoteReplayedEvent(const Event& event);
// The library's clock as the replay gives it (the recorded readings, then its live continuation),
// or null when no replay runs.
detail::ClockSource ReplayClockSource();
// The start of the frame about to run on the replay's time, when a replay runs.
bool ReplayFrameStart(std::int64_t& startNanoseconds);

// A driver table built on another: its entries copied, some replaced by the session.
struct WrappedDriver {
  const Driver* inner = nullptr;
  Driver driver{};
  WindowOps window{};
  DisplayOps display{};

  void Wrap(const Driver& wrapped);
};

// The part of a pixel buffer a present showed, clipped to the buffer.
struct ShownRegion {
  const PixelBuffer* buffer = nullptr;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};
ShownRegion Clip(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// Runs one present of the wrapped driver, handing it the hash of the region it presents, and
// returns the hash. The driver's expansion folds the rows it expands; the rest of the region (all
// of it for a driver with no 32-bit screen) is folded afterwards, so the hash is the region's
// whatever the driver showed of it.
template <typename Present>
std::uint64_t HashedPresent(Present&& present, const ShownRegion& region) {
  const bool empty = region.buffer == nullptr || region.width <= 0 || region.height <= 0;
  FrameHash hash = empty ? FrameHash(nullptr, 0, 0, 0)
                         : FrameHash(region.buffer->Row(region.y) + region.x, region.buffer->pitch, region.width,
                                     region.height);
  present(&hash);
  return hash.Finish();
}

// The three presents of a wrapped display, each run through HashedPresent, its hash handed to
// `Seen` with the window (the recorder notes it, the replayer checks it). `Session` gives the wrapped driver.
template <WrappedDriver& (*Session)(), void (*Seen)(HWND, std::uint64_t, const ShownRegion&)>
struct HashedPresents {
  static void Screen(HWND window, const PixelBuffer& screen, const RECT& area, FrameHash*) {
    const ShownRegion region = Clip(screen, area.left, area.top, area.right - area.left, area.bottom - area.top);
    Seen(window, HashedPresent([&](FrameHash* hash) { Session().inner->display->presentScreen(window, screen, area, hash); },
                       region),
         region);
  }
  static bool Direct(HWND window, const PixelBuffer& source, std::int32_t sourceX, std::int32_t sourceY,
                     const RECT& area, FrameHash*) {
    const ShownRegion region = Clip(source, sourceX, sourceY, area.right - area.left, area.bottom - area.top);
    bool shown = false;
    const std::uint64_t hash = HashedPresent(
        [&](FrameHash* frame) {
          shown = Session().inner->display->presentDirect(window, source, sourceX, sourceY, area, frame);
        },
        region);
    // A driver that declines leaves the copy to the core, which then presents the screen.
    if (shown) Seen(window, hash, region);
    return shown;
  }
  static void Flip(HWND window, const PixelBuffer& frame, FrameHash*) {
    const ShownRegion region = Clip(frame, 0, 0, frame.width, frame.height);
    Seen(window, HashedPresent([&](FrameHash* hash) { Session().inner->display->presentFlip(window, frame, hash); }, region),
         region);
  }
  static void Install(WrappedDriver& wrapped) {
    wrapped.display.presentScreen = &Screen;
    wrapped.display.presentDirect = &Direct;
    wrapped.display.presentFlip = &Flip;
  }
};

}  // namespace vantor::platform::session
