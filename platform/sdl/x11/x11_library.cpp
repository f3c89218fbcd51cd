// Whether a window manager runs on the display.
//
// It decides two things: who gives focus (without a window manager nobody does, so the shown main
// window counts as the foreground), and how full screen is made (a window manager resizes a
// desktop full-screen window; without one the X window keeps its size). On X11 a window manager
// announces itself with the _NET_SUPPORTING_WM_CHECK property of the root window. SDL has
// libX11 loaded already; we borrow its functions at run time instead of linking X11 ourselves,
// so games link exactly what they linked before.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/sdl/sdl_driver.h"

namespace vantor::platform::sdl {
namespace {

struct X11Functions {
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  Window (*defaultRootWindow)(Display*) = nullptr;
  bool loaded = false;
};

const X11Functions& X11() {
  static const X11Functions functions = [] {
    X11Functions f;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) library = dlopen("libX11.so.6", RTLD_LAZY);
    if (library == nullptr) return f;
    f.internAtom = reinterpret_cast<decltype(f.internAtom)>(dlsym(library, "XInternAtom"));
    f.getWindowProperty = reinterpret_cast<decltype(f.getWindowProperty)>(dlsym(library, "XGetWindowProperty"));
    f.free = reinterpret_cast<decltype(f.free)>(dlsym(library, "XFree"));
    f.defaultRootWindow = reinterpret_cast<decltype(f.defaultRootWindow)>(dlsym(library, "XDefaultRootWindow"));
    f.loaded = f.internAtom != nullptr && f.getWindowProperty != nullptr && f.free != nullptr &&
               f.defaultRootWindow != nullptr;
    return f;
  }();
  return functions;
}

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
  const X11Functions& x = X11();
  Display* display = DisplayOfSdl();
  if (!x.loaded || display == nullptr) return false;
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
