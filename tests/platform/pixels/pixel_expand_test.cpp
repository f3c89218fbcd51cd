// The 16-to-32-bit expansion: exact bit replication, the same from every row routine.
#include "platform/pixels/pixel_expand.h"

#include <gtest/gtest.h>

#include "platform/pixels/frame_hash.h"
#include "platform/pixels/frame_scale.h"
#include "tests/platform/pixels/hash_model.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vantor::platform {
namespace {

struct Probe {
  PixelLayout layout;
  std::uint16_t pixel;
  std::uint32_t expected;
};

class ExpandPixelTest : public ::testing::TestWithParam<Probe> {};

TEST_P(ExpandPixelTest, ReplicatesTheFieldBits) {
  const Probe& probe = GetParam();
  EXPECT_EQ(ExpandPixel(probe.layout, probe.pixel), probe.expected) << std::hex << "pixel 0x" << probe.pixel;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExpandPixelTest,
    ::testing::Values(Probe{PixelLayout::k565, 0x0000, 0xFF000000}, Probe{PixelLayout::k565, 0xFFFF, 0xFFFFFFFF},
                      Probe{PixelLayout::k565, 0x07E0, 0xFF00FF00}, Probe{PixelLayout::k565, 0xF800, 0xFFFF0000},
                      Probe{PixelLayout::k565, 0x001F, 0xFF0000FF},
                      // one step of each field: 5 bits 00001 → 00001000|00 = 8, 6 bits 000001 → 4
                      Probe{PixelLayout::k565, 0x0821, 0xFF080408},
                      // 10000 → 10000100 = 0x84, 100000 → 10000010 = 0x82
                      Probe{PixelLayout::k565, 0x8410, 0xFF848284}, Probe{PixelLayout::k555, 0x7FFF, 0xFFFFFFFF},
                      Probe{PixelLayout::k555, 0x8000, 0xFF000000},  // the unused top bit is ignored
                      Probe{PixelLayout::k555, 0x03E0, 0xFF00FF00}, Probe{PixelLayout::k555, 0x0421, 0xFF080808},
                      Probe{PixelLayout::k555, 0x4210, 0xFF848484}));

class ExpandKernelTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ForceExpandKernel(GetParam().c_str());
    if (GetParam() != ExpandKernelName()) GTEST_SKIP() << "this processor has no " << GetParam();
  }
  void TearDown() override { ForceExpandKernel(nullptr); }
};

TEST_P(ExpandKernelTest, AgreesWithTheTableForEveryPixelAndRowLength) {
  std::vector<std::uint16_t> all(65536 + 40);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i * 40503u);
  for (PixelLayout layout : {PixelLayout::k565, PixelLayout::k555}) {
    // Every value, at an odd start so that no load is aligned.
    std::vector<std::uint32_t> out(all.size(), 0);
    ExpandRow(layout, all.data() + 1, out.data() + 1, 65536);
    for (int i = 1; i <= 65536; ++i) {
      ASSERT_EQ(out[i], ExpandPixel(layout, all[i])) << "pixel " << i << " of " << GetParam();
    }
    EXPECT_EQ(out[0], 0u) << "wrote before the row";
    EXPECT_EQ(out[65537], 0u) << "wrote past the row";
    // Short rows, where only the tail routines run.
    for (int length = 0; length <= 33; ++length) {
      std::vector<std::uint32_t> row(length + 1, 0x12345678);
      ExpandRow(layout, all.data() + 3, row.data(), length);
      for (int i = 0; i < length; ++i) ASSERT_EQ(row[i], ExpandPixel(layout, all[3 + i])) << "length " << length;
      EXPECT_EQ(row[length], 0x12345678u) << "length " << length << " wrote past its end";
    }
  }
}

// The hash a present leaves: the pixels expanded as without it, and the sums of the fold's rule
// from every routine, every row length (full blocks, the vector tails, the table's tail) and from
// HashRow.
TEST_P(ExpandKernelTest, HashesAsTheTableDoesWhileExpandingTheSame) {
  std::vector<std::uint16_t> pixels(4096 + 100);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 11);
  const std::string kernel = GetParam();
  for (int length : {0, 1, 7, 8, 15, 16, 17, 31, 33, 64, 799, 4096}) {
    // Two rows, the second four pixels after the first: the sums go on from one row to the next.
    ForceExpandKernel("table");
    FrameHash byTable(pixels.data() + 1, 8, length, 2);
    std::vector<std::uint32_t> expected(length + 1, 0);
    ExpandRect(PixelLayout::k565, pixels.data() + 1, 8, expected.data(), 0, length, 2, &byTable);

    ForceExpandKernel(kernel.c_str());
    FrameHash frame(pixels.data() + 1, 8, length, 2);
    std::vector<std::uint32_t> out(length + 1, 0);
    ExpandRect(PixelLayout::k565, pixels.data() + 1, 8, out.data(), 0, length, 2, &frame);
    EXPECT_EQ(frame.folded, length > 0 ? 2 : 0) << "the expansion folded the rows itself";
    const HashSums& hashed = frame.sums;
    HashSums hashOnly;
    HashRow(pixels.data() + 1, hashOnly, length);
    HashRow(pixels.data() + 5, hashOnly, length);

    EXPECT_EQ(out, expected) << kernel << ", length " << length;
    const HashSums model = vantor::test::ModelSums(pixels.data() + 1, 8, length, 2);
    EXPECT_EQ(hashed.pixels, model.pixels);
    EXPECT_EQ(hashed.rows, model.rows);
    EXPECT_EQ(HashValue(byTable.sums), HashValue(model)) << "table, length " << length;
    EXPECT_EQ(HashValue(hashOnly), HashValue(model)) << kernel << " HashRow, length " << length;
    EXPECT_EQ(frame.Finish(), HashValue(model)) << "nothing is left to fold";
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(hashed.sum[k], model.sum[k]) << kernel << ", length " << length << ", lane " << k;
      EXPECT_EQ(hashed.sumOfSums[k], model.sumOfSums[k]) << kernel << ", length " << length << ", lane " << k;
      EXPECT_EQ(hashOnly.sum[k], model.sum[k]) << "HashRow, length " << length << ", lane " << k;
      EXPECT_EQ(hashOnly.sumOfSums[k], model.sumOfSums[k]) << "HashRow, length " << length << ", lane " << k;
    }
  }
}

// Stores past the cache write whole aligned lines and the pixels around them another way: every
// start within a line and every length up to a few lines give the table's pixels, nothing outside
// the row is touched, and a hashed rectangle gives the same sums as with cached stores.
TEST_P(ExpandKernelTest, StreamedStoresGiveTheSamePixelsAtEveryAlignment) {
  std::vector<std::uint16_t> source(300);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint16_t>(i * 2654435761u >> 13);
  // A target whose first pixel starts a 64-byte line, with guard pixels around every row.
  std::vector<std::uint32_t> storage(512 + 16);
  std::uint32_t* line = storage.data();
  while (reinterpret_cast<std::uintptr_t>(line) % 64 != 0) ++line;
  constexpr std::uint32_t kGuard = 0x5A5A5A5A;
  for (PixelLayout layout : {PixelLayout::k565, PixelLayout::k555}) {
    for (int offset = 0; offset < 17; ++offset) {
      for (int length : {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 95, 96, 97, 130, 257}) {
        std::fill(line, line + 300, kGuard);
        std::uint32_t* row = line + 1 + offset;
        ExpandRow(layout, source.data() + 5, row, length, nullptr, ExpandStores::kStreaming);
        FenceStreamedStores();
        ASSERT_EQ(line[offset], kGuard) << GetParam() << ": wrote before the row at offset " << offset;
        for (int i = 0; i < length; ++i) {
          ASSERT_EQ(row[i], ExpandPixel(layout, source[5 + i]))
              << GetParam() << ", offset " << offset << ", length " << length << ", pixel " << i;
        }
        ASSERT_EQ(row[length], kGuard) << GetParam() << ": wrote past the row, offset " << offset << ", length "
                                       << length;
      }
    }
  }

  // Three rows of a frame 40 pixels wide, 21 of them shown from its fourth pixel, through each kind
  // of store: the same pixels and the same hash.
  constexpr int kPitch = 80, kWidth = 40, kShown = 21;
  const auto present = [&](ExpandStores stores, std::vector<std::uint32_t>& out) {
    FrameHash hash(source.data() + 1, kPitch, kWidth, 3);
    out.assign(3 * 64, kGuard);
    ExpandRect(PixelLayout::k565, source.data() + 4, kPitch, out.data() + 3, 64 * 4, kShown, 3, &hash, stores);
    FenceStreamedStores();
    return hash.Finish();
  };
  std::vector<std::uint32_t> cached, streamed;
  const std::uint64_t model = vantor::test::ModelHash(source.data() + 1, kPitch, kWidth, 3);
  EXPECT_EQ(present(ExpandStores::kCached, cached), model) << GetParam();
  EXPECT_EQ(present(ExpandStores::kStreaming, streamed), model) << GetParam();
  EXPECT_EQ(streamed, cached) << GetParam();
  EXPECT_EQ(streamed[64 + 3], ExpandPixel(PixelLayout::k565, source[4 + kPitch / 2])) << "the second row's first";
}

INSTANTIATE_TEST_SUITE_P(Kernels, ExpandKernelTest, ::testing::Values("avx512", "avx2", "sse2", "table"));

// Any one pixel changed to any other value, anywhere in a frame, changes the hash; so do two
// pixels swapped and the same pixels in another shape.
TEST(FrameHash, TellsFramesApart) {
  constexpr int kWidth = 37, kHeight = 5;
  std::vector<std::uint16_t> frame(kWidth * kHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint16_t>(i * 40503u);
  const auto hashOf = [](const std::vector<std::uint16_t>& pixels, int width, int height) {
    HashSums sums;
    HashRect(pixels.data(), width * 2, width, height, sums);
    return HashValue(sums);
  };
  const std::uint64_t original = hashOf(frame, kWidth, kHeight);
  for (std::size_t i = 0; i < frame.size(); i += 7) {
    for (std::uint16_t delta : {1, 0x20, 0x800, 0x8000, 0xFFFF}) {
      std::vector<std::uint16_t> changed = frame;
      changed[i] = static_cast<std::uint16_t>(changed[i] + delta);
      EXPECT_NE(hashOf(changed, kWidth, kHeight), original) << "pixel " << i << " + " << delta;
    }
  }
  std::vector<std::uint16_t> swapped = frame;
  std::swap(swapped[3], swapped[40]);
  EXPECT_NE(hashOf(swapped, kWidth, kHeight), original);
  std::vector<std::uint16_t> blank(kWidth * kHeight, 0);
  EXPECT_NE(hashOf(blank, kWidth, kHeight), hashOf(blank, kHeight, kWidth)) << "the shape counts";
}

// A frame's hash is that of its rows, whole and in order, whatever a present expands of it: all of
// it, nothing, rows skipped or shown again, parts of rows (a window narrower than the frame, or
// partly off the screen), pixels of another buffer, the canvas' byte order, or a frame scaled up
// or down. Where the expansion starts a row of the frame, it folds that whole row itself.
TEST_P(ExpandKernelTest, FoldsTheWholeFrameWhateverThePresentExpands) {
  constexpr int kWidth = 40, kHeight = 12, kPitch = 96;  // bytes: eight pixels of padding per row
  std::vector<std::uint16_t> pixels(kPitch / 2 * kHeight + 8);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 9);
  const std::uint16_t* first = pixels.data() + 3;  // the frame starts inside the buffer
  const auto row = [&](int y) { return first + y * (kPitch / 2); };
  HashSums whole;
  HashRect(first, kPitch, kWidth, kHeight, whole);
  const std::uint64_t expected = HashValue(whole);
  std::vector<std::uint32_t> out(4 * kWidth * 4 * kHeight);
  const std::vector<std::uint16_t> other(pixels);

  struct Case {
    const char* name;
    std::function<void(FrameHash&)> present;
    int foldedByExpansion;  // rows the present's expansion folds, or -1 for any
  };
  const std::vector<Case> cases{
      {"whole", [&](FrameHash& h) { ExpandRect(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, kWidth, kHeight, &h); }, kHeight},
      {"nothing", [](FrameHash&) {}, 0},
      {"every third row, then the first again",
       [&](FrameHash& h) {
         for (int y = 1; y < kHeight; y += 3) ExpandRow(PixelLayout::k565, row(y), out.data(), kWidth, &h);
         ExpandRow(PixelLayout::k565, row(0), out.data(), kWidth, &h);
       },
       -1},
      {"the left 35 pixels of each row",
       [&](FrameHash& h) { ExpandRect(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, kWidth - 5, kHeight, &h); }, kHeight},
      {"the left 16 pixels of each row",
       [&](FrameHash& h) { ExpandRect(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, 16, kHeight, &h); }, kHeight},
      {"the left 9 pixels of all rows but the last",
       [&](FrameHash& h) { ExpandRect(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, 9, kHeight - 1, &h); }, kHeight - 1},
      {"each row from its second pixel",
       [&](FrameHash& h) { ExpandRect(PixelLayout::k565, first + 1, kPitch, out.data(), kWidth * 4, kWidth - 1, kHeight, &h); }, 0},
      {"more than a row",
       [&](FrameHash& h) { ExpandRect(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, kWidth + 1, kHeight - 1, &h); }, 0},
      {"another buffer",
       [&](FrameHash& h) { ExpandRect(PixelLayout::k565, other.data() + 3, kPitch, out.data(), kWidth * 4, kWidth, kHeight, &h); }, 0},
      {"the canvas' byte order",
       [&](FrameHash& h) { ExpandRectRgba(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, kWidth, kHeight, &h); }, kHeight},
      {"scaled up three times",
       [&](FrameHash& h) {
         FrameScaler scaler;
         scaler.Prepare(kWidth, kHeight, 3 * kWidth, 3 * kHeight);
         scaler.Scale32(PixelLayout::k565, first, kPitch, out.data(), 3 * kWidth * 4, &h);
       },
       kHeight},
      {"scaled down to a third",
       [&](FrameHash& h) {
         FrameScaler scaler;
         scaler.Prepare(kWidth, kHeight, kWidth / 3, kHeight / 3);
         scaler.Scale32(PixelLayout::k565, first, kPitch, out.data(), kWidth * 4, &h);
       },
       -1},
  };
  for (const Case& c : cases) {
    FrameHash hash(first, kPitch, kWidth, kHeight);
    c.present(hash);
    if (c.foldedByExpansion >= 0) {
      EXPECT_EQ(hash.folded, c.foldedByExpansion) << c.name;
    }
    EXPECT_EQ(hash.Finish(), expected) << c.name;
    EXPECT_EQ(hash.sums.rows, static_cast<std::uint64_t>(kHeight)) << c.name;
  }
}

TEST(ExpandRect, KeepsEachPitchAndLeavesTheRestOfTheTarget) {
  constexpr int kWidth = 21, kHeight = 3, kSourcePitch = 50, kTargetPitch = 100;
  std::vector<std::uint16_t> source(kSourcePitch / 2 * kHeight);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
  std::vector<std::uint32_t> target(kTargetPitch / 4 * kHeight, 7);
  ExpandRect(PixelLayout::k565, source.data(), kSourcePitch, target.data(), kTargetPitch, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kTargetPitch / 4; ++x) {
      const std::uint32_t expected = x < kWidth ? ExpandPixel(PixelLayout::k565, source[y * kSourcePitch / 2 + x]) : 7;
      ASSERT_EQ(target[y * kTargetPitch / 4 + x], expected) << "at " << x << ", " << y;
    }
  }
}

TEST(LayoutOfMasks, KnowsOnlyTheTwoLayouts) {
  PixelLayout layout = PixelLayout::k555;
  EXPECT_TRUE(LayoutOfMasks(0xF800, 0x07E0, 0x001F, layout));
  EXPECT_EQ(layout, PixelLayout::k565);
  EXPECT_TRUE(LayoutOfMasks(0x7C00, 0x03E0, 0x001F, layout));
  EXPECT_EQ(layout, PixelLayout::k555);
  EXPECT_FALSE(LayoutOfMasks(0x001F, 0x07E0, 0xF800, layout));
}

}  // namespace
}  // namespace vantor::platform
