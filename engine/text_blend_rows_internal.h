#pragma once
// Internal: one row of glyph coverage blended into 16-bit pixels of the two display layouts,
// the plain loop and a 128-bit vector one (SSE2 on x86-64, WebAssembly's vectors in the browser)
// that must give exactly its pixels.

#include <cstddef>
#include <cstdint>

namespace vantor::detail {

struct CoverageColour {
  std::uint16_t red, green, blue;  // the colour's field values
  std::uint16_t strength;          // opacity, 0 to 255
  bool layout555;                  // 5-5-5 (top bit kept) rather than 5-6-5
};

using CoverageRow = void (*)(std::uint16_t* pixels, const std::uint8_t* coverage, std::size_t count,
                             const CoverageColour& colour);

// Each pixel's fields move to (colour × a + field × (255 − a) + 127) / 255, a being
// (coverage × strength + 127) / 255; a coverage of 0 leaves the pixel as it was.
void PlainCoverageRow(std::uint16_t* pixels, const std::uint8_t* coverage, std::size_t count, const CoverageColour& colour);
// The vector loop; null where the build has none or the drawing kernels are held to the plain ones.
CoverageRow VectorCoverageRow();

}  // namespace vantor::detail
