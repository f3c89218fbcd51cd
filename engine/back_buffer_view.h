#pragma once
// Internal: the frame the drawing calls draw into, as a frame view: the engine's back buffer,
// or the image `SetDrawTarget` chose.

#include "engine/windx.h"
#include "video/frame_view.h"

namespace vantor::detail {

// The view of the image target (pixels only when it holds its size in 16-bit pixels), its rows
// refreshed should the game have given the image a new size since.
FrameView DrawTargetView(WinDX& engine);

// The image to draw from when `image` is drawn: `image` itself, or a copy of it in `copy`
// when it is the image being drawn into, so that no row is read after it was written.
const Image* DrawSource(WinDX& engine, const Image* image, Image& copy);

// DrawText while an image is the target: the text drawn into its pixels in the SetColor colour.
// Returns 1 when drawn, 0 when the font could not be had or the image has no pixels.
std::int32_t DrawTextIntoTarget(WinDX& engine, std::int32_t x, std::int32_t y, const char* text);

// The view of the frame as the engine's fields describe it. Without a lock in force the view
// has no pixels, so nothing is written: after a failed lock `backBuffer` holds no usable address.
inline FrameView BackBufferView(WinDX& engine) {
  if (engine.library_.drawTarget != nullptr) return DrawTargetView(engine);
  FrameView view;
  view.pixels = engine.library_.backBufferLocked ? engine.backBuffer : nullptr;
  view.pitch = engine.pitch;
  view.width = engine.width;
  view.height = engine.height;
  view.clip = {engine.clipLeft, engine.clipTop, engine.clipRight, engine.clipBottom};
  view.format = displayFormat;
  view.rowOffset = engine.rowOffset;
  return view;
}

}  // namespace vantor::detail
