#pragma once
// What SDL's keyboard events become in window messages: virtual-key codes and 8-bit characters.

#include <SDL.h>

#include <string>

namespace vantor::platform::sdl {

// The virtual-key code of a key, or 0 for a key games of this library have no code for.
// Letters follow the keyboard layout (the key that types 'a' is 'A'); every other key goes by
// its position on a US keyboard.
int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode);

// UTF-8 text as characters of the Windows-1252 code page; characters it cannot hold, and
// malformed bytes, are dropped.
std::string ToWindows1252(const char* utf8);

}  // namespace vantor::platform::sdl
