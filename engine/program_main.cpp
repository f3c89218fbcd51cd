// The library owns the program's entry point: a game supplies only `initialize` and `run`.
//
// In a browser the page must get control back after every frame, so there the entry hands the
// main loop to the browser: the game is started as WinMain does once the page is ready for it,
// then one pass of the loop (every waiting message, then one frame) runs per displayed frame. The
// game's hooks are the same either way.
//
// Nor may a frame's pacing wait in the browser: the page would stop answering and painting for
// as long. There the frame's wait is handed back to this loop instead, which lets displayed
// frames go by until the wait is over: the frame runs at the displayed frame closest to its
// deadline, so a rate below the display's skips frames and one at it runs every frame. The
// deadlines stay those of the schedule, so the rate holds however the display's frames fall.
#include <string>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "engine/entry.h"
#include "engine/entry_internal.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"
#include "platform/driver/driver.h"
#include "platform/session/session.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/clock_internal.h"
#include "engine/frame_internal.h"
#include "engine/windx.h"

namespace {

MSG loopMessage{};
HINSTANCE gameInstance = nullptr;
// When the last frame's wait is over, on the system's clock (0: no wait), and the display's
// frame interval as measured between the browser's calls.
std::int64_t waitUntil = 0;
std::int64_t lastCall = 0;
std::int64_t displayInterval = 16'666'667;

// The schedule's last deadline: the one the running frame was let run against, or the one its
// ViewUpdate set (0: none).
std::int64_t lastDeadline = 0;

void WaitForDisplayFrames(std::int64_t nanoseconds) {
  waitUntil = vantor::detail::SystemClockNanoseconds() + nanoseconds;
  // A frame let run a little before its deadline ends as early, and the schedule holds a wait to
  // one period: its own deadline is still one period after the last.
  const std::int64_t period = vantor::detail::FramePeriodNanoseconds(Vantor);
  if (lastDeadline != 0 && period > 0) waitUntil = std::max(waitUntil, lastDeadline + period);
  lastDeadline = waitUntil;
}

void MeasureDisplay(std::int64_t now) {
  const std::int64_t interval = now - lastCall;
  lastCall = now;
  // A call after the page was hidden or stalled says nothing about the display.
  if (interval > 0 && interval < 100'000'000) displayInterval += (interval - displayInterval) / 8;
}

void BrowserFrame() {
  const vantor::platform::Driver& driver = vantor::platform::ActiveDriver();
  const std::int64_t now = vantor::detail::SystemClockNanoseconds();
  MeasureDisplay(now);
  if (!driver.stepReady(true)) return;
  // The frame runs at this displayed frame unless the next one lies closer to its deadline.
  if (waitUntil - now > displayInterval / 2) return;
  lastDeadline = waitUntil;
  waitUntil = 0;
  if (vantor::detail::RunLoopPass(loopMessage)) return;
  emscripten_cancel_main_loop();
  const int exitCode = vantor::detail::FinishProgram(loopMessage);
  vantor::platform::ActiveDriver().shutdown();
  std::exit(exitCode);
}

// Asked at each displayed frame until the page is ready for the game's start. The game starts
// outside any main loop, so that an initialize that ends the program (std::exit) ends it as in
// main; the loop of frames begins after it.
void StartWhenReady(void*) {
  if (!vantor::platform::ActiveDriver().stepReady(false)) {
    emscripten_async_call(StartWhenReady, nullptr, -1);
    return;
  }
  vantor::detail::StartProgram(gameInstance, SW_SHOWDEFAULT);
  emscripten_set_main_loop(BrowserFrame, 0, 0);
}

}  // namespace
#endif

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();
  vantor::detail::StartDebugLog();
  vantor::platform::session::StartFromEnvironment();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1));
#if defined(__EMSCRIPTEN__)
  gameInstance = instance;
  vantor::detail::SetFrameWait(WaitForDisplayFrames);
  // The program goes on in the browser's calls: returning from here does not end it.
  StartWhenReady(nullptr);
  return 0;
#else
  const int exitCode = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
  vantor::platform::ActiveDriver().shutdown();
  return exitCode;
#endif
}
