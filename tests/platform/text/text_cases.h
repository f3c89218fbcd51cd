#pragma once
// The draw-and-measure table: strings in the default font at several sizes, on one line or in a
// box, which the desktop tests draw and measure and the browser check draws to the same pixels.

#include <cstddef>
#include <cstdint>

#include "engine/font.h"

namespace vantor::test {

struct TextCase {
  std::int32_t size;
  const char* text;
  std::int32_t boxWidth;  // 0: DrawString, else DrawStringBox
  TextAlign align;
};

// The largest size in the table.
constexpr std::int32_t kMaxCaseSize = 100;

// Every case drawn at this point of a frame of this size lies wholly inside it.
constexpr std::int32_t kTextFrameWidth = 320, kTextFrameHeight = 240;
constexpr std::int32_t kTextX = 20, kTextY = 30;

inline constexpr const char* kPangram = "The quick brown fox jumps over the lazy dog.";

inline constexpr TextCase kTextCases[] = {
    {16, "Hello, World", 0, TextAlign::Left},
    {13, "AVATAR Wave To", 0, TextAlign::Left},
    {8, "tiny text 123", 0, TextAlign::Left},
    {32, "jumpy Quay", 0, TextAlign::Left},
    {24, "\xC3\x9C" "ber K\xC3\xA4se \xE2\x82\xAC" "5", 0, TextAlign::Left},  // Über Käse €5
    {20, "bad \xFF\xC3 bytes", 0, TextAlign::Left},                             // shown as U+FFFD
    {18, "two\nlines\r\nthree", 0, TextAlign::Left},
    {64, "Ag", 0, TextAlign::Left},
    {100, "W", 0, TextAlign::Left},
    {16, "", 0, TextAlign::Left},
    {16, "   ", 0, TextAlign::Left},
    {12, "\xE4\xB8\x96\xE7\x95\x8C", 0, TextAlign::Left},  // two characters the font lacks
    {16, kPangram, 150, TextAlign::Left},
    {16, kPangram, 150, TextAlign::Centre},
    {16, kPangram, 150, TextAlign::Right},
    {20, "Wrap averyveryverylongword here", 90, TextAlign::Left},
    {14, "Line one\n\nLine three after an empty one", 120, TextAlign::Centre},
};

// A box of pixels: where a drawing changed the frame, or where a measurement says it does.
struct InkBox {
  std::int32_t x = 0, y = 0, width = 0, height = 0;

  bool operator==(const InkBox&) const = default;
  // The measurement's ink box for text drawn at (x, y); all 0 when it has no ink.
  static InkBox Measured(const TextMetrics& m, std::int32_t x, std::int32_t y) {
    if (m.inkWidth == 0) return {};
    return {x + m.inkX, y + m.inkY, m.inkWidth, m.inkHeight};
  }
};

// The box of the pixels of a cleared (all 0) 16-bit frame that are not 0 any more.
inline InkBox InkOf(const std::uint16_t* pixels, std::int32_t pitch, std::int32_t width, std::int32_t height) {
  std::int32_t left = width, top = height, right = -1, bottom = -1;
  const auto* base = reinterpret_cast<const std::uint8_t*>(pixels);
  for (std::int32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint16_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
    for (std::int32_t x = 0; x < width; ++x) {
      if (row[x] == 0) continue;
      left = x < left ? x : left;
      right = x > right ? x : right;
      top = y < top ? y : top;
      bottom = y > bottom ? y : bottom;
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace vantor::test
