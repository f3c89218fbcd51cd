#pragma once
// Internal: the four image routines written out inline. The engine's slot routines run them once
// for every draw a game makes (a bunnymark makes hundreds of thousands a frame); inlined there,
// the view of the back buffer is never built in memory and no further call comes before the
// kernel's. draw_routines.cpp offers the same routines out of line.

#include <cstdint>

#include "images/image.h"
#include "video/blit_kernels.h"
#include "video/clip_math.h"
#include "video/draw_routines.h"
#include "video/frame_view.h"

namespace vantor::detail {

inline FieldMasks MasksOf(const PixelFormat& format) {
  return {static_cast<std::uint16_t>(format.redMask), static_cast<std::uint16_t>(format.greenMask),
          static_cast<std::uint16_t>(format.blueMask)};
}

// An image of kind `Kind` (DRAW_PLAIN to DRAW_ADDITIVE) drawn with its top-left pixel at (x, y):
// the image checked (kind, buffers that hold its size, the alpha plane for the two kinds that
// read it), nothing written into a view without pixels, the rest clipped and handed to the
// kernel of the vector level in use.
template <std::uint8_t Kind>
inline video::DrawResult DrawImage(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image) {
  constexpr bool kReadsAlpha = Kind == DRAW_ALPHA || Kind == DRAW_ADDITIVE;
  if (image == nullptr || image->kind != Kind) return video::DrawResult::kWrongKind;
  if (!image->Has16BitPixels() || (kReadsAlpha && !image->HasAlphaPlane()) || !frame.Writable()) {
    return video::DrawResult::kDone;
  }
  ClipResult clip{};
  if (!ClipToFrame(x, y, image->width, image->height, frame.clip.left, frame.clip.top, frame.clip.right,
                   frame.clip.bottom, frame.width, frame.height, clip)) {
    return video::DrawResult::kDone;
  }
  const BlitRect rect{frame.pixels + clip.destOffset,
                      frame.width,
                      reinterpret_cast<const std::uint16_t*>(image->pixels) + clip.sourceOffset,
                      image->width,
                      kReadsAlpha ? image->alpha + clip.sourceOffset : nullptr,
                      clip.visibleWidth,
                      clip.visibleHeight};
  const BlitKernels& kernels = ActiveKernels();
  if constexpr (Kind == DRAW_PLAIN) {
    kernels.copy(rect);
  } else if constexpr (Kind == DRAW_MASKED) {
    kernels.masked(rect);
  } else if constexpr (Kind == DRAW_ALPHA) {
    kernels.alpha(rect, MasksOf(frame.format));
  } else {
    static_assert(Kind == DRAW_ADDITIVE, "an image kind the routines draw");
    kernels.add(rect, MasksOf(frame.format));
  }
  return video::DrawResult::kDone;
}

}  // namespace vantor::detail
