#pragma once
// The two 16-bit layouts the emulated display can have, and the arithmetic on field masks that
// display setup, the drivers and the tests share. Internal: a game reads `displayFormat`.

#include <cstdint>
#include <initializer_list>

#include "base/pixel_format.h"

namespace vantor {

// 5-6-5 (the default) or 5-5-5.
enum class PixelLayout { k565, k555 };

struct LayoutMasks {
  std::uint32_t red, green, blue;
};

constexpr LayoutMasks MasksOf(PixelLayout layout) {
  return layout == PixelLayout::k565 ? LayoutMasks{0xF800, 0x07E0, 0x001F} : LayoutMasks{0x7C00, 0x03E0, 0x001F};
}

// The layout of these masks, or false when they are neither 5-6-5 nor 5-5-5.
constexpr bool LayoutOfMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, PixelLayout& layout) {
  for (PixelLayout candidate : {PixelLayout::k565, PixelLayout::k555}) {
    const LayoutMasks m = MasksOf(candidate);
    if (m.red == red && m.green == green && m.blue == blue) {
      layout = candidate;
      return true;
    }
  }
  return false;
}

// The place of a mask's lowest set bit; 0 for a mask of 0. Unsigned, so a mask with the top bit
// set shifts towards 0 like any other.
constexpr std::int32_t MaskShift(std::uint32_t bits) {
  if (bits == 0) return 0;
  std::int32_t shift = 0;
  while ((bits & 1u) == 0) {
    bits >>= 1;
    ++shift;
  }
  return shift;
}

// How many bits a mask spans from its lowest set bit to its highest; 0 for a mask of 0.
constexpr std::int32_t MaskBits(std::uint32_t bits) {
  if (bits == 0) return 0;
  while ((bits & 1u) == 0) bits >>= 1;
  std::int32_t count = 0;
  while (bits != 0) {
    bits >>= 1;
    ++count;
  }
  return count;
}

// The display format display setup derives from three masks.
constexpr PixelFormat FormatOfMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return {static_cast<std::int32_t>(red),   static_cast<std::int32_t>(green), static_cast<std::int32_t>(blue),
          MaskShift(red),                   MaskShift(green),                 MaskShift(blue),
          MaskBits(red),                    MaskBits(green),                  MaskBits(blue)};
}

constexpr PixelFormat FormatOf(PixelLayout layout) {
  const LayoutMasks m = MasksOf(layout);
  return FormatOfMasks(m.red, m.green, m.blue);
}

}  // namespace vantor
