// Gamepads as the window procedure records them and the game reads them. The driver's pad
// messages change the slots as they are dispatched; when a frame begins, each slot's state and
// what happened since the last frame become the frame's answers, so a whole frame sees one
// state of every pad however its messages fall.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gamepad.h"
#include "engine/gamepad_internal.h"
#include "engine/windx.h"
#include "platform/driver/driver.h"
#include "platform/types/pad_messages.h"

namespace {

using vantor::platform::kPadAxes;
using vantor::platform::kPadButtons;
using vantor::platform::kPadSlots;

// The game's indices are checked against the driver's counts and then used directly on the slots,
// so the two sets of constants must agree.
static_assert(PAD_COUNT == kPadSlots && PAD_BUTTON_COUNT == kPadButtons && PAD_AXIS_COUNT == kPadAxes);

using PadSlot = WinDX::LibraryState::PadSlotState;

bool ValidPad(std::int32_t pad) { return pad >= 0 && pad < kPadSlots; }
bool ValidButton(std::int32_t button) { return button >= 0 && button < kPadButtons; }

// Callers check the button with ValidButton first, because a shift by a negative count or by 32
// and more is undefined.
std::uint32_t Bit(std::int32_t button) { return std::uint32_t{1} << button; }

// Buttons still down count as released, so the game sees the end of each press even when the pad
// vanishes. They must be added to `releaseSeen` before `held` is cleared.
void Disconnect(PadSlot& slot) {
  slot.releaseSeen |= slot.held;
  slot.held = 0;
  std::memset(slot.axes, 0, sizeof slot.axes);
  slot.connected = false;
  slot.disconnectSeen = true;
}

}  // namespace

// Returns true for every message in the pad range, even one whose slot or control is ignored, and
// false for others. The low byte of wParam is the pad and the next one the button or axis: 0x0302
// means pad 2, control 3.
bool vantor::detail::HandlePadMessage(WinDX& e, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < platform::kPadConnectedMessage || message > platform::kPadAxisMessage) return false;
  const std::int32_t pad = static_cast<std::int32_t>(wParam & 0xFF);
  const std::int32_t control = static_cast<std::int32_t>((wParam >> 8) & 0xFF);
  if (!ValidPad(pad)) return true;
  PadSlot& slot = e.library_.padSlots[pad];
  switch (message) {
    case platform::kPadConnectedMessage:
      // A pad taking a slot that still holds one (a lost disconnection) starts afresh.
      if (slot.connected) Disconnect(slot);
      slot.connected = true;
      // After a lost disconnection both events are set, so one frame can report the pad as
      // disconnected and connected while it reads as connected.
      slot.connectSeen = true;
      break;
    case platform::kPadDisconnectedMessage:
      if (slot.connected) Disconnect(slot);
      break;
    case platform::kPadButtonMessage:
      if (!slot.connected || !ValidButton(control)) break;
      if (lParam != 0) {
        // Only a change of state makes an edge, so a repeated down message adds no second press. A
        // press and release between two frames leave `held` clear but set both seen bits, so a
        // short tap is not lost.
        if ((slot.held & Bit(control)) == 0) slot.pressSeen |= Bit(control);
        slot.held |= Bit(control);
      } else {
        if ((slot.held & Bit(control)) != 0) slot.releaseSeen |= Bit(control);
        slot.held &= ~Bit(control);
      }
      break;
    case platform::kPadAxisMessage:
      if (!slot.connected || control >= kPadAxes) break;
      // Clamped before narrowing: 40000 becomes 32767, where a plain cast would wrap to -25536.
      slot.axes[control] = static_cast<std::int16_t>(std::clamp<LPARAM>(lParam, -32768, 32767));
      break;
    default:
      break;
  }
  return true;
}

// Held buttons, axes and the connection carry over, while the seen events are cleared once copied,
// so each is reported in one frame only. A second call within the same frame would wipe that
// frame's edges.
void vantor::detail::BeginPadFrame(WinDX& e) {
  for (PadSlot& slot : e.library_.padSlots) {
    slot.frameConnected = slot.connected;
    slot.frameConnectedNow = slot.connectSeen;
    slot.frameDisconnectedNow = slot.disconnectSeen;
    slot.frameHeld = slot.held;
    slot.framePressed = slot.pressSeen;
    slot.frameReleased = slot.releaseSeen;
    std::memcpy(slot.frameAxes, slot.axes, sizeof slot.frameAxes);
    slot.connectSeen = false;
    slot.disconnectSeen = false;
    slot.pressSeen = 0;
    slot.releaseSeen = 0;
  }
}

bool WinDX::IsPadConnected(std::int32_t pad) { return ValidPad(pad) && library_.padSlots[pad].frameConnected; }

std::int32_t WinDX::GetPadCount() {
  const auto& slots = library_.padSlots;
  return static_cast<std::int32_t>(
      std::count_if(std::begin(slots), std::end(slots), [](const PadSlot& s) { return s.frameConnected; }));
}

bool WinDX::GetPadConnectedNow(std::int32_t pad) {
  return ValidPad(pad) && library_.padSlots[pad].frameConnectedNow;
}

bool WinDX::GetPadDisconnectedNow(std::int32_t pad) {
  return ValidPad(pad) && library_.padSlots[pad].frameDisconnectedNow;
}

bool WinDX::GetPadButton(std::int32_t pad, std::int32_t button) {
  return ValidPad(pad) && ValidButton(button) && (library_.padSlots[pad].frameHeld & Bit(button)) != 0;
}

// Can be true while GetPadButton is false, when the button went down and up again before the frame
// began.
bool WinDX::GetPadButtonPressed(std::int32_t pad, std::int32_t button) {
  return ValidPad(pad) && ValidButton(button) && (library_.padSlots[pad].framePressed & Bit(button)) != 0;
}

bool WinDX::GetPadButtonReleased(std::int32_t pad, std::int32_t button) {
  return ValidPad(pad) && ValidButton(button) && (library_.padSlots[pad].frameReleased & Bit(button)) != 0;
}

// Every axis from PAD_LEFT_TRIGGER on is treated as a trigger, so the sticks must be numbered
// below it. A raw -16384 gives -0.5 on a stick and 0 on a trigger.
float WinDX::GetPadAxis(std::int32_t pad, std::int32_t axis) {
  if (!ValidPad(pad) || axis < 0 || axis >= kPadAxes) return 0.0f;
  const std::int16_t raw = library_.padSlots[pad].frameAxes[axis];
  // Both ends reach ±1: the negative side has one step more than the positive.
  const float value = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
  // A trigger rests at 0; a pad that reports one below it still reads 0.
  if (axis >= PAD_LEFT_TRIGGER) return std::max(value, 0.0f);
  return value;
}

float WinDX::PadDeadZone(float value, float deadZone) {
  // A NaN would fail the comparisons below and come out as the result.
  if (std::isnan(value) || std::isnan(deadZone)) return 0.0f;
  const float zone = std::max(deadZone, 0.0f);
  if (zone >= 1.0f) return 0.0f;
  const float size = std::min(std::fabs(value), 1.0f);
  if (size <= zone) return 0.0f;
  // Stretches what lies beyond the zone over the full range, so the value starts from 0 at the
  // zone's edge instead of jumping. With a zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5, and 1 stays 1.
  const float scaled = (size - zone) / (1.0f - zone);
  return value < 0 ? -scaled : scaled;
}

// Goes by the frame's view of the connection, like the other queries, and otherwise returns the
// driver's answer.
bool WinDX::RumblePad(std::int32_t pad, float low, float high, std::int32_t milliseconds) {
  if (!ValidPad(pad) || !library_.padSlots[pad].frameConnected) return false;
  auto strength = [](float value) {
    if (std::isnan(value)) return std::uint16_t{0};
    // Clamped first so that the product fits 16 bits; 0.5 gives 32767.5, which rounds to 32768.
    return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535.0f));
  };
  // A negative length becomes 0 instead of wrapping to a huge unsigned one.
  const std::uint32_t length = milliseconds > 0 ? static_cast<std::uint32_t>(milliseconds) : 0;
  return vantor::platform::ActiveDriver().window->padRumble(pad, strength(low), strength(high), length);
}
