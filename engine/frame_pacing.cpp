// Frame pacing and the game's clock.
//
// The schedule's deadlines are counted from the start of the schedule, deadline k at
// start + k × period, computed afresh each frame so that no rounding accumulates: a frame that
// ends late shifts none of the deadlines after it. A frame that overran its deadline ends at
// once; one that is more than a whole period behind starts a new schedule from there rather than
// running a burst of frames to catch up.
//
// Every reading goes through the library's clock, a fixed number of readings a frame (one, and a
// second after a wait), so that a replayed session reads the same sequence. The wait itself is
// real: it turns the clock's remaining time into a sleep on the system's monotonic clock, and
// spins only the last part, which a sleep tends to overshoot.
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "base/clock_internal.h"
#include "engine/frame_internal.h"
#include "engine/windx.h"
#include "platform/driver/driver.h"
#include "platform/session/session.h"

namespace vantor::detail {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// What is left to a spin: a sleep overshoots by tens of microseconds on an idle machine, more on
// a busy one.
constexpr std::int64_t kSpinNanoseconds = 300'000;

timespec At(std::int64_t nanoseconds) {
  timespec at{};
  at.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  at.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  return at;
}

}  // namespace

static FrameWait frameWait = nullptr;

void SleepThenSpin(std::int64_t nanoseconds) {
  if (nanoseconds <= 0) return;
  const std::int64_t until = SystemClockNanoseconds() + nanoseconds;
  if (nanoseconds > kSpinNanoseconds) {
    const timespec wake = At(until - kSpinNanoseconds);
    // A signal (SIGINT or SIGTERM, which the driver turns into a close) ends the wait: the frame
    // ends at once and the main loop reads the close, instead of sleeping out the period first.
    if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) return;
  }
  while (SystemClockNanoseconds() < until) {
  }
}

void SetFrameWait(FrameWait wait) { frameWait = wait; }

std::int64_t FramePeriodNanoseconds(const WinDX& e) {
  return e.library_.frameRate > 0 ? kNanosecondsPerSecond / e.library_.frameRate : 0;
}

std::int64_t FrameWaitNanoseconds(WinDX& e, std::int64_t now) {
  WinDX::LibraryState& s = e.library_;
  if (s.frameRate <= 0) {
    s.frameScheduleRunning = false;
    return 0;
  }
  if (!s.frameScheduleRunning) {
    s.frameScheduleRunning = true;
    s.frameScheduleStart = now;
    s.frameScheduleCount = 0;
    return 0;
  }
  ++s.frameScheduleCount;
  const std::int64_t deadline = s.frameScheduleStart + s.frameScheduleCount * kNanosecondsPerSecond / s.frameRate;
  if (now < deadline) return deadline - now;
  const std::int64_t period = kNanosecondsPerSecond / s.frameRate;
  if (now - deadline >= period) {
    s.frameScheduleStart = now;
    s.frameScheduleCount = 0;
  }
  return 0;
}

}  // namespace vantor::detail

void WinDX::SetFrameRate(std::int32_t framesPerSecond) {
  library_.frameRate = framesPerSecond > 0 ? framesPerSecond : 0;
  library_.frameScheduleRunning = false;
}

double WinDX::GetTime() {
  if (!library_.clockStarted) return 0.0;
  return static_cast<double>(vantor::detail::ClockNanoseconds() - library_.clockOrigin) / 1e9;
}

double WinDX::GetFrameTime() { return library_.frameTime; }

namespace vantor::detail {

void EndFrame(WinDX& e) {
  TakeKeyScreenshot(e);
  std::int64_t now = ClockNanoseconds();
  // With a real clock a wait never passes one period; a replayed clock that stands still could
  // make one grow with every frame, so it is held to the period.
  const std::int32_t rate = e.library_.frameRate;
  const std::int64_t wait = std::min(FrameWaitNanoseconds(e, now), rate > 0 ? kNanosecondsPerSecond / rate : 0);
  if (wait > 0) {
    // The wait is computed and the clock read after it as always, so that an unpaced replay
    // reads the clock as often as the recorded run did; only the sleep is left out.
    if (!vantor::platform::session::ReplayingUnpaced()) (frameWait != nullptr ? frameWait : &SleepThenSpin)(wait);
    now = ClockNanoseconds();
  }
  WinDX::LibraryState& s = e.library_;
  if (s.frameEnded) s.frameTime = static_cast<double>(now - s.lastFrameEnd) / 1e9;
  s.lastFrameEnd = now;
  s.frameEnded = true;
}

}  // namespace vantor::detail

bool WinDX::SetVSync(bool on) {
  library_.vsyncWish = on ? 2 : 1;
  return vantor::platform::ActiveDriver().display->setVSync(window, on);
}
