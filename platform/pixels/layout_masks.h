#pragma once
// The colour masks of a 16-bit layout, written the way the drivers' pixelLayout entries hand them
// out, so that every driver states its choice of layout and not the masks again.

#include <cstdint>

#include "base/pixel_layout.h"

namespace vantor::platform {

inline void WriteLayoutMasks(PixelLayout layout, std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  const LayoutMasks masks = MasksOf(layout);
  red = masks.red;
  green = masks.green;
  blue = masks.blue;
}

}  // namespace vantor::platform
