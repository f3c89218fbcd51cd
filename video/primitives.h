#pragma once
// Points, lines, rectangle outlines, circles and ellipses, polygons and polylines on any frame,
// in one colour of 8-bit components with an opacity, clipped to the clip rectangle and the
// frame. The pixel rules are those of WinDX's primitive calls (engine/windx.h).

#include <cstddef>
#include <cstdint>

#include "video/draw_options.h"
#include "video/frame_view.h"

namespace vantor::video {

// A colour and how it meets the frame: opacity 255 writes `value`, lower opacities blend it in
// field by field with k = opacity + 1, and 0 draws nothing.
struct Paint {
  std::uint16_t value;
  std::uint32_t opacity;
};

// The colour of 8-bit components in the frame's layout, each keeping its top bits, as FillRect.
Paint MakePaint(const FrameView& frame, std::int32_t red, std::int32_t green, std::int32_t blue,
                std::int32_t opacity);

// The largest radius the circle and ellipse calls accept.
inline constexpr std::int64_t kLargestRadius = std::int64_t{1} << 30;

void DrawPoint(const FrameView& frame, std::int32_t x, std::int32_t y, const Paint& paint);
// From (x1, y1) to (x2, y2), both ends drawn; `skipStart` leaves out the pixel (x1, y1).
void DrawLine(const FrameView& frame, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              const Paint& paint, bool skipStart = false);
void DrawRectOutline(const FrameView& frame, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     const Paint& paint);
// Radii 0 to kLargestRadius (the caller refuses others).
void DrawEllipse(const FrameView& frame, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                 bool filled, const Paint& paint);
void FillPolygon(const FrameView& frame, const Vertex* points, std::size_t count, const Paint& paint);
void DrawPolyline(const FrameView& frame, const Vertex* points, std::size_t count, const Paint& paint);

}  // namespace vantor::video
