// Drawing images with options: held to the reference model on random draws in both layouts and
// all four kinds, a few pixels worked out by hand, and the options that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "base/debugger.h"
#include "images/image.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"
#include "tests/video/draw_model.h"

namespace {

using vantor::test::Layout;
using vantor::test::ModelFrame;
using vantor::test::ModelOf;
using vantor::test::TestFrame;

using ExCall = std::int32_t (WinDX::*)(std::int32_t, std::int32_t, Image*, const DrawOptions&);
using PlainCall = std::int32_t (WinDX::*)(std::int32_t, std::int32_t, Image*);

// Pairs the call with options and the plain call for one kind. The name is also searched for in
// the debug log, so it must match the method's name exactly.
struct Kind {
  std::uint8_t kind;
  ExCall withOptions;
  PlainCall plain;
  const char* name;
};

const Kind kKinds[] = {{DRAW_PLAIN, &WinDX::DrawPlainEx, &WinDX::DrawPlain, "DrawPlainEx"},
                       {DRAW_MASKED, &WinDX::DrawMaskedEx, &WinDX::DrawMasked, "DrawMaskedEx"},
                       {DRAW_ALPHA, &WinDX::DrawAlphaEx, &WinDX::DrawAlpha, "DrawAlphaEx"},
                       {DRAW_ADDITIVE, &WinDX::DrawAdditiveEx, &WinDX::DrawAdditive, "DrawAdditiveEx"}};

// The index counts pixels and is not checked against the buffer.
void Set16(Image& image, std::int64_t i, std::uint16_t v) { std::memcpy(image.pixels + 2 * i, &v, 2); }

// A pixel of the layout, each field random; one in five is 0 (a hole for masked images).
std::uint16_t RandomPixel(std::mt19937& rng) {
  if (rng() % 5 == 0) return 0;
  // The masks come from the global displayFormat, so the result fits the layout in force at the
  // time of the call.
  const PixelFormat& f = displayFormat;
  return static_cast<std::uint16_t>((rng() & static_cast<std::uint32_t>(f.redMask)) |
                                    (rng() & static_cast<std::uint32_t>(f.greenMask)) |
                                    (rng() & static_cast<std::uint32_t>(f.blueMask)));
}

void FillRandom(Image& image, std::int32_t w, std::int32_t h, std::uint8_t kind, std::mt19937& rng) {
  image.CreateBlank(w, h, kind);
  for (std::int64_t i = 0; i < std::int64_t{w} * h; ++i) {
    Set16(image, i, RandomPixel(rng));
    // Only some kinds have an alpha plane. Alpha 255, which leaves the frame as it is, is made
    // more frequent than chance so that this case is well covered.
    if (image.alpha != nullptr) image.alpha[i] = static_cast<std::uint8_t>(rng() % 4 == 0 ? 255 : rng() % 256);
  }
}

// Makes accepted options that still reach awkward cases: parts hanging over the image, mirrored
// scales, angles beyond a full turn. The generator is shared, so adding or removing a call to it
// here changes the cases that follow.
DrawOptions RandomOptions(std::mt19937& rng, std::int32_t w, std::int32_t h) {
  auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
  // Both ends are included: range(-3, 9) picks from 13 values.
  auto range = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  DrawOptions o;
  const unsigned shape = rng() % 4;  // 0: moved by whole pixels, 1: scaled and flipped, 2-3: any
  if (rng() % 2 == 0) {
    // The part may start up to 3 pixels before the image or just past its end. A width or height
    // of 0 stands for the rest of the image.
    o.sourceX = range(-3, w);
    o.sourceY = range(-3, h);
    o.sourceWidth = range(0, w + 2);
    o.sourceHeight = range(0, h + 2);
  }
  if (shape != 0) {
    o.flipX = rng() % 2 == 0;
    o.flipY = rng() % 2 == 0;
    // Negative scales mirror the image about the origin, whereas the flips mirror it within its
    // own area. The two are mixed here so that their combinations are tested.
    o.scaleX = pick({1.0f, 2.0f, 3.0f, 0.5f, 0.75f, 1.5f, -1.0f, -2.0f, 2.5f, 0.3f});
    o.scaleY = rng() % 2 == 0 ? o.scaleX : pick({1.0f, 2.0f, 0.5f, 1.25f, -1.0f, 4.0f});
  }
  if (shape >= 2) {
    // Mixes exact quarter turns with uneven angles and with ones that must first be reduced: 400
    // becomes 40, and 1e9 becomes 280.
    o.angle = pick({90.0f, 180.0f, 270.0f, -90.0f, 45.0f, 30.0f, 12.5f, 400.0f, -725.25f, 1e9f,
                    static_cast<float>(range(-720, 720)) + 0.37f});
  } else if (shape == 1 && rng() % 3 == 0) {
    o.angle = 180.0f;
  }
  // A third of the draws keep the origin at 0, a third move it by up to 5 pixels in tenths, and a
  // third put it at the middle of the scaled image.
  const unsigned origin = rng() % 3;
  if (origin == 1) {
    o.originX = static_cast<float>(range(-50, 50)) / 10.0f;
    o.originY = static_cast<float>(range(-50, 50)) / 10.0f;
  } else if (origin == 2) {
    // Multiplied by the scale because the origin is measured in scaled pixels.
    o.originX = static_cast<float>(w) * o.scaleX / 2;
    o.originY = static_cast<float>(h) * o.scaleY / 2;
  }
  if (rng() % 2 == 0) {
    o.tintRed = static_cast<std::uint8_t>(rng());
    o.tintGreen = static_cast<std::uint8_t>(rng());
    o.tintBlue = static_cast<std::uint8_t>(rng());
  }
  // Opacity 0, which draws nothing, gets an extra one-in-eight chance. Otherwise it would come up
  // once in 256 picks.
  if (rng() % 2 == 0) o.opacity = static_cast<std::uint8_t>(rng() % 8 == 0 ? 0 : rng());
  return o;
}

// --- Held to the model ---------------------------------------------------------------------------

class WithOptionsModel : public vantor::test::SimTest, public ::testing::WithParamInterface<Layout> {
 protected:
  TestFrame frame;
};

TEST_P(WithOptionsModel, RandomDrawsMatchTheModelInEveryKind) {
  // Fixed seeds, one per layout, so that a failing round comes up again on the next run.
  std::mt19937 rng(GetParam() == Layout::k565 ? 24 : 25);
  for (const Kind& kind : kKinds) {
    for (int round = 0; round < 400; ++round) {
      frame.Attach(40, 30, GetParam());
      for (auto& p : frame.pixels) p = RandomPixel(rng);
      if (rng() % 3 == 0) Vantor.SetClipRect(3, 2, 33, 25);
      Image image;
      const auto w = static_cast<std::int32_t>(1 + rng() % 9), h = static_cast<std::int32_t>(1 + rng() % 9);
      FillRandom(image, w, h, kind.kind, rng);
      const DrawOptions o = RandomOptions(rng, w, h);
      // x runs from -10 to 45 and y from -10 to 35 on a 40×30 frame, so images hang over every
      // edge or miss the frame entirely.
      const auto x = static_cast<std::int32_t>(rng() % 56) - 10, y = static_cast<std::int32_t>(rng() % 46) - 10;
      // Copied after the background and the clip are set and before the real draw, so both draws
      // start from the same state.
      ModelFrame model = ModelOf(frame);
      vantor::test::ModelDrawWithOptions(model, image, kind.kind, x, y, o);
      // The result is 1 even for rounds with nothing to draw, such as those with opacity 0.
      ASSERT_EQ((Vantor.*kind.withOptions)(x, y, &image, o), 1);
      ASSERT_EQ(frame.pixels, model.pixels)
          << kind.name << " round " << round << " at " << x << "," << y << " image " << w << "x" << h << " source "
          << o.sourceX << "," << o.sourceY << " " << o.sourceWidth << "x" << o.sourceHeight << " scale " << o.scaleX
          << "," << o.scaleY << " angle " << o.angle << " flips " << o.flipX << o.flipY << " origin " << o.originX
          << "," << o.originY << " tint " << int{o.tintRed} << "," << int{o.tintGreen} << "," << int{o.tintBlue}
          << " opacity " << int{o.opacity};
    }
  }
}

// Default options draw exactly what the plain call draws, and a part of an image what an image
// of just those pixels draws.
TEST_P(WithOptionsModel, DefaultOptionsAndPartsDrawAsThePlainCalls) {
  std::mt19937 rng(7);
  for (const Kind& kind : kKinds) {
    for (int round = 0; round < 50; ++round) {
      Image image, part;
      FillRandom(image, 12, 9, kind.kind, rng);
      // Starts of at most 7 and 5 keep the 4×3 part inside the 12×9 image, whose last column is 11
      // and last row 8.
      const std::int32_t px = static_cast<std::int32_t>(rng() % 8), py = static_cast<std::int32_t>(rng() % 6);
      part.CreateBlank(4, 3, kind.kind);
      for (std::int32_t r = 0; r < 3; ++r) {
        for (std::int32_t c = 0; c < 4; ++c) {
          // Copies from rows of 12 pixels to rows of 4. The alpha values have to move with their
          // colours, or the alpha kind would draw another picture.
          std::memcpy(part.pixels + 2 * (r * 4 + c), image.pixels + 2 * ((py + r) * 12 + px + c), 2);
          if (part.alpha != nullptr) part.alpha[r * 4 + c] = image.alpha[(py + r) * 12 + px + c];
        }
      }
      const auto x = static_cast<std::int32_t>(rng() % 40) - 8, y = static_cast<std::int32_t>(rng() % 30) - 8;
      // Put back before each draw, because three of the four kinds can leave or mix in what is
      // already in the frame.
      std::vector<std::uint16_t> background(32 * 24);
      for (auto& p : background) p = RandomPixel(rng);

      frame.Attach(32, 24, GetParam());
      frame.pixels = background;
      (Vantor.*kind.plain)(x, y, &image);
      const std::vector<std::uint16_t> whole = frame.pixels;
      frame.pixels = background;
      // The plain call is the reference here, not the model, so this ties the two sets of routines
      // directly to each other.
      EXPECT_EQ((Vantor.*kind.withOptions)(x, y, &image, DrawOptions{}), 1);
      ASSERT_EQ(frame.pixels, whole) << kind.name << " with default options";

      frame.pixels = background;
      (Vantor.*kind.plain)(x, y, &part);
      const std::vector<std::uint16_t> byPart = frame.pixels;
      frame.pixels = background;
      // The tint, opacity and scale stay at their defaults, so the part is the one thing that
      // differs from the plain draw.
      DrawOptions o;
      o.sourceX = px;
      o.sourceY = py;
      o.sourceWidth = 4;
      o.sourceHeight = 3;
      EXPECT_EQ((Vantor.*kind.withOptions)(x, y, &image, o), 1);
      ASSERT_EQ(frame.pixels, byPart) << kind.name << " part at " << px << "," << py;
    }
  }
}

// A zero of either sign is the same angle or origin: a part with −0 in any of them draws what
// the part with +0 draws, whichever way the drawing takes.
TEST_P(WithOptionsModel, NegativeZerosDrawAsZeros) {
  std::mt19937 rng(31);
  // Holds a setter as a plain function pointer, which a lambda without captures converts to.
  struct Signed {
    const char* field;
    void (*set)(DrawOptions&);
  };
  const Signed cases[] = {{"angle", [](DrawOptions& o) { o.angle = -0.0f; }},
                          {"originX", [](DrawOptions& o) { o.originX = -0.0f; }},
                          {"originY", [](DrawOptions& o) { o.originY = -0.0f; }},
                          {"all three", [](DrawOptions& o) { o.angle = o.originX = o.originY = -0.0f; }}};
  for (const Kind& kind : kKinds) {
    frame.Attach(24, 20, GetParam());  // the layout the random pixels are made in
    Image image;
    FillRandom(image, 10, 8, kind.kind, rng);
    std::vector<std::uint16_t> background(24 * 20);
    for (auto& p : background) p = RandomPixel(rng);
    DrawOptions part;
    part.sourceX = 2;
    part.sourceY = 1;
    part.sourceWidth = 5;
    part.sourceHeight = 6;
    frame.pixels = background;
    // At x = -1 the first column of the part falls off the left edge, so clipping is exercised
    // together with the signed zeros.
    ASSERT_EQ((Vantor.*kind.withOptions)(-1, 3, &image, part), 1);
    const std::vector<std::uint16_t> expected = frame.pixels;
    // Guards against an empty comparison: if nothing were drawn, the cases below would agree
    // without proving anything.
    ASSERT_NE(expected, background) << kind.name;
    for (const Signed& c : cases) {
      // Starts again from the part each time, so a negative zero set by one case does not carry
      // over to the next.
      DrawOptions o = part;
      c.set(o);
      frame.pixels = background;
      EXPECT_EQ((Vantor.*kind.withOptions)(-1, 3, &image, o), 1);
      EXPECT_EQ(frame.pixels, expected) << kind.name << " with -0 in " << c.field;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WithOptionsModel, ::testing::Values(Layout::k565, Layout::k555),
                         ::testing::PrintToStringParamName());

// --- Worked by hand (5-6-5) --------------------------------------------------------------------

class WithOptionsByHand : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    frame.Attach(12, 10, Layout::k565);
  }
  // Makes an image one pixel high, with one column for each value. A pixel's place in the frame
  // then shows directly which column it came from.
  void Row(Image& image, std::initializer_list<std::uint16_t> values) {
    image.CreateBlank(static_cast<std::int32_t>(values.size()), 1, DRAW_PLAIN);
    std::int64_t i = 0;
    for (std::uint16_t v : values) Set16(image, i++, v);
  }
  TestFrame frame;
};

TEST_F(WithOptionsByHand, FlipScaleAndQuarterTurnPlaceThePixels) {
  Image row;
  Row(row, {0x1111, 0x2222, 0x3333});
  DrawOptions flip;
  flip.flipX = true;
  // The flip mirrors within the three columns, so the image still starts at x = 1 and does not
  // extend to the left of it.
  Vantor.DrawPlainEx(1, 0, &row, flip);
  EXPECT_EQ(frame.At(1, 0), 0x3333);
  EXPECT_EQ(frame.At(2, 0), 0x2222);
  EXPECT_EQ(frame.At(3, 0), 0x1111);

  DrawOptions twice;
  twice.scaleX = 2;
  twice.scaleY = 2;
  Vantor.DrawPlainEx(0, 2, &row, twice);
  for (std::int32_t y : {2, 3}) {
    // Each source column fills two frame columns: x = 0 and 1 show 0x1111, x = 4 and 5 show
    // 0x3333.
    for (std::int32_t x = 0; x < 6; ++x) EXPECT_EQ(frame.At(x, y), (x / 2 + 1) * 0x1111) << x << "," << y;
  }
  // Doubled, the row is 6 wide and 2 high, so (6, 2) and (0, 4) are the first pixels past its
  // right and lower edges.
  EXPECT_EQ(frame.At(6, 2), 0);
  EXPECT_EQ(frame.At(0, 4), 0);

  // A quarter turn clockwise about the corner at (5, 5): the row runs down, left of the corner.
  DrawOptions turn;
  // Traced through the model, the pixel (4, 5) has X = -1 and Y = 1. With cosine 0 and sine 1 that
  // gives U = 0.5 and V = 0.5, the centre of the first source pixel.
  turn.angle = 90;
  Vantor.DrawPlainEx(5, 5, &row, turn);
  EXPECT_EQ(frame.At(4, 5), 0x1111);
  EXPECT_EQ(frame.At(4, 6), 0x2222);
  EXPECT_EQ(frame.At(4, 7), 0x3333);
  EXPECT_EQ(frame.At(5, 5), 0);
  EXPECT_EQ(frame.At(4, 8), 0);
}

TEST_F(WithOptionsByHand, TintAndOpacityScaleTheFields) {
  Image white;
  Row(white, {0xFFFF});
  DrawOptions tint;
  tint.tintRed = 127;  // 31 × 128 / 256 = 15
  // A tint of 0 still gives the factor 1, but 31 × 1 / 256 rounds down to 0. Green keeps its
  // default and stays 63.
  tint.tintBlue = 0;
  Vantor.DrawPlainEx(0, 0, &white, tint);
  EXPECT_EQ(frame.At(0, 0), (15 << 11) | (63 << 5));
  DrawOptions half;
  half.opacity = 127;  // k = 128: 31 → 15, 63 → 31 over black
  Vantor.DrawPlainEx(1, 0, &white, half);
  // 0x7BEF is 15, 31, 15 in 5-6-5.
  EXPECT_EQ(frame.At(1, 0), 0x7BEF);
  DrawOptions none;
  none.opacity = 0;
  Vantor.DrawPlainEx(2, 0, &white, none);
  EXPECT_EQ(frame.At(2, 0), 0);
}

// --- Refused and empty draws ---------------------------------------------------------------------

struct BadOptions {
  const char* what;
  DrawOptions options;
  std::int32_t result;     // 0 refused, 1 accepted with nothing to draw
  const char* logged;      // the reason in the debug log, for refusals
};

// Changes default options in a single expression, so a table entry names just the field it is
// about.
DrawOptions With(void (*change)(DrawOptions&)) {
  DrawOptions o;
  change(o);
  return o;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class WithOptionsRefused : public vantor::test::SimTest, public ::testing::WithParamInterface<BadOptions> {};

// A case runs through all four kinds, so the checks on the options have to hold for each of the
// calls.
TEST_P(WithOptionsRefused, LeavesTheFrameAndSaysWhy) {
  const BadOptions& c = GetParam();
  DebugLog.Open("debug.txt");
  TestFrame frame;
  frame.Attach(16, 8, Layout::k565, 0x5555);
  for (const Kind& kind : kKinds) {
    Image image;
    image.CreateBlank(4, 4, kind.kind);
    image.Fill(31, 63, 31);
    // Alpha 0 makes the image opaque, so the alpha kind could not draw it without changing the
    // frame.
    if (image.alpha != nullptr) std::memset(image.alpha, 0, 16);
    EXPECT_EQ((Vantor.*kind.withOptions)(2, 2, &image, c.options), c.result) << kind.name << ": " << c.what;
    // Stops at the first changed pixel, which avoids up to 128 messages for one wrong draw.
    for (std::uint16_t p : frame.pixels) ASSERT_EQ(p, 0x5555) << kind.name << ": " << c.what;
    if (c.logged != nullptr) {
      // The two spaces after "refused:" are part of the logged text and must stay.
      EXPECT_NE(DebugText().find(std::string("WinDX::") + kind.name + ": refused:  " + c.logged), std::string::npos)
          << DebugText();
    }
  }
  // Bad options are reported in the log alone. The message box and the IMAGEUSE_FAILED status are
  // kept for a wrong or missing image.
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
  EXPECT_NE(Vantor.status, IMAGEUSE_FAILED);
}

// Values that cannot be used give 0 and a reason, while valid options that reach no pixel give 1.
// The out-of-range cases are well past their limits: 2e9 against 2^30, about 1.07e9, and 1e-6
// against 1/65536, about 1.5e-5. With sourceX at INT32_MIN, the rest of a 4-pixel image is wider
// than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithOptionsRefused,
    ::testing::Values(
        BadOptions{"NaN scale", With([](DrawOptions& o) { o.scaleX = kNaN; }), 0, "a scale that is NaN or infinite"},
        BadOptions{"infinite scale", With([](DrawOptions& o) { o.scaleY = -kInf; }), 0,
                   "a scale that is NaN or infinite"},
        BadOptions{"NaN angle", With([](DrawOptions& o) { o.angle = kNaN; }), 0, "an angle that is NaN or infinite"},
        BadOptions{"infinite angle", With([](DrawOptions& o) { o.angle = kInf; }), 0,
                   "an angle that is NaN or infinite"},
        BadOptions{"NaN origin", With([](DrawOptions& o) { o.originY = kNaN; }), 0,
                   "an origin that is NaN or infinite"},
        BadOptions{"far origin", With([](DrawOptions& o) { o.originX = 2e9f; }), 0,
                   "an origin 2^30 source pixels or more from the image"},
        BadOptions{"negative width", With([](DrawOptions& o) { o.sourceWidth = -1; }), 0,
                   "a negative source width or height"},
        BadOptions{"tiny scale", With([](DrawOptions& o) { o.scaleX = 1e-6f; }), 0,
                   "a scale beyond 1/65536 to 65536"},
        BadOptions{"huge scale", With([](DrawOptions& o) { o.scaleY = 1e6f; }), 0, "a scale beyond 1/65536 to 65536"},
        BadOptions{"zero scale", With([](DrawOptions& o) { o.scaleX = 0; }), 1, nullptr},
        BadOptions{"zero opacity", With([](DrawOptions& o) { o.opacity = 0; }), 1, nullptr},
        BadOptions{"part right of the image", With([](DrawOptions& o) { o.sourceX = 4; }), 1, nullptr},
        BadOptions{"part above the image",
                   With([](DrawOptions& o) {
                     // Five rows from -9 end at -5, so the part stays above row 0 of the image.
                     o.sourceY = -9;
                     o.sourceHeight = 5;
                   }),
                   1, nullptr},
        BadOptions{"part far outside", With([](DrawOptions& o) { o.sourceX = INT32_MIN; }), 1, nullptr},
        BadOptions{"origin far off the frame",
                   With([](DrawOptions& o) {
                     // 1e8 is below the 2^30 limit, so the origin is accepted, but it puts the
                     // image far outside the 16×8 frame.
                     o.originX = -1e8f;
                     o.angle = 33;
                   }),
                   1, nullptr}));

TEST_F(WithOptionsByHand, FarPositionsAndLargeScalesDrawOnlyWhatReachesTheFrame) {
  Image row;
  Row(row, {0x1234, 0x4321});
  // Adding the image's width to a position near either end of the range would overflow 32 bits, so
  // these positions test the width of the arithmetic.
  for (const std::int32_t x : {INT32_MIN, -(1 << 30), 1 << 30, INT32_MAX}) {
    for (const float angle : {0.0f, 37.0f, 180.0f}) {
      DrawOptions o;
      o.angle = angle;
      // The largest scale accepted. The two pixels become 131072 columns wide, which is still too
      // short to reach the frame from 2^30 away.
      o.scaleX = 65536;
      o.scaleY = 3;
      // Taken anew in each pass, so the comparison starts from whatever the frame holds by then.
      ModelFrame model = ModelOf(frame);
      vantor::test::ModelDrawWithOptions(model, row, DRAW_PLAIN, x, 2, o);
      EXPECT_EQ(Vantor.DrawPlainEx(x, 2, &row, o), 1);
      EXPECT_EQ(frame.pixels, model.pixels) << x << " " << angle;
    }
  }
  // Scaled up from far left, the second pixel covers the frame's row.
  DrawOptions wide;
  wide.scaleX = 65536;
  // The first pixel covers columns -65539 to -4 and the second starts at -3, so columns 0 to 11
  // all show the second.
  Vantor.DrawPlainEx(-65536 - 3, 1, &row, wide);
  for (std::int32_t x = 0; x < 12; ++x) EXPECT_EQ(frame.At(x, 1), 0x4321);
}

// A wrong kind and a null image go through the same report as in the plain calls, with one message
// box per call. This differs from refused options, which open none.
TEST_F(WithOptionsByHand, WrongKindIsReportedAsTheOtherCallsDo) {
  Image image;
  image.CreateBlank(2, 2, DRAW_ALPHA);
  EXPECT_EQ(Vantor.DrawMaskedEx(0, 0, &image, DrawOptions{}), 0);
  EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED);
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(Vantor.DrawPlainEx(0, 0, nullptr, DrawOptions{}), 0);
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 2u);
}

}  // namespace
