// Clipping, tiled drawing, the drawing calls that go through the slots, and the table of
// saturated 5-bit sums.
#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/windx.h"
#include "images/image.h"
#include "video/clip_math.h"

namespace {

// Quotient and remainder with the remainder in 1 .. d for negative a (d for a multiple of d).
void DivideTile(std::int64_t a, std::int64_t d, std::int64_t& quotient, std::int64_t& remainder) {
  // A non-negative value divides plainly, so here the remainder runs from 0 to d - 1: 70 with
  // tiles of 32 gives 2 and 6.
  if (a >= 0) {
    quotient = a / d;
    remainder = a % d;
  } else {
    // C++ division truncates toward zero, so a negative value needs one tile less: -33 with tiles
    // of 32 gives -2 and 31. An exact multiple goes a whole tile further, -32 giving -2 and 32,
    // yet quotient * d + remainder still equals a.
    quotient = a / d - 1;
    remainder = a % d + d;
  }
}

}  // namespace

std::int32_t WinDX::DrawPixel(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green,
                              std::int32_t blue) {
  // An empty slot answers 0 and reports no error; otherwise the routine's own result is passed on.
  // The four image calls below follow the same rule.
  return plotRoutine != nullptr ? plotRoutine(x, y, red, green, blue) : 0;
}

std::int32_t WinDX::DrawPlain(std::int32_t x, std::int32_t y, Image* image) {
  return drawRoutine != nullptr ? drawRoutine(x, y, image) : 0;
}

std::int32_t WinDX::DrawMasked(std::int32_t x, std::int32_t y, Image* image) {
  return drawMaskedRoutine != nullptr ? drawMaskedRoutine(x, y, image) : 0;
}

std::int32_t WinDX::DrawAlpha(std::int32_t x, std::int32_t y, Image* image) {
  return drawAlphaRoutine != nullptr ? drawAlphaRoutine(x, y, image) : 0;
}

std::int32_t WinDX::DrawAdditive(std::int32_t x, std::int32_t y, Image* image) {
  return drawAddRoutine != nullptr ? drawAddRoutine(x, y, image) : 0;
}

// Clips against the engine's own clip rectangle, width and height, even while an image target is
// set. The four outputs are written only when it returns true; after false they keep what the
// caller had in them.
bool WinDX::ClipImage(std::int32_t x, std::int32_t y, Image* image, std::int32_t& destOffset,
                      std::int32_t& sourceOffset, std::int32_t& visibleWidth, std::int32_t& visibleHeight) {
  if (image == nullptr) return false;
  vantor::detail::ClipResult clip{};
  if (!vantor::detail::ClipToFrame(x, y, image->width, image->height, clipLeft, clipTop, clipRight, clipBottom, width,
                                   height, clip)) {
    return false;
  }
  destOffset = clip.destOffset;
  sourceOffset = clip.sourceOffset;
  visibleWidth = clip.visibleWidth;
  visibleHeight = clip.visibleHeight;
  return true;
}

void WinDX::TileDivide(std::int32_t x, std::int32_t y, std::int32_t tileWidth, std::int32_t tileHeight,
                       std::int32_t& column, std::int32_t& row, std::int32_t& offsetX, std::int32_t& offsetY) {
  // A zero tile size would divide by zero, so all four outputs become 0 instead.
  if (tileWidth == 0 || tileHeight == 0) {
    column = row = offsetX = offsetY = 0;
    return;
  }
  std::int64_t q = 0, r = 0;
  DivideTile(x, tileWidth, q, r);
  column = static_cast<std::int32_t>(q);
  offsetX = static_cast<std::int32_t>(r);
  DivideTile(y, tileHeight, q, r);
  row = static_cast<std::int32_t>(q);
  offsetY = static_cast<std::int32_t>(r);
}

// Covers the frame with copies of the image, with (x, y) as the scroll position: the frame's
// top-left pixel shows point (x, y) of the endless pattern, so a growing x moves the pattern left.
std::int32_t WinDX::DrawTiled(std::int32_t x, std::int32_t y, Image* image) {
  if (image == nullptr) {
    ReportError(IMAGEUSE_FAILED);
    return 1;
  }
  const std::int64_t tw = image->width, th = image->height;
  // Keeps a zero size out of the divisions below; an empty image counts as drawn.
  if (tw <= 0 || th <= 0) return 1;
  std::int64_t lastColumn = 0, lastRow = 0, firstColumn = 0, firstRow = 0, offsetX = 0, offsetY = 0, unused = 0;
  // An image target is tiled over its own size.
  const std::int64_t frameWidth = library_.drawTarget != nullptr ? library_.drawTarget->width : width;
  const std::int64_t frameHeight = library_.drawTarget != nullptr ? library_.drawTarget->height : height;
  // The sum is taken in 64 bits, since a large scroll position plus the frame size can exceed the
  // int32 range.
  DivideTile(frameWidth + x, tw, lastColumn, unused);
  DivideTile(frameHeight + y, th, lastRow, unused);
  DivideTile(x, tw, firstColumn, offsetX);
  DivideTile(y, th, firstRow, offsetY);
  // Both end columns count. With a frame 800 wide, tiles of 64 and x = 40, the columns run from 0
  // to 13, so 14 tiles start at -40, 24 and so on up to 792.
  const std::int64_t columns = lastColumn - firstColumn + 1;
  const std::int64_t rows = lastRow - firstRow + 1;
  for (std::int64_t r = 0; r < rows; ++r) {
    for (std::int64_t c = 0; c < columns; ++c) {
      // Tiles that overhang an edge are left to the slot routine's clipping. Its result is
      // dropped, so the 1 returned below does not say that anything was drawn.
      DrawPlain(static_cast<std::int32_t>(c * tw - offsetX), static_cast<std::int32_t>(r * th - offsetY), image);
    }
  }
  return 1;
}

void WinDX::BuildAddTable() {
  // A table built earlier is refilled where it is, so a pointer a caller kept stays valid.
  if (addTable == nullptr) addTable = new (std::nothrow) std::uint16_t[1024];
  if (addTable == nullptr) return;
  for (int j = 0; j < 32; ++j) {
    // The sum of two 5-bit fields i and j stands at j * 32 + i, held at 31: 20 and 15 give 31 at
    // index 500.
    for (int i = 0; i < 32; ++i) addTable[j * 32 + i] = static_cast<std::uint16_t>(std::min(i + j, 31));
  }
}
