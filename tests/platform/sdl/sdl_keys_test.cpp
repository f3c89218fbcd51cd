// Virtual-key codes of SDL's keys and the code page of typed text.
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace vantor::platform::sdl {
namespace {

struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  int virtualKey;
};

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, GivesTheCodeGamesExpect) {
  const KeyCase& key = GetParam();
  EXPECT_EQ(VirtualKeyOf(key.scancode, key.keycode), key.virtualKey) << SDL_GetScancodeName(key.scancode);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    ::testing::Values(
        KeyCase{SDL_SCANCODE_A, SDLK_a, 0x41}, KeyCase{SDL_SCANCODE_Z, SDLK_z, 0x5A},
        // A layout that moves letters: the key that types 'a' is 'A'.
        KeyCase{SDL_SCANCODE_Q, SDLK_a, 0x41}, KeyCase{SDL_SCANCODE_0, SDLK_0, 0x30},
        KeyCase{SDL_SCANCODE_9, SDLK_9, 0x39}, KeyCase{SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
        KeyCase{SDL_SCANCODE_RETURN, SDLK_RETURN, 13}, KeyCase{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
        KeyCase{SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8}, KeyCase{SDL_SCANCODE_TAB, SDLK_TAB, 9},
        KeyCase{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16}, KeyCase{SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
        KeyCase{SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17}, KeyCase{SDL_SCANCODE_RALT, SDLK_RALT, 18},
        KeyCase{SDL_SCANCODE_LEFT, SDLK_LEFT, 37}, KeyCase{SDL_SCANCODE_UP, SDLK_UP, 38},
        KeyCase{SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39}, KeyCase{SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
        KeyCase{SDL_SCANCODE_F1, SDLK_F1, 112}, KeyCase{SDL_SCANCODE_F12, SDLK_F12, 123},
        KeyCase{SDL_SCANCODE_INSERT, SDLK_INSERT, 45}, KeyCase{SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
        KeyCase{SDL_SCANCODE_HOME, SDLK_HOME, 36}, KeyCase{SDL_SCANCODE_END, SDLK_END, 35},
        KeyCase{SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33}, KeyCase{SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
        KeyCase{SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60}, KeyCase{SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},
        KeyCase{SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0x6A}, KeyCase{SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0x6B},
        KeyCase{SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0x6D}, KeyCase{SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0x6E},
        KeyCase{SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0x6F}, KeyCase{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        KeyCase{SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0xBA}, KeyCase{SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0xBB},
        KeyCase{SDL_SCANCODE_COMMA, SDLK_COMMA, 0xBC}, KeyCase{SDL_SCANCODE_MINUS, SDLK_MINUS, 0xBD},
        KeyCase{SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0xBE}, KeyCase{SDL_SCANCODE_SLASH, SDLK_SLASH, 0xBF},
        KeyCase{SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0xC0},
        // A German layout types 'ö' on the semicolon key: still 0xBA, by position.
        KeyCase{SDL_SCANCODE_SEMICOLON, 0xF6, 0xBA}, KeyCase{SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0xDB},
        KeyCase{SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0xDC},
        KeyCase{SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0xDD},
        KeyCase{SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0xDE}, KeyCase{SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0}));

TEST(ToWindows1252, KeepsTheCodePageAndDropsTheRest) {
  EXPECT_EQ(ToWindows1252("Hi!"), "Hi!");
  EXPECT_EQ(ToWindows1252("\xC3\xA9"), "\xE9");           // é
  EXPECT_EQ(ToWindows1252("\xC2\xA0\xC3\xBF"), "\xA0\xFF");  // no-break space, ÿ
  EXPECT_EQ(ToWindows1252("\xE2\x82\xAC"), "\x80");       // €
  EXPECT_EQ(ToWindows1252("\xC5\xB8"), "\x9F");           // Ÿ
  EXPECT_EQ(ToWindows1252("a\xE6\x97\xA5" "b"), "ab");     // a CJK character has no byte
  EXPECT_EQ(ToWindows1252("\xF0\x9F\x98\x80"), "");       // nor an emoji
  EXPECT_EQ(ToWindows1252("\xC2\x81"), "");               // a C1 control is not in the code page
}

TEST(ToWindows1252, DropsMalformedBytes) {
  EXPECT_EQ(ToWindows1252("a\x80" "b"), "ab");          // a stray continuation byte
  EXPECT_EQ(ToWindows1252("a\xC3" "b"), "ab");          // a cut-short sequence
  EXPECT_EQ(ToWindows1252("\xC0\x8D" "x"), "x");        // an overlong carriage return
  EXPECT_EQ(ToWindows1252("\xE0\x80\x80" "y"), "y");    // an overlong zero
  EXPECT_EQ(ToWindows1252(nullptr), "");
}

}  // namespace
}  // namespace vantor::platform::sdl
