// The glyph cache behind text output.
//
// Each byte value is rendered once with TTF_RenderGlyph_Solid, which gives a surface one line
// high with the glyph on the font's baseline. Its ink is kept as horizontal runs, so a line of
// text is drawn by filling a few dozen short runs. The layout is SDL2_ttf's own for solid text:
// each glyph at the sum of the advances before it, and the whole line moved right when a glyph
// would reach left of the start (a negative left bearing). That gives exactly the pixels of
// TTF_RenderText_Solid.
//
// Where there is no font library (the browser build), the glyphs come from an atlas baked from
// the same font at build time (platform/text/glyph_atlas.h), which holds exactly these runs and
// metrics; a desktop program can be given an atlas too, so that the two can be held side by side.
#include "platform/text/text_raster.h"

#if !defined(__EMSCRIPTEN__)
#include <SDL2/SDL_ttf.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/debugger.h"
#include "base/pixel_format.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/glyph_runs.h"

namespace vantor::platform {
namespace {

#if !defined(__EMSCRIPTEN__)
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kPointSize = 13;
#endif

// A glyph as drawn: its ink, rendered once from the font or taken from an atlas on first use.
struct Glyph : GlyphInk {
  bool ready = false;
};

struct Raster {
  bool tried = false;
  TTF_Font* font = nullptr;
#if defined(__EMSCRIPTEN__)
  const GlyphAtlas* atlas = &BakedGlyphAtlas();
#else
  const GlyphAtlas* atlas = nullptr;
#endif
  std::string file;
  std::string override;
  std::int32_t lineHeight = 0;
  std::array<Glyph, 256> glyphs{};
};

Raster& State() {
  static Raster raster;
  return raster;
}

#if !defined(__EMSCRIPTEN__)
bool Exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

// fontconfig's answer for the family "sans", when the usual file is missing.
std::string AskFontconfig() {
  std::FILE* pipe = popen("fc-match -f '%{file}' sans 2>/dev/null", "r");
  if (pipe == nullptr) return {};
  std::string answer;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) answer += buffer;
  pclose(pipe);
  return answer;
}

TTF_Font* Font() {
  Raster& r = State();
  if (r.tried) return r.font;
  r.tried = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    DebugLog.Write("TextOut: Unable to start the font renderer.\n", "");
    return nullptr;
  }
  r.file = !r.override.empty() ? r.override : Exists(kFontFile) ? std::string(kFontFile) : AskFontconfig();
  if (Exists(r.file)) r.font = TTF_OpenFont(r.file.c_str(), kPointSize);
  if (r.font == nullptr) {
    const std::string line = "TextOut: Unable to open the font \"" + r.file + "\"; text is not drawn.\n";
    DebugLog.Write(line.c_str(), "");
    return nullptr;
  }
  r.lineHeight = TTF_FontHeight(r.font);
  return r.font;
}
#endif

// Whether glyphs can be had: from the atlas when one is in use, else from the font.
bool Ready() {
  Raster& r = State();
  if (r.atlas != nullptr) {
    r.lineHeight = r.atlas->lineHeight;
    return true;
  }
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return Font() != nullptr;
#endif
}

void FromAtlas(const GlyphAtlas& atlas, unsigned char byte, Glyph& g) {
  const AtlasGlyph& source = atlas.glyphs[byte];
  g.drawable = source.drawable != 0;
  g.advance = source.advance;
  g.minX = source.minX;
  g.origin = source.origin;
  g.runs.assign(atlas.runs + source.firstRun, atlas.runs + source.firstRun + source.runCount);
}

const Glyph& GlyphOf(unsigned char byte) {
  Raster& r = State();
  Glyph& g = r.glyphs[byte];
  if (g.ready) return g;
  g.ready = true;
  if (r.atlas != nullptr) {
    FromAtlas(*r.atlas, byte, g);
    return g;
  }
#if defined(__EMSCRIPTEN__)
  return g;
#else
  RenderGlyphInk(r.font, byte, g);
  return g;
#endif
}

// Where the line's pen starts, relative to x: SDL2_ttf moves the line right by the furthest any
// glyph reaches left of its start.
std::int32_t LineShift(const char* text, std::int32_t length, std::int32_t& width) {
  std::int32_t pen = 0, lowest = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    const Glyph& g = GlyphOf(static_cast<unsigned char>(text[i]));
    if (!g.drawable) continue;
    lowest = std::min(lowest, pen + g.minX);
    pen += g.advance;
  }
  width = pen - lowest;
  return -lowest;
}

std::uint32_t FieldOf(std::uint32_t component, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  const int bits = __builtin_popcount(mask);
  const std::uint32_t top = bits <= 8 ? component >> (8 - bits) : component << (bits - 8);
  return (top << shift) & mask;
}

}  // namespace

std::uint16_t PackColor(COLORREF color, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
  return static_cast<std::uint16_t>(FieldOf(color & 0xFF, redMask) | FieldOf((color >> 8) & 0xFF, greenMask) |
                                    FieldOf((color >> 16) & 0xFF, blueMask));
}

bool RasterizeText(const PixelBuffer& target, std::int32_t x, std::int32_t y, const char* text, std::int32_t length,
                   COLORREF color) {
  if (!Ready()) return false;
  if (target.pixels == nullptr || text == nullptr) return false;
  std::uint32_t rm = target.redMask, gm = target.greenMask, bm = target.blueMask;
  if ((rm | gm | bm) == 0) {
    rm = static_cast<std::uint32_t>(displayFormat.redMask);
    gm = static_cast<std::uint32_t>(displayFormat.greenMask);
    bm = static_cast<std::uint32_t>(displayFormat.blueMask);
  }
  const std::uint16_t value = PackColor(color, rm, gm, bm);
  std::int32_t width = 0;
  std::int64_t pen = static_cast<std::int64_t>(x) + LineShift(text, length, width);
  for (std::int32_t i = 0; i < length; ++i) {
    const Glyph& g = GlyphOf(static_cast<unsigned char>(text[i]));
    if (!g.drawable) continue;
    const std::int64_t left = pen - g.origin;
    for (const AtlasRun& run : g.runs) {
      const std::int64_t row = static_cast<std::int64_t>(y) + run.y;
      if (row < 0 || row >= target.height) continue;
      const std::int64_t from = std::max<std::int64_t>(left + run.x, 0);
      const std::int64_t to = std::min<std::int64_t>(left + run.x + run.length, target.width);
      if (from >= to) continue;
      std::uint16_t* pixels = target.Row(static_cast<std::int32_t>(row));
      std::fill(pixels + from, pixels + to, value);
    }
    pen += g.advance;
  }
  return true;
}

bool MeasureText(const char* text, std::int32_t length, std::int32_t& width, std::int32_t& height) {
  width = height = 0;
  if (!Ready() || text == nullptr) return false;
  LineShift(text, length, width);
  height = State().lineHeight;
  return true;
}

const char* TextFontFile() {
  if (!Ready()) return nullptr;
  const Raster& r = State();
  return r.atlas != nullptr ? r.atlas->source : r.file.c_str();
}

void UseGlyphAtlas(const GlyphAtlas* atlas) {
  Raster& r = State();
  r.atlas = atlas;
  r.glyphs = {};
}

void ResetTextRaster(const char* file) {
  Raster& r = State();
#if !defined(__EMSCRIPTEN__)
  if (r.font != nullptr) TTF_CloseFont(r.font);
#endif
  r.font = nullptr;
  r.tried = false;
  r.file.clear();
  r.override = file != nullptr ? file : "";
  r.glyphs = {};
}

}  // namespace vantor::platform
