#pragma once
// The browser driver: the window system, the display and sound of a web page, on emscripten's
// HTML5 interface and Web Audio. The page is the screen; the main window is shown on its
// <canvas id="canvas">; device events of the page become window messages. The pieces, one file
// per service, are assembled into the table in web_driver.cpp.

#include <cstdint>

#include "platform/driver/driver.h"
#include "platform/types/pad_messages.h"

namespace vantor::platform::web {

// The browser driver's table, registered as "web" (platform/driver_table.cpp).
const Driver& DriverTable();

const WindowOps* WindowOperations();
const DisplayOps* DisplayOperations();
const SoundOps* SoundOperations();

// The window shown last and still shown, or null: the one the canvas shows.
HWND MainWindow();
// Sizes the canvas to show `width` × `height` pixels (web_display.cpp).
void SizeCanvas(int width, int height);
// Starts listening to the page's keyboard, mouse, focus and closing (web_events.cpp).
void ListenToPage();
// Posts the page's events that arrived since the last call to the main window, in order
// (web_events.cpp). Called by the driver's pump, so that a recorded session sees them as it sees
// a desktop's events, and a replay can hold them back.
void PostPageEvents();
// Resumes the sound output on the first user gesture, as browsers require (web_audio.cpp).
void ResumeSoundOnGesture();

// The virtual-key code of a key by its DOM `code` (its position) and `key` (what it types), or
// 0 (web_keys.cpp). Letters follow the layout; every other key goes by its US position.
int VirtualKeyOf(const char* code, const char* key);
// The key's scan code as the desktop reports it (a USB usage number), or 0.
int ScanCodeOf(const char* code);
// The Windows-1252 character a key event's `key` types, or -1 when it types none (names such as
// "Enter", more than one character, or one the code page lacks).
int CharacterOf(const char* key);

// One pad as the page reads it, in the library's layout: a bit per button held, and each axis
// from -32768 to 32767 (triggers from 0).
struct PadReading {
  std::uint32_t buttons = 0;
  std::int16_t axes[kPadAxes] = {};
};
// A pad of the Gamepad API's standard layout (web_pad_layout.cpp): its buttons pressed, their
// analogue values (the triggers'), and its axes. Buttons and axes past the counts given are not
// read; a pad with fewer of them reads those as at rest.
PadReading ReadStandardPad(const bool* digital, const double* analog, int buttons, const double* axes, int axisCount);
// The driver's pump: posts the page's events, then reads the page's pads and posts what changed as
// pad messages (web_pads.cpp).
void PumpPads();

}  // namespace vantor::platform::web
