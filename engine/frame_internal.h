#pragma once
// Internal: the pieces of a frame that the main loop, the window procedure and the tests reach
// beside the game's own calls.

#include <cstdint>

class WinDX;

namespace vantor::detail {

// Called by the main loop before each frame: the key presses and releases that the frame's
// messages brought become the frame's edges, and the frame is counted.
void BeginFrame(WinDX& engine);

// What ViewUpdate shows, without ending the frame (no pacing, no frame time, no screenshot key):
// the window procedure shows the frame this way when the window gets the focus.
std::int32_t PresentView(WinDX& engine);

// Makes the back surface again (in full screen the whole flip chain), with the rows it had, for
// a surface that keeps a lock or a device context the platform would not take back. Nothing is
// shown or logged here. False when no fresh surface with the same rows could be had; in full
// screen the old chain is gone by then and the frames run without pixels.
bool RemakeBackSurface(WinDX& engine);

// The end of a frame the game shows: the screenshot key, the wait for the pacing schedule and
// the frame's length (GetFrameTime).
void EndFrame(WinDX& engine);
// Saves a screenshot when the screenshot key went down before this frame (once a frame).
void TakeKeyScreenshot(WinDX& engine);

// The pacing schedule: given the clock reading `now` at the end of a frame, advances the
// schedule and returns the nanoseconds to wait before the frame may end (0: end at once).
std::int64_t FrameWaitNanoseconds(WinDX& engine, std::int64_t now);

// One period of the pacing schedule in nanoseconds, 0 when frames are not paced.
std::int64_t FramePeriodNanoseconds(const WinDX& engine);

// How the pacing waits `nanoseconds`: by default it sleeps and spins the last fraction of a
// millisecond on the system's monotonic clock. A test may put its own in to see the waits;
// null restores the default.
using FrameWait = void (*)(std::int64_t nanoseconds);
void SetFrameWait(FrameWait wait);

// The default wait, for the pacing benchmark. It never returns before the time asked, unless a
// signal is handled while it sleeps (SIGINT or SIGTERM, which the driver turns into a close):
// then it returns at once, so that the close is read without sleeping out the period.
void SleepThenSpin(std::int64_t nanoseconds);

// The name screenshot-NNN.png with the lowest free number, counted from 000.
void NextScreenshotName(char (&name)[32]);

}  // namespace vantor::detail
