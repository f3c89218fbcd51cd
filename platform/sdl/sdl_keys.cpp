// The key and character maps of the real driver.
#include "platform/sdl/sdl_keys.h"

#include <cstdint>

namespace vantor::platform::sdl {
namespace {

// One row of kKeys. Two scancodes may share a virtual key, as both Shift keys give 0x10, so the
// table can only be read from scancode to code.
struct KeyCode {
  SDL_Scancode scancode;
  int virtualKey;
};

// Keys that are not letters, digits, function keys or the numeric pad, by US position.
constexpr KeyCode kKeys[] = {
    {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_ESCAPE, 0x1B},       {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_LSHIFT, 0x10},       {SDL_SCANCODE_RSHIFT, 0x10},       {SDL_SCANCODE_LCTRL, 0x11},
    {SDL_SCANCODE_RCTRL, 0x11},        {SDL_SCANCODE_LALT, 0x12},         {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_PAUSE, 0x13},        {SDL_SCANCODE_CAPSLOCK, 0x14},     {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},     {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},         {SDL_SCANCODE_UP, 0x26},           {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},         {SDL_SCANCODE_PRINTSCREEN, 0x2C},  {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_LGUI, 0x5B},         {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},  {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_COMMA, 0x6C},     {SDL_SCANCODE_KP_MINUS, 0x6D},     {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},        {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},  {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// Windows-1252 positions 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code page's byte for a code point, or -1.
int Windows1252Of(std::uint32_t codePoint) {
  // ASCII and 0xA0 to 0xFF have the same numbers in both sets. Code points 0x80 to 0x9F must not
  // pass here, since the code page holds other characters at those bytes; they find no match below
  // and give -1.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  for (int i = 0; i < 32; ++i) {
    // The index is the offset from 0x80: U+2122 stands at index 25, so it becomes 0x99.
    if (kHighControls[i] != 0 && kHighControls[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

}  // namespace

int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode) {
  // The keycode goes first so that letters follow the layout: on a French keyboard the key at the
  // US Q position types 'a' and gives 'A'.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
  // Reached when the key types no Latin letter, as on a Cyrillic layout; its US position then
  // names the letter.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  // SDL numbers the 0 key after 9, so it falls outside the range above. The numeric pad has the
  // same order.
  if (scancode == SDL_SCANCODE_0) return '0';
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return 0x70 + (scancode - SDL_SCANCODE_F1);
  // SDL's scancodes for F13 onwards do not follow F12 directly, though the virtual keys do (0x7B,
  // then 0x7C), hence two ranges.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return 0x7C + (scancode - SDL_SCANCODE_F13);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return 0x61 + (scancode - SDL_SCANCODE_KP_1);
  if (scancode == SDL_SCANCODE_KP_0) return 0x60;
  for (const KeyCode& key : kKeys) {
    if (key.scancode == scancode) return key.virtualKey;
  }
  // OnKey posts no message for 0.
  return 0;
}

std::string ToWindows1252(const char* utf8) {
  std::string out;
  if (utf8 == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    std::uint32_t codePoint = 0;
    int extra = 0;
    if (*p < 0x80) {
      codePoint = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      codePoint = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      codePoint = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      codePoint = *p & 0x07;
      extra = 3;
    } else {
      ++p;  // a stray continuation byte or an invalid lead byte
      continue;
    }
    ++p;
    bool complete = true;
    for (int i = 0; i < extra; ++i) {
      // The closing zero byte fails this test too, so a sequence cut off at the end never reads
      // past the string.
      if ((*p & 0xC0) != 0x80) {
        complete = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which ends as byte
      // 0x80.
      codePoint = codePoint << 6 | (*p & 0x3F);
      ++p;
    }
    // The byte that broke the sequence is not consumed and starts the next round: C3 41 loses C3
    // but keeps 'A'.
    if (!complete) continue;
    // Indexed by the number of continuation bytes: the lowest code point that needs that length.
    constexpr std::uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[extra]) continue;  // an overlong form
    const int byte = Windows1252Of(codePoint);
    if (byte >= 0) out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace vantor::platform::sdl
