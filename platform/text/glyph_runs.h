#pragma once
// One glyph of the text font rendered into ink runs: the one routine both the text rasterizer
// (on the desktop) and the glyph-atlas tool (for the browser build) use, so the atlas holds
// exactly the glyphs the desktop draws. It needs SDL2_ttf, so the browser build has none of it;
// it needs nothing else of the library, so the tool builds it on its own.

#include <cstdint>
#include <vector>

#include "platform/text/glyph_atlas.h"

typedef struct _TTF_Font TTF_Font;

namespace vantor::platform {

// A glyph's metrics and its ink, as horizontal runs from the origin of its solid surface.
struct GlyphInk {
  bool drawable = false;    // a printable character the font renders
  std::int32_t advance = 0;
  std::int32_t minX = 0;    // left bearing
  std::int32_t origin = 0;  // where the pen stands in the glyph's surface
  std::vector<AtlasRun> runs;
};

// The character of `byte` in the Windows-1252 code page (0 for the five bytes it leaves out).
std::uint16_t CodePageCharacter(unsigned char byte);

// Renders the character of `byte` with TTF_RenderGlyph_Solid into `ink` (emptied first): control
// characters, and characters the font cannot measure or render, are left not drawable.
void RenderGlyphInk(TTF_Font* font, unsigned char byte, GlyphInk& ink);

}  // namespace vantor::platform
