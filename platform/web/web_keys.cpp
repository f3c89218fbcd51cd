// The page's key names as the desktop's key codes and characters.
//
// A key event names the key's position (`code`, "KeyQ", "Digit1", "ArrowLeft", ...) and what it
// types (`key`, "q", "1", "Enter", ...). Letters take their code from what they type, so the key
// that types 'a' is 'A' whatever the layout; every other key goes by its position on a US
// keyboard, as on the desktop. Scan codes are the USB usage numbers the desktop reports.
#include <cstdint>
#include <cstring>

#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

struct NamedKey {
  const char* code;
  int virtualKey;
  int scanCode;
};

// Keys that are not letters, digits, function keys or the numeric pad's digits.
constexpr NamedKey kKeys[] = {
    {"Space", 0x20, 44},          {"Enter", 0x0D, 40},          {"NumpadEnter", 0x0D, 88},
    {"Escape", 0x1B, 41},         {"Backspace", 0x08, 42},      {"Tab", 0x09, 43},
    {"ShiftLeft", 0x10, 225},     {"ShiftRight", 0x10, 229},    {"ControlLeft", 0x11, 224},
    {"ControlRight", 0x11, 228},  {"AltLeft", 0x12, 226},       {"AltRight", 0x12, 230},
    {"Pause", 0x13, 72},          {"CapsLock", 0x14, 57},       {"PageUp", 0x21, 75},
    {"PageDown", 0x22, 78},       {"End", 0x23, 77},            {"Home", 0x24, 74},
    {"ArrowLeft", 0x25, 80},      {"ArrowUp", 0x26, 82},        {"ArrowRight", 0x27, 79},
    {"ArrowDown", 0x28, 81},      {"PrintScreen", 0x2C, 70},    {"Insert", 0x2D, 73},
    {"Delete", 0x2E, 76},         {"MetaLeft", 0x5B, 227},      {"MetaRight", 0x5C, 231},
    {"ContextMenu", 0x5D, 101},   {"NumpadMultiply", 0x6A, 85}, {"NumpadAdd", 0x6B, 87},
    {"NumpadComma", 0x6C, 133},   {"NumpadSubtract", 0x6D, 86}, {"NumpadDecimal", 0x6E, 99},
    {"NumpadDivide", 0x6F, 84},   {"NumLock", 0x90, 83},        {"ScrollLock", 0x91, 71},
    {"Semicolon", 0xBA, 51},      {"Equal", 0xBB, 46},          {"Comma", 0xBC, 54},
    {"Minus", 0xBD, 45},          {"Period", 0xBE, 55},         {"Slash", 0xBF, 56},
    {"Backquote", 0xC0, 53},      {"BracketLeft", 0xDB, 47},    {"Backslash", 0xDC, 49},
    {"BracketRight", 0xDD, 48},   {"Quote", 0xDE, 52},          {"IntlBackslash", 0xE2, 100},
};

// Windows-1252 positions 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// "F1" to "F24" as 1 to 24; "Digit0" to "Digit9" and "Numpad0" to "Numpad9" as 0 to 9; -1 else.
int NumberAfter(const char* text, const char* prefix, int largest) {
  const std::size_t length = std::strlen(prefix);
  if (std::strncmp(text, prefix, length) != 0) return -1;
  const char* digits = text + length;
  if (*digits == '\0') return -1;
  int value = 0;
  for (const char* p = digits; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || p - digits >= 2) return -1;
    value = value * 10 + (*p - '0');
  }
  return value <= largest ? value : -1;
}

// The one code point a UTF-8 text holds, or -1 when it holds none, more, or malformed bytes.
std::int32_t SingleCodePoint(const char* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  if (*p == 0) return -1;
  std::uint32_t value = 0;
  int extra = 0;
  if (*p < 0x80) value = *p;
  else if ((*p & 0xE0) == 0xC0) value = *p & 0x1F, extra = 1;
  else if ((*p & 0xF0) == 0xE0) value = *p & 0x0F, extra = 2;
  else if ((*p & 0xF8) == 0xF0) value = *p & 0x07, extra = 3;
  else return -1;
  ++p;
  for (int i = 0; i < extra; ++i, ++p) {
    if ((*p & 0xC0) != 0x80) return -1;
    value = value << 6 | (*p & 0x3F);
  }
  constexpr std::uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (*p != 0 || value < kSmallest[extra]) return -1;
  return static_cast<std::int32_t>(value);
}

}  // namespace

int VirtualKeyOf(const char* code, const char* key) {
  if (code == nullptr) return 0;
  if (key != nullptr && key[0] != '\0' && key[1] == '\0') {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if (c >= 'A' && c <= 'Z') return c;
  }
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') return code[3];
  if (const int digit = NumberAfter(code, "Digit", 9); digit >= 0) return '0' + digit;
  if (const int digit = NumberAfter(code, "Numpad", 9); digit >= 0) return 0x60 + digit;
  if (const int f = NumberAfter(code, "F", 24); f >= 1) return 0x70 + (f - 1);
  for (const NamedKey& named : kKeys) {
    if (std::strcmp(named.code, code) == 0) return named.virtualKey;
  }
  return 0;
}

int ScanCodeOf(const char* code) {
  if (code == nullptr) return 0;
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') {
    return 4 + (code[3] - 'A');
  }
  if (const int digit = NumberAfter(code, "Digit", 9); digit >= 0) return digit == 0 ? 39 : 29 + digit;
  if (const int digit = NumberAfter(code, "Numpad", 9); digit >= 0) return digit == 0 ? 98 : 88 + digit;
  if (const int f = NumberAfter(code, "F", 24); f >= 1) return f <= 12 ? 57 + f : 91 + f;
  for (const NamedKey& named : kKeys) {
    if (std::strcmp(named.code, code) == 0) return named.scanCode;
  }
  return 0;
}

int CharacterOf(const char* key) {
  if (key == nullptr) return -1;
  const std::int32_t codePoint = SingleCodePoint(key);
  if (codePoint < 0x20 || codePoint == 0x7F) return -1;
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return codePoint;
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

}  // namespace vantor::platform::web
