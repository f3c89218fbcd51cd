#pragma once
// A frame to draw into: its pixels, its geometry, the clip rectangle and the pixel layout. The
// drawing routines, clear and fill take one as an argument instead of reading the engine, so
// that they can draw into any frame (the back buffer, an off-screen image, a screenshot). The
// engine builds the view of its back buffer from its own fields while a lock is in force.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/pixel_format.h"

namespace vantor {

// Inclusive bounds, as the engine's clip fields hold them.
struct ClipRect {
  std::int32_t left, top, right, bottom;
};

struct FrameView {
  std::uint16_t* pixels = nullptr;  // first pixel of row 0; null: nothing may be written
  std::int32_t pitch = 0;           // bytes from one row to the next
  std::int32_t width = 0;           // pixels per row that image drawing steps by
  std::int32_t height = 0;          // rows
  ClipRect clip{0, 0, -1, -1};      // what image drawing may reach, further kept to the frame
  PixelFormat format{};             // the pixel layout: masks, shifts and bit counts
  std::span<const std::int32_t> rowOffset;  // byte offset of each row, for single pixels

  bool Writable() const { return pixels != nullptr; }
};

}  // namespace vantor
