// The 16-bit drawing routines installed in the engine's slots.
//
// Each image routine checks the image's kind, that its buffers really hold its size, that the
// back buffer is locked, and clips; then one kernel call works through the visible rectangle.
#include "video/draw16.h"

#include <cstring>

#include "engine/windx.h"
#include "images/image.h"
#include "video/blit_kernels.h"
#include "video/clip_math.h"
#include "video/pixel_format.h"

namespace {

using vantor::detail::BlitRect;

// Chosen once, when the library is loaded.
const vantor::detail::BlitKernels& kernels = vantor::detail::ActiveKernels();
using vantor::detail::FieldMasks;

FieldMasks DisplayMasks() {
  return {static_cast<std::uint16_t>(displayFormat.redMask), static_cast<std::uint16_t>(displayFormat.greenMask),
          static_cast<std::uint16_t>(displayFormat.blueMask)};
}

enum class Uses { PixelsOnly, PixelsAndAlpha };

// The frame shared by the four image routines. Fills `rect` and returns true when there is
// something to draw; otherwise `result` holds what the routine returns.
bool Prepare(std::int32_t x, std::int32_t y, Image* image, std::uint8_t kind, Uses uses, BlitRect& rect,
             std::int32_t& result) {
  if (image == nullptr || image->kind != kind) {
    Vantor.ReportError(IMAGEUSE_FAILED);
    result = 0;
    return false;
  }
  result = 1;
  if (!image->Has16BitPixels()) return false;
  if (uses == Uses::PixelsAndAlpha && !image->HasAlphaPlane()) return false;
  // Without a lock the back buffer's address is stale or null: draw nothing.
  if (!Vantor.backBufferLocked || Vantor.backBuffer == nullptr) return false;
  const WinDX& e = Vantor;
  vantor::detail::ClipResult clip{};
  if (!vantor::detail::ClipToFrame(x, y, image->width, image->height, e.clipLeft, e.clipTop, e.clipRight, e.clipBottom,
                                   e.width, e.height, clip)) {
    return false;
  }
  rect.dest = e.backBuffer + clip.destOffset;
  rect.destStride = e.width;
  rect.source = reinterpret_cast<const std::uint16_t*>(image->pixels) + clip.sourceOffset;
  rect.sourceStride = image->width;
  rect.alpha = uses == Uses::PixelsAndAlpha ? image->alpha + clip.sourceOffset : nullptr;
  rect.width = clip.visibleWidth;
  rect.height = clip.visibleHeight;
  return true;
}

}  // namespace

std::int32_t Plot16(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue) {
  WinDX& e = Vantor;
  if (!e.backBufferLocked || e.backBuffer == nullptr) return 1;
  if (x < 0 || x >= e.width || y < 0 || y >= e.height) return 1;
  if (static_cast<std::size_t>(y) >= e.rowOffset.size()) return 1;
  const std::int64_t at = static_cast<std::int64_t>(e.rowOffset[static_cast<std::size_t>(y)]) + 2 * static_cast<std::int64_t>(x);
  if (at < 0 || at + 2 > static_cast<std::int64_t>(e.pitch) * e.height) return 1;  // a table from another frame
  // Field values shifted into the display's places and summed, as Image::SetPixel packs them.
  const std::uint32_t v = (static_cast<std::uint32_t>(red) << displayFormat.redShift) +
                          (static_cast<std::uint32_t>(green) << displayFormat.greenShift) +
                          (static_cast<std::uint32_t>(blue) << displayFormat.blueShift);
  const auto pixel = static_cast<std::uint16_t>(v);
  std::memcpy(reinterpret_cast<std::uint8_t*>(e.backBuffer) + at, &pixel, 2);
  return 1;
}

std::int32_t Draw16(std::int32_t x, std::int32_t y, Image* image) {
  BlitRect rect{};
  std::int32_t result = 0;
  if (Prepare(x, y, image, DRAW_PLAIN, Uses::PixelsOnly, rect, result)) kernels.copy(rect);
  return result;
}

std::int32_t DrawMasked16(std::int32_t x, std::int32_t y, Image* image) {
  BlitRect rect{};
  std::int32_t result = 0;
  if (Prepare(x, y, image, DRAW_MASKED, Uses::PixelsOnly, rect, result)) kernels.masked(rect);
  return result;
}

std::int32_t DrawAlpha16(std::int32_t x, std::int32_t y, Image* image) {
  BlitRect rect{};
  std::int32_t result = 0;
  if (Prepare(x, y, image, DRAW_ALPHA, Uses::PixelsAndAlpha, rect, result)) kernels.alpha(rect, DisplayMasks());
  return result;
}

std::int32_t DrawAdd16(std::int32_t x, std::int32_t y, Image* image) {
  BlitRect rect{};
  std::int32_t result = 0;
  if (Prepare(x, y, image, DRAW_ADDITIVE, Uses::PixelsAndAlpha, rect, result)) kernels.add(rect, DisplayMasks());
  return result;
}
