// The four image routines and the plot routine, pixel by pixel, in both display layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "images/image.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Layout;
using vantor::test::TestFrame;

// The index counts pixels while the buffer is addressed in bytes, hence the factor 2. The index is
// not checked, so it must stay below width × height.
void Set16(Image& image, int i, std::uint16_t v) { std::memcpy(image.pixels + 2 * i, &v, 2); }
std::uint16_t Get16(const Image& image, int i) {
  std::uint16_t v;
  std::memcpy(&v, image.pixels + 2 * i, 2);
  return v;
}

// --- Exact examples ----------------------------------------------------------------------------

struct PixelCase {
  Layout layout;
  std::uint8_t kind;
  std::uint16_t dest, source;
  std::uint8_t t;  // the alpha byte as prepared: 255 − opacity
  std::uint16_t expected;
};

class PixelRule : public vantor::test::SimTest, public ::testing::WithParamInterface<PixelCase> {
 protected:
  TestFrame frame;
};

// Draws a one-pixel image at (2, 1) of a 4 × 2 frame filled with dest. The target has a neighbour
// on its left and one above, so a write that strays there shows up as a changed pixel.
TEST_P(PixelRule, GivesThePixel) {
  const PixelCase& c = GetParam();
  frame.Attach(4, 2, c.layout, c.dest);
  Image image;
  image.CreateBlank(1, 1, c.kind);
  Set16(image, 0, c.source);
  if (image.alpha != nullptr) image.alpha[0] = c.t;
  std::int32_t result = 0;
  switch (c.kind) {
    case DRAW_PLAIN: result = Vantor.DrawPlain(2, 1, &image); break;
    case DRAW_MASKED: result = Vantor.DrawMasked(2, 1, &image); break;
    case DRAW_ALPHA: result = Vantor.DrawAlpha(2, 1, &image); break;
    default: result = Vantor.DrawAdditive(2, 1, &image); break;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(frame.At(2, 1), c.expected) << std::hex << "dest 0x" << c.dest << " source 0x" << c.source;
  EXPECT_EQ(frame.At(1, 1), c.dest) << "the neighbour is untouched";
  EXPECT_EQ(frame.At(2, 0), c.dest) << "the pixel above is untouched";
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

// In the 565 alpha row with t = 128 and source 0, 0xFFFF shrinks to blue 0x000F, green 0x03E0 and
// red 0x7800, together 0x7BEF; source 0x0821 on top of that gives 0x8410. In the additive row
// 0xF81F with 0x0821, red and blue overflow and stop at their maxima while green rises to 0x0020,
// giving 0xF83F. The 555 masked row shows that 0x8000 counts as a set pixel.
INSTANTIATE_TEST_SUITE_P(
    Examples, PixelRule,
    ::testing::Values(
        PixelCase{Layout::k565, DRAW_PLAIN, 0x1234, 0x0000, 0, 0x0000},
        PixelCase{Layout::k565, DRAW_MASKED, 0x1234, 0x0000, 0, 0x1234},
        PixelCase{Layout::k565, DRAW_MASKED, 0x1234, 0x0001, 0, 0x0001},
        PixelCase{Layout::k555, DRAW_MASKED, 0x7FFF, 0x8000, 0, 0x8000},
        PixelCase{Layout::k565, DRAW_ALPHA, 0xFFFF, 0x0000, 128, 0x7BEF},
        PixelCase{Layout::k565, DRAW_ALPHA, 0xFFFF, 0x1234, 255, 0xFFFF},
        PixelCase{Layout::k565, DRAW_ALPHA, 0xFFFF, 0x1234, 0, 0x1234},
        PixelCase{Layout::k565, DRAW_ALPHA, 0xFFFF, 0x0821, 128, 0x8410},
        PixelCase{Layout::k555, DRAW_ALPHA, 0x7FFF, 0x0000, 128, 0x3DEF},
        PixelCase{Layout::k555, DRAW_ALPHA, 0xFFFF, 0x0000, 128, 0x3DEF},  // bit 15 is no field
        PixelCase{Layout::k555, DRAW_ALPHA, 0x7FFF, 0x1234, 255, 0x7FFF},
        PixelCase{Layout::k565, DRAW_ADDITIVE, 0xF81F, 0x0821, 0, 0xF83F},
        PixelCase{Layout::k565, DRAW_ADDITIVE, 0xF81F, 0x0000, 0, 0xF81F},
        PixelCase{Layout::k565, DRAW_ADDITIVE, 0x8410, 0x8410, 0, 0xFFFF},
        PixelCase{Layout::k555, DRAW_ADDITIVE, 0x7C1F, 0x0421, 0, 0x7C3F},
        PixelCase{Layout::k555, DRAW_ADDITIVE, 0x8000, 0x0001, 0, 0x0001}));

struct PlotCase {
  Layout layout;
  // Field values as the display stores them, not 0 to 255: 31 is full red in both layouts, 63 is
  // full green in 565.
  std::int32_t r, g, b;
  std::uint16_t expected;
};

class PlotRule : public vantor::test::SimTest, public ::testing::WithParamInterface<PlotCase> {
 protected:
  TestFrame frame;
};

TEST_P(PlotRule, ShiftsTheFieldValuesIntoPlace) {
  const PlotCase& c = GetParam();
  frame.Attach(8, 4, c.layout, 0xAAAA);
  EXPECT_EQ(Vantor.DrawPixel(3, 2, c.r, c.g, c.b), 1);
  EXPECT_EQ(frame.At(3, 2), c.expected);
  EXPECT_EQ(frame.At(4, 2), 0xAAAA);
}

// With r = 1, g = 31, b = 32 in 555 the sum carries up to 0x0800, while OR would give 0x07E0, so
// this row tells the two apart. Red 32 in 565 becomes 0x10000, whose low 16 bits are 0.
INSTANTIATE_TEST_SUITE_P(Examples, PlotRule,
                         ::testing::Values(PlotCase{Layout::k555, 31, 31, 31, 0x7FFF},
                                           PlotCase{Layout::k565, 0, 63, 0, 0x07E0},
                                           PlotCase{Layout::k565, 31, 63, 31, 0xFFFF},
                                           PlotCase{Layout::k565, 31, 0, 0, 0xF800},
                                           PlotCase{Layout::k555, 0, 0, 32, 0x0020},     // summed, not masked
                                           PlotCase{Layout::k555, 1, 31, 32, 0x0400 + 0x03E0 + 0x0020},
                                           PlotCase{Layout::k565, 32, 0, 0, 0x0000}));  // cut to 16 bits

// Written with TEST_F, so it runs once without a parameter and must not call GetParam().
TEST_F(PlotRule, IgnoresPointsOutsideTheFrame) {
  frame.Attach(8, 4, Layout::k565, 0xAAAA);
  // The first four points miss one edge each by a single pixel; unchecked, (8, 0) would land on
  // (0, 1) in the next row. The last has extreme values, for which an offset computed before the
  // check would overflow. A point outside still returns 1.
  for (auto [x, y] : {std::pair{-1, 0}, {8, 0}, {0, -1}, {0, 4}, {INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(Vantor.DrawPixel(x, y, 31, 63, 31), 1) << x << ", " << y;
  }
  for (std::uint16_t p : frame.pixels) ASSERT_EQ(p, 0xAAAA);
  EXPECT_EQ(Vantor.DrawPixel(7, 3, 31, 63, 31), 1);
  EXPECT_EQ(frame.At(7, 3), 0xFFFF);
}

// --- The table: each routine at each edge, against a model of the frame -----------------------

// What the frame must look like: each frame pixel inside both the clip rectangle and the image's
// place gets the rule applied to the image pixel under it. Written point by point, with none of
// the routines' offset arithmetic.
std::uint16_t ModelPixel(std::uint8_t kind, std::uint16_t d, std::uint16_t s, std::uint32_t t, const PixelFormat& f) {
  switch (kind) {
    case DRAW_PLAIN: return s;
    case DRAW_MASKED: return s != 0 ? s : d;
    case DRAW_ALPHA: {
      // At t = 255 the destination must come back unchanged and the source is ignored. The formula
      // below would lose a step: a blue of 31 gives 31 × 255 >> 8 = 30.
      if (t == 255) return d;
      // Blue is the lowest field, so the shift drops its fraction off the end and no mask is
      // needed. Green and red leave fraction bits in the field below: 0x07E0 × 128 >> 8 is 0x03F0,
      // and the mask cuts it to 0x03E0.
      const std::uint32_t b = ((d & f.blueMask) * t) >> 8;
      const std::uint32_t g = (((d & f.greenMask) * t) >> 8) & f.greenMask;
      const std::uint32_t r = (((d & f.redMask) * t) >> 8) & f.redMask;
      // The source is added as it stands, without being scaled by its opacity here. The random
      // sources of the table can make the sum carry between fields and past bit 15; the cast wraps
      // it, and the routine has to match that.
      return static_cast<std::uint16_t>((b | g | r) + s);
    }
    default: {
      // Zero leaves the whole destination, including bit 15 in 555. With a nonzero source that bit
      // is lost, because no mask covers it: 0x8000 with 0x0001 gives 0x0001.
      if (s == 0) return d;
      std::uint32_t out = 0;
      for (std::uint32_t m : {f.redMask, f.greenMask, f.blueMask}) {
        // The fields are added in place, and a sum above its own mask means overflow. Red in 565
        // can reach 0x1F000, so 32 bits are needed before the clamp.
        const std::uint32_t sum = (s & m) + (d & m);
        out |= sum > m ? m : sum;
      }
      return static_cast<std::uint16_t>(out);
    }
  }
}

struct BlitCase {
  std::uint8_t kind;
  std::int32_t imageWidth, imageHeight;
  std::int32_t x, y;
  std::int32_t changedAtLeast;  // pixels the draw must change (0 for wholly outside)
};

class BlitTable : public vantor::test::SimTest, public ::testing::WithParamInterface<std::tuple<BlitCase, Layout>> {
 protected:
  TestFrame frame;
};

TEST_P(BlitTable, MatchesTheModelEverywhere) {
  const auto& [c, layout] = GetParam();
  constexpr int kW = 96, kH = 64;
  frame.Attach(kW, kH, layout);
  // Both corners are inclusive, which leaves columns 3 to 91 and rows 2 to 60 open. The inClip
  // test below repeats these bounds and must change with them.
  Vantor.SetClipRect(3, 2, kW - 5, kH - 4);  // the frame border outside the clip must stay
  std::mt19937 random(c.x * 131 + c.y * 7 + c.kind);
  for (auto& p : frame.pixels) p = static_cast<std::uint16_t>(random());

  Image image;
  image.CreateBlank(c.imageWidth, c.imageHeight, c.kind);
  const int count = c.imageWidth * c.imageHeight;
  for (int i = 0; i < count; ++i) {
    // One random number feeds the whole pixel from separate bits: 0 and 1 choose the holes, 4 to 6
    // force t to 0 or 255 in an eighth of the pixels each, 8 to 23 give the colour and 24 to 31
    // the general alpha byte.
    const std::uint32_t v = random();
    Set16(image, i, (v & 3) == 0 ? 0 : static_cast<std::uint16_t>(v >> 8));  // a quarter are holes
    if (image.alpha != nullptr) {
      const std::uint32_t a = (v >> 4) & 7;
      image.alpha[i] = a == 0 ? 0 : a == 1 ? 255 : static_cast<std::uint8_t>(v >> 24);
    }
  }
  const std::vector<std::uint16_t> before = frame.pixels;
  const PixelFormat f = displayFormat;

  std::int32_t result = 0;
  switch (c.kind) {
    case DRAW_PLAIN: result = Vantor.DrawPlain(c.x, c.y, &image); break;
    case DRAW_MASKED: result = Vantor.DrawMasked(c.x, c.y, &image); break;
    case DRAW_ALPHA: result = Vantor.DrawAlpha(c.x, c.y, &image); break;
    default: result = Vantor.DrawAdditive(c.x, c.y, &image); break;
  }
  EXPECT_EQ(result, 1);

  int changed = 0;
  for (int fy = 0; fy < kH; ++fy) {
    for (int fx = 0; fx < kW; ++fx) {
      const std::uint16_t d = before[static_cast<std::size_t>(fy * kW + fx)];
      std::uint16_t expected = d;
      const int ix = fx - c.x, iy = fy - c.y;
      const bool inClip = fx >= 3 && fx <= kW - 5 && fy >= 2 && fy <= kH - 4;
      if (inClip && ix >= 0 && ix < c.imageWidth && iy >= 0 && iy < c.imageHeight) {
        const int i = iy * c.imageWidth + ix;
        expected = ModelPixel(c.kind, d, Get16(image, i), image.alpha ? image.alpha[i] : 0, f);
      }
      ASSERT_EQ(frame.At(fx, fy), expected) << "frame pixel (" << fx << ", " << fy << ")";
      // A pixel that happens to receive its old value is not counted, so the minimum in the table
      // has to lie below the covered area.
      changed += frame.At(fx, fy) != d;
    }
  }
  EXPECT_GE(changed, c.changedAtLeast);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

// At x = -33 the last column of the 37 × 21 image lands on 3, the first inside the clip, and at
// -34 on 2, just outside; (91, 60) leaves one pixel in the far corner. That column and that pixel
// also get a minimum of 0, as chance may leave them unchanged.
std::vector<BlitCase> BlitCases() {
  std::vector<BlitCase> cases;
  struct Place {
    std::int32_t x, y, minChanged;
  };
  // For a 37 × 21 image on a clip of 3..91 × 2..60.
  const Place places[] = {{20, 20, 300},  {-10, -8, 100}, {70, -15, 50}, {-30, 50, 10},  {80, 55, 10},
                          {3, 2, 300},    {55, 40, 300},  {92, 10, 0},   {10, 61, 0},    {-34, 10, 0},
                          {-33, 10, 0},   {91, 60, 0}};
  for (std::uint8_t kind : {DRAW_PLAIN, DRAW_MASKED, DRAW_ALPHA, DRAW_ADDITIVE}) {
    for (const Place& p : places) cases.push_back({kind, 37, 21, p.x, p.y, p.minChanged});
    cases.push_back({kind, 1, 1, 40, 30, 0});
    cases.push_back({kind, 5, 3, -2, 59, 0});
    cases.push_back({kind, 96, 64, 0, 0, 1000});
  }
  return cases;
}

// A game may write a masked image's pixels straight into its buffer between draws (or through
// SetPixel): every draw must show the pixels as they are then, whatever a routine kept from an
// earlier draw. Drawn whole and cut by the clip, in both layouts.
class MaskedRedraw : public vantor::test::SimTest, public ::testing::WithParamInterface<Layout> {
 protected:
  TestFrame frame;
};

TEST_P(MaskedRedraw, ShowsThePixelsWrittenBetweenDraws) {
  constexpr int kW = 120, kH = 70, kSize = 40;
  frame.Attach(kW, kH, GetParam());
  Image image;
  image.CreateBlank(kSize, kSize, DRAW_MASKED);
  std::mt19937 random(7);
  // Coordinates are doubled so that the centre can lie between pixels: dx runs over the odd
  // numbers from -39 to 39. With radius 20 the top row has dy = -39, which leaves dx from -7 to 7,
  // eight pixels. The | 1 keeps a random colour from being 0 and so becoming a hole.
  auto disc = [&](int radius) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
        const bool inside = dx * dx + dy * dy < 4 * radius * radius;
        Set16(image, y * kSize + x, inside ? static_cast<std::uint16_t>(random() | 1) : 0);
      }
    }
  };
  const struct {
    int x, y;
  } places[] = {{10, 10}, {-13, 5}, {100, 40}, {30, -20}, {50, 20}};
  disc(20);
  for (int draw = 0; draw < 40; ++draw) {
    // Between draws: a new disc, single pixels set and cleared, a hole punched, a row filled.
    switch (draw % 5) {
      case 0: disc(8 + draw % 13); break;
      case 1: Set16(image, static_cast<int>(random() % (kSize * kSize)), 0); break;
      case 2: Set16(image, static_cast<int>(random() % (kSize * kSize)), 0x1234); break;
      case 3:
        for (int x = 0; x < kSize; ++x) Set16(image, (draw % kSize) * kSize + x, static_cast<std::uint16_t>(x + 1));
        break;
      default: image.SetPixel(static_cast<std::int32_t>(random() % kSize), 3, 1, 2, 3); break;
    }
    // Fresh noise under each draw, so that nothing left by the last one can pass for a correct
    // pixel.
    for (auto& p : frame.pixels) p = static_cast<std::uint16_t>(random());
    const std::vector<std::uint16_t> before = frame.pixels;
    // This is the same index as in the switch, so each kind of change is drawn at one fixed place.
    const auto& at = places[draw % 5];
    ASSERT_EQ(Vantor.DrawMasked(at.x, at.y, &image), 1);
    for (int fy = 0; fy < kH; ++fy) {
      for (int fx = 0; fx < kW; ++fx) {
        std::uint16_t expected = before[static_cast<std::size_t>(fy * kW + fx)];
        const int ix = fx - at.x, iy = fy - at.y;
        if (ix >= 0 && ix < kSize && iy >= 0 && iy < kSize && Get16(image, iy * kSize + ix) != 0) {
          expected = Get16(image, iy * kSize + ix);
        }
        ASSERT_EQ(frame.At(fx, fy), expected) << "draw " << draw << ", frame pixel (" << fx << ", " << fy << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MaskedRedraw, ::testing::Values(Layout::k565, Layout::k555));

INSTANTIATE_TEST_SUITE_P(Positions, BlitTable,
                         ::testing::Combine(::testing::ValuesIn(BlitCases()),
                                            ::testing::Values(Layout::k565, Layout::k555)));

}  // namespace
