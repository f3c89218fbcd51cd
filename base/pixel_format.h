#pragma once
/// \file
/// The display's 16-bit pixel layout, filled by display setup from the back surface.

#include <cstdint>

/// Masks, shifts and bit counts of the red, green and blue fields of a 16-bit pixel. A pixel is
/// (red << redShift) | (green << greenShift) | (blue << blueShift), each a field value of
/// redBits, greenBits, blueBits bits. The display is 5-6-5 unless the game runs with
/// VANTOR_PIXEL_LAYOUT=555.
struct PixelFormat {
  /** \var PixelFormat::greenMask
      The bits of the green field: 0x07E0 on 5-6-5, 0x03E0 on 5-5-5. */
  /** \var PixelFormat::blueMask
      The bits of the blue field: 0x001F in both layouts. */
  /// The bits of the red field in a 16-bit pixel: 0xF800 on 5-6-5, 0x7C00 on 5-5-5.
  std::int32_t redMask, greenMask, blueMask;
  /** \var PixelFormat::greenShift
      Index of the green field's lowest bit: 5 in both layouts. */
  /** \var PixelFormat::blueShift
      Index of the blue field's lowest bit: 0 in both layouts. */
  /// Index of the red field's lowest bit: 11 on 5-6-5, 10 on 5-5-5.
  std::int32_t redShift, greenShift, blueShift;
  /** \var PixelFormat::greenBits
      Bits of the green field: 6 on 5-6-5, 5 on 5-5-5 (so green field values run to 63 or 31). */
  /** \var PixelFormat::blueBits
      Bits of the blue field: 5 in both layouts. */
  /// Bits of the red field: 5 in both layouts (red field values run from 0 to 31).
  std::int32_t redBits, greenBits, blueBits;
};

/// The display's layout: zero until display setup fills it.
extern PixelFormat displayFormat;
