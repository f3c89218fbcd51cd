// Message boxes: a real one that waits until the user closes it, where there is a display; the
// caption and text on standard error otherwise (no display, or the dummy driver, under which a
// box would either fail or wait for someone who is not there).
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_driver.h"

namespace vantor::platform::sdl {

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT /*style*/) {
  if (EnsureVideo() && !HeadlessVideo()) {
    SdlWindow* record = FindSdlWindow(owner);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text,
                                 record != nullptr ? record->window : nullptr) == 0) {
      return IDOK;
    }
  }
  if (caption[0] != '\0') std::fprintf(stderr, "%s\n", caption);
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  return 0;
}

}  // namespace vantor::platform::sdl
