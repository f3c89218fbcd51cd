// Drawing into an image: every drawing call goes into the target until the game switches back,
// the target is then drawn like any image, and wrong targets are refused with status 33.
#include <gtest/gtest.h>

#include <cstring>

#include "base/debugger.h"
#include "images/image.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Layout;
using vantor::test::TestFrame;

// Rows follow each other without padding, so the pixel index is y × width + x.
std::uint16_t Pixel(const Image& image, std::int32_t x, std::int32_t y) {
  std::uint16_t v;
  std::memcpy(&v, image.pixels + 2 * (static_cast<std::size_t>(y) * image.width + x), 2);
  return v;
}

class DrawTarget : public vantor::test::SimTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // The base SetUp comes first, then the frame is filled with 0x1234, the value FrameUntouched()
  // looks for. A test that attaches the frame again must use the same fill if it calls that check.
  void SetUp() override {
    SimTest::SetUp();
    frame.Attach(32, 24, GetParam(), 0x1234);
  }
  bool FrameUntouched() const {
    for (std::uint16_t p : frame.pixels) {
      if (p != 0x1234) return false;
    }
    return true;
  }
  TestFrame frame;
};

// The same drawing calls give the same pixels in an image target as in a back buffer of its size.
TEST_P(DrawTarget, CallsDrawIntoTheImageAsIntoAFrameOfItsSize) {
  Image sprite;
  sprite.CreateBlank(3, 2, DRAW_MASKED);
  sprite.Fill(10, 20, 30);
  sprite.SetPixel(1, 0, 0, 0, 0);
  // Run twice, once on the reference frame and once on the target. The clear comes first, so that
  // what the surfaces held before cannot make them differ.
  auto drawAll = [&] {
    Vantor.ClearScreen();
    Vantor.FillRectangle(1, 1, 6, 4, 255, 0, 128);
    Vantor.DrawPixel(9, 9, 3, 4, 5);
    Vantor.DrawMasked(8, 2, &sprite);
    DrawOptions turned;
    turned.angle = 30;
    turned.scaleX = 2;
    Vantor.DrawMaskedEx(5, 10, &sprite, turned);
    Vantor.DrawLine(0, 15, 19, 0, 0, 255, 0);
    Vantor.FillCircle(14, 12, 3, 255, 255, 0, 200);
  };
  // Reference: the same calls into a back buffer of 20 × 16.
  frame.Attach(20, 16, GetParam(), 0x1234);
  drawAll();
  const std::vector<std::uint16_t> expected = frame.pixels;

  frame.Attach(32, 24, GetParam(), 0x1234);
  Image target;
  target.CreateBlank(20, 16, DRAW_PLAIN);
  Vantor.SetClipRect(5, 5, 6, 6);  // the back buffer's clip rectangle does not apply to the target
  ASSERT_TRUE(Vantor.SetDrawTarget(&target));
  EXPECT_EQ(Vantor.GetDrawTarget(), &target);
  drawAll();
  Vantor.ResetDrawTarget();
  EXPECT_EQ(Vantor.GetDrawTarget(), nullptr);
  EXPECT_TRUE(FrameUntouched());
  for (std::int32_t y = 0; y < 16; ++y) {
    for (std::int32_t x = 0; x < 20; ++x) ASSERT_EQ(Pixel(target, x, y), expected[y * 20 + x]) << x << "," << y;
  }

  // Drawn like any image afterwards, into the back buffer again.
  Vantor.SetClipRect(0, 0, 31, 23);
  EXPECT_EQ(Vantor.DrawPlain(4, 3, &target), 1);
  EXPECT_EQ(frame.At(4 + 9, 3 + 9), Pixel(target, 9, 9));
  EXPECT_EQ(frame.At(4 + 1, 3 + 1), Pixel(target, 1, 1));
  EXPECT_EQ(frame.At(3, 3), 0x1234);
}

TEST_P(DrawTarget, DrawsWithoutALockAndTextGoesIn) {
  // An image target needs no back buffer lock, so the calls below must draw with the flag off.
  Vantor.library_.backBufferLocked = false;
  Image target;
  target.CreateBlank(60, 20, DRAW_PLAIN);
  ASSERT_TRUE(Vantor.SetDrawTarget(&target));
  Vantor.FillRectangle(0, 0, 1, 1, 255, 255, 255);
  EXPECT_EQ(Pixel(target, 1, 1), vantor::FormatOf(GetParam()).redMask | vantor::FormatOf(GetParam()).greenMask |
                                      vantor::FormatOf(GetParam()).blueMask);
  Vantor.SetColor(255, 255, 255);
  EXPECT_EQ(Vantor.DrawText(4, 2, "Map"), 1);
  int lit = 0;
  for (std::int32_t y = 0; y < 20; ++y) {
    // Starts at column 3 to leave out the white 2 × 2 block in the corner, which would count as
    // lit.
    for (std::int32_t x = 3; x < 60; ++x) lit += Pixel(target, x, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 10) << "the glyphs are drawn into the image";
  Vantor.ResetDrawTarget();
  EXPECT_TRUE(FrameUntouched());
}

// The columns hold red 1 to 8. Drawn two to the right, the row must read 1 2 1 2 3 4 5 6; a plain
// copy from left to right would read pixels it had just written and give 1 2 1 2 1 2 1 2. The flip
// then brings the 6 of column 7 to column 0.
TEST_P(DrawTarget, TheTargetDrawnIntoItselfReadsItsOldPixels) {
  Image target;
  target.CreateBlank(8, 1, DRAW_PLAIN);
  for (std::int32_t x = 0; x < 8; ++x) target.SetPixel(x, 0, x + 1, 0, 0);
  ASSERT_TRUE(Vantor.SetDrawTarget(&target));
  Vantor.DrawPlain(2, 0, &target);
  std::int32_t r = 0, g = 0, b = 0;
  for (std::int32_t x = 0; x < 8; ++x) {
    target.GetPixel(x, 0, r, g, b);
    EXPECT_EQ(r, x < 2 ? x + 1 : x - 1) << x;
  }
  DrawOptions flip;
  flip.flipX = true;
  Vantor.DrawPlainEx(0, 0, &target, flip);
  target.GetPixel(0, 0, r, g, b);
  EXPECT_EQ(r, 6);
  Vantor.ResetDrawTarget();
}

// The tiling starts at (1, 1), so row 0 and column 0 are covered only if it also runs backwards,
// and the far side only if its limits come from the target instead of the 32 × 24 frame. The tile
// has a single colour, so coverage is checked but not alignment.
TEST_P(DrawTarget, TiledDrawingCoversTheTarget) {
  Image tile, target;
  tile.CreateBlank(3, 3, DRAW_PLAIN);
  tile.Fill(1, 2, 3);
  target.CreateBlank(50, 40, DRAW_PLAIN);  // larger than the back buffer
  ASSERT_TRUE(Vantor.SetDrawTarget(&target));
  EXPECT_EQ(Vantor.DrawTiled(1, 1, &tile), 1);
  Vantor.ResetDrawTarget();
  for (std::int32_t y = 0; y < 40; ++y) {
    for (std::int32_t x = 0; x < 50; ++x) ASSERT_EQ(Pixel(target, x, y), Pixel(tile, 0, 0)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawTarget, ::testing::Values(Layout::k565, Layout::k555),
                         ::testing::PrintToStringParamName());

struct WrongTarget {
  const char* what;
  std::int32_t kind;  // 0: no image
  bool pixels;
  const char* logged;
};

class DrawTargetRefused : public vantor::test::SimTest, public ::testing::WithParamInterface<WrongTarget> {};

TEST_P(DrawTargetRefused, ReportsStatus33AndKeepsTheTarget) {
  const WrongTarget& c = GetParam();
  DebugLog.Open("debug.txt");
  TestFrame frame;
  frame.Attach(8, 8, Layout::k565);
  Image good, wrong;
  good.CreateBlank(4, 4, DRAW_PLAIN);
  // A valid target is set first, so that the test can tell a kept target from one reset to none.
  ASSERT_TRUE(Vantor.SetDrawTarget(&good));
  if (c.kind != 0) {
    wrong.CreateBlank(4, 4, c.kind);
    // The negative width serves to leave the image without pixels.
    if (!c.pixels) wrong.Allocate(-1, 4, IMG_16BIT);
  }
  // Set beforehand, so that IMAGEUSE_FAILED can only come from the call under test.
  Vantor.status = INIT_COMPLETE;
  EXPECT_FALSE(Vantor.SetDrawTarget(c.kind != 0 ? &wrong : nullptr)) << c.what;
  EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED);
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_NE(DebugText().find(std::string("WinDX::SetDrawTarget: refused:  ") + c.logged), std::string::npos)
      << DebugText();
  EXPECT_EQ(Vantor.GetDrawTarget(), &good);
  // The library holds the address of good, a local, so it must let go before the test ends.
  Vantor.ResetDrawTarget();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTargetRefused,
    ::testing::Values(WrongTarget{"null", 0, true, "no image"},
                      WrongTarget{"alpha", DRAW_ALPHA, true, "the image is not of kind DRAW_PLAIN or DRAW_MASKED"},
                      WrongTarget{"additive", DRAW_ADDITIVE, true,
                                  "the image is not of kind DRAW_PLAIN or DRAW_MASKED"},
                      WrongTarget{"plain without pixels", DRAW_PLAIN, false, "the image has no 16-bit pixels"}));

}  // namespace
