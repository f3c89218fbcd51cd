#pragma once
/// \file
/// A view of 16-bit pixels in memory, the platform's common currency for pixels.

#include <cstdint>

namespace vantor::platform {

/// A view of 16-bit pixels in memory, as surfaces, the simulated screen and text drawing share it.
/// The view does not own the pixels.
struct PixelBuffer {
  /// First pixel of row 0; null for no pixels.
  std::uint16_t* pixels = nullptr;  // first pixel of row 0
  /// Pixels per row that belong to the picture.
  std::int32_t width = 0;           // pixels per row that belong to the picture
  /// Rows.
  std::int32_t height = 0;          // rows
  /// Bytes from one row to the next (at least 2 × `width`).
  std::int32_t pitch = 0;           // bytes from one row to the next
  /// The red field's bits in a pixel (0xF800 on 5-6-5).
  std::uint32_t redMask = 0;
  /// The green field's bits (0x07E0 on 5-6-5).
  std::uint32_t greenMask = 0;
  /// The blue field's bits (0x001F).
  std::uint32_t blueMask = 0;

  /// The first pixel of row `y` (not checked against `height`).
  std::uint16_t* Row(std::int32_t y) const {
    return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::intptr_t>(pitch) * y);
  }
};

}  // namespace vantor::platform
