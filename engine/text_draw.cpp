// Blending kept glyph coverage into 16-bit pixels, field by field in the view's layout.
#include "engine/text_draw_internal.h"

#include <algorithm>

namespace vantor::detail {
namespace {

struct Field {
  std::uint32_t mask, shift, value;  // value: the colour's field, unshifted
};

Field FieldOf(std::int32_t component, std::int32_t mask, std::int32_t shift, std::int32_t bits) {
  const std::uint32_t c = static_cast<std::uint32_t>(component) & 0xFF;
  const std::uint32_t value = bits > 0 && bits <= 8 ? c >> (8 - bits) : 0;
  return {static_cast<std::uint32_t>(mask), static_cast<std::uint32_t>(shift), value};
}

inline std::uint32_t Mix(std::uint32_t pixel, const Field& f, std::uint32_t alpha) {
  const std::uint32_t d = (pixel & f.mask) >> f.shift;
  return ((f.value * alpha + d * (255 - alpha) + 127) / 255) << f.shift;
}

}  // namespace

void BlendLayout(const FrameView& view, const vantor::platform::TextLayout& layout, std::int32_t x, std::int32_t y,
                 std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  if (!view.Writable() || view.pitch <= 0 || view.height <= 0) return;
  const std::uint32_t strength = static_cast<std::uint32_t>(std::clamp(opacity, 0, 255));
  if (strength == 0) return;
  const PixelFormat& f = view.format;
  const Field r = FieldOf(red, f.redMask, f.redShift, f.redBits);
  const Field g = FieldOf(green, f.greenMask, f.greenShift, f.greenBits);
  const Field b = FieldOf(blue, f.blueMask, f.blueShift, f.blueBits);
  const std::uint32_t keep = ~static_cast<std::uint32_t>(f.redMask | f.greenMask | f.blueMask) & 0xFFFF;
  // What may be written: the clip rectangle within the frame (rows of `pitch` bytes).
  const std::int64_t columns = std::min<std::int64_t>(view.width, view.pitch / 2);
  const std::int64_t clipLeft = std::max<std::int64_t>(view.clip.left, 0);
  const std::int64_t clipTop = std::max<std::int64_t>(view.clip.top, 0);
  const std::int64_t clipRight = std::min<std::int64_t>(static_cast<std::int64_t>(view.clip.right) + 1, columns);
  const std::int64_t clipBottom = std::min<std::int64_t>(static_cast<std::int64_t>(view.clip.bottom) + 1, view.height);
  auto* base = reinterpret_cast<std::uint8_t*>(view.pixels);
  for (const vantor::platform::PlacedGlyph& placed : layout.glyphs) {
    const vantor::platform::GlyphImage& glyph = *placed.glyph;
    const std::int64_t left = static_cast<std::int64_t>(x) + placed.x, top = static_cast<std::int64_t>(y) + placed.y;
    const std::int64_t x0 = std::max(left, clipLeft), x1 = std::min(left + glyph.width, clipRight);
    const std::int64_t y0 = std::max(top, clipTop), y1 = std::min(top + glyph.height, clipBottom);
    for (std::int64_t row = y0; row < y1; ++row) {
      auto* pixels = reinterpret_cast<std::uint16_t*>(base + row * view.pitch);
      const std::uint8_t* coverage = glyph.coverage.data() + (row - top) * glyph.width - left;
      for (std::int64_t col = x0; col < x1; ++col) {
        const std::uint32_t c = coverage[col];
        if (c == 0) continue;
        const std::uint32_t alpha = strength == 255 ? c : (c * strength + 127) / 255;
        const std::uint32_t p = pixels[col];
        pixels[col] = static_cast<std::uint16_t>((p & keep) | Mix(p, r, alpha) | Mix(p, g, alpha) | Mix(p, b, alpha));
      }
    }
  }
}

}  // namespace vantor::detail
