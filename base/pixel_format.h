#pragma once
/// \file
/// The display's 16-bit pixel layout, filled by display setup from the back surface.

#include <cstdint>

/// Masks, shifts and bit counts of the red, green and blue fields of a 16-bit pixel.
struct PixelFormat {
  std::int32_t redMask, greenMask, blueMask;
  std::int32_t redShift, greenShift, blueShift;
  std::int32_t redBits, greenBits, blueBits;
};

/// The display's layout: zero until display setup fills it.
extern PixelFormat displayFormat;
