#pragma once
// Control of the simulated display, for tests only: the layout, pitch and memory kind of new
// surfaces, lost surfaces, and what ended up on the simulated screen.

#include <cstdint>
#include <vector>

#include "base/pixel_layout.h"
#include "platform/types/win_types.h"

namespace vantor::sim {

using vantor::PixelLayout;
// The colour layout of surfaces made from now on (5-6-5 after a reset).
void SetPixelLayout(PixelLayout layout);
// Surfaces `width` pixels wide made from now on get rows of `pitch` bytes (at least 2 × width);
// every other width stays unpadded. One rule per width; a reset forgets them.
void SetSurfacePitch(std::int32_t width, std::int32_t pitch);
// Whether the device has video memory for new surfaces (none after a reset).
void SetVideoMemory(bool available);
// The device drops the memory of every surface: the next surface call finds them lost.
void LoseSurfaces();

// The simulated screen: what copies into the windowed primary put there, or the frame the last
// flip showed. Empty until something was presented.
struct ScreenImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint16_t> pixels;  // width × height, row after row, no padding
  std::uint16_t At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};
const ScreenImage& Screen();

struct PresentRecord {
  bool flip;   // a flip (full screen) rather than a copy into the screen
  HWND window;
  RECT area;   // the changed rectangle in screen coordinates (the whole frame for a flip)
};
// Every present since the last reset, oldest first.
const std::vector<PresentRecord>& Presents();

struct DisplayModeRecord {
  HWND window;
  std::int32_t width, height, bitsPerPixel;
};
// Every display mode accepted since the last reset, oldest first.
const std::vector<DisplayModeRecord>& DisplayModes();

}  // namespace vantor::sim
