// Tile division and tiled drawing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "images/image.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Layout;
using vantor::test::TestFrame;

// One division and its expected result, where quotient × d + remainder gives a back; for negative
// a the remainder runs from 1 to d, not 0 to d - 1, so -64 by 32 is -3 remainder 32.
struct DivideCase {
  std::int32_t a, d, quotient, remainder;
};

class TileDivide : public vantor::test::SimTest, public ::testing::WithParamInterface<DivideCase> {};

TEST_P(TileDivide, GivesQuotientAndRemainder) {
  const DivideCase& c = GetParam();
  std::int32_t column = 0, row = 0, offsetX = 0, offsetY = 0;
  // The same numbers go in for both axes, so each case checks the column and row results alike.
  Vantor.TileDivide(c.a, c.a, c.d, c.d, column, row, offsetX, offsetY);
  EXPECT_EQ(column, c.quotient);
  EXPECT_EQ(offsetX, c.remainder);
  EXPECT_EQ(row, c.quotient);
  EXPECT_EQ(offsetY, c.remainder);
  EXPECT_EQ(static_cast<std::int64_t>(column) * c.d + offsetX, c.a);
}

INSTANTIATE_TEST_SUITE_P(Signs, TileDivide,
                         ::testing::Values(DivideCase{-32, 32, -2, 32}, DivideCase{-1, 32, -1, 31},
                                           DivideCase{33, 32, 1, 1}, DivideCase{0, 32, 0, 0},
                                           DivideCase{32, 32, 1, 0}, DivideCase{-33, 32, -2, 31},
                                           DivideCase{-64, 32, -3, 32}, DivideCase{7, 3, 2, 1}));

// Different sizes and signs per axis reveal swapped arguments: 70 = 2 × 32 + 6 and -5 = -1 × 10 +
// 5. GetParam must not be called here, as a TEST_F has no parameter.
TEST_F(TileDivide, RowsAndColumnsAreDividedApart) {
  std::int32_t column = 0, row = 0, offsetX = 0, offsetY = 0;
  Vantor.TileDivide(70, -5, 32, 10, column, row, offsetX, offsetY);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(offsetX, 6);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(offsetY, 5);
}

// Global because the draw slot takes a plain function, which cannot capture the fixture; SetUp
// empties it so no test sees another's tiles.
std::vector<std::pair<std::int32_t, std::int32_t>> tiles;
std::int32_t RecordTile(std::int32_t x, std::int32_t y, Image*) {
  tiles.emplace_back(x, y);
  return 1;
}

class DrawTiled : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    tiles.clear();
    // Attach puts Draw16 in the slot, so a test that records tiles must install RecordTile after
    // this.
    frame.Attach(800, 500, Layout::k565);
  }
  // Owns the pixels the engine's back buffer points at, so it has to outlive the drawing.
  TestFrame frame;
};

TEST_F(DrawTiled, LaysTilesEdgeToEdge) {
  Vantor.drawRoutine = RecordTile;
  Image image;
  image.CreateBlank(32, 32, DRAW_PLAIN);
  EXPECT_EQ(Vantor.DrawTiled(0, 0, &image), 1);
  // Rows are 500 / 32 + 1 = 16 and columns 800 / 32 + 1 = 26, recorded row by row.
  ASSERT_EQ(tiles.size(), 16u * 26u);
  EXPECT_EQ(tiles.front(), std::make_pair(0, 0));
  EXPECT_EQ(tiles[25], std::make_pair(800, 0)) << "the last column lies wholly right of the frame";
  EXPECT_EQ(tiles[26], std::make_pair(0, 32));
  EXPECT_EQ(tiles.back(), std::make_pair(800, 480));

  tiles.clear();
  Vantor.DrawTiled(10, 0, &image);
  EXPECT_EQ(tiles.front(), std::make_pair(-10, 0));
  EXPECT_EQ(tiles.size(), 16u * 26u);

  tiles.clear();
  Vantor.DrawTiled(-32, -1, &image);
  // −32 gives remainder 32: the first column starts a whole tile left of the frame.
  EXPECT_EQ(tiles.front(), std::make_pair(-32, -31));
}

TEST_F(DrawTiled, DrawsThePatternScrolled) {
  Image image;
  image.CreateBlank(5, 3, DRAW_PLAIN);
  for (int y = 0; y < 3; ++y) {
    // Values 1 to 15 fit the low five bits of a 5-6-5 pixel and differ from the frame's zero fill,
    // so an undrawn pixel shows up.
    for (int x = 0; x < 5; ++x) image.SetPixel(x, y, 0, 0, y * 5 + x + 1);
  }
  Vantor.DrawTiled(7, -4, &image);
  // Frame point (0, 0) shows the pattern's point (7, -4), that is image pixel (2, 2).
  for (auto [fx, fy] : {std::pair{0, 0}, {1, 0}, {799, 499}, {400, 123}, {3, 1}}) {
    // The second modulo keeps negatives in range: for fy = 0, -4 % 3 is -1, and (-1 + 3) % 3 is 2.
    const int ix = ((fx + 7) % 5 + 5) % 5, iy = (((fy - 4) % 3) + 3) % 3;
    EXPECT_EQ(frame.At(fx, fy), iy * 5 + ix + 1) << "(" << fx << ", " << fy << ")";
  }
}

TEST_F(DrawTiled, OtherKindsReportOncePerTile) {
  Image image;
  image.CreateBlank(200, 250, DRAW_MASKED);
  EXPECT_EQ(Vantor.DrawTiled(0, 0, &image), 1);
  // 800 / 200 + 1 columns by 500 / 250 + 1 rows, counting tiles that start at the frame's far
  // edges.
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 5u * 3u);
  EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED);
}

TEST_F(DrawTiled, EmptyOrMissingImagesDrawNothing) {
  Vantor.drawRoutine = RecordTile;
  Image flat;
  flat.Create(0, 10, IMG_16BIT);
  flat.SetKind(DRAW_PLAIN);
  // A zero width or height leaves nothing to divide by, yet the call returns 1 without a message.
  EXPECT_EQ(Vantor.DrawTiled(3, 3, &flat), 1);
  flat.Create(10, 0, IMG_16BIT);
  EXPECT_EQ(Vantor.DrawTiled(3, 3, &flat), 1);
  EXPECT_TRUE(tiles.empty());
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());

  EXPECT_EQ(Vantor.DrawTiled(0, 0, nullptr), 1);
  // A null image is reported once for the whole call, not per tile.
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED);
  EXPECT_TRUE(tiles.empty());
}

}  // namespace
