// Gamepads through SDL's game-controller layer: its built-in mapping database and any mappings
// the game adds, up to four pads in the slots they took when they came. Each pad's events become
// the pad messages (platform/types/pad_messages.h), posted to the main window.
//
// A pad that comes while four are in use waits, and takes the first slot freed.
//
// A pad found while no main window is shown (SDL reports the pads it finds at start) is opened at
// once and announced when a window is there: its connection, then the buttons it holds and the
// axes away from rest, so a game never misses a pad that was plugged in before it started.
#include <SDL.h>

#include <array>

#include "platform/api/window_system.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/types/pad_messages.h"

namespace vantor::platform::sdl {
namespace {

struct PadSlot {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID instance = -1;
  bool announced = false;
};

std::array<PadSlot, kPadSlots>& Slots() {
  static std::array<PadSlot, kPadSlots> slots;
  return slots;
}

PadSlot* SlotOf(SDL_JoystickID instance, int* index = nullptr) {
  for (int i = 0; i < kPadSlots; ++i) {
    PadSlot& slot = Slots()[static_cast<std::size_t>(i)];
    if (slot.controller != nullptr && slot.instance == instance) {
      if (index != nullptr) *index = i;
      return &slot;
    }
  }
  return nullptr;
}

void Post(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const HWND main = MainWindow()) PostMessageA(main, message, wParam, lParam);
}

void Announce(int index, PadSlot& slot) {
  slot.announced = true;
  Post(kPadConnectedMessage, static_cast<WPARAM>(index), 0);
  for (int button = 0; button < kPadButtons; ++button) {
    if (SDL_GameControllerGetButton(slot.controller, static_cast<SDL_GameControllerButton>(button)) != 0) {
      Post(kPadButtonMessage, PadWord(index, button), 1);
    }
  }
  for (int axis = 0; axis < kPadAxes; ++axis) {
    const Sint16 value = SDL_GameControllerGetAxis(slot.controller, static_cast<SDL_GameControllerAxis>(axis));
    if (value != 0) Post(kPadAxisMessage, PadWord(index, axis), value);
  }
}

void OnAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (SlotOf(instance) != nullptr) return;  // reported again: it has its slot
  for (PadSlot& slot : Slots()) {
    if (slot.controller != nullptr) continue;
    slot.controller = SDL_GameControllerOpen(deviceIndex);
    if (slot.controller == nullptr) return;
    slot.instance = instance;
    slot.announced = false;
    return;
  }
  // A fifth pad waits unopened until a slot is freed (OnRemoved looks for it then).
}

void OnRemoved(SDL_JoystickID instance) {
  int index = 0;
  PadSlot* slot = SlotOf(instance, &index);
  if (slot == nullptr) return;
  SDL_GameControllerClose(slot->controller);
  if (slot->announced) Post(kPadDisconnectedMessage, static_cast<WPARAM>(index), 0);
  *slot = PadSlot{};
  // A pad that found every slot taken gets the one just freed.
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    if (SDL_JoystickGetDeviceInstanceID(device) != instance) OnAdded(device);
    if (slot->controller != nullptr) break;
  }
}

}  // namespace

bool EnsurePads() {
  static const bool started = [] {
    // SDL gives pads' input only to a program whose window has the keyboard focus. Where nobody
    // hands out focus (no screen anyone looks at, no window manager), the library counts the
    // main window as the one in front, and so the pads are the game's too.
    if (EnsureVideo() && (HeadlessVideo() || !HasWindowManager())) {
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    SDL_GameControllerEventState(SDL_ENABLE);
    return true;
  }();
  return started;
}

bool OnPadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OnAdded(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      OnRemoved(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int index = 0;
      const PadSlot* slot = SlotOf(event.cbutton.which, &index);
      if (slot == nullptr || !slot->announced || event.cbutton.button >= kPadButtons) return true;
      Post(kPadButtonMessage, PadWord(index, event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int index = 0;
      const PadSlot* slot = SlotOf(event.caxis.which, &index);
      if (slot == nullptr || !slot->announced || event.caxis.axis >= kPadAxes) return true;
      Post(kPadAxisMessage, PadWord(index, event.caxis.axis), event.caxis.value);
      return true;
    }
    default:
      return false;
  }
}

void AnnouncePads() {
  if (MainWindow() == nullptr) return;
  for (int i = 0; i < kPadSlots; ++i) {
    PadSlot& slot = Slots()[static_cast<std::size_t>(i)];
    if (slot.controller != nullptr && !slot.announced) Announce(i, slot);
  }
}

bool RumblePad(int slot, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
  if (slot < 0 || slot >= kPadSlots) return false;
  SDL_GameController* controller = Slots()[static_cast<std::size_t>(slot)].controller;
  if (controller == nullptr || SDL_GameControllerHasRumble(controller) == SDL_FALSE) return false;
  return SDL_GameControllerRumble(controller, low, high, milliseconds) == 0;
}

bool AddPadMapping(const char* line) {
  if (!EnsurePads() || SDL_GameControllerAddMapping(line) < 0) return false;
  // A joystick plugged in before its mapping came is a pad from now on; SDL does not say so.
  for (int device = 0; device < SDL_NumJoysticks(); ++device) OnAdded(device);
  return true;
}

void ClosePads() {
  for (PadSlot& slot : Slots()) {
    if (slot.controller != nullptr) SDL_GameControllerClose(slot.controller);
    slot = PadSlot{};
  }
}

}  // namespace vantor::platform::sdl
