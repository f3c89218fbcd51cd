#pragma once
// The browser driver: the window system, the display and sound of a web page, on emscripten's
// HTML5 interface and Web Audio. The page is the screen; the main window is shown on its
// <canvas id="canvas">; device events of the page become window messages. The pieces, one file
// per service, are assembled into the table in web_driver.cpp.

#include <cstdint>
#include <string>

#include "platform/driver/driver.h"
#include "base/pixel_layout.h"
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
// The canvas' size; false before a window has given it one.
bool CanvasSize(int& width, int& height);
// Shows `pixels` (5-6-5, the canvas' size) on the canvas in place of what it shows, until
// UncoverCanvas puts that back.
void CoverCanvas(const std::uint16_t* pixels, int width, int height);
void UncoverCanvas();
// Expands into `target` the pixels of `source` that differ from `seen`, the ones last expanded
// there, and copies them into `seen` (web_changed_pixels.cpp): `target` then holds all `count`
// pixels of `source`, expanded, as long as it held those of `seen`. Returns how many it expanded.
int ExpandChangedRow(vantor::PixelLayout layout, const std::uint16_t* source, std::uint16_t* seen,
                      std::uint32_t* target, int count);
// Whether the game set a display mode: it wants the whole screen.
bool GameAskedFullScreen();
// How frames reach the page (web_gl_show.cpp): ChooseWebGl decides once, for a canvas of that
// size, and makes the WebGL context when it answers true; ShowThroughWebGl uploads rows y to
// y + h of the canvas' 5-6-5 pixels and draws them; ShowPath names the choice for the debug log.
bool ChooseWebGl(int width, int height);
void ShowThroughWebGl(const std::uint16_t* pixels, int width, int height, int y, int h);
const char* ShowPath();
// Starts listening to the page's keyboard, mouse, focus and closing (web_events.cpp).
void ListenToPage();
// Posts the page's events that arrived since the last call to the main window, in order
// (web_events.cpp). Called by the driver's pump, so that a recorded session sees them as it sees
// a desktop's events, and a replay can hold them back.
void PostPageEvents();
// Resumes the sound output on the first user gesture, as browsers require (web_audio.cpp).
void ResumeSoundOnGesture();

// The per-user folders, kept in the browser's IndexedDB across reloads (web_saves.cpp). The first
// call starts loading them and every call answers whether they are loaded (or could not be);
// KeepSaves stores what changed since (a few times a second at most), SaveNow at once.
bool SavesLoaded();
void KeepSaves();
void SaveNow();
// Where the per-user folders are kept, for the debug log.
std::string SavesPlace();

// The start screen (web_start_screen.cpp): whether it is wanted, and whether it is shown now and
// waits for the player (the first call after the game's start shows it).
void SetStartScreen(bool on);
bool StartScreenWaits();
// A gesture on the page: true when the start screen took it (the game must not see it).
bool StartScreenTakesGesture();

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
