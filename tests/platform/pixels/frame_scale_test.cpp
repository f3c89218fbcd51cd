// Full-screen scaling by tables: every target pixel shows the source pixel that the division
// x × sourceWidth / targetWidth (and the same for rows) names, expanded exactly as ExpandPixel
// does, or copied unchanged onto a 16-bit screen; each expansion kernel in turn, both layouts, at
// the same size, whole-number widenings, shrinking and uneven factors, into targets with padding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixels/frame_scale.h"
#include "platform/pixels/pixel_expand.h"

namespace vantor::test {
namespace {

using platform::ExpandPixel;
using platform::FrameScaler;
using vantor::PixelLayout;

// Scales a generated source picture through FrameScaler and compares every target pixel with one
// looked up by direct division. Prepare sets the sizes first; the same scaler then serves the
// 32-bit runs for each kernel and layout, the 16-bit copy and the queries for single columns and
// rows. The forced kernel outlasts a test, so the fixture resets it. A last test prepares one
// scaler twice to show that the second sizes take over.
struct ScaleCase {
  const char* name;
  int sourceWidth, sourceHeight, targetWidth, targetHeight;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

struct Source {
  std::vector<std::uint16_t> pixels;
  int pitch;  // bytes, with padding the scaler must not show
  Source(int width, int height) : pixels(static_cast<std::size_t>(width + 3) * height), pitch((width + 3) * 2) {
    // The padding is filled from the same sequence as the picture, and any 65536 consecutive
    // entries differ, so a read from a neighbouring column or from the padding gives a wrong
    // value.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i * 40503u + 17);
  }
  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * (pitch / 2) + x]; }
};

// Division rounds down, so a target index below targetSize always names a source index below
// source: 999 * 320 / 1000 is 319. The product is widened first so that it cannot overflow int.
long long Reference(int target, int source, int targetSize) { return static_cast<long long>(target) * source / targetSize; }

class FrameScaleTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  void TearDown() override { platform::ForceExpandKernel(nullptr); }
};

TEST_P(FrameScaleTest, EveryPixelIsTheSourcePixelTheDivisionNames) {
  const ScaleCase& c = GetParam();
  const Source source(c.sourceWidth, c.sourceHeight);
  FrameScaler scaler;
  scaler.Prepare(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight);
  // Five pixels of padding per row, in bytes, so that the target pitch differs from the width.
  const int targetPitch = (c.targetWidth + 5) * 4;
  for (const char* kernel : {"table", "sse2", "avx2", "avx512"}) {
    // There is no skip here: where the processor lacks a kernel, the run goes on with the one that
    // is active, and the failure message therefore prints ExpandKernelName() rather than the
    // requested name.
    platform::ForceExpandKernel(kernel);
    for (PixelLayout layout : {PixelLayout::k565, PixelLayout::k555}) {
      // A fresh target for each run keeps the output of an earlier kernel from hiding pixels that
      // this one failed to write. The filler's alpha byte is 0xDE, not the 0xFF of an expanded
      // pixel, so an unwritten pixel is a mismatch.
      std::vector<std::uint32_t> target(static_cast<std::size_t>(targetPitch / 4) * c.targetHeight, 0xDEADBEEF);
      scaler.Scale32(layout, source.pixels.data(), source.pitch, target.data(), targetPitch);
      int wrong = 0;
      for (int y = 0; y < c.targetHeight; ++y) {
        for (int x = 0; x < targetPitch / 4; ++x) {
          const std::uint32_t seen = target[static_cast<std::size_t>(y) * (targetPitch / 4) + x];
          const std::uint32_t expected =
              x < c.targetWidth ? ExpandPixel(layout, source.At(static_cast<int>(Reference(x, c.sourceWidth, c.targetWidth)),
                                                                static_cast<int>(Reference(y, c.sourceHeight, c.targetHeight))))
                                : 0xDEADBEEF;  // the target's padding stays as it was
          // The counter moves only on a mismatch, so just the first wrong pixel of each kernel and
          // layout is reported instead of thousands.
          if (seen != expected && wrong++ == 0) {
            ADD_FAILURE() << platform::ExpandKernelName() << (layout == PixelLayout::k565 ? " 565" : " 555")
                          << ": target (" << x << ", " << y << ") is " << std::hex << seen << ", expected " << expected;
          }
        }
      }
    }
  }

  // The 16-bit copy takes no layout, since pixels pass unchanged, and it runs once, outside the
  // kernel loop. Two padding pixels per row must keep the filler.
  std::vector<std::uint16_t> target(static_cast<std::size_t>(c.targetWidth + 2) * c.targetHeight, 0xBEEF);
  scaler.Scale16(source.pixels.data(), source.pitch, target.data(), (c.targetWidth + 2) * 2);
  int wrong = 0;
  for (int y = 0; y < c.targetHeight; ++y) {
    for (int x = 0; x < c.targetWidth + 2; ++x) {
      const std::uint16_t seen = target[static_cast<std::size_t>(y) * (c.targetWidth + 2) + x];
      const std::uint16_t expected =
          x < c.targetWidth ? source.At(static_cast<int>(Reference(x, c.sourceWidth, c.targetWidth)),
                                        static_cast<int>(Reference(y, c.sourceHeight, c.targetHeight)))
                            : 0xBEEF;
      if (seen != expected && wrong++ == 0) {
        ADD_FAILURE() << "16-bit target (" << x << ", " << y << ") is " << seen << ", expected " << expected;
      }
    }
  }
  // The last column and row are where a rounding error would show most: shrinking 1280 to 1024
  // gives 1023 * 1280 / 1024 = 1278, not 1279.
  EXPECT_EQ(scaler.SourceColumn(c.targetWidth - 1), Reference(c.targetWidth - 1, c.sourceWidth, c.targetWidth));
  EXPECT_EQ(scaler.SourceRow(c.targetHeight - 1), Reference(c.targetHeight - 1, c.sourceHeight, c.targetHeight));
}

// The sizes mix exact factors with uneven ones, and widths such as 37, 185 and 799 leave a
// remainder after full vectors. The last case widens the columns while dropping rows, so the two
// axes must be handled independently.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameScaleTest,
                         ::testing::Values(ScaleCase{"SameSize", 1920, 36, 1920, 36},
                                           ScaleCase{"SameSizeOddWidth", 799, 9, 799, 9},
                                           ScaleCase{"Double", 320, 24, 640, 48},
                                           ScaleCase{"Triple", 320, 24, 960, 72},
                                           ScaleCase{"FiveTimesOddWidth", 37, 5, 185, 25},
                                           ScaleCase{"Shrink", 1280, 40, 1024, 32},
                                           ScaleCase{"UnevenWiden", 320, 20, 1000, 61},
                                           ScaleCase{"WidenAcrossShrinkDown", 300, 90, 700, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

// A scaler made once serves every later frame of the same sizes, and takes new sizes when asked.
TEST(FrameScalerTest, NewSizesReplaceTheTables) {
  FrameScaler scaler;
  scaler.Prepare(4, 2, 8, 4);
  EXPECT_EQ(scaler.SourceColumn(7), 3);
  scaler.Prepare(8, 2, 4, 2);
  // The new tables give 3 * 8 / 4 = 6; the earlier sizes would have given 3 * 4 / 8 = 1.
  EXPECT_EQ(scaler.SourceColumn(3), 6);
  const std::uint16_t source[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::uint16_t target[8] = {};
  // The pitches are 16 and 8 bytes, or 8 and 4 pixels with no padding. Both rows are kept and
  // every second column is taken, which leaves the odd numbers.
  scaler.Scale16(source, 16, target, 8);
  EXPECT_EQ(std::vector<std::uint16_t>(target, target + 8), (std::vector<std::uint16_t>{1, 3, 5, 7, 9, 11, 13, 15}));
}

}  // namespace
}  // namespace vantor::test
