#pragma once
// Text drawing for device contexts: the one font of the platform, DejaVu Sans at 13 points
// through SDL2_ttf (a 16-pixel line), drawn solid, without anti-aliasing, in one colour, onto
// 16-bit pixels. Glyphs are rendered once and kept, so drawing a line of text costs a few
// microseconds. Both drivers draw through here, so they show the same pixels.

#include <cstdint>

#include "platform/types/pixel_buffer.h"
#include "platform/types/win_types.h"

namespace vantor::platform {

// Draws `length` bytes of Windows-1252 text with the top-left corner of its line at (x, y):
// glyph pixels get `color` (red | green << 8 | blue << 16) packed into the target's layout (its
// masks, or the display's when it has none); every other pixel is left as it was. Drawing is
// clipped to the target. False when the font cannot be had (logged once), or nothing to draw into.
bool RasterizeText(const PixelBuffer& target, std::int32_t x, std::int32_t y, const char* text, std::int32_t length,
                   COLORREF color);

// Width and height in pixels of the line `text` would take; false when the font cannot be had.
bool MeasureText(const char* text, std::int32_t length, std::int32_t& width, std::int32_t& height);

// The font file in use (opened on first use), or null when none could be opened.
const char* TextFontFile();

struct GlyphAtlas;
// Takes the glyphs from `atlas` from now on instead of rendering them from the font; null goes
// back to the font. The browser build starts on its baked atlas.
void UseGlyphAtlas(const GlyphAtlas* atlas);

// Forgets the glyphs and the font; the next use opens `file` instead (null: the usual lookup).
// For tests of the missing-font path.
void ResetTextRaster(const char* file = nullptr);

// A 16-bit pixel of `color` in a layout given by its three masks.
std::uint16_t PackColor(COLORREF color, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

}  // namespace vantor::platform
