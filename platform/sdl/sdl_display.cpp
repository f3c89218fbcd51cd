// Presenting the emulated 16-bit display through SDL2.
//
// Until the presentation path lands, surfaces are plain 5-6-5 memory and nothing is shown.
#include "platform/sdl/sdl_driver.h"

namespace vantor::platform::sdl {
namespace {

void PixelLayout(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  red = 0xF800;
  green = 0x07E0;
  blue = 0x001F;
}

std::int32_t SurfacePitch(std::int32_t width) { return width * 2; }
bool VideoMemory() { return false; }
bool SetDisplayMode(HWND, std::int32_t width, std::int32_t height, std::int32_t) { return width > 0 && height > 0; }
void PresentScreen(HWND, const PixelBuffer&, const RECT&) {}
void PresentFlip(HWND, const PixelBuffer&) {}
bool TakeSurfacesLost() { return false; }

}  // namespace

const DisplayOps* DisplayOperations() {
  static const DisplayOps ops{PixelLayout, SurfacePitch, VideoMemory, SetDisplayMode,
                              PresentScreen, PresentFlip, TakeSurfacesLost};
  return &ops;
}

}  // namespace vantor::platform::sdl
