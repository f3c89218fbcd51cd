// The simulated display: the settings a test gives new surfaces, and the screen in memory.
#include "platform/sim/sim_modules.h"

namespace vantor::sim::detail {
namespace {

void PixelLayout(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  red = 0xF800;
  green = 0x07E0;
  blue = 0x001F;
}

std::int32_t SurfacePitch(std::int32_t width) { return width * 2; }
bool VideoMemory() { return false; }
bool SetDisplayMode(HWND, std::int32_t width, std::int32_t height, std::int32_t) { return width > 0 && height > 0; }
void PresentScreen(HWND, const platform::PixelBuffer&, const RECT&) {}
void PresentFlip(HWND, const platform::PixelBuffer&) {}
bool TakeSurfacesLost() { return false; }

}  // namespace

const platform::DisplayOps* DisplayOperations() {
  static const platform::DisplayOps ops{PixelLayout, SurfacePitch, VideoMemory, SetDisplayMode,
                                        PresentScreen, PresentFlip, TakeSurfacesLost};
  return &ops;
}

void ResetDisplay() {}

}  // namespace vantor::sim::detail
