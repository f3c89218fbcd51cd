#pragma once
// The pieces of recording and replaying a session, for the start-up code and tests.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/driver/driver.h"
#include "platform/types/pixel_buffer.h"
#include "platform/pixels/pixel_expand.h"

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

// --- Shared by the recorder and the replayer ------------------------------------------------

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

// Runs one present of the wrapped driver with the expansion's hash switched on, and returns the
// hash of what it showed. A present that expanded nothing (a driver with no 32-bit screen) is
// hashed from the region itself, with the same fold.
template <typename Present>
std::uint64_t HashedPresent(Present&& present, const ShownRegion& region) {
  ExpandHash hash;
  SetExpandHash(&hash);
  present();
  SetExpandHash(nullptr);
  if (hash.pixels == 0 && region.buffer != nullptr && region.width > 0 && region.height > 0) {
    HashRect(region.buffer->Row(region.y) + region.x, region.buffer->pitch, region.width, region.height, hash);
  }
  return HashValue(hash);
}

// The three presents of a wrapped display, each run through HashedPresent, its hash handed to
// `Seen` (the recorder notes it, the replayer checks it). `Session` gives the wrapped driver.
template <WrappedDriver& (*Session)(), void (*Seen)(std::uint64_t, const ShownRegion&)>
struct HashedPresents {
  static void Screen(HWND window, const PixelBuffer& screen, const RECT& area) {
    const ShownRegion region = Clip(screen, area.left, area.top, area.right - area.left, area.bottom - area.top);
    Seen(HashedPresent([&] { Session().inner->display->presentScreen(window, screen, area); }, region), region);
  }
  static bool Direct(HWND window, const PixelBuffer& source, std::int32_t sourceX, std::int32_t sourceY,
                     const RECT& area) {
    const ShownRegion region = Clip(source, sourceX, sourceY, area.right - area.left, area.bottom - area.top);
    bool shown = false;
    const std::uint64_t hash = HashedPresent(
        [&] { shown = Session().inner->display->presentDirect(window, source, sourceX, sourceY, area); }, region);
    // A driver that declines leaves the copy to the core, which then presents the screen.
    if (shown) Seen(hash, region);
    return shown;
  }
  static void Flip(HWND window, const PixelBuffer& frame) {
    const ShownRegion region = Clip(frame, 0, 0, frame.width, frame.height);
    Seen(HashedPresent([&] { Session().inner->display->presentFlip(window, frame); }, region), region);
  }
  static void Install(WrappedDriver& wrapped) {
    wrapped.display.presentScreen = &Screen;
    wrapped.display.presentDirect = &Direct;
    wrapped.display.presentFlip = &Flip;
  }
};

}  // namespace vantor::platform::session
