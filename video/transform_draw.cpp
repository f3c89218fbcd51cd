// Image drawing with options. Three paths, one rule:
//   - a part of the image moved by whole pixels, unmodulated: the whole-image kernels on the
//     visible rectangle, so a part costs what its pixels cost;
//   - rows and columns kept apart (no rotation, or a half turn): one table of source columns
//     for the whole draw, one source row per frame row (flips and any scale);
//   - any rotation: per frame row the span whose samples fall inside the source, found exactly
//     in 128-bit arithmetic, then stepped in 64-bit fixed point.
// All three compute the same sample positions (DrawOptions gives them), so they give the same
// pixels; the model in the tests holds each to the written rule.
#include "video/transform_draw.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "images/image.h"
#include "video/blit_kernels.h"
#include "video/draw_part_internal.h"

namespace vantor::video {
namespace {

using detail::AddPixel;
using detail::AlphaPixel;
using detail::BlendPixel;
using detail::BlitRect;
using detail::DrawBlock;
using detail::kFarthestOrigin;
using detail::kNegativeSource;
using detail::FieldMasks;
// Sample positions need more than 64 bits before they are known to lie in the source.
__extension__ typedef __int128 Wide;


constexpr double kHalfUnit = 2147483648.0;   // 2^31
constexpr double kUnit = 4294967296.0;       // 2^32
constexpr double kSmallestScale = 1.0 / 65536.0;
constexpr double kLargestScale = 65536.0;

Wide FloorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}
Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

// The p ≥ 0 for which lo ≤ start + step·p < hi, as [first, last] (first > last: none).
void SolveSpan(Wide start, Wide step, Wide lo, Wide hi, Wide& first, Wide& last) {
  if (step == 0) {
    if (start < lo || start >= hi) {
      first = 1;
      last = 0;
    }
    return;
  }
  Wide a = 0, b = 0;
  if (step > 0) {
    a = CeilDiv(lo - start, step);
    b = FloorDiv(hi - 1 - start, step);
  } else {
    a = CeilDiv(hi - 1 - start, step);
    b = FloorDiv(lo - start, step);
  }
  first = std::max(first, a);
  last = std::min(last, b);
}

struct Modulation {
  std::uint32_t tint[3];  // tint + 1 for red, green, blue
  std::uint32_t k;        // opacity + 1
  FieldMasks m;
};

inline std::uint16_t ScaleFields(std::uint32_t v, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb,
                                 const FieldMasks& m) {
  return static_cast<std::uint16_t>((((v & m.red) * kr) >> 8 & m.red) | (((v & m.green) * kg) >> 8 & m.green) |
                                    (((v & m.blue) * kb) >> 8 & m.blue));
}

inline std::uint16_t Tint(std::uint16_t s, const Modulation& c) {
  return ScaleFields(s, c.tint[0], c.tint[1], c.tint[2], c.m);
}

// One pixel of kind K; Modulated: a tint or an opacity below 255 is in force.
template <std::uint8_t K, bool Modulated>
inline std::uint16_t Apply(std::uint16_t d, std::uint16_t s, std::uint8_t t, const Modulation& c) {
  if constexpr (K == DRAW_PLAIN || K == DRAW_MASKED) {
    if (K == DRAW_MASKED && s == 0) return d;
    if constexpr (!Modulated) {
      return s;
    } else {
      const std::uint16_t tinted = Tint(s, c);
      return c.k == 256 ? tinted : BlendPixel(tinted, d, c.k, c.m);
    }
  } else if constexpr (K == DRAW_ALPHA) {
    if constexpr (!Modulated) {
      return AlphaPixel(d, s, t, c.m);
    } else {
      const std::uint16_t scaled = ScaleFields(Tint(s, c), c.k, c.k, c.k, c.m);
      const std::uint32_t coverage = ((255u - t) * c.k) >> 8;
      return AlphaPixel(d, scaled, 255u - coverage, c.m);
    }
  } else {
    if constexpr (!Modulated) {
      return AddPixel(d, s, c.m);
    } else {
      return AddPixel(d, ScaleFields(Tint(s, c), c.k, c.k, c.k, c.m), c.m);
    }
  }
}

// Everything the paths share once the options have been checked.
struct Plan {
  const std::uint16_t* pixels;
  const std::uint8_t* alpha;  // null for plain and masked
  std::int64_t imageWidth;
  // Rectangle columns and rows whose pixels lie inside the image: [colLo, colHi) × [rowLo, rowHi),
  // counted before the flips are undone.
  std::int64_t colLo, colHi, rowLo, rowHi;
  // Image column of rectangle column c: colBase + colDir·c; rows likewise.
  std::int64_t colBase, colDir, rowBase, rowDir;
  std::int64_t a, b, e, f, u0, v0;  // the fixed-point sampling of DrawOptions
  std::int64_t x, y;
  std::int64_t left, top, right, bottom;  // frame pixels that may be written (inclusive)
  std::uint16_t* dest;
  std::int64_t destStride;
  Modulation mod;
};

// Rows gathered from the source before an unmodulated kind is applied, so that the whole-image
// kernels (vector loops) do the per-pixel work on long spans. One drawing thread: kept and reused.
struct Scratch {
  std::vector<std::uint16_t> pixels;
  std::vector<std::uint8_t> alpha;
  std::vector<std::int64_t> column;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// The kind's rule over `count` frame pixels from `d` on, with gathered source pixels.
template <std::uint8_t K>
void ApplyRow(std::uint16_t* d, const std::uint16_t* s, const std::uint8_t* t, std::int64_t count,
              const FieldMasks& m) {
  const BlitRect row{d, 0, s, 0, t, static_cast<std::int32_t>(count), 1};
  if constexpr (K == DRAW_PLAIN) {
    detail::ActiveKernels().copy(row);
  } else if constexpr (K == DRAW_MASKED) {
    detail::ActiveKernels().masked(row);
  } else if constexpr (K == DRAW_ALPHA) {
    detail::ActiveKernels().alpha(row, m);
  } else {
    detail::ActiveKernels().add(row, m);
  }
}

template <std::uint8_t K, bool Modulated>
void DrawRotated(const Plan& p) {
  const std::int64_t du = 2 * p.a, dv = 2 * p.e;
  const Wide uLo = static_cast<Wide>(p.colLo) << 32, uHi = static_cast<Wide>(p.colHi) << 32;
  const Wide vLo = static_cast<Wide>(p.rowLo) << 32, vHi = static_cast<Wide>(p.rowHi) << 32;
  const std::int64_t spanWidth = p.right - p.left + 1;
  for (std::int64_t py = p.top; py <= p.bottom; ++py) {
    const Wide X = 2 * static_cast<Wide>(p.left - p.x) + 1;
    const Wide Y = 2 * static_cast<Wide>(py - p.y) + 1;
    const Wide u = p.a * X + p.b * Y + p.u0;
    const Wide v = p.e * X + p.f * Y + p.v0;
    Wide first = 0, last = spanWidth - 1;
    SolveSpan(u, du, uLo, uHi, first, last);
    SolveSpan(v, dv, vLo, vHi, first, last);
    if (first > last) continue;
    // Inside the span both positions lie in [0, 2^63); unsigned steps may wrap after its end.
    auto U = static_cast<std::uint64_t>(u + du * first);
    auto V = static_cast<std::uint64_t>(v + dv * first);
    const auto stepU = static_cast<std::uint64_t>(du), stepV = static_cast<std::uint64_t>(dv);
    const auto count = static_cast<std::int64_t>(last - first + 1);
    std::uint16_t* d = p.dest + py * p.destStride + p.left + static_cast<std::int64_t>(first);
    if constexpr (!Modulated) {
      Scratch& scratch = TheScratch();
      if (scratch.pixels.size() < static_cast<std::size_t>(count)) {
        scratch.pixels.resize(static_cast<std::size_t>(count));
        scratch.alpha.resize(static_cast<std::size_t>(count));
      }
      std::uint16_t* sp = scratch.pixels.data();
      std::uint8_t* sa = scratch.alpha.data();
      for (std::int64_t i = 0; i < count; ++i, U += stepU, V += stepV) {
        const auto column = static_cast<std::int64_t>(U >> 32), row = static_cast<std::int64_t>(V >> 32);
        const std::int64_t index = (p.rowBase + p.rowDir * row) * p.imageWidth + p.colBase + p.colDir * column;
        sp[i] = p.pixels[index];
        if (p.alpha != nullptr) sa[i] = p.alpha[index];
      }
      ApplyRow<K>(d, sp, p.alpha != nullptr ? sa : nullptr, count, p.mod.m);
    } else {
      for (std::int64_t i = 0; i < count; ++i, U += stepU, V += stepV) {
        const auto column = static_cast<std::int64_t>(U >> 32), row = static_cast<std::int64_t>(V >> 32);
        const std::int64_t index = (p.rowBase + p.rowDir * row) * p.imageWidth + p.colBase + p.colDir * column;
        d[i] = Apply<K, Modulated>(d[i], p.pixels[index], p.alpha != nullptr ? p.alpha[index] : 0, p.mod);
      }
    }
  }
}

// No rotation or a half turn: the source column depends on the frame column only, the source
// row on the frame row only.
template <std::uint8_t K, bool Modulated>
void DrawAxisAligned(const Plan& p) {
  const Wide uLo = static_cast<Wide>(p.colLo) << 32, uHi = static_cast<Wide>(p.colHi) << 32;
  const Wide vLo = static_cast<Wide>(p.rowLo) << 32, vHi = static_cast<Wide>(p.rowHi) << 32;
  Wide firstX = 0, lastX = p.right - p.left;
  const Wide u = p.a * (2 * static_cast<Wide>(p.left - p.x) + 1) + p.u0;
  SolveSpan(u, 2 * static_cast<Wide>(p.a), uLo, uHi, firstX, lastX);
  Wide firstY = 0, lastY = p.bottom - p.top;
  const Wide v = p.f * (2 * static_cast<Wide>(p.top - p.y) + 1) + p.v0;
  SolveSpan(v, 2 * static_cast<Wide>(p.f), vLo, vHi, firstY, lastY);
  if (firstX > lastX || firstY > lastY) return;
  const auto count = static_cast<std::size_t>(lastX - firstX + 1);
  Scratch& scratch = TheScratch();
  if (scratch.column.size() < count) scratch.column.resize(count);
  if (scratch.pixels.size() < count) {
    scratch.pixels.resize(count);
    scratch.alpha.resize(count);
  }
  std::int64_t* column = scratch.column.data();
  for (std::size_t i = 0; i < count; ++i) {
    const auto U = static_cast<std::int64_t>(u + 2 * static_cast<Wide>(p.a) * (firstX + static_cast<Wide>(i)));
    column[i] = p.colBase + p.colDir * (U >> 32);
  }
  std::int64_t gathered = -1;  // the source row now in the scratch row
  for (Wide j = firstY; j <= lastY; ++j) {
    const auto V = static_cast<std::int64_t>(v + 2 * static_cast<Wide>(p.f) * j);
    const std::int64_t sourceRow = p.rowBase + p.rowDir * (V >> 32);
    const std::int64_t rowStart = sourceRow * p.imageWidth;
    const std::uint16_t* s = p.pixels + rowStart;
    const std::uint8_t* t = p.alpha != nullptr ? p.alpha + rowStart : nullptr;
    std::uint16_t* d =
        p.dest + (p.top + static_cast<std::int64_t>(j)) * p.destStride + p.left + static_cast<std::int64_t>(firstX);
    if constexpr (!Modulated) {
      // A scaled row is gathered once and reused for every frame row that shows it.
      if (sourceRow != gathered) {
        for (std::size_t i = 0; i < count; ++i) scratch.pixels[i] = s[column[i]];
        if (t != nullptr) {
          for (std::size_t i = 0; i < count; ++i) scratch.alpha[i] = t[column[i]];
        }
        gathered = sourceRow;
      }
      ApplyRow<K>(d, scratch.pixels.data(), t != nullptr ? scratch.alpha.data() : nullptr,
                  static_cast<std::int64_t>(count), p.mod.m);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        d[i] = Apply<K, Modulated>(d[i], s[column[i]], t != nullptr ? t[column[i]] : 0, p.mod);
      }
    }
  }
}

template <std::uint8_t K, bool Modulated>
void DrawWith(const Plan& p) {
  if (p.b == 0 && p.e == 0) {
    DrawAxisAligned<K, Modulated>(p);
  } else {
    DrawRotated<K, Modulated>(p);
  }
}

template <std::uint8_t K>
void DrawKind(const Plan& p, bool modulated) {
  if (modulated) {
    DrawWith<K, true>(p);
  } else {
    DrawWith<K, false>(p);
  }
}

// A part moved by whole pixels, unmodulated: frame column px shows rectangle column
// px − x + shiftX (rows likewise), so the visible rectangle goes to the whole-image kernels.
void DrawMoved(const Plan& p, std::uint8_t kind, std::int64_t shiftX, std::int64_t shiftY) {
  DrawBlock(p.dest, p.destStride, p.pixels, p.alpha, p.imageWidth,
            (p.rowBase + p.rowLo) * p.imageWidth + p.colBase + p.colLo, p.colHi - p.colLo, p.rowHi - p.rowLo,
            p.x - shiftX + p.colLo, p.y - shiftY + p.rowLo, p.left, p.top, p.right, p.bottom, kind, p.mod.m);
}

// Cosine and sine of an angle in degrees; exact at multiples of 90.
void CosSin(double degrees, double& c, double& s) {
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360.0;
  if (turn == 0.0) {
    c = 1, s = 0;
  } else if (turn == 90.0) {
    c = 0, s = 1;
  } else if (turn == 180.0) {
    c = -1, s = 0;
  } else if (turn == 270.0) {
    c = 0, s = -1;
  } else {
    const double radians = turn * (3.14159265358979323846 / 180.0);
    c = std::cos(radians);
    s = std::sin(radians);
  }
}

const char* CheckOptions(const DrawOptions& o) {
  // The common case first: nothing scaled, turned or moved.
  if (o.scaleX == 1.0f && o.scaleY == 1.0f && o.angle == 0.0f && o.originX == 0.0f && o.originY == 0.0f) {
    return o.sourceWidth < 0 || o.sourceHeight < 0 ? kNegativeSource : nullptr;
  }
  if (o.sourceWidth < 0 || o.sourceHeight < 0) return kNegativeSource;
  if (!std::isfinite(o.scaleX) || !std::isfinite(o.scaleY)) return "a scale that is NaN or infinite";
  if (!std::isfinite(o.angle)) return "an angle that is NaN or infinite";
  if (!std::isfinite(o.originX) || !std::isfinite(o.originY)) return "an origin that is NaN or infinite";
  for (const double scale : {static_cast<double>(o.scaleX), static_cast<double>(o.scaleY)}) {
    const double size = std::fabs(scale);
    if (size != 0.0 && (size < kSmallestScale || size > kLargestScale)) return "a scale beyond 1/65536 to 65536";
  }
  // |origin / scale| below 2^30, without a division.
  if (o.scaleX != 0.0f && std::fabs(static_cast<double>(o.originX)) >= kFarthestOrigin * std::fabs(o.scaleX)) {
    return "an origin 2^30 source pixels or more from the image";
  }
  if (o.scaleY != 0.0f && std::fabs(static_cast<double>(o.originY)) >= kFarthestOrigin * std::fabs(o.scaleY)) {
    return "an origin 2^30 source pixels or more from the image";
  }
  return nullptr;
}

// The rectangle columns [lo, hi) whose image column (base + dir·c) lies in [0, size).
void InsideImage(std::int64_t start, std::int64_t length, std::int64_t size, bool flip, std::int64_t& lo,
                 std::int64_t& hi, std::int64_t& base, std::int64_t& dir) {
  // Unflipped rectangle columns inside the image.
  const std::int64_t first = std::max<std::int64_t>(0, -start);
  const std::int64_t end = std::min<std::int64_t>(length, size - start);
  if (flip) {
    lo = length - end;
    hi = length - first;
    base = start + length - 1;
    dir = -1;
  } else {
    lo = first;
    hi = end;
    base = start;
    dir = 1;
  }
}

// Everything but a part moved by whole pixels. Kept out of line, so that the common case does
// not pay for this one's large frame.
[[gnu::noinline]] void DrawGeneral(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image,
                                   std::uint8_t kind, const DrawOptions& o, bool usesAlpha) {
  const std::int64_t sw = o.sourceWidth != 0 ? o.sourceWidth : static_cast<std::int64_t>(image->width) - o.sourceX;
  const std::int64_t sh = o.sourceHeight != 0 ? o.sourceHeight : static_cast<std::int64_t>(image->height) - o.sourceY;
  if (sw <= 0 || sh <= 0) return;

  Plan p{};
  InsideImage(o.sourceX, sw, image->width, o.flipX, p.colLo, p.colHi, p.colBase, p.colDir);
  InsideImage(o.sourceY, sh, image->height, o.flipY, p.rowLo, p.rowHi, p.rowBase, p.rowDir);
  if (p.colLo >= p.colHi || p.rowLo >= p.rowHi) return;

  p.left = std::max<std::int64_t>(frame.clip.left, 0);
  p.top = std::max<std::int64_t>(frame.clip.top, 0);
  p.right = std::min<std::int64_t>(frame.clip.right, static_cast<std::int64_t>(frame.width) - 1);
  p.bottom = std::min<std::int64_t>(frame.clip.bottom, static_cast<std::int64_t>(frame.height) - 1);
  if (p.left > p.right || p.top > p.bottom) return;

  p.pixels = reinterpret_cast<const std::uint16_t*>(image->pixels);
  p.alpha = usesAlpha ? image->alpha : nullptr;
  p.imageWidth = image->width;
  p.dest = frame.pixels;
  p.destStride = frame.width;
  p.x = x;
  p.y = y;
  p.mod.tint[0] = o.tintRed + 1u;
  p.mod.tint[1] = o.tintGreen + 1u;
  p.mod.tint[2] = o.tintBlue + 1u;
  p.mod.k = o.opacity + 1u;
  p.mod.m = {static_cast<std::uint16_t>(frame.format.redMask), static_cast<std::uint16_t>(frame.format.greenMask),
             static_cast<std::uint16_t>(frame.format.blueMask)};
  const bool modulated = o.opacity != 255 || o.tintRed != 255 || o.tintGreen != 255 || o.tintBlue != 255;

  double c = 0, s = 0;
  CosSin(o.angle, c, s);
  const double sx = o.scaleX, sy = o.scaleY;
  p.a = std::llround(c / sx * kHalfUnit);
  p.b = std::llround(s / sx * kHalfUnit);
  p.e = std::llround(-s / sy * kHalfUnit);
  p.f = std::llround(c / sy * kHalfUnit);
  p.u0 = std::llround(static_cast<double>(o.originX) / sx * kUnit);
  p.v0 = std::llround(static_cast<double>(o.originY) / sy * kUnit);

  // A bounding box of the drawn pixels, from the rectangle's corners mapped forwards, with a
  // margin for the rounding of the sampling; the exact spans are found inside it.
  {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const double cu : {0.0, static_cast<double>(sw)}) {
      for (const double cv : {0.0, static_cast<double>(sh)}) {
        const double lx = sx * cu - o.originX, ly = sy * cv - o.originY;
        const double fx = x + (lx * c - ly * s), fy = y + (lx * s + ly * c);
        minX = std::min(minX, fx), maxX = std::max(maxX, fx);
        minY = std::min(minY, fy), maxY = std::max(maxY, fy);
      }
    }
    const double margin = 2.0;
    if (maxX + margin < static_cast<double>(p.left) || minX - margin > static_cast<double>(p.right) ||
        maxY + margin < static_cast<double>(p.top) || minY - margin > static_cast<double>(p.bottom)) {
      return;
    }
    p.left = std::max<std::int64_t>(p.left, static_cast<std::int64_t>(std::floor(minX - margin)));
    p.right = std::min<std::int64_t>(p.right, static_cast<std::int64_t>(std::ceil(maxX + margin)));
    p.top = std::max<std::int64_t>(p.top, static_cast<std::int64_t>(std::floor(minY - margin)));
    p.bottom = std::min<std::int64_t>(p.bottom, static_cast<std::int64_t>(std::ceil(maxY + margin)));
  }

  // Moved by whole pixels and unmodulated (a whole turn, say): the whole-image kernels.
  constexpr std::int64_t kOne = std::int64_t{1} << 31;
  if (!modulated && !o.flipX && !o.flipY && p.a == kOne && p.f == kOne && p.b == 0 && p.e == 0) {
    // Rectangle column of frame column px: px − x + shiftX, where U = 2^32 (px − x) + 2^31 + u0.
    DrawMoved(p, kind, (kOne + p.u0) >> 32, (kOne + p.v0) >> 32);
    return;
  }

  switch (kind) {
    case DRAW_PLAIN: DrawKind<DRAW_PLAIN>(p, modulated); break;
    case DRAW_MASKED: DrawKind<DRAW_MASKED>(p, modulated); break;
    case DRAW_ALPHA: DrawKind<DRAW_ALPHA>(p, modulated); break;
    default: DrawKind<DRAW_ADDITIVE>(p, modulated); break;
  }
  return;
}

}  // namespace

// Out of line, so that a plain part does not pay for its checks and its large frame.
DrawOutcome DrawTransformed(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image,
                            std::uint8_t kind, const DrawOptions& o) {
  if (const char* why = CheckOptions(o)) return {DrawResult::kRefused, why};
  if (o.opacity == 0 || o.scaleX == 0.0f || o.scaleY == 0.0f) return {};
  if (!image->Has16BitPixels()) return {};
  const bool usesAlpha = kind == DRAW_ALPHA || kind == DRAW_ADDITIVE;
  if (usesAlpha && !image->HasAlphaPlane()) return {};
  if (!frame.Writable() || frame.width <= 0 || frame.height <= 0) return {};
  DrawGeneral(frame, x, y, image, kind, o, usesAlpha);
  return {};
}

DrawOutcome DrawImageWithOptions(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image,
                                 std::uint8_t kind, const DrawOptions& o) {
  switch (kind) {
    case DRAW_PLAIN: return detail::DrawImageWithOptions<DRAW_PLAIN>(frame, x, y, image, o);
    case DRAW_MASKED: return detail::DrawImageWithOptions<DRAW_MASKED>(frame, x, y, image, o);
    case DRAW_ALPHA: return detail::DrawImageWithOptions<DRAW_ALPHA>(frame, x, y, image, o);
    case DRAW_ADDITIVE: return detail::DrawImageWithOptions<DRAW_ADDITIVE>(frame, x, y, image, o);
    default: return {DrawResult::kWrongKind, nullptr};
  }
}

}  // namespace vantor::video
