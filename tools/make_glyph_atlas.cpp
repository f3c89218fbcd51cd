// Bakes the text font into a glyph atlas: C++ source holding, for every byte of the Windows-1252
// code page, the glyph's metrics and its ink as horizontal runs (platform/text/glyph_atlas.h). A
// program built without a font library (the browser build) draws its text from this data and so
// shows exactly the pixels the desktop renders from the font.
//
// The glyphs are rendered as the text rasterizer renders them (platform/text/text_raster.cpp): solid,
// one glyph at a time with TTF_RenderGlyph_Solid, any non-zero pixel being ink. A desktop test
// draws every character through both and compares the pixels, so the two cannot drift apart.
//
//   make_glyph_atlas FONT.ttf POINT_SIZE OUTPUT.cpp
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the other bytes are their own code points (0 where the
// code page has no character).
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

struct Run {
  int y, x, length;
};

struct Glyph {
  bool drawable = false;
  int advance = 0, minX = 0, origin = 0;
  std::vector<Run> runs;
};

std::uint16_t CodePoint(int byte) { return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte; }

Glyph Render(TTF_Font* font, int byte) {
  Glyph g;
  const std::uint16_t ch = CodePoint(byte);
  if (ch < 0x20) return g;  // control characters take no room
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics(font, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return g;
  g.advance = advance;
  g.minX = minX;
  g.origin = std::max(0, -minX);
  SDL_Surface* surface = TTF_RenderGlyph_Solid(font, ch, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return g;
  g.drawable = true;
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
      g.runs.push_back({y, x, end - x});
      x = end;
    }
  }
  SDL_FreeSurface(surface);
  return g;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_glyph_atlas FONT.ttf POINT_SIZE OUTPUT.cpp\n");
    return 2;
  }
  const std::string fontFile = argv[1];
  const int pointSize = std::atoi(argv[2]);
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "make_glyph_atlas: cannot start SDL2_ttf: %s\n", TTF_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pointSize);
  if (font == nullptr) {
    std::fprintf(stderr, "make_glyph_atlas: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
    return 1;
  }
  std::vector<Glyph> glyphs;
  for (int byte = 0; byte < 256; ++byte) glyphs.push_back(Render(font, byte));
  const int lineHeight = TTF_FontHeight(font);
  TTF_CloseFont(font);
  TTF_Quit();

  const std::string out = argv[3];
  const std::string partial = out + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "w");
  if (file == nullptr) {
    std::fprintf(stderr, "make_glyph_atlas: cannot write %s\n", partial.c_str());
    return 1;
  }
  std::fprintf(file, "// Made by tools/make_glyph_atlas from %s at %d points. Do not edit.\n", BaseName(fontFile).c_str(),
               pointSize);
  std::fprintf(file, "#include \"platform/text/glyph_atlas.h\"\n\nnamespace vantor::platform {\nnamespace {\n\n");
  std::fprintf(file, "constexpr AtlasRun kRuns[] = {\n");
  std::size_t total = 0;
  for (const Glyph& g : glyphs) {
    for (const Run& run : g.runs) {
      std::fprintf(file, "{%d,%d,%d},", run.y, run.x, run.length);
      if (++total % 12 == 0) std::fprintf(file, "\n");
    }
  }
  if (total == 0) std::fprintf(file, "{0,0,0}");
  std::fprintf(file, "};\n\nconstexpr AtlasGlyph kGlyphs[256] = {\n");
  std::size_t first = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const Glyph& g = glyphs[byte];
    std::fprintf(file, "{%d,%d,%d,%d,%zu,%zu},  // 0x%02X\n", g.drawable ? 1 : 0, g.advance, g.minX, g.origin, first,
                 g.runs.size(), byte);
    first += g.runs.size();
  }
  std::fprintf(file, "};\n\n}  // namespace\n\n");
  std::fprintf(file,
               "const GlyphAtlas& BakedGlyphAtlas() {\n"
               "  static const GlyphAtlas atlas{%d, kGlyphs, kRuns, \"%s %d pt\"};\n"
               "  return atlas;\n}\n\n}  // namespace vantor::platform\n",
               lineHeight, BaseName(fontFile).c_str(), pointSize);
  if (std::fclose(file) != 0 || std::rename(partial.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "make_glyph_atlas: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("make_glyph_atlas: %s: 256 glyphs, %zu runs, line height %d\n", out.c_str(), total, lineHeight);
  return 0;
}
