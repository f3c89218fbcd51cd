// Line breaking and glyph placement. Pens run in 1/64 pixel, from 0 at each line's start, and a
// glyph stands at its pen rounded to the pixel, so a glyph's place does not depend on where its
// line began on the screen and every build rounds alike.
#include "platform/text/text_layout.h"

#include <algorithm>

#include "platform/text/utf8_decode.h"

namespace vantor::platform {
namespace {

struct Item {
  const GlyphImage* glyph;  // null: takes no room
  std::int32_t kerning64;   // with the glyph before it
  bool space;
  bool lineBreak;
};

// Places are held to half a billion pixels either way, so that a string of any length in any font
// keeps its arithmetic in range.
constexpr std::int64_t kFarthest = 1 << 29;

std::int32_t Clamped(std::int64_t value) { return static_cast<std::int32_t>(std::clamp(value, -kFarthest, kFarthest)); }
std::int32_t Round64(std::int64_t value) { return Clamped((value + 32) >> 6); }

std::vector<Item> Decode(SizedFont& font, std::string_view text) {
  std::vector<Item> items;
  items.reserve(text.size());
  const GlyphImage* previous = nullptr;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = NextCodePoint(text, at);
    if (c == '\r' && at < text.size() && text[at] == '\n') {
      items.push_back({nullptr, 0, false, false});
      continue;
    }
    if (c == '\n') {
      items.push_back({nullptr, 0, false, true});
      previous = nullptr;
      continue;
    }
    if (c == '\t') c = ' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      items.push_back({nullptr, 0, false, false});
      continue;
    }
    const GlyphImage& glyph = font.Glyph(c);
    const std::int32_t kerning = previous != nullptr ? font.Kerning64(previous->index, glyph.index) : 0;
    items.push_back({&glyph, kerning, c == ' ', false});
    previous = &glyph;
  }
  return items;
}

// Where the line from `start` ends (exclusive) and where the next begins, in a paragraph that
// ends at `end`.
void BreakLine(const std::vector<Item>& items, std::size_t start, std::size_t end, std::int32_t boxWidth,
               std::size_t& lineEnd, std::size_t& next) {
  lineEnd = next = end;
  if (boxWidth <= 0) return;
  std::int64_t pen = 0;
  bool any = false, inSpaces = false, haveBreak = false;
  std::size_t breakEnd = 0, breakNext = 0;
  for (std::size_t i = start; i < end; ++i) {
    const Item& item = items[i];
    if (item.glyph == nullptr) continue;
    const std::int64_t kerning = any ? item.kerning64 : 0;
    if (item.space) {
      if (any && !inSpaces) {
        haveBreak = true;
        breakEnd = i;
        breakNext = end;
      }
      inSpaces = true;
      pen += kerning + item.glyph->advance64;
      any = true;
      continue;
    }
    if (inSpaces && haveBreak) breakNext = i;
    inSpaces = false;
    const std::int64_t after = pen + kerning + item.glyph->advance64;
    if (Round64(after) > boxWidth && any) {
      if (haveBreak) {
        lineEnd = breakEnd;
        next = breakNext;
      } else {
        lineEnd = next = i;
      }
      return;
    }
    pen = after;
    any = true;
  }
}

}  // namespace

void LayOutText(SizedFont& font, std::string_view text, std::int32_t boxWidth, LineAlignment alignment,
                TextLayout& layout, std::vector<std::int32_t>* carets) {
  font.ForgetGlyphsIfLarge();
  layout = {};
  const std::vector<Item> items = Decode(font, text);
  if (carets != nullptr) carets->assign(items.size() + 1, 0);
  std::int64_t lineTop = 0;
  bool firstInk = true;
  std::size_t paragraph = 0;
  while (true) {
    std::size_t paragraphEnd = paragraph;
    while (paragraphEnd < items.size() && !items[paragraphEnd].lineBreak) ++paragraphEnd;
    for (std::size_t start = paragraph;;) {
      std::size_t lineEnd = 0, next = 0;
      BreakLine(items, start, paragraphEnd, boxWidth, lineEnd, next);
      // The line's width first, for its alignment.
      std::int64_t pen = 0;
      bool any = false;
      for (std::size_t i = start; i < lineEnd; ++i) {
        if (items[i].glyph == nullptr) continue;
        pen += (any ? items[i].kerning64 : 0) + items[i].glyph->advance64;
        any = true;
      }
      const std::int32_t width = Round64(pen);
      std::int64_t offset = 0;
      if (boxWidth > 0 && alignment == LineAlignment::centre) offset = (std::int64_t{boxWidth} - width) >> 1;
      if (boxWidth > 0 && alignment == LineAlignment::right) offset = std::int64_t{boxWidth} - width;
      const std::int32_t lineX = Clamped(offset);
      layout.width = std::max(layout.width, width);
      pen = 0;
      any = false;
      const std::int32_t baseline = Clamped(lineTop + font.Ascent());
      for (std::size_t i = start; i < lineEnd; ++i) {
        const Item& item = items[i];
        if (item.glyph == nullptr) {
          if (carets != nullptr) (*carets)[i] = lineX + Round64(pen);
          continue;
        }
        pen += any ? item.kerning64 : 0;
        any = true;
        const std::int32_t x = lineX + Round64(pen);
        if (carets != nullptr) (*carets)[i] = x;
        const GlyphImage& g = *item.glyph;
        pen += g.advance64;
        if (g.width == 0) continue;
        layout.glyphs.push_back({&g, x + g.left, baseline + g.top});
        const std::int32_t left = x + g.left, top = baseline + g.top;
        if (firstInk) {
          layout.inkLeft = left;
          layout.inkTop = top;
          layout.inkRight = left + g.width;
          layout.inkBottom = top + g.height;
          firstInk = false;
        } else {
          layout.inkLeft = std::min(layout.inkLeft, left);
          layout.inkTop = std::min(layout.inkTop, top);
          layout.inkRight = std::max(layout.inkRight, left + g.width);
          layout.inkBottom = std::max(layout.inkBottom, top + g.height);
        }
      }
      // The spaces at a wrap stand at the line's end, as does the line break.
      if (carets != nullptr) {
        for (std::size_t i = lineEnd; i < next; ++i) (*carets)[i] = lineX + width;
        if (next == paragraphEnd) (*carets)[paragraphEnd] = lineX + width;
      }
      ++layout.lines;
      lineTop += font.LineHeight();
      if (next >= paragraphEnd) break;
      start = next;
    }
    if (paragraphEnd >= items.size()) break;
    paragraph = paragraphEnd + 1;
  }
  layout.height = Clamped(static_cast<std::int64_t>(layout.lines - 1) * font.LineHeight() + font.Ascent() + font.Descent());
}

}  // namespace vantor::platform
