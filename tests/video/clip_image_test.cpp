// Clipping an image against the clip rectangle and the frame.
#include <gtest/gtest.h>

#include <climits>

#include "images/image.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Layout;
using vantor::test::TestFrame;

// Checks the arithmetic that cuts an image down to its visible part. Each test attaches a frame,
// creates an image and calls Vantor.ClipImage, which reports whether anything shows and, if so,
// where to start in the frame and in the image and how many pixels to draw. The table uses the
// whole frame as the limit; the later tests narrow or widen the clip rectangle.
struct ClipCase {
  const char* name;
  std::int32_t x, y, w, h;
  bool visible;
  // Offsets count pixels from the first one. At (-5, -5) a 10 x 10 image skips 5 rows and 5
  // columns, so its source offset is 5 * 10 + 5 = 55.
  std::int32_t destOffset, sourceOffset, visibleWidth, visibleHeight;
};

class ClipImageTable : public vantor::test::SimTest, public ::testing::WithParamInterface<ClipCase> {
 protected:
  TestFrame frame;
};

TEST_P(ClipImageTable, GivesOffsetsAndVisibleSize) {
  const ClipCase& c = GetParam();
  frame.Attach(800, 500, Layout::k565);
  Image image;
  image.Create(c.w, c.h, IMG_16BIT);
  // No case expects -7, so an output that was not written can be told from a computed one.
  std::int32_t dest = -7, source = -7, vw = -7, vh = -7;
  const bool visible = Vantor.ClipImage(c.x, c.y, &image, dest, source, vw, vh);
  ASSERT_EQ(visible, c.visible) << c.name;
  if (!c.visible) {
    EXPECT_EQ(dest, -7) << "offsets are not written when nothing is visible";
    EXPECT_EQ(source, -7);
    return;
  }
  EXPECT_EQ(dest, c.destOffset) << c.name;
  EXPECT_EQ(source, c.sourceOffset) << c.name;
  EXPECT_EQ(vw, c.visibleWidth) << c.name;
  EXPECT_EQ(vh, c.visibleHeight) << c.name;
}

// The frame's width, which is also its row stride in the expected offsets.
constexpr std::int32_t W = 800;

// The rows near the ends of the 32-bit range must come out as not visible, although INT32_MAX - 2
// + 10 does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClipImageTable,
    ::testing::Values(ClipCase{"inside", 100, 50, 10, 10, true, 50 * W + 100, 0, 10, 10},
                      ClipCase{"top-left corner", -5, -5, 10, 10, true, 0, 55, 5, 5},
                      ClipCase{"bottom-right corner", 795, 495, 10, 10, true, 495 * W + 795, 0, 5, 5},
                      ClipCase{"top-right corner", 795, -3, 10, 10, true, 795, 30, 5, 7},
                      ClipCase{"bottom-left corner", -2, 497, 10, 10, true, 497 * W, 2, 8, 3},
                      ClipCase{"left edge", -9, 200, 10, 4, true, 200 * W, 9, 1, 4},
                      ClipCase{"right edge", 799, 200, 10, 4, true, 200 * W + 799, 0, 1, 4},
                      ClipCase{"top edge", 300, -9, 4, 10, true, 300, 36, 4, 1},
                      ClipCase{"bottom edge", 300, 499, 4, 10, true, 499 * W + 300, 0, 4, 1},
                      ClipCase{"larger than the frame", -10, -20, 900, 600, true, 0, 20 * 900 + 10, 800, 500},
                      ClipCase{"right of the frame", 800, 0, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"above the frame", 0, -10, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"left of the frame", -10, 0, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"below the frame", 0, 500, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"near INT32_MAX", INT32_MAX - 2, 0, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"near INT32_MIN", INT32_MIN, INT32_MIN, 10, 10, false, 0, 0, 0, 0},
                      ClipCase{"zero width", 10, 10, 0, 10, false, 0, 0, 0, 0}));

class ClipRectangle : public vantor::test::SimTest {
 protected:
  TestFrame frame;
};

TEST_F(ClipRectangle, AnInnerRectangleMovesTheOffsets) {
  frame.Attach(800, 500, Layout::k565);
  // The edges are inclusive. The image covers rows 140 to 159 and the rectangle ends at 149, so
  // 149 - 140 + 1 = 10 rows remain.
  Vantor.SetClipRect(100, 50, 199, 149);
  Image image;
  image.Create(20, 20, IMG_16BIT);
  std::int32_t dest = 0, source = 0, vw = 0, vh = 0;
  ASSERT_TRUE(Vantor.ClipImage(90, 140, &image, dest, source, vw, vh));
  EXPECT_EQ(dest, 140 * W + 100);
  EXPECT_EQ(source, 10);
  EXPECT_EQ(vw, 10);
  EXPECT_EQ(vh, 10);
  EXPECT_FALSE(Vantor.ClipImage(200, 60, &image, dest, source, vw, vh));
}

TEST_F(ClipRectangle, IsKeptInsideTheFrameButStoredAsGiven) {
  frame.Attach(64, 32, Layout::k565);
  Vantor.SetClipRect(-100, -100, 1000, 1000);
  EXPECT_EQ(Vantor.clipLeft, -100);
  EXPECT_EQ(Vantor.clipBottom, 1000);
  Image image;
  image.Create(10, 10, IMG_16BIT);
  std::int32_t dest = 0, source = 0, vw = 0, vh = 0;
  // Columns 60 to 63 are left in the 64-pixel frame; five hidden rows of 10 give the source offset
  // 50.
  ASSERT_TRUE(Vantor.ClipImage(60, -5, &image, dest, source, vw, vh));
  EXPECT_EQ(dest, 60);
  EXPECT_EQ(source, 50);
  EXPECT_EQ(vw, 4);
  EXPECT_EQ(vh, 5);

  Vantor.SetClipRect(50, 0, 10, 31);  // inverted: nothing can be visible
  EXPECT_FALSE(Vantor.ClipImage(20, 5, &image, dest, source, vw, vh));
}

}  // namespace
