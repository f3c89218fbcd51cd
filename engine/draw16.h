#pragma once
/// \file
/// The 16-bit drawing routines that display setup installs in the engine's five slots.

#include <cstdint>

class Image;

/// Slot 1: one pixel at (x, y).
std::int32_t Plot16(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue);
/// Slot 2: a DRAW_PLAIN image, copied.
std::int32_t Draw16(std::int32_t x, std::int32_t y, Image* image);
/// Slot 3: a DRAW_MASKED image; pixels of 0 are holes.
std::int32_t DrawMasked16(std::int32_t x, std::int32_t y, Image* image);
/// Slot 4: a DRAW_ALPHA image, blended through its alpha plane.
std::int32_t DrawAlpha16(std::int32_t x, std::int32_t y, Image* image);
/// Slot 5: a DRAW_ADDITIVE image, added field by field with saturation.
std::int32_t DrawAdd16(std::int32_t x, std::int32_t y, Image* image);
