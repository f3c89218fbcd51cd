// The simulated driver's table, its window service and its failure rules.
#include <map>
#include <stdexcept>
#include <string>

#include "platform/api/device_context.h"
#include "platform/sim/sim.h"
#include "platform/sim/sim_modules.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "platform/api/window_system_internal.h"
#include "platform/types/pad_messages.h"

namespace vantor::sim {
namespace {

// An armed failure, stored under the call's name in SimState::failures. CallFails hands out the
// result and counts remaining down, dropping the entry when it reaches zero.
struct Failure {
  std::int32_t result;
  int remaining;  // kAlways for every call
};

// Everything a test sets and everything the window service records sits in this one struct, so
// Reset can return to the defaults below by assigning a fresh value. A new field needs a default
// that means "after a reset".
struct SimState {
  std::vector<MessageBoxRecord> boxes;
  std::function<void(const MessageBoxRecord&)> whileOpen;
  // The transparent comparator lets CallFails and CallCount look up a string_view without building
  // a std::string.
  std::map<std::string, Failure, std::less<>> failures;
  std::map<std::string, int, std::less<>> calls;
  int screenWidth = 1024;
  int screenHeight = 768;
  int screenDepth = 16;
  HWND lastShown = nullptr;
  // Kept apart from the handle because a null foreground is a valid override: it means that no
  // window is in front.
  bool foregroundOverridden = false;
  HWND foreground = nullptr;
  // Negative means no limit.
  int frameLimit = -1;
  int frames = 0;
  struct PadEvent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<PadEvent> padEvents;  // queued by the script, posted at the next pump
  bool padConnected[platform::kPadSlots] = {};
  std::vector<PadRumbleRecord> rumbles;
  std::vector<std::string> mappings;
  bool refuseMappings = false;
  // Indexed by the integer value of WindowMode, so those values must stay within 0 to 3. One set
  // serves all windows.
  bool windowModes[4] = {};
};

SimState& State() {
  static SimState state;
  return state;
}

// Counts the call before looking for a failure, so CallCount includes the calls that were made to
// fail. When it returns false, result is left untouched.
bool CallFails(std::string_view call, std::int32_t& result) {
  SimState& state = State();
  auto counted = state.calls.find(call);
  if (counted == state.calls.end()) state.calls.emplace(std::string(call), 1);
  else ++counted->second;

  auto found = state.failures.find(call);
  if (found == state.failures.end()) return false;
  result = found->second.result;
  // With times = 2 the first call leaves 1, the second reaches 0 and erases the entry, and the
  // third succeeds. The result is read before this line because erasing invalidates the iterator;
  // kAlways is tested first so that it is not decremented.
  if (found->second.remaining != kAlways && --found->second.remaining == 0) state.failures.erase(found);
  return true;
}

// Delivers queued pad events, then counts a frame if no message is waiting. With a limit of 2, two
// idle pumps raise frames to 1 and 2 and the third posts the quit message; a limit of 0 quits on
// the first idle pump.
void PumpEvents() {
  SimState& state = State();
  // Without a shown window the events stay queued, in order, for a later pump.
  if (!state.padEvents.empty() && state.lastShown != nullptr) {
    for (const SimState::PadEvent& event : state.padEvents) {
      PostMessageA(state.lastShown, event.message, event.wParam, event.lParam);
    }
    state.padEvents.clear();
  }
  if (!platform::MessageQueueEmpty()) return;
  if (state.frameLimit >= 0 && state.frames >= state.frameLimit) {
    PostQuitMessage(0);
    // Removing the limit keeps later pumps from posting a second quit.
    state.frameLimit = -1;
    return;
  }
  ++state.frames;
}

// Answers IDOK at once, whatever buttons the style asks for. The box is recorded before the
// callback runs, so the callback already finds it in MessageBoxes.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  SimState& state = State();
  state.boxes.push_back(MessageBoxRecord{owner, text, caption, style});
  if (state.whileOpen) {
    // A copy, because the callback may open another box or clear the list, and either would
    // invalidate a reference into the vector.
    const MessageBoxRecord record = state.boxes.back();
    state.whileOpen(record);
  }
  return IDOK;
}

void ScreenSize(int& width, int& height) {
  width = State().screenWidth;
  height = State().screenHeight;
}

int ScreenDepth() { return State().screenDepth; }

void WindowCreated(HWND) {}

// Hiding a window matters only if it was the last one shown; no earlier window takes its place.
void WindowShown(HWND window, bool visible) {
  SimState& state = State();
  if (visible) state.lastShown = window;
  else if (state.lastShown == window) state.lastShown = nullptr;
}

void WindowDestroyed(HWND window) {
  if (State().lastShown == window) State().lastShown = nullptr;
}

HWND ForegroundWindow() {
  const SimState& state = State();
  return state.foregroundOverridden ? state.foreground : state.lastShown;
}

// A rumble for a slot out of range or not connected is refused and leaves no record.
bool PadRumble(int slot, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
  SimState& state = State();
  if (slot < 0 || slot >= platform::kPadSlots || !state.padConnected[slot]) return false;
  state.rumbles.push_back(PadRumbleRecord{slot, low, high, milliseconds});
  return true;
}

// The line is recorded even when the answer is a refusal, so a test can see what was offered.
bool AddPadMapping(const char* line) {
  State().mappings.emplace_back(line);
  return !State().refuseMappings;
}

bool SetWindowMode(HWND, platform::WindowMode mode, bool on) {
  State().windowModes[static_cast<int>(mode)] = on;
  return on;
}

bool WindowModeOn(HWND, platform::WindowMode mode) { return State().windowModes[static_cast<int>(mode)]; }

void QueuePad(UINT message, WPARAM wParam, LPARAM lParam) {
  State().padEvents.push_back(SimState::PadEvent{message, wParam, lParam});
}

const platform::WindowOps kWindowOps{
    .pumpEvents = PumpEvents,
    .messageBox = MessageBox,
    .screenSize = ScreenSize,
    .screenDepth = ScreenDepth,
    .windowCreated = WindowCreated,
    .windowShown = WindowShown,
    .windowDestroyed = WindowDestroyed,
    .foregroundWindow = ForegroundWindow,
    .padRumble = PadRumble,
    .addPadMapping = AddPadMapping,
    .setWindowMode = SetWindowMode,
    .windowModeOn = WindowModeOn,
};

// A function-local static keeps the table's address valid for RegisterDriver and asks the display
// and sound services for theirs on first use, not during static initialisation.
const platform::Driver& SimDriver() {
  static const platform::Driver driver{
      .name = "sim",
      .callFails = CallFails,
      .window = &kWindowOps,
      .display = detail::DisplayOperations(),
      .sound = detail::SoundOperations(),
  };
  return driver;
}

}  // namespace

// The driver is registered before it is selected, and the name here must match the one in its
// table.
void Install() {
  platform::RegisterDriver(&SimDriver());
  platform::UseDriver("sim");
  Reset();
}

void Reset() {
  State() = SimState{};
  platform::ResetWindowSystem();
  detail::ResetDisplay();
  detail::ResetAudio();
}

const std::vector<MessageBoxRecord>& MessageBoxes() { return State().boxes; }
void ClearMessageBoxes() { State().boxes.clear(); }
void WhileMessageBoxOpen(std::function<void(const MessageBoxRecord&)> action) { State().whileOpen = std::move(action); }

// An unknown name throws, so a misspelt call cannot arm a failure that would not fire. Arming a
// call again replaces its earlier failure.
void FailCall(std::string call, std::int32_t result, int times) {
  if (!platform::IsFallibleCall(call)) {
    throw std::invalid_argument("sim::FailCall: \"" + call + "\" is not a call in platform::kFallibleCalls");
  }
  // Zero arms nothing and leaves a failure already armed for this call in place.
  if (times == 0) return;
  State().failures[std::move(call)] = Failure{result, times};
}

void ClearFailures() { State().failures.clear(); }

int CallCount(std::string_view call) {
  auto found = State().calls.find(call);
  return found == State().calls.end() ? 0 : found->second;
}

void SetScreen(int width, int height, int depth) {
  State().screenWidth = width;
  State().screenHeight = height;
  State().screenDepth = depth;
}

void SetForegroundWindow(HWND window) {
  State().foregroundOverridden = true;
  State().foreground = window;
}

void ClearForegroundOverride() { State().foregroundOverridden = false; }

// Restarts the frame count, so the limit runs from here; a negative value lifts it.
void EndLoopAfterFrames(int frames) {
  State().frameLimit = frames;
  State().frames = 0;
}

int FramesRun() { return State().frames; }

// The connected flag changes at once, so PadRumble sees it immediately, while the message waits
// for the next pump. The message is queued for a slot out of range too.
void ConnectPad(int slot) {
  if (slot >= 0 && slot < platform::kPadSlots) State().padConnected[slot] = true;
  QueuePad(platform::kPadConnectedMessage, static_cast<WPARAM>(slot), 0);
}

void DisconnectPad(int slot) {
  if (slot >= 0 && slot < platform::kPadSlots) State().padConnected[slot] = false;
  QueuePad(platform::kPadDisconnectedMessage, static_cast<WPARAM>(slot), 0);
}

void SetPadButton(int slot, int button, bool down) {
  QueuePad(platform::kPadButtonMessage, platform::PadWord(slot, button), down ? 1 : 0);
}

void SetPadAxis(int slot, int axis, int value) {
  QueuePad(platform::kPadAxisMessage, platform::PadWord(slot, axis), value);
}

const std::vector<PadRumbleRecord>& PadRumbles() { return State().rumbles; }
const std::vector<std::string>& PadMappings() { return State().mappings; }
void RefusePadMappings(bool refuse) { State().refuseMappings = refuse; }

bool WindowModeAsked(platform::WindowMode mode) { return State().windowModes[static_cast<int>(mode)]; }

}  // namespace vantor::sim
