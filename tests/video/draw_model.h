/*
 * Computes the frame a draw should leave behind, for tests to compare with the real one.
 * ModelDrawWithOptions and ModelPaint walk the whole frame, skip what ModelFrame::Visible rejects
 * and rewrite the rest in place. The first maps a frame pixel back to a source pixel, while the
 * second asks a predicate, for which OnLine, InEllipse, OnEllipseOutline and InPolygon supply the
 * geometry. Blending reads the old frame value, so the model must start from the same background,
 * clip and pixel format as the frame under test.
 */
#pragma once
// A plain reference for drawing with options and for the shapes: every frame pixel is tested on
// its own against the rule as the headers write it, fields are unpacked into their values and
// packed again. Slow and obvious, so that the routines' spans, tables and fixed-point steps can
// be held to it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/pixel_format.h"
#include "images/image.h"
#include "video/draw_options.h"

namespace vantor::test {

// 64 bits are too few for the mapping: at scale 1/65536 a coefficient is about 2^47, and a far
// position doubled is about 2^32, which makes a product near 2^79.
__extension__ typedef __int128 ModelWide;

struct ModelFrame {
  std::vector<std::uint16_t> pixels;
  std::int32_t width = 0, height = 0;
  // Clip edges are inclusive. The defaults of -1 for right and bottom leave no pixel visible until
  // a clip is set.
  std::int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
  PixelFormat format{};

  bool Visible(std::int64_t x, std::int64_t y) const {
    return x >= std::max(0, clipLeft) && x <= std::min(width - 1, clipRight) && y >= std::max(0, clipTop) &&
           y <= std::min(height - 1, clipBottom);
  }
  // Rows are stored one after another without padding. There is no bounds check, so call Visible
  // first.
  std::uint16_t& At(std::int64_t x, std::int64_t y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Fields {
  std::uint32_t r, g, b;
};

// Shifts each field down to bit 0: 0x7BEF in 5-6-5 gives 15, 31, 15.
inline Fields Unpack(std::uint32_t v, const PixelFormat& f) {
  return {(v & static_cast<std::uint32_t>(f.redMask)) >> f.redShift,
          (v & static_cast<std::uint32_t>(f.greenMask)) >> f.greenShift,
          (v & static_cast<std::uint32_t>(f.blueMask)) >> f.blueShift};
}

// Neither masks nor clamps, so a value too large for its field would spill into the neighbouring
// one. Callers keep the values in range.
inline std::uint16_t Pack(Fields c, const PixelFormat& f) {
  return static_cast<std::uint16_t>((c.r << f.redShift) | (c.g << f.greenShift) | (c.b << f.blueShift));
}

// Factors run from 1 to 256 where callers pass a component plus one, so 255 becomes 256 and leaves
// the field unchanged. Results round down: 31 × 128 / 256 is 15.
inline Fields Times(Fields c, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb) {
  return {c.r * kr / 256, c.g * kg / 256, c.b * kb / 256};
}

// ⌊(colour × k + frame × (256 − k)) / 256⌋ field by field.
inline std::uint16_t ModelBlend(std::uint16_t colour, std::uint16_t frame, std::uint32_t k, const PixelFormat& f) {
  const Fields s = Unpack(colour, f), d = Unpack(frame, f);
  // The two products are added before the one division. Dividing them apart would lose more: 31
  // over 31 at k = 128 would give 15 + 15 = 30 instead of 31.
  return Pack({(s.r * k + d.r * (256 - k)) / 256, (s.g * k + d.g * (256 - k)) / 256, (s.b * k + d.b * (256 - k)) / 256},
              f);
}

// The index counts pixels, not bytes. The copy avoids reading a 16-bit value through a byte
// pointer that may not be aligned.
inline std::uint16_t Source16(const Image& image, std::int64_t index) {
  std::uint16_t v;
  std::memcpy(&v, image.pixels + 2 * index, 2);
  return v;
}

// --- Images with options -----------------------------------------------------------------------

inline void ModelDrawWithOptions(ModelFrame& frame, const Image& image, std::uint8_t kind, std::int32_t x,
                                 std::int32_t y, const DrawOptions& o) {
  const PixelFormat& f = frame.format;
  // Also keeps a zero scale away from the divisions below.
  if (o.opacity == 0 || o.scaleX == 0.0f || o.scaleY == 0.0f) return;
  // A size of 0 means the rest of the image: width 12 with sourceX 2 leaves 10 columns. A negative
  // sourceX makes the part wider, and its columns outside the image are skipped later.
  const std::int64_t sw = o.sourceWidth != 0 ? o.sourceWidth : std::int64_t{image.width} - o.sourceX;
  const std::int64_t sh = o.sourceHeight != 0 ? o.sourceHeight : std::int64_t{image.height} - o.sourceY;
  if (sw <= 0 || sh <= 0) return;
  // Brings the angle into one turn: -725.25 leaves -5.25 and becomes 354.75.
  double turn = std::fmod(static_cast<double>(o.angle), 360.0);
  if (turn < 0) turn += 360.0;
  double c = std::cos(turn * (3.14159265358979323846 / 180.0)), s = std::sin(turn * (3.14159265358979323846 / 180.0));
  // Quarter turns get exact values, because the cosine of 90° computed in double is a tiny number
  // rather than 0.
  if (turn == 0.0) c = 1, s = 0;
  if (turn == 90.0) c = 0, s = 1;
  if (turn == 180.0) c = -1, s = 0;
  if (turn == 270.0) c = 0, s = -1;
  const double sx = o.scaleX, sy = o.scaleY, half = std::ldexp(1.0, 31), unit = std::ldexp(1.0, 32);
  // The inverse mapping, rotating back and then dividing by the scale, in fixed point with 32
  // fraction bits. The factor is 2^31 because X and Y below count half pixels.
  const ModelWide a = std::llround(c / sx * half), b = std::llround(s / sx * half);
  const ModelWide e = std::llround(-s / sy * half), ff = std::llround(c / sy * half);
  // The origin is measured in scaled pixels, so it is divided by the scale to become a source
  // position.
  const ModelWide u0 = std::llround(o.originX / sx * unit), v0 = std::llround(o.originY / sy * unit);
  const std::uint32_t k = o.opacity + 1u;
  const std::uint32_t tr = o.tintRed + 1u, tg = o.tintGreen + 1u, tb = o.tintBlue + 1u;
  const Fields top{static_cast<std::uint32_t>(f.redMask) >> f.redShift,
                   static_cast<std::uint32_t>(f.greenMask) >> f.greenShift,
                   static_cast<std::uint32_t>(f.blueMask) >> f.blueShift};
  for (std::int64_t py = 0; py < frame.height; ++py) {
    for (std::int64_t px = 0; px < frame.width; ++px) {
      if (!frame.Visible(px, py)) continue;
      // Odd numbers of half pixels put the sample at the pixel's centre. At scale 2, the pixel 3
      // right of x has X = 7 and a = 2^30, so U is 1.75 and the column is 1.
      const ModelWide X = 2 * (static_cast<ModelWide>(px) - x) + 1, Y = 2 * (static_cast<ModelWide>(py) - y) + 1;
      const ModelWide U = a * X + b * Y + u0, V = e * X + ff * Y + v0;
      if (U < 0 || V < 0 || U >= static_cast<ModelWide>(sw) * unit || V >= static_cast<ModelWide>(sh) * unit) continue;
      std::int64_t column = static_cast<std::int64_t>(U >> 32), row = static_cast<std::int64_t>(V >> 32);
      // Mirrors within the part, after the range test, so a flip leaves the covered area
      // unchanged. With three columns, column 0 reads column 2.
      if (o.flipX) column = sw - 1 - column;
      if (o.flipY) row = sh - 1 - row;
      const std::int64_t ix = o.sourceX + column, iy = o.sourceY + row;
      if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) continue;
      const std::int64_t index = iy * image.width + ix;
      const std::uint16_t src = Source16(image, index);
      std::uint16_t& d = frame.At(px, py);
      const std::uint16_t tinted = Pack(Times(Unpack(src, f), tr, tg, tb), f);
      if (kind == DRAW_PLAIN || kind == DRAW_MASKED) {
        // The hole test looks at the untinted source, so a colour that the tint darkens to 0 is
        // still drawn.
        if (kind == DRAW_MASKED && src == 0) continue;
        d = o.opacity == 255 ? tinted : ModelBlend(tinted, d, k, f);
      } else if (kind == DRAW_ALPHA) {
        const std::uint16_t scaled = Pack(Times(Unpack(tinted, f), k, k, k), f);
        // The frame's share: alpha 0 at full opacity gives 0, and at k = 128 it gives 255 - 127 =
        // 128. A share of 255 skips the pixel, even if its colour is not black.
        const std::uint32_t t = 255 - (255 - image.alpha[index]) * k / 256;
        if (t == 255) continue;
        const Fields kept = Times(Unpack(d, f), t, t, t);
        // The colour is not multiplied by its alpha. The packed values are added whole, so a field
        // that overflows carries into the next one.
        d = static_cast<std::uint16_t>(Pack(kept, f) + scaled);
      } else {
        const Fields add = Times(Unpack(tinted, f), k, k, k);
        if (Pack(add, f) == 0) continue;
        const Fields have = Unpack(d, f);
        // Unlike the alpha case, each field is capped: 20 + 20 in a 5-bit field gives 31.
        d = Pack({std::min(add.r + have.r, top.r), std::min(add.g + have.g, top.g), std::min(add.b + have.b, top.b)},
                 f);
      }
    }
  }
}

// --- Shapes --------------------------------------------------------------------------------------

// The colour of 8-bit components, each keeping its field's top bits.
inline std::uint16_t ModelColour(std::int32_t red, std::int32_t green, std::int32_t blue, const PixelFormat& f) {
  // Uses the low 8 bits alone, so 256 counts as 0, while 255 in a 5-bit field gives 31.
  auto top = [](std::int32_t v, std::int32_t bits) { return static_cast<std::uint32_t>((v & 0xFF) >> (8 - bits)); };
  return Pack({top(red, f.redBits), top(green, f.greenBits), top(blue, f.blueBits)}, f);
}

// Paints the pixels `inside` says are in the shape, each once.
template <typename Inside>
void ModelPaint(ModelFrame& frame, std::uint16_t colour, std::int32_t opacity, Inside inside) {
  if (opacity <= 0) return;
  for (std::int64_t py = 0; py < frame.height; ++py) {
    for (std::int64_t px = 0; px < frame.width; ++px) {
      if (!frame.Visible(px, py) || !inside(px, py)) continue;
      std::uint16_t& d = frame.At(px, py);
      d = opacity >= 255 ? colour : ModelBlend(colour, d, static_cast<std::uint32_t>(opacity) + 1, frame.format);
    }
  }
}

// C++ division rounds towards zero, so negative inexact quotients are lowered by one: -7 / 2 gives
// -4 here.
inline ModelWide ModelFloorDiv(ModelWide n, ModelWide d) {
  ModelWide q = n / d;
  if (n % d != 0 && ((n < 0) != (d < 0))) --q;
  return q;
}

// Whether (px, py) is a pixel of the line from (x1, y1) to (x2, y2).
inline bool OnLine(std::int64_t px, std::int64_t py, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                   std::int64_t y2) {
  std::int64_t dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  std::int64_t a = xMajor ? px : py, b = xMajor ? py : px;
  std::int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1, a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
  // Ordering the ends along the longer axis makes a line the same set of pixels whichever end
  // comes first.
  if (a2 < a1) std::swap(a1, a2), std::swap(b1, b2);
  if (a < a1 || a > a2) return false;
  const std::int64_t da = a2 - a1, db = b2 - b1;
  // The longer axis has no length only when both ends are the same point.
  if (da == 0) return b == b1;
  // Rounds to the nearest pixel, halves upward. From (0, 0) to (4, 2), the value at 1 is (4 + 4) /
  // 8 = 1.
  return b == b1 + static_cast<std::int64_t>(ModelFloorDiv(2 * static_cast<ModelWide>(db) * (a - a1) + da, 2 * da));
}

inline bool InEllipse(std::int64_t dx, std::int64_t dy, std::int64_t rx, std::int64_t ry) {
  // The half-axes are rx + ½ and ry + ½, and the equation is multiplied out to stay in whole
  // numbers. Radii of 0 leave just the centre pixel.
  const ModelWide A = 2 * rx + 1, B = 2 * ry + 1;
  return 4 * static_cast<ModelWide>(dx) * dx * B * B + 4 * static_cast<ModelWide>(dy) * dy * A * A <= A * A * B * B;
}

inline bool OnEllipseOutline(std::int64_t dx, std::int64_t dy, std::int64_t rx, std::int64_t ry) {
  // A pixel is on the outline if it is inside and at least one of its four direct neighbours is
  // outside.
  return InEllipse(dx, dy, rx, ry) && !(InEllipse(dx - 1, dy, rx, ry) && InEllipse(dx + 1, dy, rx, ry) &&
                                        InEllipse(dx, dy - 1, rx, ry) && InEllipse(dx, dy + 1, rx, ry));
}

// Even–odd with the top-left rule: crossings of the row at or left of the pixel's centre.
inline bool InPolygon(std::int64_t px, std::int64_t py, const std::vector<Vertex>& points) {
  if (points.size() < 3) return false;
  int crossings = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vertex p = points[i], q = points[(i + 1) % points.size()];
    if (p.y == q.y) continue;
    if (p.y > q.y) std::swap(p, q);
    // The lower end of the edge is left out, so a vertex shared by two edges is not counted twice
    // on its row.
    if (py < p.y || py >= q.y) continue;
    const ModelWide n = static_cast<ModelWide>(py - p.y) * (static_cast<std::int64_t>(q.x) - p.x);
    // Rounds the crossing up to a whole column: the edge (0, 0) to (1, 2) crosses row 1 at 0.5,
    // which becomes 1. A square from 0 to 4 therefore covers columns 0 to 3.
    const std::int64_t cross = p.x - static_cast<std::int64_t>(ModelFloorDiv(-n, static_cast<std::int64_t>(q.y) - p.y));
    if (cross <= px) ++crossings;
  }
  return crossings % 2 == 1;
}

}  // namespace vantor::test
