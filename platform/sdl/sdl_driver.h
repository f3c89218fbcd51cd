#pragma once
// The pieces of the real driver, one per service, assembled into its table in sdl_driver.cpp,
// and the record of the SDL window behind each shown window, which the window, event and display
// files share.

#include <SDL.h>

#include <cstdint>

#include "base/pixel_layout.h"
#include "platform/driver/driver.h"
#include "platform/pixels/frame_scale.h"

namespace vantor::platform::sdl {

// The real driver's table, registered as "sdl" (platform/driver_table.cpp).
const Driver& DriverTable();

const WindowOps* WindowOperations();
const DisplayOps* DisplayOperations();
const SoundOps* SoundOperations();

// Starts SDL's video subsystem once; false when no video driver could be started.
bool EnsureVideo();
// True when the video driver has no screen anyone looks at (dummy, offscreen).
bool HeadlessVideo();
// True when a window manager runs on the display (it gives focus, frames and full screen).
bool HasWindowManager();
// The dots per inch of the X screen, from its size in pixels and millimetres; false where the
// display is not X or cannot be asked (x11/screen_density.cpp).
bool QueryX11ScreenDpi(float& dpi);

struct SharedPresenter;  // x11/shared_memory_present.cpp

// A windowed game's window in another size than its client area (resized, maximised or covering
// the screen): the client area is shown scaled into it (sdl_window_modes.cpp).
struct WindowModes {
  // The game asked for a window of other sizes (resizable, full screen, maximised) or the
  // display is high-density: a window of another size than its client area shows it scaled.
  // Otherwise (a window manager forcing a size on a window that asked for none) it is shown as
  // it always was, 1:1 from the top-left corner.
  bool mayScale = false;
  bool scaled = false;       // the window's size is not the client area's: frames are scaled
  bool coversScreen = false;  // switched to full screen while the game runs
  SDL_Rect restore{0, 0, 0, 0};  // where the window was before it covered the screen
};

// The SDL side of a window of ours. It exists from the first time the window is shown.
struct SdlWindow {
  HWND handle = nullptr;
  SDL_Window* window = nullptr;
  bool usesSurface = false;        // windowed: shown through the window surface
  bool fullscreen = false;         // covers the screen, the frame scaled to fit
  SDL_Renderer* renderer = nullptr;  // full screen on a graphics card; null: the window surface
  bool barsDrawn = false;          // the surface around the frame is black
  bool accelerated = false;
  SDL_Texture* texture = nullptr;  // ARGB8888, the frame's size
  int textureWidth = 0, textureHeight = 0;
  bool hasFrame = false;           // the texture holds a presented frame
  SDL_Rect frameRect{0, 0, 0, 0};  // where the frame lies in the window (full screen)
  int frameWidth = 0, frameHeight = 0;
  vantor::platform::FrameScaler scaler;  // full screen: the frame onto frameRect
  int wholeImages = 0;                   // full screen through shared memory: images still to clear and send whole
  SharedPresenter* shared = nullptr;  // frames through shared memory on X, when it is not refused
  bool sharedRefused = false;         // shared memory was refused: the window surface shows frames
  WindowModes modes;
};

// The record of a window, by our handle or by SDL's window id; null when it has none.
SdlWindow* FindSdlWindow(HWND window);
SdlWindow* FindSdlWindow(Uint32 sdlWindowId);
// The window shown last and still shown, or null: the main window.
HWND MainWindow();
// Replaces the window's SDL window by a full-screen one with a renderer for frames of this size.
bool MakeFullScreen(HWND window, int frameWidth, int frameHeight);
// Closes every SDL window (the core's windows stay); for tests that start afresh.
void CloseAllSdlWindows();

// Events into messages (sdl_events.cpp).
void PumpEvents();
// Gamepads (sdl_pads.cpp). Starts SDL's game-controller layer once; false when it cannot start.
bool EnsurePads();
// Turns a pad event into pad messages to the main window; false for an event of no pad.
bool OnPadEvent(const SDL_Event& event);
// Announces the pads opened while no main window was shown, once one is.
void AnnouncePads();
bool RumblePad(int slot, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);
bool AddPadMapping(const char* line);
// Closes every pad and frees its slot (at the program's end, and for tests that start afresh).
void ClosePads();
// A windowed game's window modes (sdl_window_modes.cpp).
bool SetWindowMode(HWND window, WindowMode mode, bool on);
bool WindowModeOn(HWND window, WindowMode mode);
// Whether the game asked for a resizable main window (new windows are made so).
bool ResizableWished();
// How many times larger a window of width × height is made on this display: its density's
// scale on a high-density display, as far as the desktop holds it; 1 otherwise.
int DisplayScale(int width, int height);
// The window's size changed: where its client area is shown in it, scaled or not.
void PlaceClientArea(SdlWindow& record);
// A windowed present of a window shown scaled: the client area's pixels, the pixel at client
// point (x, y) being `client`'s (x, y), scaled into the window. False when it is not scaled.
bool ShowScaledClient(SdlWindow& record, const PixelBuffer& client, FrameHash* hash);
// True when the key event is Alt+Enter and switched the window (it is then no key of the game's).
bool TakeAltEnter(const SDL_KeyboardEvent& key);
// Message boxes (sdl_message_box.cpp).
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style);

// Frames through shared memory on X, two images in turn (x11/shared_memory_present.cpp).
struct SharedPixels {
  std::uint8_t* pixels = nullptr;  // the window's pixel (0, 0)
  int pitch = 0;                   // bytes per row
  int width = 0, height = 0;
  bool wide = true;    // 32-bit 0xXXRRGGBB pixels; else 16-bit ones in the frame's own layout
  bool fresh = false;  // never sent yet: it holds zeros, not an earlier frame
  // How to write 32-bit pixels into it: streamed past the cache, or through it while the display
  // server runs on this processor (x11/shared_memory_present.cpp says why).
  vantor::platform::ExpandStores stores = vantor::platform::ExpandStores::kStreaming;
};
// The window's next image for a frame of the window's size width × height, once the server is
// done with it. False where shared memory is refused for this window: use the window surface.
bool TakeSharedImage(SdlWindow& record, int width, int height, vantor::PixelLayout layout, SharedPixels& out);
// Sends `area` of the image just taken to the window and returns at once; the server copies it
// while the next frame is made.
void ShowSharedImage(SdlWindow& record, const SDL_Rect& area);
// Sends what was sent last again (the window was exposed); false when nothing was.
bool RepaintShared(SdlWindow& record);
// Gives back the window's images, their segments and the connection; nothing is left behind.
void ReleaseShared(SdlWindow& record);
// For tests: whether frames go through shared memory, and how many segments the window holds.
bool SharedMemoryInUse(const SdlWindow& record);
int SharedSegmentCount(const SdlWindow& record);
// For tests: the puts of the window's images whose completion has not been read yet.
int SharedPutsAwaited(const SdlWindow& record);
// For tests: attachments name a segment the server cannot find, as on a display on another
// machine, so the refusal path runs.
void BreakSharedAttachForTests(bool broken);

// Display services the events need (sdl_display.cpp).
void NoteSurfacesLost();
void Repaint(SdlWindow& record);
// Where the frame of a full-screen window lies in it, from the window's present size.
void PlaceFrame(SdlWindow& record);

}  // namespace vantor::platform::sdl
