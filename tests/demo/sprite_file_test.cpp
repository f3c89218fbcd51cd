// The benchmark's sprite file: the tool that made it still makes the same bytes, our reader takes
// its alpha sample, and preparing it for masked drawing leaves holes exactly around the ball.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/windx.h"
#include "images/image.h"
#include "images/image_file.h"
#include "tests/demo/demo_fixture.h"

namespace circle_demo::test {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers have to check the
// size themselves.
std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SpriteFileTest : public DemoSimTest {};

TEST_F(SpriteFileTest, TheGeneratorMakesTheCommittedFile) {
  const std::filesystem::path made = Dir() / "made.tif";
  // Both paths are quoted because std::system hands the line to a shell, which would split an
  // unquoted path at its blanks.
  const std::string command = std::string("\"") + VANTOR_MAKE_CIRCLE_TIF + "\" \"" + made.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<char> committed = Bytes(VANTOR_CIRCLE_TIF);
  // 154 bytes, then 64 × 64 pixels of 4 bytes each: 16538. Checking this first keeps two
  // unreadable files from comparing as equal.
  ASSERT_EQ(committed.size(), 154u + 64u * 64u * 4u);
  EXPECT_TRUE(Bytes(made) == committed) << "demo/circle.tif differs from what tools/make_circle_tif makes";
}

TEST_F(SpriteFileTest, LoadsAsColourWithAnAlphaPlaneAndMasksTheSurround) {
  ProvideSprite();
  ASSERT_TRUE(Vantor.Initialize(0, 800, 500));  // masked preparation needs the display's format

  Image sprite;
  ImageFile imgext;
  imgext.LoadTiff("circle.tif", &sprite);
  ASSERT_EQ(imgext.done, 1);
  ASSERT_EQ(sprite.width, 64);
  ASSERT_EQ(sprite.height, 64);
  EXPECT_EQ(sprite.flags, IMG_24BIT | IMG_ALPHA);
  ASSERT_NE(sprite.alpha, nullptr);

  // Copied before PrepareForKind runs, so the last loop compares with the alpha as loaded,
  // whatever preparing does to the sprite's own plane.
  std::vector<std::uint8_t> alpha(sprite.alpha, sprite.alpha + 64 * 64);
  int opaque = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Measured from the pixel's centre: the corner (0, 0) gives -31.5 twice, and 1984.5 is more
      // than 1024, so it must be transparent.
      const double nx = x + 0.5 - 32, ny = y + 0.5 - 32;
      const bool inside = nx * nx + ny * ny <= 32.0 * 32.0;
      const std::uint8_t a = alpha[static_cast<std::size_t>(y) * 64 + x];
      ASSERT_EQ(a, inside ? 255 : 0) << "alpha at (" << x << ", " << y << ")";
      if (inside) ++opaque;
    }
  }
  // A circle covers π/4 of its square, about 0.785.
  EXPECT_NEAR(opaque / 4096.0, 0.785, 0.01) << "a disc filling the square";

  sprite.PrepareForKind(DRAW_MASKED);
  EXPECT_EQ(sprite.flags, IMG_16BIT | IMG_MASKED);
  const auto* pixels = reinterpret_cast<const std::uint16_t*>(sprite.pixels);
  for (int i = 0; i < 64 * 64; ++i) {
    // Tested both ways: a visible pixel that became 0 would be a hole in the ball, and fails too.
    ASSERT_EQ(pixels[i] == 0, alpha[static_cast<std::size_t>(i)] == 0)
        << "pixel (" << i % 64 << ", " << i / 64 << ") is a hole exactly where the file is transparent";
  }
}

}  // namespace
}  // namespace circle_demo::test
