#pragma once
/// \file
/// Gamepad buttons and axes for the `WinDX` pad calls (`GetPadButton`, `GetPadAxis`, ...): one
/// fixed layout whatever pad is plugged in. The face buttons are named by where they sit, so
/// `PAD_SOUTH` is the bottom one (A on one maker's pads, the cross on another's).

#include <cstdint>

/// Pads the engine follows at once; they are numbered 0 to 3 in the order they took a slot.
constexpr std::int32_t PAD_COUNT = 4;

/// The bottom face button.
constexpr std::int32_t PAD_SOUTH = 0;
/// The right face button.
constexpr std::int32_t PAD_EAST = 1;
/// The left face button.
constexpr std::int32_t PAD_WEST = 2;
/// The top face button.
constexpr std::int32_t PAD_NORTH = 3;
/// Back (select, share, view).
constexpr std::int32_t PAD_BACK = 4;
/// The guide button in the middle (the maker's logo).
constexpr std::int32_t PAD_GUIDE = 5;
/// Start (options, menu).
constexpr std::int32_t PAD_START = 6;
/// Pressing the left stick in.
constexpr std::int32_t PAD_LEFT_STICK = 7;
/// Pressing the right stick in.
constexpr std::int32_t PAD_RIGHT_STICK = 8;
/// The left shoulder button (above the left trigger).
constexpr std::int32_t PAD_LEFT_SHOULDER = 9;
/// The right shoulder button.
constexpr std::int32_t PAD_RIGHT_SHOULDER = 10;
/// D-pad up.
constexpr std::int32_t PAD_UP = 11;
/// D-pad down.
constexpr std::int32_t PAD_DOWN = 12;
/// D-pad left.
constexpr std::int32_t PAD_LEFT = 13;
/// D-pad right.
constexpr std::int32_t PAD_RIGHT = 14;
/// The number of buttons: they are 0 to `PAD_BUTTON_COUNT` − 1.
constexpr std::int32_t PAD_BUTTON_COUNT = 15;

/// The left stick across: −1 full left, 1 full right.
constexpr std::int32_t PAD_LEFT_X = 0;
/// The left stick up and down: −1 full up, 1 full down (as frame rows grow downwards).
constexpr std::int32_t PAD_LEFT_Y = 1;
/// The right stick across.
constexpr std::int32_t PAD_RIGHT_X = 2;
/// The right stick up and down.
constexpr std::int32_t PAD_RIGHT_Y = 3;
/// The left trigger: 0 at rest, 1 pulled all the way.
constexpr std::int32_t PAD_LEFT_TRIGGER = 4;
/// The right trigger.
constexpr std::int32_t PAD_RIGHT_TRIGGER = 5;
/// The number of axes: they are 0 to `PAD_AXIS_COUNT` − 1.
constexpr std::int32_t PAD_AXIS_COUNT = 6;
