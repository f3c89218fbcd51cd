#include "platform/text/glyph_runs.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace vantor::platform {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the other bytes are their own code points.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

std::uint16_t CodePageCharacter(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

void RenderGlyphInk(TTF_Font* font, unsigned char byte, GlyphInk& ink) {
  ink = GlyphInk{};
  const std::uint16_t ch = CodePageCharacter(byte);
  if (ch < 0x20 || font == nullptr) return;  // control characters take no room
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics(font, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return;
  ink.advance = advance;
  ink.minX = minX;
  ink.origin = std::max(0, -minX);
  SDL_Surface* surface = TTF_RenderGlyph_Solid(font, ch, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return;
  ink.drawable = true;
  // Solid surfaces are 8 bits a pixel: index 0 is the background, anything else ink.
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      int end = x;
      while (end < surface->w && row[end] != 0) ++end;
      ink.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), static_cast<std::int16_t>(end - x)});
      x = end;
    }
  }
  SDL_FreeSurface(surface);
}

}  // namespace vantor::platform
