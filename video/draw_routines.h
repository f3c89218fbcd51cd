#pragma once
// The 16-bit drawing routines, on any frame. The engine's slot routines hand them the view of
// its back buffer; each routine checks the image's kind, that its buffers really hold its size
// and that the frame may be written, clips, and runs one kernel over the visible rectangle.

#include <cstdint>

#include "video/frame_view.h"

class Image;

namespace vantor::video {

enum class DrawResult {
  kDone,       // drawn, or nothing of it visible or drawable
  kWrongKind,  // no image, or one prepared for another kind: the caller reports it
  kRefused,    // arguments that cannot be drawn (a NaN scale, a negative size): the caller says why
};

DrawResult DrawPlain(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image);
DrawResult DrawMasked(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image);
DrawResult DrawAlpha(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image);
DrawResult DrawAdditive(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image);

// One pixel at (x, y) of the field values (red, green, blue), shifted into the frame's layout
// and summed as Image::SetPixel packs them. Points outside the frame are ignored.
void PlotPixel(const FrameView& frame, std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green,
               std::int32_t blue);

// Every byte of the frame's `height` rows of `pitch` bytes set to 0.
void ClearFrame(const FrameView& frame);

// The rectangle from (x1, y1) to (x2, y2), inclusive, in the colour of the 8-bit components,
// each keeping as many of its top bits as the layout's field has; kept to the frame's memory.
void FillRect(const FrameView& frame, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::int32_t red, std::int32_t green, std::int32_t blue);

}  // namespace vantor::video
