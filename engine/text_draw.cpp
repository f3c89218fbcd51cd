// Blending kept glyph coverage into 16-bit pixels in the view's layout, all three fields at once.
#include "engine/text_draw_internal.h"

#include "engine/text_blend_rows_internal.h"

#include <algorithm>

namespace vantor::detail {
namespace {

// The three fields of a 16-bit pixel, each in a 16-bit lane of a 64-bit word (red in the top
// lane), so that one multiply-add blends all three and one division by 255 rounds them all.
struct Lanes {
  std::uint32_t redMask, greenMask, blueMask;
  std::uint32_t redShift, greenShift, blueShift;

  std::uint64_t Split(std::uint32_t p) const {
    return static_cast<std::uint64_t>((p & redMask) >> redShift) << 32 |
           static_cast<std::uint64_t>((p & greenMask) >> greenShift) << 16 | ((p & blueMask) >> blueShift);
  }
  std::uint32_t Join(std::uint64_t v) const {
    return (static_cast<std::uint32_t>(v >> 32) & 0xFFFF) << redShift |
           (static_cast<std::uint32_t>(v >> 16) & 0xFFFF) << greenShift | (static_cast<std::uint32_t>(v) & 0xFFFF) << blueShift;
  }
};

constexpr std::uint64_t kOnes = 0x0000000100010001ull;
constexpr std::uint64_t kLowBytes = 0x000000FF00FF00FFull;

// Each lane's (colour × alpha + frame × (255 − alpha) + 127) / 255: the nearest field value.
// Every lane stays below 2^14 before the division, so no lane spills into the next, and
// x / 255 is (x + 1 + x / 256) / 256 for every such x.
inline std::uint64_t Blend(std::uint64_t colour, std::uint64_t frame, std::uint32_t alpha) {
  const std::uint64_t x = colour * alpha + frame * (255 - alpha) + 127 * kOnes;
  return ((x + kOnes + ((x >> 8) & kLowBytes)) >> 8) & kLowBytes;
}

std::uint32_t FieldValue(std::int32_t component, std::int32_t bits) {
  const std::uint32_t c = static_cast<std::uint32_t>(component) & 0xFF;
  return bits > 0 && bits <= 8 ? c >> (8 - bits) : 0;
}

// What may be written: the clip rectangle within the frame, right and bottom exclusive.
struct Area {
  std::int64_t left, top, right, bottom;
};

// Each glyph's visible rows, one call of the row loop each.
void BlendRows(CoverageRow blendRow, const FrameView& view, const vantor::platform::TextLayout& layout, std::int32_t x,
               std::int32_t y, const Area& area, const CoverageColour& colour) {
  auto* base = reinterpret_cast<std::uint8_t*>(view.pixels);
  for (const vantor::platform::PlacedGlyph& placed : layout.glyphs) {
    const vantor::platform::GlyphImage& glyph = *placed.glyph;
    const std::int64_t left = static_cast<std::int64_t>(x) + placed.x, top = static_cast<std::int64_t>(y) + placed.y;
    const std::int64_t x0 = std::max(left, area.left), x1 = std::min(left + glyph.width, area.right);
    const std::int64_t y0 = std::max(top, area.top), y1 = std::min(top + glyph.height, area.bottom);
    if (x0 >= x1) continue;
    for (std::int64_t row = y0; row < y1; ++row) {
      auto* pixels = reinterpret_cast<std::uint16_t*>(base + row * view.pitch);
      const std::uint8_t* coverage = glyph.coverage.data() + (row - top) * glyph.width - left;
      blendRow(pixels + x0, coverage + x0, static_cast<std::size_t>(x1 - x0), colour);
    }
  }
}

// Any other layout, its fields found from its masks.
template <typename L>
void BlendGlyphs(const L& lanes, const FrameView& view, const vantor::platform::TextLayout& layout, std::int32_t x,
                 std::int32_t y, const Area& area, std::uint64_t colour, std::uint32_t solid, std::uint32_t keep,
                 std::uint32_t strength) {
  const std::int64_t clipLeft = area.left, clipTop = area.top, clipRight = area.right, clipBottom = area.bottom;
  auto* base = reinterpret_cast<std::uint8_t*>(view.pixels);
  for (const vantor::platform::PlacedGlyph& placed : layout.glyphs) {
    const vantor::platform::GlyphImage& glyph = *placed.glyph;
    const std::int64_t left = static_cast<std::int64_t>(x) + placed.x, top = static_cast<std::int64_t>(y) + placed.y;
    const std::int64_t x0 = std::max(left, clipLeft), x1 = std::min(left + glyph.width, clipRight);
    const std::int64_t y0 = std::max(top, clipTop), y1 = std::min(top + glyph.height, clipBottom);
    for (std::int64_t row = y0; row < y1; ++row) {
      auto* pixels = reinterpret_cast<std::uint16_t*>(base + row * view.pitch);
      const std::uint8_t* coverage = glyph.coverage.data() + (row - top) * glyph.width - left;
      // Pixels without coverage are skipped and covered ones at full strength take the colour,
      // which leaves the arithmetic to a glyph's edges.
      for (std::int64_t col = x0; col < x1; ++col) {
        const std::uint32_t c = coverage[col];
        if (c == 0) continue;
        const std::uint32_t p = pixels[col];
        const std::uint32_t alpha = strength == 255 ? c : (c * strength + 127) / 255;
        const std::uint32_t mixed = alpha == 255 ? solid : lanes.Join(Blend(colour, lanes.Split(p), alpha));
        pixels[col] = static_cast<std::uint16_t>((p & keep) | mixed);
      }
    }
  }
}

}  // namespace

void BlendLayout(const FrameView& view, const vantor::platform::TextLayout& layout, std::int32_t x, std::int32_t y,
                 std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  if (!view.Writable() || view.pitch <= 0 || view.height <= 0) return;
  const std::uint32_t strength = static_cast<std::uint32_t>(std::clamp(opacity, 0, 255));
  if (strength == 0) return;
  const PixelFormat& f = view.format;
  const Lanes lanes{static_cast<std::uint32_t>(f.redMask),    static_cast<std::uint32_t>(f.greenMask),
                    static_cast<std::uint32_t>(f.blueMask),   static_cast<std::uint32_t>(f.redShift),
                    static_cast<std::uint32_t>(f.greenShift), static_cast<std::uint32_t>(f.blueShift)};
  const std::uint64_t colour = static_cast<std::uint64_t>(FieldValue(red, f.redBits)) << 32 |
                               static_cast<std::uint64_t>(FieldValue(green, f.greenBits)) << 16 |
                               FieldValue(blue, f.blueBits);
  const std::uint32_t keep = ~static_cast<std::uint32_t>(f.redMask | f.greenMask | f.blueMask) & 0xFFFF;
  const std::uint32_t solid = lanes.Join(colour);
  // What may be written: the clip rectangle within the frame (rows of `pitch` bytes).
  const std::int64_t columns = std::min<std::int64_t>(view.width, view.pitch / 2);
  const std::int64_t clipLeft = std::max<std::int64_t>(view.clip.left, 0);
  const std::int64_t clipTop = std::max<std::int64_t>(view.clip.top, 0);
  const std::int64_t clipRight = std::min<std::int64_t>(static_cast<std::int64_t>(view.clip.right) + 1, columns);
  const std::int64_t clipBottom = std::min<std::int64_t>(static_cast<std::int64_t>(view.clip.bottom) + 1, view.height);
  const Area area{clipLeft, clipTop, clipRight, clipBottom};
  const bool is565 = f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F;
  const bool is555 = f.redMask == 0x7C00 && f.greenMask == 0x03E0 && f.blueMask == 0x001F;
  if (is565 || is555) {
    // The display's own layouts go through the row loops, in vectors where there are any.
    static const CoverageRow vector = VectorCoverageRow();
    const CoverageRow row = vector != nullptr ? vector : PlainCoverageRow;
    const CoverageColour c{static_cast<std::uint16_t>(colour >> 32), static_cast<std::uint16_t>(colour >> 16 & 0xFFFF),
                           static_cast<std::uint16_t>(colour & 0xFFFF), static_cast<std::uint16_t>(strength), is555};
    BlendRows(row, view, layout, x, y, area, c);
  } else {
    BlendGlyphs(lanes, view, layout, x, y, area, colour, solid, keep, strength);
  }
}

}  // namespace vantor::detail
