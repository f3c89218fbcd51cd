#pragma once
// A view of 16-bit pixels in memory, as surfaces, the simulated screen and text drawing share it.

#include <cstdint>

namespace vantor::platform {

struct PixelBuffer {
  std::uint16_t* pixels = nullptr;  // first pixel of row 0
  std::int32_t width = 0;           // pixels per row that belong to the picture
  std::int32_t height = 0;          // rows
  std::int32_t pitch = 0;           // bytes from one row to the next
  std::uint32_t redMask = 0;
  std::uint32_t greenMask = 0;
  std::uint32_t blueMask = 0;

  std::uint16_t* Row(std::int32_t y) const {
    return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::intptr_t>(pitch) * y);
  }
};

}  // namespace vantor::platform
