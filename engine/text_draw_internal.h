#pragma once
// Internal: laid-out text blended into any frame view (the back buffer, or an image drawn into).

#include <cstdint>

#include "platform/text/text_layout.h"
#include "video/frame_view.h"

namespace vantor::detail {

// Blends the layout's glyphs with their top-left at (x, y) into `view`, kept to its clip
// rectangle and the frame: each pixel moves towards the colour (8-bit components, their top bits
// kept as the display's fields) by the glyph's coverage times `opacity` / 255, every field
// rounded to the nearest. Nothing is written into a view without pixels.
void BlendLayout(const FrameView& view, const vantor::platform::TextLayout& layout, std::int32_t x, std::int32_t y,
                 std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t opacity);

}  // namespace vantor::detail
