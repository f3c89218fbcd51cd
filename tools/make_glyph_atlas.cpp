// Bakes the text font into a glyph atlas: C++ source holding, for every byte of the Windows-1252
// code page, the glyph's metrics and its ink as horizontal runs (platform/text/glyph_atlas.h). A
// program built without a font library (the browser build) draws its text from this data and so
// shows exactly the pixels the desktop renders from the font.
//
// The glyphs are rendered by the text rasterizer's own routine (platform/text/glyph_runs.cpp):
// solid, one glyph at a time with TTF_RenderGlyph_Solid, any non-zero pixel being ink. A desktop
// test also draws every character through both the atlas and the font and compares the pixels.
//
//   make_glyph_atlas FONT.ttf POINT_SIZE OUTPUT.cpp
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/glyph_runs.h"

namespace {

using vantor::platform::AtlasRun;
using vantor::platform::GlyphInk;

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
  std::vector<GlyphInk> glyphs(256);
  for (int byte = 0; byte < 256; ++byte) {
    vantor::platform::RenderGlyphInk(font, static_cast<unsigned char>(byte), glyphs[byte]);
  }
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
  for (const GlyphInk& g : glyphs) {
    for (const AtlasRun& run : g.runs) {
      std::fprintf(file, "{%d,%d,%d},", run.y, run.x, run.length);
      if (++total % 12 == 0) std::fprintf(file, "\n");
    }
  }
  if (total == 0) std::fprintf(file, "{0,0,0}");
  std::fprintf(file, "};\n\nconstexpr AtlasGlyph kGlyphs[256] = {\n");
  std::size_t first = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const GlyphInk& g = glyphs[byte];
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
