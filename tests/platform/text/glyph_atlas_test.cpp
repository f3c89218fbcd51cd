// The glyph atlas the browser build draws its text from, held against the font it was baked
// from: every character, and lines where glyphs meet, kerning-free as solid text is, must give the
// same pixels through the atlas as through SDL2_ttf, and measure the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/glyph_atlas.h"
#include "platform/text/text_raster.h"

namespace {

namespace platform = vantor::platform;

constexpr std::uint16_t kPaper = 0x1234;
constexpr COLORREF kInk = 0x00FFFFFF;

std::vector<std::uint16_t> Draw(const std::string& text, int x, int y, int width, int height) {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height, kPaper);
  const platform::PixelBuffer target{pixels.data(), width, height, width * 2, 0xF800, 0x07E0, 0x001F};
  platform::RasterizeText(target, x, y, text.data(), static_cast<std::int32_t>(text.size()), kInk);
  return pixels;
}

struct Rendering {
  std::vector<std::uint16_t> pixels;
  std::int32_t width = 0, height = 0;
};

// The same text through the font and through the atlas.
std::pair<Rendering, Rendering> BothWays(const std::string& text, int x, int y) {
  constexpr int kWidth = 160, kHeight = 24;
  std::pair<Rendering, Rendering> both;
  for (Rendering* r : {&both.first, &both.second}) {
    platform::UseGlyphAtlas(r == &both.first ? nullptr : &platform::BakedGlyphAtlas());
    r->pixels = Draw(text, x, y, kWidth, kHeight);
    platform::MeasureText(text.data(), static_cast<std::int32_t>(text.size()), r->width, r->height);
  }
  platform::UseGlyphAtlas(nullptr);
  return both;
}

int Ink(const std::vector<std::uint16_t>& pixels) {
  int count = 0;
  for (std::uint16_t p : pixels) count += p != kPaper ? 1 : 0;
  return count;
}

TEST(GlyphAtlas, EveryCharacterDrawsAndMeasuresAsTheFont) {
  int inked = 0;
  for (int byte = 1; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    const auto [font, atlas] = BothWays(text, 4, 3);
    EXPECT_EQ(font.pixels, atlas.pixels) << "character 0x" << std::hex << byte;
    EXPECT_EQ(font.width, atlas.width) << "character 0x" << std::hex << byte;
    EXPECT_EQ(font.height, atlas.height) << "character 0x" << std::hex << byte;
    inked += Ink(font.pixels) > 0 ? 1 : 0;
  }
  // Most of the code page has ink; a comparison of empty pictures would prove nothing.
  EXPECT_GT(inked, 180);
}

TEST(GlyphAtlas, LinesAndClippedTextDrawAsTheFont) {
  const struct {
    const char* text;
    int x, y;
  } cases[] = {
      {"Frame: 599", 10, 4},
      {"Elapsed Time: 12.345 secs", 2, 2},
      {"Caf\xE9 \x80 \xC4\xDF \xBF? {}[]|~", 0, 0},
      {"jjj ffi Wa To", -3, -5},   // cut at the left and the top
      {"The quick brown fox jumps over the lazy dog", 100, 14},  // cut at the right and bottom
  };
  for (const auto& c : cases) {
    const auto [font, atlas] = BothWays(c.text, c.x, c.y);
    EXPECT_GT(Ink(font.pixels), 0) << c.text;
    EXPECT_EQ(font.pixels, atlas.pixels) << c.text;
    EXPECT_EQ(font.width, atlas.width) << c.text;
  }
}

}  // namespace
