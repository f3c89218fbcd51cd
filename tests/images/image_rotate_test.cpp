// Rotated and scaled copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "images/image.h"
#include "tests/images/display_layout.h"

namespace {

std::uint16_t PixelAt(const Image& image, int x, int y) {
  std::uint16_t v;
  std::memcpy(&v, image.pixels + 2 * (y * image.width + x), 2);
  return v;
}

// A source whose every pixel names its place: value y × width + x + 1, alpha (x + y) % 251.
void MakeNamedSource(Image& image, int width, int height) {
  image.Create(width, height, IMG_16BIT | IMG_ALPHA);
  image.SetKind(DRAW_ALPHA);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint16_t>(y * width + x + 1);
      std::memcpy(image.pixels + 2 * (y * width + x), &v, 2);
      image.alpha[y * width + x] = static_cast<std::uint8_t>((x + y) % 251);
    }
  }
}

TEST(Rotate, UnrotatedCopyStartsOneRowAbove) {
  Image source, dest;
  MakeNamedSource(source, 64, 64);
  dest.CreateBlank(64, 64, DRAW_PLAIN);
  std::memset(dest.alpha, 7, 64 * 64);
  source.Rotate(&dest, 0.0f, 1.0f);
  EXPECT_EQ(dest.kind, DRAW_ALPHA);
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(PixelAt(dest, x, 0), 0) << "row 0, x " << x;
    EXPECT_EQ(dest.alpha[x], 255) << "row 0, x " << x;
  }
  for (int y = 0; y < 64; ++y) {
    EXPECT_EQ(PixelAt(dest, 63, y), 0) << "column 63, y " << y;
    EXPECT_EQ(dest.alpha[y * 64 + 63], 255) << "column 63, y " << y;
  }
  for (int y = 1; y < 64; ++y) {
    for (int x = 0; x < 63; ++x) {
      ASSERT_EQ(PixelAt(dest, x, y), PixelAt(source, x, y - 1)) << "(" << x << ", " << y << ")";
      ASSERT_EQ(dest.alpha[y * 64 + x], source.alpha[(y - 1) * 64 + x]) << "(" << x << ", " << y << ")";
    }
  }
}

TEST(Rotate, WideSourceUsesAspectTwoForPixelsOnly) {
  Image source, dest;
  MakeNamedSource(source, 100, 50);
  dest.CreateBlank(100, 50, DRAW_ALPHA);
  source.Rotate(&dest, 0.0f, 1.0f);
  // The start corner lies on the circle around the destination's centre: for 100 x 50 the alpha
  // walk starts 14.5 rows above the source. The pixel walk multiplies that by the aspect 2 and
  // starts 54 rows above it, so none of its 50 rows reaches the source.
  int pixelRowsEmpty = 0, alphaRowsEmpty = 0;
  for (int y = 0; y < 50; ++y) {
    bool pixelsEmpty = true, alphaEmpty = true;
    for (int x = 0; x < 100; ++x) {
      pixelsEmpty = pixelsEmpty && PixelAt(dest, x, y) == 0;
      alphaEmpty = alphaEmpty && dest.alpha[y * 100 + x] == 255;
    }
    pixelRowsEmpty += pixelsEmpty;
    alphaRowsEmpty += alphaEmpty;
  }
  EXPECT_EQ(pixelRowsEmpty, 50);
  EXPECT_EQ(alphaRowsEmpty, 15);
  // Row 15 reads source row 0 from u = 10.47 on.
  EXPECT_EQ(dest.alpha[15 * 100 + 5], source.alpha[15]);
}

TEST(Rotate, TallSourceReadsOneRowForEveryDestinationRow) {
  Image source, dest;
  MakeNamedSource(source, 50, 100);
  dest.CreateBlank(50, 100, DRAW_ALPHA);
  source.RotatePixels(&dest, 30.0f, 1.0f);
  // Aspect 0: v does not move along a row, whatever the angle.
  int rowsSeen = 0;
  for (int y = 0; y < 100; ++y) {
    int sourceRow = -1;
    for (int x = 0; x < 50; ++x) {
      const std::uint16_t v = PixelAt(dest, x, y);
      if (v == 0) continue;
      if (sourceRow < 0) sourceRow = (v - 1) / 50;
      ASSERT_EQ((v - 1) / 50, sourceRow) << "(" << x << ", " << y << ")";
    }
    rowsSeen += sourceRow >= 0;
  }
  EXPECT_GT(rowsSeen, 40);
}

TEST(Rotate, QuarterTurnMovesColumnsToRows) {
  Image source, dest;
  MakeNamedSource(source, 32, 32);
  dest.CreateBlank(32, 32, DRAW_ALPHA);
  source.RotatePixels(&dest, 90.0f, 1.0f);
  int copied = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) copied += PixelAt(dest, x, y) != 0;
  }
  EXPECT_GT(copied, 31 * 31 - 64);
  // Along a destination row the source v grows (du = 0, dv = 1): the source row changes.
  const int a = (PixelAt(dest, 10, 10) - 1) / 32, b = (PixelAt(dest, 11, 10) - 1) / 32;
  EXPECT_EQ(b, a + 1);
}

// Which way a positive angle turns, as the guide and the cheat sheet say: counter-clockwise on
// the screen, where rows grow downwards. The source's top row ends up on the left, its right
// column at the top.
TEST(Rotate, APositiveAngleTurnsCounterClockwiseOnTheScreen) {
  Image source, dest;
  MakeNamedSource(source, 32, 32);
  dest.CreateBlank(32, 32, DRAW_ALPHA);
  source.RotatePixels(&dest, 90.0f, 1.0f);
  auto sourceRow = [](std::uint16_t v) { return (v - 1) / 32; };
  auto sourceColumn = [](std::uint16_t v) { return (v - 1) % 32; };
  // Left of the middle shows rows near the source's top; the top shows columns near its right.
  EXPECT_LT(sourceRow(PixelAt(dest, 4, 16)), 8);
  EXPECT_GT(sourceRow(PixelAt(dest, 27, 16)), 23);
  EXPECT_GT(sourceColumn(PixelAt(dest, 16, 4)), 23);
  EXPECT_LT(sourceColumn(PixelAt(dest, 16, 27)), 8);
}

TEST(Rotate, DegenerateInputsDrawNothingAndNeverCrash) {
  Image source, dest;
  MakeNamedSource(source, 8, 8);
  dest.CreateBlank(8, 8, DRAW_PLAIN);
  dest.Fill(1, 1, 1);
  std::memset(dest.alpha, 3, 64);

  // Scale 0: every position is infinite or undefined, so every one counts as outside.
  source.Rotate(&dest, 30.0f, 0.0f);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(PixelAt(dest, i % 8, i / 8), 0);
    EXPECT_EQ(dest.alpha[i], 255);
  }

  // A source of height 0 (or width 0) has no pixels: nothing written, the kind still set.
  Image flat;
  flat.Create(8, 0, IMG_16BIT | IMG_ALPHA);
  flat.SetKind(DRAW_MASKED);
  dest.Fill(1, 1, 1);
  flat.Rotate(&dest, 0.0f, 1.0f);
  EXPECT_EQ(dest.kind, DRAW_MASKED);
  EXPECT_NE(PixelAt(dest, 0, 0), 0);

  // A destination whose buffers are too small for its size is left alone.
  Image small;
  small.Create(8, 8, IMG_FORMAT4);
  small.alpha = static_cast<std::uint8_t*>(std::realloc(small.alpha, 1));
  small.alphaBytes = 1;
  source.Rotate(&small, 0.0f, 1.0f);
  source.Rotate(nullptr, 0.0f, 1.0f);

  Image empty;
  empty.Rotate(&dest, 0.0f, 1.0f);
}

// Doubled, unrotated: each source pixel covers two by two destination pixels, the walk sitting a
// hair right of and above the grid. The last source column is sampled (destination column 2),
// and the destination pixel whose next position lies just past the source's right edge
// (column 3) is cleared, as is the row above the source.
TEST(Rotate, TheLastSourceColumnIsSampledAndThePositionPastTheRightEdgeIsNot) {
  Image source, dest;
  MakeNamedSource(source, 2, 2);
  dest.CreateBlank(4, 4, DRAW_PLAIN);
  source.Rotate(&dest, 0.0f, 2.0f);
  const std::uint16_t pixels[16] = {0, 0, 0, 0, 1, 1, 2, 0, 1, 1, 2, 0, 3, 3, 4, 0};
  const std::uint8_t alpha[16] = {255, 255, 255, 255, 0, 0, 1, 255, 0, 0, 1, 255, 1, 1, 2, 255};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(PixelAt(dest, x, y), pixels[y * 4 + x]) << "(" << x << ", " << y << ")";
      EXPECT_EQ(dest.alpha[y * 4 + x], alpha[y * 4 + x]) << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
