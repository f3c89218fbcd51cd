#pragma once
// The clipping of an image's rectangle against the clip rectangle and the frame, shared by
// WinDX::ClipImage and the drawing routines (which inline it: it runs once per draw).

#include <algorithm>
#include <cstdint>

namespace vantor::detail {

struct ClipResult {
  std::int32_t destOffset, sourceOffset, visibleWidth, visibleHeight;
};

// Clip rectangle (inclusive) kept inside the frame of frameWidth × frameHeight pixels, so no
// rectangle a game sets can make a routine write outside the back buffer. In 64 bits, so
// positions near the int32 limits cannot wrap. False when nothing is visible.
inline bool ClipToFrame(std::int32_t x, std::int32_t y, std::int32_t imageWidth, std::int32_t imageHeight,
                        std::int32_t clipLeft, std::int32_t clipTop, std::int32_t clipRight, std::int32_t clipBottom,
                        std::int32_t frameWidth, std::int32_t frameHeight, ClipResult& out) {
  const std::int64_t left = std::max<std::int64_t>(clipLeft, 0);
  const std::int64_t top = std::max<std::int64_t>(clipTop, 0);
  const std::int64_t right = std::min<std::int64_t>(clipRight, static_cast<std::int64_t>(frameWidth) - 1);
  const std::int64_t bottom = std::min<std::int64_t>(clipBottom, static_cast<std::int64_t>(frameHeight) - 1);
  if (left > right || top > bottom) return false;

  const std::int64_t w = imageWidth, h = imageHeight;
  const std::int64_t x0 = x, y0 = y;
  const std::int64_t imageRight = x0 + w - 1, imageBottom = y0 + h - 1;
  if (imageRight < left || x0 > right || imageBottom < top || y0 > bottom) return false;

  std::int64_t visibleW = w, visibleH = h;
  std::int64_t dest = static_cast<std::int64_t>(frameWidth) * top + left;
  std::int64_t source = 0;
  if (x0 < left) {
    visibleW -= left - x0;
    source += left - x0;
  } else {
    dest += x0 - left;
  }
  if (imageRight > right) visibleW -= imageRight - right;
  if (y0 < top) {
    visibleH -= top - y0;
    source += (top - y0) * w;
  } else {
    dest += (y0 - top) * static_cast<std::int64_t>(frameWidth);
  }
  if (imageBottom > bottom) visibleH -= imageBottom - bottom;
  if (visibleW <= 0 || visibleH <= 0) return false;
  out = {static_cast<std::int32_t>(dest), static_cast<std::int32_t>(source), static_cast<std::int32_t>(visibleW),
         static_cast<std::int32_t>(visibleH)};
  return true;
}

}  // namespace vantor::detail
