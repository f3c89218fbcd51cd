#pragma once
// Internal: the engine's back buffer as a frame view, for the routines below the engine.

#include "engine/windx.h"
#include "video/frame_view.h"

namespace vantor::detail {

// The view of the frame as the engine's fields describe it. Without a lock in force the view
// has no pixels, so nothing is written: after a failed lock `backBuffer` holds no usable address.
inline FrameView BackBufferView(const WinDX& engine) {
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
