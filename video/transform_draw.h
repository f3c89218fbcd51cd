#pragma once
// Image drawing with options (a part of the image, flips, scale, rotation, tint, opacity) on
// any frame. The rule for each pixel is written out with DrawOptions (video/draw_options.h).

#include <cstdint>

#include "video/draw_options.h"
#include "video/draw_routines.h"
#include "video/frame_view.h"

class Image;

namespace vantor::video {

struct DrawOutcome {
  DrawResult result = DrawResult::kDone;
  // Why the options were refused (result kRefused), for the caller's message; else null.
  const char* refusal = nullptr;
};

// Draws `image`, which must have been prepared for `kind` (DRAW_PLAIN to DRAW_ADDITIVE), as
// `options` say, with the origin at (x, y). A plain part of an image (no flip, scale 1, no
// rotation, no tint, opaque) is handed to the same kernels as a whole image.
DrawOutcome DrawImageWithOptions(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image,
                                 std::uint8_t kind, const DrawOptions& options);

}  // namespace vantor::video
