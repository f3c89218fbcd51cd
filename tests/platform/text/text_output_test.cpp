// Text output through a device context: real glyphs, one exact colour, transparent, clipped.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <string>
#include <vector>

#include "base/debugger.h"
#include "platform/api/device_context.h"
#include "platform/api/gdi.h"
#include "platform/text/text_raster.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace platform = vantor::platform;

constexpr std::uint16_t kPaper = 0x1234;  // what the target held before: must stay wherever no ink is

// The three channel masks of one 16-bit pixel layout. They go into the target's buffer, and the
// tests also derive expected pixel values from them.
struct Masks {
  const char* name;
  std::uint32_t red, green, blue;
};
const Masks k565{"565", 0xF800, 0x07E0, 0x001F};
const Masks k555{"555", 0x7C00, 0x03E0, 0x001F};

// A target of width × height pixels inside rows two pixels longer (the padding must stay).
struct Target {
  // The buffer keeps a raw pointer into this vector and the destructor closes the handle, so the
  // vector must not be resized and a Target must not be copied.
  std::vector<std::uint16_t> memory;
  platform::PixelBuffer buffer;
  HDC dc = nullptr;

  Target(int width, int height, const Masks& m) : memory(static_cast<std::size_t>((width + 2) * height), kPaper) {
    // The pitch is in bytes: a 120-pixel target has rows of 122 pixels, 244 bytes. At() indexes
    // whole pixels, so it uses width + 2 without the factor of two.
    buffer = {memory.data(), width, height, (width + 2) * 2, m.red, m.green, m.blue};
    platform::DeviceContext context;
    context.target = buffer;
    dc = platform::OpenDeviceContext(context);
  }
  ~Target() { platform::CloseDeviceContext(dc); }
  // Nothing is range-checked; x may be width or width + 1, which is how a test reads the row
  // padding.
  std::uint16_t At(int x, int y) const { return memory[static_cast<std::size_t>(y * (buffer.width + 2) + x)]; }
};

// Where SDL2_ttf's own solid rendering of the whole line puts ink, at (x, y) on a width × height
// area: the reference for our glyph cache.
std::vector<bool> ReferenceInk(const std::string& text, int x, int y, int width, int height) {
  std::vector<bool> ink(static_cast<std::size_t>(width * height), false);
  TTF_Font* font = TTF_OpenFont(platform::TextFontFile(), 13);
  // EXPECT and an explicit return, because the ASSERT macros only work in functions returning
  // void.
  EXPECT_NE(font, nullptr);
  if (font == nullptr) return ink;
  // SDL2_ttf reads these bytes as Latin-1, which agrees with Windows-1252 except for 0x80 to 0x9F.
  // Text compared against this reference must stay out of that range; HighBytesAreWindows1252
  // covers it without a reference.
  SDL_Surface* line = TTF_RenderText_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  EXPECT_NE(line, nullptr);
  for (int ly = 0; line != nullptr && ly < line->h; ++ly) {
    for (int lx = 0; lx < line->w; ++lx) {
      const int fx = x + lx, fy = y + ly;
      // Solid rendering gives one byte per pixel, with 0 as background. Rows are stepped by pitch,
      // which can be larger than the width.
      const bool set = static_cast<const std::uint8_t*>(line->pixels)[ly * line->pitch + lx] != 0;
      // Ink outside the area is dropped, not wrapped: with x = -30, column 30 of the line is the
      // first to land, at 0.
      if (set && fx >= 0 && fx < width && fy >= 0 && fy < height) ink[static_cast<std::size_t>(fy * width + fx)] = true;
    }
  }
  SDL_FreeSurface(line);
  TTF_CloseFont(font);
  return ink;
}

// Resets the raster on both sides of each test, so the font path set by
// AMissingFontIsLoggedNotACrash cannot reach the next one.
class TextOutput : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    platform::ResetTextRaster();
  }
  void TearDown() override {
    platform::ResetTextRaster();
    SimTest::TearDown();
  }
};

TEST_F(TextOutput, UsesDejaVuSansWithASixteenPixelLine) {
  ASSERT_NE(platform::TextFontFile(), nullptr);
  EXPECT_NE(std::string(platform::TextFontFile()).find("DejaVuSans"), std::string::npos);
  std::int32_t w = 0, h = 0;
  // OpaqueModeFillsTheLineBoxWhite relies on this same 73 × 16 box.
  ASSERT_TRUE(platform::MeasureText("Frame: 599", 10, w, h));
  EXPECT_EQ(w, 73);
  EXPECT_EQ(h, 16);
}

struct InkCase {
  const char* text;
  int x, y;
};

class TextInk : public TextOutput, public ::testing::WithParamInterface<std::tuple<InkCase, Masks>> {};

TEST_P(TextInk, MatchesSolidRenderingInTheExactColour) {
  const auto& [c, masks] = GetParam();
  constexpr int kW = 120, kH = 40;
  Target target(kW, kH, masks);
  // The setter returns the previous mode, so this also checks that a new context starts opaque.
  EXPECT_EQ(SetBkMode(target.dc, TRANSPARENT), OPAQUE);
  SetTextColor(target.dc, 0x0000FF);  // pure red
  const std::string text = c.text;
  EXPECT_EQ(TextOutA(target.dc, c.x, c.y, text.c_str(), static_cast<int>(text.size())), 1);

  // Full red sets every bit of the red field, so the expected pixel is the mask itself: 0xF800 or
  // 0x7C00.
  const std::uint16_t red = static_cast<std::uint16_t>(masks.red);
  const std::vector<bool> want = ReferenceInk(text, c.x, c.y, kW, kH);
  int inked = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint16_t expected = want[static_cast<std::size_t>(y * kW + x)] ? red : kPaper;
      // ASSERT stops at the first wrong pixel; a shifted line would otherwise report a large share
      // of the 4800.
      ASSERT_EQ(target.At(x, y), expected) << "\"" << text << "\" at (" << c.x << ", " << c.y << "), pixel (" << x
                                           << ", " << y << ")";
      inked += expected == red;
    }
    ASSERT_EQ(target.At(kW, y), kPaper) << "row padding, row " << y;
    ASSERT_EQ(target.At(kW + 1, y), kPaper) << "row padding, row " << y;
  }
  // Two blank areas would also compare equal, so lines that start well inside must show real ink.
  // The starts at (-30, -7), (200, 0) and (0, -16) are exempt.
  if (c.x >= 0 && c.x < kW - 20 && c.y >= 0 && c.y < kH - 8) {
    EXPECT_GT(inked, 20);
  }
}

// Eight lines times two layouts. The later positions test clipping: left and top, then right and
// bottom (80 + 73 passes 120, 30 + 16 passes 40), then wholly right, and wholly above, since 16
// rows from -16 end at -1.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextInk,
    ::testing::Combine(::testing::Values(InkCase{"Frame: 599", 5, 10}, InkCase{"Time: 1234 ms", 0, 0},
                                         InkCase{"AVAWAY gjpq_|", 3, 20}, InkCase{"caf\xE9 \xB5\xFC 100%", 1, 2},
                                         InkCase{"Frame: 599", -30, -7}, InkCase{"Frame: 599", 80, 30},
                                         InkCase{"Frame: 599", 200, 0}, InkCase{"Frame: 599", 0, -16}),
                       ::testing::Values(k565, k555)));

TEST_F(TextOutput, ColoursKeepTheTopBitsOfEachComponent) {
  // A colour is 0x00BBGGRR; each component keeps its top 5 bits (6 for green on 5-6-5).
  struct Ink {
    COLORREF colour;
    std::uint16_t in565, in555;
  };
  // For 0x080808, five bits keep 8 >> 3 = 1 and six bits keep 8 >> 2 = 2, giving 0x0800 + 0x0040 +
  // 1 = 0x0841, or 0x0421 on 5-5-5.
  const Ink kInks[] = {
      {0x000000, 0x0000, 0x0000}, {0xFFFFFF, 0xFFFF, 0x7FFF}, {0x080808, 0x0841, 0x0421},
      {0x00FF00, 0x07E0, 0x03E0}, {0xFF0000, 0x001F, 0x001F},
      // red 0x56 → 01010, green 0x34 → 001101 or 00110, blue 0x12 → 00010
      {0x123456, 0x51A2, 0x28C2},
  };
  for (const Masks& m : {k565, k555}) {
    Target target(80, 16, m);
    SetBkMode(target.dc, TRANSPARENT);
    for (const Ink& ink : kInks) {
      SetTextColor(target.dc, ink.colour);
      TextOutA(target.dc, 0, 0, "H", 1);
      // Pixel (2, 8) must lie in a stem of the H. Each colour overwrites the last one there, so
      // the target needs no clearing. The layout is told by mask value because the loop runs over
      // copies.
      EXPECT_EQ(target.At(2, 8), m.red == k565.red ? ink.in565 : ink.in555)
          << m.name << " colour 0x" << std::hex << ink.colour;
    }
  }
  EXPECT_EQ(platform::PackColor(0xFFFFFF, 0xF800, 0x07E0, 0x001F), 0xFFFF);
  EXPECT_EQ(platform::PackColor(0x080808, 0xF800, 0x07E0, 0x001F), 0x0841);
  EXPECT_EQ(platform::PackColor(0x080808, 0x7C00, 0x03E0, 0x001F), 0x0421);
  EXPECT_EQ(platform::PackColor(0x0000FF, 0x7C00, 0x03E0, 0x001F), 0x7C00);
  EXPECT_EQ(platform::PackColor(0xFF0000, 0xF800, 0x07E0, 0x001F), 0x001F);
}

TEST_F(TextOutput, HighBytesAreWindows1252) {
  // 0x80 is the euro sign in the code page (a control character in Latin-1).
  Target euro(20, 16, k565), latin(20, 16, k565);
  SetBkMode(euro.dc, TRANSPARENT);
  SetBkMode(latin.dc, TRANSPARENT);
  TextOutA(euro.dc, 0, 0, "\x80", 1);
  int inked = 0;
  for (std::uint16_t p : euro.memory) inked += p != kPaper;
  EXPECT_GT(inked, 10);
  TextOutA(latin.dc, 0, 0, "\x81\x01\n", 3);  // no character in the code page, and controls
  for (std::uint16_t p : latin.memory) ASSERT_EQ(p, kPaper);
}

// Sets no background mode or colour, so it tests the defaults. Drawn at (2, 1), the box covers x 2
// to 74 and y 1 to 16; the checks take its corners and the first pixels beyond.
TEST_F(TextOutput, OpaqueModeFillsTheLineBoxWhite) {
  Target target(100, 20, k565);
  SetTextColor(target.dc, 0x000000);
  EXPECT_EQ(TextOutA(target.dc, 2, 1, "Frame: 599", 10), 1);
  EXPECT_EQ(target.At(2, 1), 0xFFFF);
  EXPECT_EQ(target.At(74, 16), 0xFFFF);
  EXPECT_EQ(target.At(75, 16), kPaper);
  EXPECT_EQ(target.At(2, 17), kPaper);
}

TEST_F(TextOutput, EmptyTextAndBadHandlesDrawNothing) {
  Target target(40, 16, k565);
  EXPECT_EQ(TextOutA(target.dc, 0, 0, "", 0), 1);
  EXPECT_EQ(TextOutA(target.dc, 0, 0, nullptr, 0), 1);
  HDC dead = target.dc;
  platform::CloseDeviceContext(dead);
  // Each call has its own failure value: 0 is no background mode, but it is a valid colour
  // (black), hence CLR_INVALID.
  EXPECT_EQ(TextOutA(dead, 0, 0, "Hi", 2), 0);
  EXPECT_EQ(SetBkMode(dead, TRANSPARENT), 0);
  EXPECT_EQ(SetTextColor(dead, 0), CLR_INVALID);
  for (std::uint16_t p : target.memory) ASSERT_EQ(p, kPaper);
  // The destructor closes whatever dc holds, so it gets a live handle in place of the one already
  // closed.
  target.dc = platform::OpenDeviceContext(platform::DeviceContext{});
}

// Each setter returns the value it replaces, which shows what the context stored; the first colour
// is black.
TEST_F(TextOutput, ContextKeepsModeAndColour) {
  Target target(40, 16, k565);
  EXPECT_EQ(SetTextColor(target.dc, 0x123456), 0u);
  EXPECT_EQ(SetTextColor(target.dc, 0x00FF00), 0x123456u);
  EXPECT_EQ(SetBkMode(target.dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(target.dc, TRANSPARENT), TRANSPARENT);
}

TEST_F(TextOutput, AMissingFontIsLoggedNotACrash) {
  // The log must be open before the first draw, which is when the message is expected.
  DebugLog.Open("debug.txt");
  platform::ResetTextRaster("/nonexistent/NoSuchFont.ttf");
  Target target(40, 16, k565);
  SetBkMode(target.dc, TRANSPARENT);
  EXPECT_EQ(TextOutA(target.dc, 0, 0, "Hi", 2), 0);
  EXPECT_EQ(TextOutA(target.dc, 0, 0, "Hi", 2), 0);
  for (std::uint16_t p : target.memory) ASSERT_EQ(p, kPaper);
  EXPECT_EQ(DebugText(),
            "TextOut: Unable to open the font \"/nonexistent/NoSuchFont.ttf\"; text is not drawn.\n  ")
      << "one line, however often text is drawn";
}

// The injected failure covers one call and leaves the pixels alone; the next draw succeeds, unlike
// with a missing font, where the second draw fails too.
TEST_F(TextOutput, FailuresAskedOfTheDriver) {
  Target target(40, 16, k565);
  vantor::sim::FailCall("TextOutA", 0, 1);
  EXPECT_EQ(TextOutA(target.dc, 0, 0, "Hi", 2), 0);
  for (std::uint16_t p : target.memory) ASSERT_EQ(p, kPaper);
  EXPECT_EQ(TextOutA(target.dc, 0, 0, "Hi", 2), 1);
}

}  // namespace
