#pragma once
/// \file
/// Virtual-key codes for `WinDX::GetKey`. Letters and digits are their upper-case character codes
/// ('A' is 0x41, '0' is 0x30).

#include <cstdint>

constexpr std::int32_t VK_BACK = 0x08;
constexpr std::int32_t VK_TAB = 0x09;
constexpr std::int32_t VK_RETURN = 0x0D;
constexpr std::int32_t VK_SHIFT = 0x10;
constexpr std::int32_t VK_CONTROL = 0x11;
constexpr std::int32_t VK_MENU = 0x12;  ///< Alt
constexpr std::int32_t VK_PAUSE = 0x13;
constexpr std::int32_t VK_CAPITAL = 0x14;
constexpr std::int32_t VK_ESCAPE = 0x1B;
constexpr std::int32_t VK_SPACE = 0x20;
constexpr std::int32_t VK_PRIOR = 0x21;  ///< Page Up
constexpr std::int32_t VK_NEXT = 0x22;   ///< Page Down
constexpr std::int32_t VK_END = 0x23;
constexpr std::int32_t VK_HOME = 0x24;
constexpr std::int32_t VK_LEFT = 0x25;
constexpr std::int32_t VK_UP = 0x26;
constexpr std::int32_t VK_RIGHT = 0x27;
constexpr std::int32_t VK_DOWN = 0x28;
constexpr std::int32_t VK_SNAPSHOT = 0x2C;
constexpr std::int32_t VK_INSERT = 0x2D;
constexpr std::int32_t VK_DELETE = 0x2E;
constexpr std::int32_t VK_NUMPAD0 = 0x60;
constexpr std::int32_t VK_NUMPAD1 = 0x61;
constexpr std::int32_t VK_NUMPAD2 = 0x62;
constexpr std::int32_t VK_NUMPAD3 = 0x63;
constexpr std::int32_t VK_NUMPAD4 = 0x64;
constexpr std::int32_t VK_NUMPAD5 = 0x65;
constexpr std::int32_t VK_NUMPAD6 = 0x66;
constexpr std::int32_t VK_NUMPAD7 = 0x67;
constexpr std::int32_t VK_NUMPAD8 = 0x68;
constexpr std::int32_t VK_NUMPAD9 = 0x69;
constexpr std::int32_t VK_MULTIPLY = 0x6A;
constexpr std::int32_t VK_ADD = 0x6B;
constexpr std::int32_t VK_SEPARATOR = 0x6C;
constexpr std::int32_t VK_SUBTRACT = 0x6D;
constexpr std::int32_t VK_DECIMAL = 0x6E;
constexpr std::int32_t VK_DIVIDE = 0x6F;
constexpr std::int32_t VK_F1 = 0x70;
constexpr std::int32_t VK_F2 = 0x71;
constexpr std::int32_t VK_F3 = 0x72;
constexpr std::int32_t VK_F4 = 0x73;
constexpr std::int32_t VK_F5 = 0x74;
constexpr std::int32_t VK_F6 = 0x75;
constexpr std::int32_t VK_F7 = 0x76;
constexpr std::int32_t VK_F8 = 0x77;
constexpr std::int32_t VK_F9 = 0x78;
constexpr std::int32_t VK_F10 = 0x79;
constexpr std::int32_t VK_F11 = 0x7A;
constexpr std::int32_t VK_F12 = 0x7B;
constexpr std::int32_t VK_NUMLOCK = 0x90;
constexpr std::int32_t VK_SCROLL = 0x91;
constexpr std::int32_t VK_OEM_1 = 0xBA;       ///< ;:
constexpr std::int32_t VK_OEM_PLUS = 0xBB;    ///< =+
constexpr std::int32_t VK_OEM_COMMA = 0xBC;   ///< ,<
constexpr std::int32_t VK_OEM_MINUS = 0xBD;   ///< -_
constexpr std::int32_t VK_OEM_PERIOD = 0xBE;  ///< .>
constexpr std::int32_t VK_OEM_2 = 0xBF;       ///< /?
constexpr std::int32_t VK_OEM_3 = 0xC0;       ///< `~
constexpr std::int32_t VK_OEM_4 = 0xDB;       ///< [{
constexpr std::int32_t VK_OEM_5 = 0xDC;       ///< \|
constexpr std::int32_t VK_OEM_6 = 0xDD;       ///< ]}
constexpr std::int32_t VK_OEM_7 = 0xDE;       ///< '"
