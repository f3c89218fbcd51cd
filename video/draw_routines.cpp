// The 16-bit drawing routines on a frame view, and the whole-frame operations clear and fill.
//
// Pixels are written only into a writable view (the engine hands a view without pixels while no
// lock is in force), and everything written is kept inside the frame's memory, `height` rows of
// `pitch` bytes.
#include "video/draw_routines.h"

#include <algorithm>
#include <cstring>

#include "images/image.h"
#include "video/blit_kernels.h"
#include "video/draw_image_internal.h"

namespace vantor::video {
namespace {

// The top `bits` bits of an 8-bit component, moved to `shift`.
std::uint32_t TopBits(std::int32_t component, std::int32_t bits, std::int32_t shift) {
  if (bits <= 0) return 0;
  const std::int32_t top = bits <= 8 ? component >> (8 - bits) : component << (bits - 8);
  return static_cast<std::uint32_t>(top) << shift;
}

std::uint8_t* RowStart(const FrameView& frame, std::int64_t offset) {
  return reinterpret_cast<std::uint8_t*>(frame.pixels) + offset;
}

}  // namespace

DrawResult DrawPlain(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image) {
  return detail::DrawImage<DRAW_PLAIN>(frame, x, y, image);
}

DrawResult DrawMasked(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image) {
  return detail::DrawImage<DRAW_MASKED>(frame, x, y, image);
}

DrawResult DrawAlpha(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image) {
  return detail::DrawImage<DRAW_ALPHA>(frame, x, y, image);
}

DrawResult DrawAdditive(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image) {
  return detail::DrawImage<DRAW_ADDITIVE>(frame, x, y, image);
}

void PlotPixel(const FrameView& frame, std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green,
               std::int32_t blue) {
  if (!frame.Writable()) return;
  if (x < 0 || x >= frame.width || y < 0 || y >= frame.height) return;
  if (static_cast<std::size_t>(y) >= frame.rowOffset.size()) return;
  const std::int64_t at =
      static_cast<std::int64_t>(frame.rowOffset[static_cast<std::size_t>(y)]) + 2 * static_cast<std::int64_t>(x);
  if (at < 0 || at + 2 > static_cast<std::int64_t>(frame.pitch) * frame.height) return;  // a table from another frame
  // Field values shifted into the layout's places and summed, as Image::SetPixel packs them.
  const std::uint32_t v = (static_cast<std::uint32_t>(red) << frame.format.redShift) +
                          (static_cast<std::uint32_t>(green) << frame.format.greenShift) +
                          (static_cast<std::uint32_t>(blue) << frame.format.blueShift);
  const auto pixel = static_cast<std::uint16_t>(v);
  std::memcpy(RowStart(frame, at), &pixel, 2);
}

void ClearFrame(const FrameView& frame) {
  if (!frame.Writable() || frame.pitch <= 0 || frame.height <= 0) return;
  const std::int64_t frameBytes = static_cast<std::int64_t>(frame.pitch) * frame.height;
  const std::int64_t rowStep = 2 * static_cast<std::int64_t>(frame.width);
  if (rowStep == frame.pitch) {
    std::memset(frame.pixels, 0, static_cast<std::size_t>(frameBytes));
    return;
  }
  // Rows spaced otherwise than the pitch (fields set by hand): each row on its own, never past
  // the frame's memory.
  for (std::int64_t r = 0; r < frame.height; ++r) {
    const std::int64_t start = rowStep * r;
    if (start < 0 || start + frame.pitch > frameBytes) break;
    std::memset(RowStart(frame, start), 0, static_cast<std::size_t>(frame.pitch));
  }
}

void FillRect(const FrameView& frame, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::int32_t red, std::int32_t green, std::int32_t blue) {
  const PixelFormat& f = frame.format;
  const auto value = static_cast<std::uint16_t>(TopBits(red, f.redBits, f.redShift) |
                                                TopBits(green, f.greenBits, f.greenShift) |
                                                TopBits(blue, f.blueBits, f.blueShift));
  if (!frame.Writable() || frame.pitch <= 0 || y1 > y2 || x1 > x2) return;
  const std::int64_t columns = std::min<std::int64_t>(frame.width, frame.pitch / 2);
  const std::int64_t left = std::max<std::int64_t>(x1, 0);
  const std::int64_t right = std::min<std::int64_t>(x2, columns - 1);
  const std::int64_t top = std::max<std::int64_t>(y1, 0);
  const std::int64_t bottom = std::min<std::int64_t>(y2, static_cast<std::int64_t>(frame.height) - 1);
  if (left > right || top > bottom) return;
  const auto count = static_cast<std::size_t>(right - left + 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(RowStart(frame, static_cast<std::int64_t>(frame.pitch) * y));
    detail::ActiveKernels().fill(row + left, count, value);
  }
}

}  // namespace vantor::video
