// Whether a window manager runs on the display.
//
// It decides two things: who gives focus (without a window manager nobody does, so the shown main
// window counts as the foreground), and how full screen is made (a window manager resizes a
// desktop full-screen window; without one the X window keeps its size). On X11 a window manager
// announces itself with the _NET_SUPPORTING_WM_CHECK property of the root window.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/sdl_driver.h"
#include "platform/sdl/x11/x11_library.h"

namespace vantor::platform::sdl {
namespace {

// The X display SDL talks to, found through any window SDL has open.
Display* DisplayOfSdl() {
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetMouseFocus();
  if (window == nullptr) {
    const HWND main = MainWindow();
    if (SdlWindow* record = FindSdlWindow(main)) window = record->window;
  }
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

bool QueryX11WindowManager(bool& answer) {
  const X11Library& x = X11();
  Display* display = DisplayOfSdl();
  if (!x.core || display == nullptr) return false;
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  answer = false;
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (x.getWindowProperty(display, x.defaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                          &count, &remaining, &data) == Success) {
    answer = type == XA_WINDOW && count == 1;
  }
  if (data != nullptr) x.free(data);
  return true;
}

}  // namespace

bool HasWindowManager() {
  if (!EnsureVideo()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || HeadlessVideo()) return false;
  if (SDL_strcmp(driver, "x11") != 0) return SDL_strcmp(driver, "kmsdrm") != 0;  // Wayland always has one
  // A window manager can start or stop while we run: look again now and then, not every frame.
  static bool answer = false;
  static Uint64 askedAt = 0;
  static bool asked = false;
  const Uint64 now = SDL_GetTicks64();
  if (!asked || now - askedAt >= 1000) {
    bool fresh = false;
    if (QueryX11WindowManager(fresh)) {
      answer = fresh;
      asked = true;
      askedAt = now;
    }
  }
  return answer;
}

}  // namespace vantor::platform::sdl
