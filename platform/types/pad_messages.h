#pragma once
// Gamepads as window messages. A driver turns its pads' events into these messages, posted to
// the main window like key and mouse messages, so they reach the engine in order with the rest
// of the input and a recorded session holds them as it holds keys.
//
// The layout is the engine's: buttons 0 to 14 and axes 0 to 5 as numbered in engine/gamepad.h
// (south, east, west, north, back, guide, start, the stick presses, the shoulders, the d-pad;
// left stick x and y, right stick x and y, left and right trigger).

#include <cstdint>

#include "platform/types/win_types.h"

namespace vantor::platform {

inline constexpr int kPadSlots = 4;
inline constexpr int kPadButtons = 15;
inline constexpr int kPadAxes = 6;

// A pad took slot `wParam` (0 to 3). Its held buttons and moved axes follow as their own messages.
inline constexpr UINT kPadConnectedMessage = 0x8000 + 0x140;
// The pad in slot `wParam` went away; the slot is free again.
inline constexpr UINT kPadDisconnectedMessage = 0x8000 + 0x141;
// A button of a pad: `wParam` is the slot | button << 8, `lParam` 1 when it went down, 0 up.
inline constexpr UINT kPadButtonMessage = 0x8000 + 0x142;
// An axis of a pad moved: `wParam` is the slot | axis << 8, `lParam` its position from -32768 to
// 32767 (triggers 0 to 32767).
inline constexpr UINT kPadAxisMessage = 0x8000 + 0x143;

inline WPARAM PadWord(int slot, int control) { return static_cast<WPARAM>(slot) | static_cast<WPARAM>(control) << 8; }

}  // namespace vantor::platform
