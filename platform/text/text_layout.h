#pragma once
// Laying out a UTF-8 string in a font: glyphs placed along lines broken at explicit line breaks
// and, in a box, at spaces (a word wider than the box at characters), each line aligned left,
// centred or right in the box. Measuring and drawing both come from here, so what is measured
// is what is drawn.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"

namespace vantor::platform {

enum class LineAlignment { left, centre, right };

struct PlacedGlyph {
  const GlyphImage* glyph;
  std::int32_t x, y;  // the glyph's ink top-left from the layout's top-left
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // those with ink
  std::int32_t lines = 0;
  std::int32_t width = 0;   // the widest line's advance
  std::int32_t height = 0;  // the lines' boxes: every line's height but the last's descent-to-next
  // The pixels the glyphs cover, from the layout's top-left; right and bottom exclusive, and all
  // four 0 when nothing has ink.
  std::int32_t inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

// Lays out `text`. `boxWidth` of 0 or less: no wrapping, every line starts at the left. Spaces
// where a line is wrapped belong to no line; other spaces count in their line's width. Control
// characters other than line breaks (LF, or CR LF) and tabs (laid out as spaces) take no room.
// When `carets` is given it receives, for every code point and once more for the end, the x of
// the pen before it.
void LayOutText(SizedFont& font, std::string_view text, std::int32_t boxWidth, LineAlignment alignment,
                TextLayout& layout, std::vector<std::int32_t>* carets = nullptr);

}  // namespace vantor::platform
