// Blending laid-out glyphs into a frame view, held to a plain model: each field moves to the
// nearest value of colour × a + frame × (1 − a), a being coverage × opacity, in both layouts,
// kept to the clip rectangle, with the pixel's unused bit left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/text_blend_rows_internal.h"
#include "engine/text_draw_internal.h"
#include "platform/text/font_face.h"
#include "platform/text/text_layout.h"

namespace {

namespace platform = vantor::platform;

// The order is masks, shifts, bit counts, each as red, green, blue.
constexpr PixelFormat k565{0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
constexpr PixelFormat k555{0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5};

// The model, one pixel and one field at a time, in floating point.
std::uint16_t Model(std::uint16_t pixel, const PixelFormat& f, const int rgb[3], double a) {
  const std::int32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
  const std::int32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const std::int32_t bits[3] = {f.redBits, f.greenBits, f.blueBits};
  // Keeps the bits outside all three masks: 0x8000 in 555, none in 565.
  std::uint16_t out = pixel & static_cast<std::uint16_t>(~(f.redMask | f.greenMask | f.blueMask));
  for (int i = 0; i < 3; ++i) {
    // Only the low 8 bits of a colour count, and their top bits fill the field: 300 becomes 44,
    // and in a 5-bit field 44 >> 3 = 5.
    const double colour = (rgb[i] & 0xFF) >> (8 - bits[i]);
    const double frame = (pixel & masks[i]) >> shifts[i];
    // Rounds once, after mixing: colour 31 over frame 0 at a = 128/255 is 15.56, stored as 16.
    out |= static_cast<std::uint16_t>(std::lround(colour * a + frame * (1 - a)) << shifts[i]);
  }
  return out;
}

// Blends the same two lines of text for every mix of layout, colour and opacity, and builds the
// expected frame beside it with the model.
TEST(TextBlend, EveryPixelFollowsTheModel) {
  std::string why;
  platform::SizedFont font(platform::OpenFontFace(platform::DefaultFontFile(), why), 23);
  platform::TextLayout layout;
  platform::LayOutText(font, "Blend Ag& WAVE\nfij", 0, platform::LineAlignment::left, layout);
  // Without glyphs both frames would stay equal and the test would prove nothing.
  ASSERT_GT(layout.glyphs.size(), 10u);
  constexpr int kWidth = 120, kHeight = 60, kStride = 128;
  std::mt19937 random(2027);
  // The last colour lies outside 0 to 255 on purpose, to cover the wrapping to 8 bits.
  const int colours[][3] = {{255, 255, 255}, {0, 0, 0}, {255, 128, 0}, {13, 200, 77}, {0x1FF, -1, 300}};
  int compared = 0;
  for (const PixelFormat& format : {k565, k555}) {
    for (const auto& rgb : colours) {
      for (const int opacity : {1, 77, 128, 254, 255, 400, -5}) {
        std::vector<std::uint16_t> frame(static_cast<std::size_t>(kStride) * kHeight);
        for (auto& p : frame) p = static_cast<std::uint16_t>(random());
        std::vector<std::uint16_t> expected = frame;
        vantor::FrameView view;
        view.pixels = frame.data();
        // The pitch is in bytes, two per pixel. Rows are 128 pixels apart but only 120 wide, which
        // leaves 8 that must not change.
        view.pitch = kStride * 2;
        view.width = kWidth;
        view.height = kHeight;
        // Left, top, right and bottom, all inclusive. The text starts at x = 5, so the left edge
        // can cut into it.
        view.clip = {7, 2, 100, 50};
        view.format = format;
        const int x = 5, y = 3;
        vantor::detail::BlendLayout(view, layout, x, y, rgb[0], rgb[1], rgb[2], opacity);
        const double strength = std::clamp(opacity, 0, 255);
        for (const platform::PlacedGlyph& g : layout.glyphs) {
          for (int row = 0; row < g.glyph->height; ++row) {
            for (int col = 0; col < g.glyph->width; ++col) {
              const int fx = x + g.x + col, fy = y + g.y + row;
              if (fx < 7 || fx > 100 || fy < 2 || fy > 50) continue;
              const double c = g.glyph->coverage[static_cast<std::size_t>(row) * g.glyph->width + col];
              if (c == 0) continue;
              // Coverage times opacity is rounded to a whole step of 1/255 before mixing: 200 at
              // opacity 128 gives 100.39, so a = 100/255.
              const double a = std::lround(c * strength / 255) / 255.0;
              // Updated in place, glyph by glyph in layout order, so a pixel shared by two glyphs
              // is blended twice.
              std::uint16_t& p = expected[static_cast<std::size_t>(fy) * kStride + fx];
              p = Model(p, format, rgb, a);
              ++compared;
            }
          }
        }
        // Compares the entire buffer, including the row padding and everything outside the clip.
        ASSERT_EQ(frame, expected) << "opacity " << opacity << ", colour " << rgb[0] << " " << rgb[1] << " " << rgb[2];
      }
    }
  }
  EXPECT_GT(compared, 10000);
}

TEST(TextBlend, AViewWithoutPixelsOrOutsideTheFrameIsLeftAlone) {
  std::string why;
  platform::SizedFont font(platform::OpenFontFace(platform::DefaultFontFile(), why), 30);
  platform::TextLayout layout;
  platform::LayOutText(font, "Edge", 0, platform::LineAlignment::left, layout);
  vantor::FrameView none;
  vantor::detail::BlendLayout(none, layout, 0, 0, 255, 255, 255, 255);  // nothing to write: no crash
  // A clip rectangle larger than the frame is kept to the frame: rows of 40 in a stride of 48,
  // whose last 8 pixels of each row must stay.
  std::vector<std::uint16_t> frame(48 * 20, 0x1234);
  vantor::FrameView view;
  view.pixels = frame.data();
  view.pitch = 96;
  view.width = 40;
  view.height = 20;
  view.clip = {-100, -100, 1000, 1000};
  view.format = k565;
  // The offsets place the text partly or wholly past the left, top and right edges as well as
  // inside the frame.
  for (const int x : {-30, -10, 0, 20, 35}) {
    for (const int y : {-25, -5, 5}) vantor::detail::BlendLayout(view, layout, x, y, 255, 0, 0, 255);
  }
  int changed = 0;
  for (int row = 0; row < 20; ++row) {
    for (int col = 0; col < 48; ++col) {
      const std::uint16_t p = frame[static_cast<std::size_t>(row) * 48 + col];
      if (col >= 40) {
        ASSERT_EQ(p, 0x1234) << col << "," << row;
      }
      changed += p != 0x1234;
    }
  }
  // Guards against a blend that clips everything away, which would also leave the padding intact.
  EXPECT_GT(changed, 0);
}

}  // namespace

namespace {

// The vector row loop against the plain one, on random rows of every length up to a few vectors.
TEST(TextBlend, TheVectorRowsGiveThePlainRowsPixels) {
  const vantor::detail::CoverageRow vector = vantor::detail::VectorCoverageRow();
  if (vector == nullptr) GTEST_SKIP() << "this build or processor has no vector rows";
  std::mt19937 random(99);
  int cases = 0;
  for (const bool layout555 : {false, true}) {
    // Starts at the empty row and takes every length up to 40, so whole vectors and all kinds of
    // leftover pixels occur.
    for (std::size_t count = 0; count <= 40; ++count) {
      for (int trial = 0; trial < 30; ++trial, ++cases) {
        // One spare element on each side of the row; the loops get a pointer to element 1.
        std::vector<std::uint16_t> pixels(count + 2);
        std::vector<std::uint8_t> coverage(count + 2);
        for (auto& p : pixels) p = static_cast<std::uint16_t>(random());
        // About a quarter of the values are forced to 0 and another quarter to 255, so fully clear
        // and fully covered pixels turn up often beside partial ones.
        for (auto& c : coverage) c = random() % 4 == 0 ? 0 : random() % 3 == 0 ? 255 : static_cast<std::uint8_t>(random());
        // The largest green value: 5 bits in 555, 6 bits in 565.
        const std::uint16_t top = layout555 ? 31 : 63;
        const vantor::detail::CoverageColour colour{static_cast<std::uint16_t>(random() % 32),
                                                    static_cast<std::uint16_t>(random() % (top + 1)),
                                                    static_cast<std::uint16_t>(random() % 32),
                                                    static_cast<std::uint16_t>(trial % 5 == 0 ? 255 : random() % 256), layout555};
        std::vector<std::uint16_t> byVector = pixels;
        vantor::detail::PlainCoverageRow(pixels.data() + 1, coverage.data() + 1, count, colour);
        vector(byVector.data() + 1, coverage.data() + 1, count, colour);
        // The spare elements are compared too, so a write past either end by just one of the loops
        // shows up.
        ASSERT_EQ(pixels, byVector) << "count " << count << ", 555 " << layout555;
      }
    }
  }
  // Two layouts, 41 lengths (0 to 40) and 30 trials each: 2460 cases.
  EXPECT_EQ(cases, 2 * 41 * 30);
}

}  // namespace
