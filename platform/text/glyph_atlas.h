#pragma once
// The text font's glyphs as data: for each byte of the code page, its metrics and its ink as
// horizontal runs, exactly as the text rasterizer keeps them after rendering them from the font.
// A tool of ours (tools/make_glyph_atlas.cpp) renders them once from the font file and writes
// them out as C++, so that a program with no font library (the browser build) draws the same
// pixels as one that renders the font itself.

#include <cstdint>

namespace vantor::platform {

struct AtlasRun {
  std::int16_t y, x, length;  // x from the glyph's surface origin
};

struct AtlasGlyph {
  std::uint8_t drawable;   // a printable character the font renders
  std::int16_t advance;
  std::int16_t minX;       // left bearing
  std::int16_t origin;     // where the pen stands in the glyph's surface
  std::uint32_t firstRun;  // index into the atlas' runs
  std::uint32_t runCount;
};

struct GlyphAtlas {
  std::int32_t lineHeight;
  const AtlasGlyph* glyphs;  // 256, by byte value
  const AtlasRun* runs;
  const char* source;        // the font file and size it was made from
};

// The atlas baked into this program at build time (the browser build has one).
const GlyphAtlas& BakedGlyphAtlas();

}  // namespace vantor::platform
