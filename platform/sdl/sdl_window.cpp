// Windows, events and message boxes on SDL2.
//
// For now this covers what the engine core needs: the desktop size, the emulated 16-bit screen
// depth, message boxes (a real one where a display exists, standard error otherwise) and the
// shown main window as the foreground window.
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_driver.h"
#include "platform/window_system.h"

namespace vantor::platform::sdl {
namespace {

HWND lastShown = nullptr;

void PumpEvents() {}

int MessageBox(HWND /*owner*/, const char* text, const char* caption, UINT /*style*/) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  }
  return IDOK;
}

void ScreenSize(int& width, int& height) {
  width = 1024;
  height = 768;
  SDL_DisplayMode mode;
  if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
}

int ScreenDepth() { return 16; }  // the emulated display is always 16 bits per pixel

void WindowCreated(HWND) {}

void WindowShown(HWND window, bool visible) {
  if (visible) lastShown = window;
  else if (lastShown == window) lastShown = nullptr;
}

void WindowDestroyed(HWND window) {
  if (lastShown == window) lastShown = nullptr;
}

HWND ForegroundWindow() { return FindWindowInfo(lastShown) != nullptr ? lastShown : nullptr; }

}  // namespace

bool EnsureVideo() {
  static bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return started;
}

const WindowOps* WindowOperations() {
  static const WindowOps ops{PumpEvents,    MessageBox,      ScreenSize,      ScreenDepth,
                             WindowCreated, WindowShown, WindowDestroyed, ForegroundWindow};
  return &ops;
}

}  // namespace vantor::platform::sdl
