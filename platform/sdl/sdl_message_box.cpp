// Message boxes: a real one that waits until the user closes it, where there is a display; the
// caption and text on standard error otherwise (no display, or the dummy driver, under which a
// box would either fail or wait for someone who is not there).
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/sdl_driver.h"
#include "platform/text/text_wrap.h"

namespace vantor::platform::sdl {
namespace {

// SDL's dialog is as wide as its longest line and draws each line as one run, so a long line
// runs off the screen. Lines are wrapped to what fits on the screen: the dialog's font runs at
// about 8 pixels a character on average (seen under Xvfb), so 10 leaves room for lines of wide
// letters, and the dialog keeps a margin on either side.
std::size_t ColumnsThatFit() {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0) return 100;
  constexpr int kCharacterWidth = 10;
  constexpr int kMargins = 80;
  const int columns = (bounds.w - kMargins) / kCharacterWidth;
  return columns > 20 ? static_cast<std::size_t>(columns) : 20;
}

}  // namespace

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT /*style*/) {
  if (EnsureVideo() && !HeadlessVideo()) {
    SdlWindow* record = FindSdlWindow(owner);
    const std::string wrapped = WrapText(text, ColumnsThatFit());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, wrapped.c_str(),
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
