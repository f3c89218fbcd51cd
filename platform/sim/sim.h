#pragma once
// Control of the simulated driver, for tests only: no game includes this.
//
// The simulated driver keeps the screen in memory, records message boxes instead of blocking on
// them, lets a test queue window messages, end the main loop after a number of frames, and make
// any platform call fail with a chosen result code. The display's and the audio device's controls
// are in the two headers included here; a test includes this one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driver/driver.h"
#include "platform/types/platform_calls.h"
#include "platform/sim/sim_audio.h"
#include "platform/sim/sim_display.h"
#include "platform/types/win_types.h"

namespace vantor::sim {

// Makes the simulated driver the active one and resets it.
void Install();
// Forgets windows, classes, queued messages, message boxes and failure rules, and sets the screen
// back to 1024 × 768 at 16 bits per pixel.
void Reset();

struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
};
// Every message box shown since the last reset, oldest first.
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();
// Runs while each message box is "open", as a user would act before closing it.
void WhileMessageBoxOpen(std::function<void(const MessageBoxRecord&)> action);

// Makes the named platform call (for example "CreateWindowExA" or "IDirectDrawSurface::Lock")
// return `result` for its next `times` calls, or for every call when `times` is kAlways. The name
// must be one of platform::kFallibleCalls (platform/platform_calls.h); any other name throws
// std::invalid_argument, so a misspelt name cannot make a test pass by failing nothing.
constexpr int kAlways = -1;
void FailCall(std::string call, std::int32_t result, int times = kAlways);
void ClearFailures();
// How many times the named call has been made since the last reset.
int CallCount(std::string_view call);

// The screen the window system reports.
void SetScreen(int width, int height, int depth = 16);

// The window that has the keyboard focus. By default the last window shown; a test may name
// another (any handle, even one that is no window) to take the foreground away.
void SetForegroundWindow(HWND window);
void ClearForegroundOverride();

// Gamepads, scripted: each call queues the messages the real driver would post for it; they reach
// the last window shown at the next look at the queue, before the next frame runs. A slot is 0 to
// 3; button and axis numbers are engine/gamepad.h's.
void ConnectPad(int slot);
void DisconnectPad(int slot);
void SetPadButton(int slot, int button, bool down);
void SetPadAxis(int slot, int axis, int value);
struct PadRumbleRecord {
  int slot;
  std::uint16_t low, high;
  std::uint32_t milliseconds;
};
// Every rumble asked of a connected pad since the last reset (the driver answers true for those,
// false for a slot with no pad).
const std::vector<PadRumbleRecord>& PadRumbles();
// Every mapping line the driver was given since the last reset, and whether it takes them.
const std::vector<std::string>& PadMappings();
void RefusePadMappings(bool refuse);

// The window modes a game asked for (resizable, full screen, maximised, Alt+Enter), kept as the
// driver's answer: each is on once asked on, for any window or none.
bool WindowModeAsked(platform::WindowMode mode);

// Ends the main loop when it has run `frames` frames: the next time the queue is found empty,
// the quit message is posted instead of running another frame. Negative: never.
void EndLoopAfterFrames(int frames);
// Frames run (queue found empty) since the last reset.
int FramesRun();

}  // namespace vantor::sim
