// The expansion in the canvas' byte order (R, G, B, A in memory): every row routine agrees with
// the table for every pixel, and the table is the usual expansion with red and blue exchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixels/pixel_expand.h"

namespace vantor::platform {
namespace {

// Holds the R, G, B, A expansion to the ordinary one, which serves as the reference. First the
// single-pixel function is compared with the reference after a red and blue exchange; then each
// row routine, forced by name, is compared with the single-pixel function, so an error in the
// first step would undermine the second. Rows and rectangles are written between known filler
// values that show a stray write.
std::uint32_t SwapRedBlue(std::uint32_t argb) {
  // Alpha and green stay while the outer colour bytes trade places: 0xFF112233 becomes 0xFF332211.
  // The shift binds tighter than &, so the middle term is (argb >> 16) & 0xFF.
  return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

TEST(ExpandRgba, IsTheExpansionWithRedAndBlueExchanged) {
  for (PixelLayout layout : {PixelLayout::k565, PixelLayout::k555}) {
    for (std::uint32_t p = 0; p < 65536; ++p) {
      const auto pixel = static_cast<std::uint16_t>(p);
      ASSERT_EQ(ExpandPixelRgba(layout, pixel), SwapRedBlue(ExpandPixel(layout, pixel))) << std::hex << "pixel 0x" << p;
    }
  }
  // 0xF800 is full red: the first byte in memory.
  EXPECT_EQ(ExpandPixelRgba(PixelLayout::k565, 0xF800), 0xFF0000FFu);
}

class ExpandRgbaKernelTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Forcing a kernel the processor lacks leaves another one active, so the name is read back;
  // without this check the test would pass while exercising a different routine.
  void SetUp() override {
    ForceExpandKernel(GetParam().c_str());
    if (GetParam() != ExpandKernelName()) GTEST_SKIP() << "this processor has no " << GetParam();
  }
  void TearDown() override { ForceExpandKernel(nullptr); }
};

TEST_P(ExpandRgbaKernelTest, AgreesWithTheTableForEveryPixelAndRowLength) {
  std::vector<std::uint16_t> all(65536 + 40);
  // The multiplier is odd, so any 65536 consecutive indexes give each 16-bit value exactly once,
  // in scattered order. The 40 extra entries leave room for the shifted starts below.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i * 40503u);
  for (PixelLayout layout : {PixelLayout::k565, PixelLayout::k555}) {
    std::vector<std::uint32_t> out(all.size(), 0);
    // Both pointers are moved by one, so out[i] belongs to all[i], and out[0] and out[65537] stay
    // zero as guards.
    ExpandRowRgba(layout, all.data() + 1, out.data() + 1, 65536);
    for (int i = 1; i <= 65536; ++i) {
      ASSERT_EQ(out[i], ExpandPixelRgba(layout, all[i])) << "pixel " << i << " of " << GetParam();
    }
    // The usual byte order from the same routine (the other routines' own suite has no byte-pair).
    std::vector<std::uint32_t> argb(65536);
    ExpandRow(layout, all.data() + 1, argb.data(), 65536);
    for (int i = 0; i < 65536; ++i) {
      ASSERT_EQ(argb[i], ExpandPixel(layout, all[i + 1])) << "pixel " << i << " of " << GetParam();
    }
    EXPECT_EQ(out[0], 0u) << "wrote before the row";
    EXPECT_EQ(out[65537], 0u) << "wrote past the row";
    // Lengths up to 33 cover rows shorter than one vector and those that leave a remainder. Each
    // row has one extra element as a guard, so length 0 must write nothing at all.
    for (int length = 0; length <= 33; ++length) {
      std::vector<std::uint32_t> row(length + 1, 0x12345678);
      ExpandRowRgba(layout, all.data() + 3, row.data(), length);
      for (int i = 0; i < length; ++i) ASSERT_EQ(row[i], ExpandPixelRgba(layout, all[3 + i])) << "length " << length;
      EXPECT_EQ(row[length], 0x12345678u) << "length " << length << " wrote past its end";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ExpandRgbaKernelTest, ::testing::Values("avx512", "avx2", "sse2", "table", "byte-pair"));

TEST(ExpandRectRgba, KeepsEachPitch) {
  constexpr int kWidth = 21, kHeight = 3, kSourcePitch = 50, kTargetPitch = 100;
  std::vector<std::uint16_t> source(kSourcePitch / 2 * kHeight);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
  // Pitches are in bytes: 50 is 25 source pixels and 100 is 25 target pixels, of which 21 are
  // drawn. The filler 7 has a zero alpha byte, which no expanded pixel has, so columns 21 to 24
  // show whether they were touched.
  std::vector<std::uint32_t> target(kTargetPitch / 4 * kHeight, 7);
  ExpandRectRgba(PixelLayout::k555, source.data(), kSourcePitch, target.data(), kTargetPitch, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kTargetPitch / 4; ++x) {
      const std::uint32_t expected =
          x < kWidth ? ExpandPixelRgba(PixelLayout::k555, source[y * kSourcePitch / 2 + x]) : 7;
      ASSERT_EQ(target[y * kTargetPitch / 4 + x], expected) << "at " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace vantor::platform
