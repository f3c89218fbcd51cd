// The primitive shapes on a frame view. Every shape is cut to rows and spans of the visible
// rectangle first, so coordinates far outside the frame cost nothing, and long spans go to the
// fill kernel (opaque) or a blend loop the compiler can vectorise.
#include "video/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "video/blit_kernels.h"

namespace vantor::video {
namespace {

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;
using detail::FieldMasks;


struct Canvas {
  std::uint16_t* pixels;
  std::int64_t stride;
  std::int64_t left, top, right, bottom;  // inclusive
  FieldMasks masks;
  Paint paint;
};

bool Open(const FrameView& frame, const Paint& paint, Canvas& canvas) {
  if (!frame.Writable() || paint.opacity == 0 || frame.width <= 0 || frame.height <= 0) return false;
  canvas.pixels = frame.pixels;
  canvas.stride = frame.width;
  canvas.left = std::max<std::int64_t>(frame.clip.left, 0);
  canvas.top = std::max<std::int64_t>(frame.clip.top, 0);
  canvas.right = std::min<std::int64_t>(frame.clip.right, static_cast<std::int64_t>(frame.width) - 1);
  canvas.bottom = std::min<std::int64_t>(frame.clip.bottom, static_cast<std::int64_t>(frame.height) - 1);
  canvas.masks = {static_cast<std::uint16_t>(frame.format.redMask), static_cast<std::uint16_t>(frame.format.greenMask),
                  static_cast<std::uint16_t>(frame.format.blueMask)};
  canvas.paint = paint;
  return canvas.left <= canvas.right && canvas.top <= canvas.bottom;
}

// Columns x0 to x1 of row y, cut to the visible rectangle.
void Span(const Canvas& c, std::int64_t y, std::int64_t x0, std::int64_t x1) {
  if (y < c.top || y > c.bottom) return;
  x0 = std::max(x0, c.left);
  x1 = std::min(x1, c.right);
  if (x0 > x1) return;
  std::uint16_t* d = c.pixels + y * c.stride + x0;
  const auto count = static_cast<std::size_t>(x1 - x0 + 1);
  if (c.paint.opacity >= 255) {
    detail::ActiveKernels().fill(d, count, c.paint.value);
    return;
  }
  const std::uint32_t k = c.paint.opacity + 1, v = c.paint.value;
  for (std::size_t i = 0; i < count; ++i) d[i] = detail::BlendPixel(v, d[i], k, c.masks);
}

void Dot(const Canvas& c, std::int64_t x, std::int64_t y) {
  if (x < c.left || x > c.right) return;
  Span(c, y, x, x);
}

std::uint32_t TopBits(std::int32_t component, std::int32_t bits, std::int32_t shift) {
  if (bits <= 0) return 0;
  const std::int32_t top = bits <= 8 ? (component & 0xFF) >> (8 - bits) : (component & 0xFF) << (bits - 8);
  return static_cast<std::uint32_t>(top) << shift;
}

Wide FloorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}

std::uint64_t SquareRoot(std::uint64_t n) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Lines: the major axis is walked from its smaller end; the other coordinate is the exact
// quotient rounded half up, kept as a quotient and remainder.
// The quotient ⌊(2·db·i + da) / (2·da)⌋ and its remainder, in 64 bits when the line is short
// enough (every line inside a frame is) and in 128 otherwise.
void LineStep(std::int64_t da, std::int64_t db, std::int64_t i, std::int64_t& q, std::int64_t& r) {
  const std::int64_t den = 2 * da;
  if (da < (std::int64_t{1} << 30) && i < (std::int64_t{1} << 30)) {
    const std::int64_t n = 2 * db * i + da;
    q = n / den;
    if (n % den != 0 && n < 0) --q;
    r = n - q * den;
    return;
  }
  const Wide n = 2 * static_cast<Wide>(db) * i + da;
  q = static_cast<std::int64_t>(FloorDiv(n, den));
  r = static_cast<std::int64_t>(n - static_cast<Wide>(q) * den);
}

// Lines inside the visible rectangle: one pixel per step and no tests; the minor coordinate
// moves when the remainder carries, chosen without a branch (DB: the sign of the minor step).
template <int DB>
void WalkInside(std::uint16_t* d, std::int64_t count, std::int64_t stepA, std::int64_t stepB, std::int64_t r,
                std::int64_t twoDb, std::int64_t den, const Paint& paint, const FieldMasks& m) {
  const bool opaque = paint.opacity >= 255;
  const std::uint32_t k = paint.opacity + 1, v = paint.value;
  for (std::int64_t i = 0; i < count; ++i) {
    *d = opaque ? paint.value : detail::BlendPixel(v, *d, k, m);
    r += twoDb;
    const bool carry = DB > 0 ? r >= den : r < 0;
    r -= carry ? DB * den : 0;
    d += stepA + (carry ? DB * stepB : 0);
  }
}

// Lines: the major axis is walked from its smaller end; the other coordinate is the exact
// quotient rounded half up, kept as a quotient and remainder.
void Walk(const Canvas& c, std::int64_t a1, std::int64_t b1, std::int64_t a2, std::int64_t b2, bool xMajor,
          bool skip, std::int64_t skipA, std::int64_t skipB) {
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const std::int64_t da = a2 - a1, db = b2 - b1;
  const std::int64_t lo = xMajor ? c.left : c.top, hi = xMajor ? c.right : c.bottom;
  std::int64_t start = std::max(a1, lo), end = std::min(a2, hi);
  // The joint a polyline has drawn already is one of the two ends.
  if (skip && skipA == a1 && skipB == b1 && start == a1) ++start;
  if (skip && skipA == a2 && skipB == b2 && end == a2) --end;
  if (start > end) return;
  const std::int64_t den = 2 * da;
  const std::int64_t bLo = xMajor ? c.top : c.left, bHi = xMajor ? c.bottom : c.right;
  const std::int64_t stepA = xMajor ? 1 : c.stride, stepB = xMajor ? c.stride : 1;
  std::int64_t q = 0, r = 0, qEnd = 0, rEnd = 0;
  LineStep(da, db, start - a1, q, r);
  LineStep(da, db, end - a1, qEnd, rEnd);
  const std::int64_t bStart = b1 + q, bEnd = b1 + qEnd;
  if (bStart >= bLo && bStart <= bHi && bEnd >= bLo && bEnd <= bHi) {
    std::uint16_t* d = c.pixels + start * stepA + bStart * stepB;
    if (db >= 0) {
      WalkInside<1>(d, end - start + 1, stepA, stepB, r, 2 * db, den, c.paint, c.masks);
    } else {
      WalkInside<-1>(d, end - start + 1, stepA, stepB, r, 2 * db, den, c.paint, c.masks);
    }
    return;
  }
  const bool opaque = c.paint.opacity >= 255;
  const std::uint32_t k = c.paint.opacity + 1, v = c.paint.value;
  for (std::int64_t a = start; a <= end; ++a) {
    const std::int64_t b = b1 + q;
    if (b >= bLo && b <= bHi) {
      std::uint16_t& d = c.pixels[a * stepA + b * stepB];
      d = opaque ? c.paint.value : detail::BlendPixel(v, d, k, c.masks);
    }
    r += 2 * db;
    if (r >= den) {
      ++q;
      r -= den;
    } else if (r < 0) {
      --q;
      r += den;
    }
  }
}

// Half-width of row dy of the ellipse of radii rx, ry: the largest dx with
// 4 dx² B² + 4 dy² A² ≤ A² B² (A = 2 rx + 1, B = 2 ry + 1), or −1 outside it.
std::int64_t HalfWidth(std::int64_t rx, std::int64_t ry, std::int64_t dy) {
  if (dy < -ry || dy > ry) return -1;
  const Wide A = 2 * rx + 1, B = 2 * ry + 1;
  const Wide n = A * A * (B * B - 4 * static_cast<Wide>(dy) * dy);
  return static_cast<std::int64_t>(SquareRoot(static_cast<std::uint64_t>(n / (4 * B * B))));
}

struct Edge {
  std::int64_t xTop, yTop, xBottom, yBottom;
};

}  // namespace

Paint MakePaint(const FrameView& frame, std::int32_t red, std::int32_t green, std::int32_t blue,
                std::int32_t opacity) {
  const PixelFormat& f = frame.format;
  const auto value = static_cast<std::uint16_t>(TopBits(red, f.redBits, f.redShift) |
                                                TopBits(green, f.greenBits, f.greenShift) |
                                                TopBits(blue, f.blueBits, f.blueShift));
  return {value, static_cast<std::uint32_t>(std::clamp(opacity, 0, 255))};
}

void DrawPoint(const FrameView& frame, std::int32_t x, std::int32_t y, const Paint& paint) {
  Canvas c{};
  if (Open(frame, paint, c)) Dot(c, x, y);
}

void DrawLine(const FrameView& frame, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              const Paint& paint, bool skipStart) {
  Canvas c{};
  if (!Open(frame, paint, c)) return;
  const std::int64_t dx = static_cast<std::int64_t>(x2) - x1, dy = static_cast<std::int64_t>(y2) - y1;
  if (dx == 0 && dy == 0) {
    if (!skipStart) Dot(c, x1, y1);
    return;
  }
  if (std::llabs(dx) >= std::llabs(dy)) {
    Walk(c, x1, y1, x2, y2, true, skipStart, x1, y1);
  } else {
    Walk(c, y1, x1, y2, x2, false, skipStart, y1, x1);
  }
}

void DrawRectOutline(const FrameView& frame, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     const Paint& paint) {
  Canvas c{};
  if (x1 > x2 || y1 > y2 || !Open(frame, paint, c)) return;
  Span(c, y1, x1, x2);
  if (y2 != y1) Span(c, y2, x1, x2);
  const std::int64_t from = std::max<std::int64_t>(static_cast<std::int64_t>(y1) + 1, c.top);
  const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(y2) - 1, c.bottom);
  for (std::int64_t y = from; y <= to; ++y) {
    Dot(c, x1, y);
    if (x2 != x1) Dot(c, x2, y);
  }
}

void DrawEllipse(const FrameView& frame, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                 bool filled, const Paint& paint) {
  Canvas c{};
  if (rx < 0 || ry < 0 || rx > kLargestRadius || ry > kLargestRadius || !Open(frame, paint, c)) return;
  const std::int64_t first = std::max<std::int64_t>(-ry, c.top - cy);
  const std::int64_t last = std::min<std::int64_t>(ry, c.bottom - cy);
  for (std::int64_t dy = first; dy <= last; ++dy) {
    const std::int64_t w = HalfWidth(rx, ry, dy);
    const std::int64_t y = cy + dy;
    if (filled) {
      Span(c, y, cx - w, cx + w);
      continue;
    }
    // A pixel of the outline is inside, with one of its four neighbours outside.
    const std::int64_t inner = std::min({w - 1, HalfWidth(rx, ry, dy - 1), HalfWidth(rx, ry, dy + 1)});
    if (inner < 0) {
      Span(c, y, cx - w, cx + w);
    } else {
      Span(c, y, cx - w, cx - inner - 1);
      Span(c, y, cx + inner + 1, cx + w);
    }
  }
}

void FillPolygon(const FrameView& frame, const Vertex* points, std::size_t count, const Paint& paint) {
  Canvas c{};
  if (points == nullptr || count < 3 || !Open(frame, paint, c)) return;
  std::vector<Edge> edges;
  edges.reserve(count);
  std::int64_t minY = INT64_MAX, maxY = INT64_MIN;
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& p = points[i];
    const Vertex& q = points[(i + 1) % count];
    minY = std::min<std::int64_t>(minY, p.y);
    maxY = std::max<std::int64_t>(maxY, p.y);
    if (p.y == q.y) continue;  // a horizontal edge crosses no row's centres
    // Each edge is kept top to bottom, so two polygons sharing it find the same crossings.
    edges.push_back(p.y < q.y ? Edge{p.x, p.y, q.x, q.y} : Edge{q.x, q.y, p.x, p.y});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  const std::int64_t first = std::max(minY, c.top), last = std::min(maxY - 1, c.bottom);
  std::vector<const Edge*> active;
  std::vector<std::int64_t> crossings;
  std::size_t next = 0;
  for (std::int64_t y = first; y <= last; ++y) {
    while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->yBottom <= y; }),
                 active.end());
    crossings.clear();
    for (const Edge* e : active) {
      // The first column whose centre lies at or right of the edge on this row.
      const Wide n = static_cast<Wide>(y - e->yTop) * (e->xBottom - e->xTop);
      const Wide d = e->yBottom - e->yTop;
      crossings.push_back(e->xTop + static_cast<std::int64_t>(-FloorDiv(-n, d)));
    }
    std::sort(crossings.begin(), crossings.end());
    // Inside from a crossing to the next (even–odd), left edges in, right edges out.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) Span(c, y, crossings[i], crossings[i + 1] - 1);
  }
}

void DrawPolyline(const FrameView& frame, const Vertex* points, std::size_t count, const Paint& paint) {
  if (points == nullptr || count == 0) return;
  if (count == 1) {
    DrawPoint(frame, points[0].x, points[0].y, paint);
    return;
  }
  // Each joint is drawn once, by the segment that ends there, so a translucent line does not
  // darken its corners.
  for (std::size_t i = 1; i < count; ++i) {
    DrawLine(frame, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, paint, i > 1);
  }
}

}  // namespace vantor::video
