#pragma once
/// \file
/// The 16-bit drawing routines that display setup installs in the engine's five slots.

#include <cstdint>

class Image;

/// Slot 1: writes one pixel at frame point (x, y) of the locked back buffer. The colour is field
/// values of the display's layout (red and blue 0 to 31, green 0 to 63 on 5-6-5), shifted into place
/// unscaled. Points outside the frame, and calls without a lock, write nothing. Always returns 1.
std::int32_t Plot16(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue);
/// Slot 2: copies a `DRAW_PLAIN` image with its top-left pixel at (x, y), clipped to the clip
/// rectangle and the frame. Returns 0 after reporting status 33 when `image` is null or of another
/// kind; otherwise 1, whether or not anything was drawn (no pixels, outside the clip rectangle, no
/// lock).
std::int32_t Draw16(std::int32_t x, std::int32_t y, Image* image);
/// Slot 3: draws a `DRAW_MASKED` image at (x, y), clipped; source pixels of 0 leave the frame as it
/// is. Results as `Draw16`.
std::int32_t DrawMasked16(std::int32_t x, std::int32_t y, Image* image);
/// Slot 4: blends a `DRAW_ALPHA` image at (x, y), clipped: each frame pixel is scaled by the alpha
/// byte (which holds 255 − opacity after preparation) and the premultiplied source is added. An image
/// without an alpha plane draws nothing. Results as `Draw16`.
std::int32_t DrawAlpha16(std::int32_t x, std::int32_t y, Image* image);
/// Slot 5: adds a `DRAW_ADDITIVE` image at (x, y), clipped, to the frame field by field, each field
/// saturating at its largest value; source pixels of 0 change nothing. An image without an alpha
/// plane draws nothing. Results as `Draw16`.
std::int32_t DrawAdd16(std::int32_t x, std::int32_t y, Image* image);
