#pragma once
/// \file
/// Virtual-key codes for `WinDX::GetKey` and `WinDX::keyState`. Letters and digits have no constant:
/// they are their upper-case character codes
/// ('A' is 0x41, '0' is 0x30).

#include <cstdint>

/// Backspace.
constexpr std::int32_t VK_BACK = 0x08;
/// Tab.
constexpr std::int32_t VK_TAB = 0x09;
/// Enter, on the main keyboard or the numeric pad.
constexpr std::int32_t VK_RETURN = 0x0D;
/// Either Shift key.
constexpr std::int32_t VK_SHIFT = 0x10;
/// Either Ctrl key.
constexpr std::int32_t VK_CONTROL = 0x11;
constexpr std::int32_t VK_MENU = 0x12;  ///< Alt
/// Pause.
constexpr std::int32_t VK_PAUSE = 0x13;
/// Caps Lock.
constexpr std::int32_t VK_CAPITAL = 0x14;
/// Escape.
constexpr std::int32_t VK_ESCAPE = 0x1B;
/// The space bar.
constexpr std::int32_t VK_SPACE = 0x20;
constexpr std::int32_t VK_PRIOR = 0x21;  ///< Page Up
constexpr std::int32_t VK_NEXT = 0x22;   ///< Page Down
/// End.
constexpr std::int32_t VK_END = 0x23;
/// Home.
constexpr std::int32_t VK_HOME = 0x24;
/// Left arrow.
constexpr std::int32_t VK_LEFT = 0x25;
/// Up arrow.
constexpr std::int32_t VK_UP = 0x26;
/// Right arrow.
constexpr std::int32_t VK_RIGHT = 0x27;
/// Down arrow.
constexpr std::int32_t VK_DOWN = 0x28;
/// Print Screen.
constexpr std::int32_t VK_SNAPSHOT = 0x2C;
/// Insert.
constexpr std::int32_t VK_INSERT = 0x2D;
/// Delete.
constexpr std::int32_t VK_DELETE = 0x2E;
/// Numeric pad 0 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD0 = 0x60;
/// Numeric pad 1 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD1 = 0x61;
/// Numeric pad 2 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD2 = 0x62;
/// Numeric pad 3 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD3 = 0x63;
/// Numeric pad 4 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD4 = 0x64;
/// Numeric pad 5 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD5 = 0x65;
/// Numeric pad 6 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD6 = 0x66;
/// Numeric pad 7 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD7 = 0x67;
/// Numeric pad 8 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD8 = 0x68;
/// Numeric pad 9 (whatever the Num Lock state).
constexpr std::int32_t VK_NUMPAD9 = 0x69;
/// Numeric pad *.
constexpr std::int32_t VK_MULTIPLY = 0x6A;
/// Numeric pad +.
constexpr std::int32_t VK_ADD = 0x6B;
/// Numeric pad separator (the comma key of some pads).
constexpr std::int32_t VK_SEPARATOR = 0x6C;
/// Numeric pad -.
constexpr std::int32_t VK_SUBTRACT = 0x6D;
/// Numeric pad decimal point.
constexpr std::int32_t VK_DECIMAL = 0x6E;
/// Numeric pad /.
constexpr std::int32_t VK_DIVIDE = 0x6F;
/// Function key F1.
constexpr std::int32_t VK_F1 = 0x70;
/// Function key F2.
constexpr std::int32_t VK_F2 = 0x71;
/// Function key F3.
constexpr std::int32_t VK_F3 = 0x72;
/// Function key F4.
constexpr std::int32_t VK_F4 = 0x73;
/// Function key F5.
constexpr std::int32_t VK_F5 = 0x74;
/// Function key F6.
constexpr std::int32_t VK_F6 = 0x75;
/// Function key F7.
constexpr std::int32_t VK_F7 = 0x76;
/// Function key F8.
constexpr std::int32_t VK_F8 = 0x77;
/// Function key F9.
constexpr std::int32_t VK_F9 = 0x78;
/// Function key F10.
constexpr std::int32_t VK_F10 = 0x79;
/// Function key F11.
constexpr std::int32_t VK_F11 = 0x7A;
/// Function key F12.
constexpr std::int32_t VK_F12 = 0x7B;
/// Num Lock.
constexpr std::int32_t VK_NUMLOCK = 0x90;
/// Scroll Lock.
constexpr std::int32_t VK_SCROLL = 0x91;
constexpr std::int32_t VK_OEM_1 = 0xBA;       ///< The ;: key (by its US-layout position)
constexpr std::int32_t VK_OEM_PLUS = 0xBB;    ///< The =+ key (by its US-layout position)
constexpr std::int32_t VK_OEM_COMMA = 0xBC;   ///< The ,< key (by its US-layout position)
constexpr std::int32_t VK_OEM_MINUS = 0xBD;   ///< The -_ key (by its US-layout position)
constexpr std::int32_t VK_OEM_PERIOD = 0xBE;  ///< The .> key (by its US-layout position)
constexpr std::int32_t VK_OEM_2 = 0xBF;       ///< The /? key (by its US-layout position)
constexpr std::int32_t VK_OEM_3 = 0xC0;       ///< The `~ key (by its US-layout position)
constexpr std::int32_t VK_OEM_4 = 0xDB;       ///< The [{ key (by its US-layout position)
constexpr std::int32_t VK_OEM_5 = 0xDC;       ///< The \\| key (by its US-layout position)
constexpr std::int32_t VK_OEM_6 = 0xDD;       ///< The ]} key (by its US-layout position)
constexpr std::int32_t VK_OEM_7 = 0xDE;       ///< The '" key (by its US-layout position)
