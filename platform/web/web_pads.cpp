// The page's gamepads, read through the Gamepad API at every look at the queue: a pad that
// appears takes the lowest free slot, and every change of its buttons and axes since the last
// look is posted as pad messages to the main window, as the desktop driver posts SDL's events.
// Pads of another layout than the standard one are read as if they had it.
#include <emscripten/html5.h>

#include <array>

#include "platform/api/window_system.h"
#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

struct PadSlot {
  bool used = false;
  long browserIndex = -1;
  PadReading last;
};

std::array<PadSlot, kPadSlots> slots;

void Post(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const HWND main = MainWindow()) PostMessageA(main, message, wParam, lParam);
}

void Report(int slot, const PadReading& before, const PadReading& now) {
  for (int axis = 0; axis < kPadAxes; ++axis) {
    if (now.axes[axis] != before.axes[axis]) Post(kPadAxisMessage, PadWord(slot, axis), now.axes[axis]);
  }
  for (int button = 0; button < kPadButtons; ++button) {
    const bool was = (before.buttons >> button & 1u) != 0, is = (now.buttons >> button & 1u) != 0;
    if (was != is) Post(kPadButtonMessage, PadWord(slot, button), is ? 1 : 0);
  }
}

}  // namespace

void PumpPads() {
  PostPageEvents();
  if (MainWindow() == nullptr || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  bool present[kPadSlots] = {};
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent state{};
    if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
    int slot = -1;
    for (int s = 0; s < kPadSlots && slot < 0; ++s) {
      if (slots[s].used && slots[s].browserIndex == state.index) slot = s;
    }
    for (int s = 0; s < kPadSlots && slot < 0; ++s) {
      if (!slots[s].used) {
        slot = s;
        slots[s] = PadSlot{true, state.index, PadReading{}};
        Post(kPadConnectedMessage, static_cast<WPARAM>(s), 0);
      }
    }
    if (slot < 0) continue;  // a fifth pad waits for a free slot
    present[slot] = true;
    bool digital[64] = {};
    for (int b = 0; b < state.numButtons && b < 64; ++b) digital[b] = state.digitalButton[b] != 0;
    const PadReading now = ReadStandardPad(digital, state.analogButton, state.numButtons < 64 ? state.numButtons : 64,
                                           state.axis, state.numAxes < 64 ? state.numAxes : 64);
    Report(slot, slots[slot].last, now);
    slots[slot].last = now;
  }
  for (int s = 0; s < kPadSlots; ++s) {
    if (slots[s].used && !present[s]) {
      slots[s] = PadSlot{};
      Post(kPadDisconnectedMessage, static_cast<WPARAM>(s), 0);
    }
  }
}

}  // namespace vantor::platform::web
