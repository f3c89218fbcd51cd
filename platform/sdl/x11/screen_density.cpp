// The density of an X screen, for a display SDL cannot tell it of (an X server without the
// outputs it reads it from, such as a virtual screen).
#include <SDL.h>

#include "platform/sdl/sdl_driver.h"
#include "platform/sdl/x11/x11_library.h"

namespace vantor::platform::sdl {

bool QueryX11ScreenDpi(float& dpi) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return false;
  const X11Library& x = X11();
  if (!x.screenSize) return false;
  // Asked once a window is to be made, before any is open, on a connection of its own.
  Display* display = x.openDisplay(nullptr);
  if (display == nullptr) return false;
  const int screen = x.defaultScreen(display);
  const int width = x.displayWidth(display, screen), widthMM = x.displayWidthMM(display, screen);
  x.closeDisplay(display);
  if (width <= 0 || widthMM <= 0) return false;
  dpi = static_cast<float>(width) * 25.4f / static_cast<float>(widthMM);
  return true;
}

}  // namespace vantor::platform::sdl
