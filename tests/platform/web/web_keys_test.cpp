// The browser's key names as the desktop's key codes, scan codes and characters: for each key,
// the page's `code` (and `key`) must give the virtual-key code and the scan code the desktop
// driver gives for the same key (its SDL scan code is the USB usage number), and typed text the
// same Windows-1252 byte.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

struct KeyCase {
  const char* code;
  const char* key;
  int virtualKey;
  int scanCode;
};

class WebKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WebKeyTest, GivesTheDesktopsCodes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(VirtualKeyOf(c.code, c.key), c.virtualKey) << c.code;
  EXPECT_EQ(ScanCodeOf(c.code), c.scanCode) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyTest,
    ::testing::Values(
        KeyCase{"KeyA", "a", 'A', SDL_SCANCODE_A}, KeyCase{"KeyZ", "Z", 'Z', SDL_SCANCODE_Z},
        // A French layout: the key at Q's place types 'a', and letters follow what they type.
        KeyCase{"KeyQ", "a", 'A', SDL_SCANCODE_Q}, KeyCase{"Digit0", "0", '0', SDL_SCANCODE_0},
        KeyCase{"Digit1", "!", '1', SDL_SCANCODE_1}, KeyCase{"Digit9", "9", '9', SDL_SCANCODE_9},
        KeyCase{"F1", "F1", 0x70, SDL_SCANCODE_F1}, KeyCase{"F12", "F12", 0x7B, SDL_SCANCODE_F12},
        KeyCase{"F13", "F13", 0x7C, SDL_SCANCODE_F13}, KeyCase{"F24", "F24", 0x87, SDL_SCANCODE_F24},
        KeyCase{"Numpad0", "0", 0x60, SDL_SCANCODE_KP_0}, KeyCase{"Numpad9", "9", 0x69, SDL_SCANCODE_KP_9},
        KeyCase{"Space", " ", 0x20, SDL_SCANCODE_SPACE}, KeyCase{"Enter", "Enter", 0x0D, SDL_SCANCODE_RETURN},
        KeyCase{"NumpadEnter", "Enter", 0x0D, SDL_SCANCODE_KP_ENTER},
        KeyCase{"Escape", "Escape", 0x1B, SDL_SCANCODE_ESCAPE},
        KeyCase{"Backspace", "Backspace", 0x08, SDL_SCANCODE_BACKSPACE}, KeyCase{"Tab", "Tab", 0x09, SDL_SCANCODE_TAB},
        KeyCase{"ShiftLeft", "Shift", 0x10, SDL_SCANCODE_LSHIFT}, KeyCase{"ShiftRight", "Shift", 0x10, SDL_SCANCODE_RSHIFT},
        KeyCase{"ControlLeft", "Control", 0x11, SDL_SCANCODE_LCTRL},
        KeyCase{"ControlRight", "Control", 0x11, SDL_SCANCODE_RCTRL}, KeyCase{"AltLeft", "Alt", 0x12, SDL_SCANCODE_LALT},
        KeyCase{"AltRight", "AltGraph", 0x12, SDL_SCANCODE_RALT}, KeyCase{"Pause", "Pause", 0x13, SDL_SCANCODE_PAUSE},
        KeyCase{"CapsLock", "CapsLock", 0x14, SDL_SCANCODE_CAPSLOCK},
        KeyCase{"PageUp", "PageUp", 0x21, SDL_SCANCODE_PAGEUP}, KeyCase{"PageDown", "PageDown", 0x22, SDL_SCANCODE_PAGEDOWN},
        KeyCase{"End", "End", 0x23, SDL_SCANCODE_END}, KeyCase{"Home", "Home", 0x24, SDL_SCANCODE_HOME},
        KeyCase{"ArrowLeft", "ArrowLeft", 0x25, SDL_SCANCODE_LEFT}, KeyCase{"ArrowUp", "ArrowUp", 0x26, SDL_SCANCODE_UP},
        KeyCase{"ArrowRight", "ArrowRight", 0x27, SDL_SCANCODE_RIGHT},
        KeyCase{"ArrowDown", "ArrowDown", 0x28, SDL_SCANCODE_DOWN},
        KeyCase{"PrintScreen", "PrintScreen", 0x2C, SDL_SCANCODE_PRINTSCREEN},
        KeyCase{"Insert", "Insert", 0x2D, SDL_SCANCODE_INSERT}, KeyCase{"Delete", "Delete", 0x2E, SDL_SCANCODE_DELETE},
        KeyCase{"MetaLeft", "Meta", 0x5B, SDL_SCANCODE_LGUI}, KeyCase{"MetaRight", "Meta", 0x5C, SDL_SCANCODE_RGUI},
        KeyCase{"ContextMenu", "ContextMenu", 0x5D, SDL_SCANCODE_APPLICATION},
        KeyCase{"NumpadMultiply", "*", 0x6A, SDL_SCANCODE_KP_MULTIPLY},
        KeyCase{"NumpadAdd", "+", 0x6B, SDL_SCANCODE_KP_PLUS}, KeyCase{"NumpadComma", ",", 0x6C, SDL_SCANCODE_KP_COMMA},
        KeyCase{"NumpadSubtract", "-", 0x6D, SDL_SCANCODE_KP_MINUS},
        KeyCase{"NumpadDecimal", ".", 0x6E, SDL_SCANCODE_KP_PERIOD},
        KeyCase{"NumpadDivide", "/", 0x6F, SDL_SCANCODE_KP_DIVIDE},
        KeyCase{"NumLock", "NumLock", 0x90, SDL_SCANCODE_NUMLOCKCLEAR},
        KeyCase{"ScrollLock", "ScrollLock", 0x91, SDL_SCANCODE_SCROLLLOCK},
        KeyCase{"Semicolon", ";", 0xBA, SDL_SCANCODE_SEMICOLON}, KeyCase{"Equal", "=", 0xBB, SDL_SCANCODE_EQUALS},
        KeyCase{"Comma", ",", 0xBC, SDL_SCANCODE_COMMA}, KeyCase{"Minus", "-", 0xBD, SDL_SCANCODE_MINUS},
        KeyCase{"Period", ".", 0xBE, SDL_SCANCODE_PERIOD}, KeyCase{"Slash", "/", 0xBF, SDL_SCANCODE_SLASH},
        KeyCase{"Backquote", "`", 0xC0, SDL_SCANCODE_GRAVE},
        KeyCase{"BracketLeft", "[", 0xDB, SDL_SCANCODE_LEFTBRACKET},
        KeyCase{"Backslash", "\\", 0xDC, SDL_SCANCODE_BACKSLASH},
        KeyCase{"BracketRight", "]", 0xDD, SDL_SCANCODE_RIGHTBRACKET},
        KeyCase{"Quote", "'", 0xDE, SDL_SCANCODE_APOSTROPHE},
        KeyCase{"IntlBackslash", "<", 0xE2, SDL_SCANCODE_NONUSBACKSLASH},
        // Keys games have no code for, and names that only look like ours.
        KeyCase{"AudioVolumeUp", "AudioVolumeUp", 0, 0}, KeyCase{"F25", "F25", 0, 0}, KeyCase{"Digit10", "", 0, 0},
        KeyCase{"Key", "", 0, 0}, KeyCase{"KeyAB", "", 0, 0}));

struct CharacterCase {
  const char* key;
  int character;
};

class WebCharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(WebCharacterTest, TypesTheCodePagesByte) {
  EXPECT_EQ(CharacterOf(GetParam().key), GetParam().character) << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Text, WebCharacterTest,
    ::testing::Values(CharacterCase{"a", 0x61}, CharacterCase{"Z", 0x5A}, CharacterCase{" ", 0x20},
                      CharacterCase{"~", 0x7E}, CharacterCase{"\xC3\xA9", 0xE9} /* é */,
                      CharacterCase{"\xC2\xA0", 0xA0} /* no-break space */, CharacterCase{"\xC3\xBF", 0xFF} /* ÿ */,
                      CharacterCase{"\xE2\x82\xAC", 0x80} /* € */, CharacterCase{"\xE2\x84\xA2", 0x99} /* ™ */,
                      CharacterCase{"\xC5\xB8", 0x9F} /* Ÿ */,
                      // Not typed: names, more than one character, outside the code page, control
                      // characters (those come from the key codes), malformed or overlong bytes.
                      CharacterCase{"Enter", -1}, CharacterCase{"Shift", -1}, CharacterCase{"ab", -1},
                      CharacterCase{"\xC4\x80", -1} /* Ā */, CharacterCase{"\xF0\x9F\x98\x80", -1} /* emoji */,
                      CharacterCase{"\x7F", -1}, CharacterCase{"\x09", -1}, CharacterCase{"", -1},
                      CharacterCase{"\xC3", -1}, CharacterCase{"\xC1\xA1", -1}, CharacterCase{"\x80", -1}));

}  // namespace
}  // namespace vantor::platform::web
