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
// the same font at build time (platform/glyph_atlas.h), which holds exactly these runs and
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

namespace vantor::platform {
namespace {

#if !defined(__EMSCRIPTEN__)
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kPointSize = 13;

// Bytes 0x80 to 0x9F of Windows-1252; the other bytes are their own code points (0 where the
// code page has no character).
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
#endif

struct Run {
  std::int16_t y, x, length;  // x from the glyph's surface origin
};

struct Glyph {
  bool ready = false;
  bool drawable = false;   // a printable character the font renders
  std::int32_t advance = 0;
  std::int32_t minX = 0;    // left bearing
  std::int32_t origin = 0;  // where the pen stands in the glyph's surface
  std::vector<Run> runs;
};

#if defined(__EMSCRIPTEN__)
struct TTF_Font;
#endif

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
  g.runs.clear();
  for (std::uint32_t i = 0; i < source.runCount; ++i) {
    const AtlasRun& run = atlas.runs[source.firstRun + i];
    g.runs.push_back({run.y, run.x, run.length});
  }
}

#if !defined(__EMSCRIPTEN__)
std::uint16_t CodePoint(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte; }
#endif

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
  const std::uint16_t ch = CodePoint(byte);
  if (ch < 0x20 || r.font == nullptr) return g;  // control characters take no room
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics(r.font, ch, &minX, &maxX, &minY, &maxY, &advance) != 0) return g;
  g.advance = advance;
  g.minX = minX;
  g.origin = std::max(0, -minX);
  SDL_Surface* surface = TTF_RenderGlyph_Solid(r.font, ch, SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return g;
  g.drawable = true;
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
      g.runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), static_cast<std::int16_t>(end - x)});
      x = end;
    }
  }
  SDL_FreeSurface(surface);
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
    for (const Run& run : g.runs) {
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
