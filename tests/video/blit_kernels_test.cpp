// Every vector table against the per-pixel loops, on random frames, images and rectangles.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/vector_level.h"
#include "video/blit_kernels.h"

namespace {

using vantor::detail::BlitKernels;
using vantor::detail::BlitRect;
using vantor::detail::FieldMasks;

// Holds the vector versions of the blit kernels to the results of the plain per-pixel ones. This
// function gathers the tables to test: a level whose getter gives null is skipped, and the active
// table is added last, so the list is never empty even where no vector level exists. The tests
// then run the plain and the fast kernel on two equal copies of the same pixels and compare the
// whole buffers, which also catches writes outside the rectangle. The last test checks which table
// is active as the vector level is limited.
std::vector<const BlitKernels*> FastTables() {
  std::vector<const BlitKernels*> tables;
  if (auto* k = vantor::detail::Sse2Kernels()) tables.push_back(k);
  if (auto* k = vantor::detail::Avx2Kernels()) tables.push_back(k);
  if (auto* k = vantor::detail::Avx512Kernels()) tables.push_back(k);
  tables.push_back(&vantor::detail::ActiveKernels());
  return tables;
}

// The 5-6-5 and 5-5-5 pixel layouts. They differ in the width of the green field and in the top
// bit, which the second leaves unused.
const FieldMasks kLayouts[] = {{0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}};

// The order matters: OpName uses the value as an index, and the random seed is derived from it.
enum class Op { Copy, Masked, Alpha, Add };

// The plain TEST cases further down share this suite name but not this class, so they have no
// parameter.
class KernelsMatchPlain : public ::testing::TestWithParam<Op> {};

TEST_P(KernelsMatchPlain, OnRandomRectangles) {
  const Op op = GetParam();
  const BlitKernels& plain = vantor::detail::PlainKernels();
  // A fixed seed for each operation makes a failing round come back on every run.
  std::mt19937 random(1234 + static_cast<int>(op));
  constexpr int kFrameW = 200, kFrameH = 40;
  for (const BlitKernels* fast : FastTables()) {
    for (const FieldMasks& masks : kLayouts) {
      for (int round = 0; round < 1000; ++round) {
        // An image of up to 70 pixels a row; a visible part of any width from 1, placed anywhere
        // in the frame (rows of odd length, at odd addresses, shorter than a vector, and so on).
        const int imageW = 1 + static_cast<int>(random() % 70), imageH = 1 + static_cast<int>(random() % 12);
        // At least 1 and at most the image's width, so the visible part is never empty and never
        // wider than its source.
        const int visibleW = 1 + static_cast<int>(random() % static_cast<unsigned>(imageW));
        const int visibleH = 1 + static_cast<int>(random() % static_cast<unsigned>(imageH));
        // The + 1 keeps the divisor at 1 or more: a visible width of 70 in an image of 70 gives
        // random() % 1, so sx is 0.
        const int sx = static_cast<int>(random() % static_cast<unsigned>(imageW - visibleW + 1));
        const int sy = static_cast<int>(random() % static_cast<unsigned>(imageH - visibleH + 1));
        // The largest visible part, 70 x 12, fits the 200 x 40 frame, so the divisors stay
        // positive and the rectangle needs no clipping.
        const int dx = static_cast<int>(random() % static_cast<unsigned>(kFrameW - visibleW + 1));
        const int dy = static_cast<int>(random() % static_cast<unsigned>(kFrameH - visibleH + 1));

        std::vector<std::uint16_t> source(static_cast<std::size_t>(imageW * imageH));
        std::vector<std::uint8_t> alpha(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
          const std::uint32_t v = random();
          // About a quarter of the pixels are 0, the value that marks a hole; the | 1 keeps the
          // others from becoming 0 by chance.
          source[i] = (v & 3) == 0 ? 0 : static_cast<std::uint16_t>(v >> 8) | 1;
          const std::uint32_t a = (v >> 4) & 7;
          // One alpha in eight is forced to 0 and one to 255. A plain random byte would give each
          // of these extremes once in 256 pixels, too rarely to form runs.
          alpha[i] = a == 0 ? 0 : a == 1 ? 255 : static_cast<std::uint8_t>(v >> 24);
        }
        // Even rounds keep the scattered pixels from above; odd rounds overwrite them with runs.
        if (round % 2 == 1) {
          // Sprite-like rows: one run of drawn, opaque pixels between holes (transparent), with a soft
          // rim, now and then split by a hole.
          for (int y = 0; y < imageH; ++y) {
            const int a = static_cast<int>(random() % static_cast<unsigned>(imageW));
            // The run is [a, b). When b equals a the row is all holes.
            const int b = a + static_cast<int>(random() % static_cast<unsigned>(imageW - a + 1));
            // Can land past the end of the run or of the row, and then the row stays unsplit; -1
            // matches no column.
            const int split = random() % 4 == 0 ? a + static_cast<int>(random() % static_cast<unsigned>(imageW)) : -1;
            for (int x = 0; x < imageW; ++x) {
              const auto at = static_cast<std::size_t>(y * imageW + x);
              auto& p = source[at];
              if (x < a || x >= b || x == split) {
                p = 0;
                alpha[at] = 255;  // fully transparent around the run
              } else {
                // A 0 inside the run would read as a hole, so it is turned into the smallest drawn
                // value.
                if (p == 0) p = 1;
                // With a = 10 and b = 20 the columns 10 to 12 and 17 to 19 are rim and 13 to 16
                // are opaque. A run of 6 pixels or fewer is all rim.
                const bool rim = x < a + 3 || x >= b - 3;
                alpha[at] = rim ? static_cast<std::uint8_t>(random()) : 0;  // opaque inside
              }
            }
          }
        }
        std::vector<std::uint16_t> frame(kFrameW * kFrameH);
        for (auto& p : frame) p = static_cast<std::uint16_t>(random());
        // Copied before any drawing, so both kernels blend over the same background.
        std::vector<std::uint16_t> expected = frame;

        // Both rectangles read the same source and alpha and differ in the target alone. Strides
        // count pixels: sx = 3 and sy = 2 in an image 70 wide start at 2 * 70 + 3 = 143.
        auto rectOver = [&](std::vector<std::uint16_t>& target) {
          const std::size_t sourceStart = static_cast<std::size_t>(sy * imageW + sx);
          return BlitRect{target.data() + dy * kFrameW + dx, kFrameW, source.data() + sourceStart, imageW,
                          alpha.data() + sourceStart, visibleW, visibleH};
        };
        const BlitRect want = rectOver(expected), got = rectOver(frame);
        switch (op) {
          case Op::Copy: plain.copy(want); fast->copy(got); break;
          case Op::Masked: plain.masked(want); fast->masked(got); break;
          case Op::Alpha: plain.alpha(want, masks); fast->alpha(got, masks); break;
          case Op::Add: plain.add(want, masks); fast->add(got, masks); break;
        }
        // Goes over the whole frame, not just the rectangle, so a stray write beside it fails too.
        // The message turns the index back into a column and a row.
        for (std::size_t i = 0; i < frame.size(); ++i) {
          ASSERT_EQ(frame[i], expected[i]) << fast->name << ", round " << round << ", frame pixel " << i % kFrameW
                                           << ", " << i / kFrameW << ", visible " << visibleW << " x " << visibleH;
        }
      }
    }
  }
}

// The names must stand in the order of Op's values.
std::string OpName(const ::testing::TestParamInfo<Op>& op) {
  static const char* const kNames[] = {"Copy", "Masked", "Alpha", "Add"};
  return kNames[static_cast<int>(op.param)];
}

INSTANTIATE_TEST_SUITE_P(Ops, KernelsMatchPlain, ::testing::Values(Op::Copy, Op::Masked, Op::Alpha, Op::Add), OpName);

// Every row length up to a few of the widest vectors, at every alignment of the frame and the
// source, one row and three: the pieces that end a row (overlapping vectors of 16, 8, 4 and 2
// pixels, or a masked last vector) and the paths a table takes by width (one vector, two, more)
// must give what the per-pixel rule gives, and nothing outside the row may change.
TEST(KernelsMatchPlain, EveryRowWidthAtEveryOffset) {
  const BlitKernels& plain = vantor::detail::PlainKernels();
  // The widest row ends at 140 + 3 in the frame and 140 + 2 in the source, inside both strides, so
  // one row never runs into the next.
  constexpr int kFrameW = 192, kSourceW = 160;
  std::mt19937 random(99);
  std::vector<std::uint16_t> source(kSourceW * 3);
  std::vector<std::uint8_t> alpha(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const std::uint32_t v = random();
    source[i] = (v & 3) == 0 ? 0 : static_cast<std::uint16_t>(v >> 8);
    const std::uint32_t a = (v >> 4) & 7;
    alpha[i] = a == 0 ? 0 : a == 1 ? 255 : static_cast<std::uint8_t>(v >> 24);
  }
  // Five rows: drawing starts in the second, so three drawn rows still leave an untouched one
  // above and below.
  std::vector<std::uint16_t> background(kFrameW * 5);
  for (auto& p : background) p = static_cast<std::uint16_t>(random());
  for (const BlitKernels* fast : FastTables()) {
    for (const FieldMasks& masks : kLayouts) {
      for (Op op : {Op::Copy, Op::Masked, Op::Alpha, Op::Add}) {
        for (int rows : {1, 3}) {
          for (int width = 1; width <= 140; ++width) {
            for (int destOffset = 0; destOffset < 4; ++destOffset) {
              for (int sourceOffset = 0; sourceOffset < 3; ++sourceOffset) {
                // Fresh copies for each combination, so one result never becomes the background of
                // the next.
                std::vector<std::uint16_t> want = background, got = background;
                auto rectOver = [&](std::vector<std::uint16_t>& target) {
                  return BlitRect{target.data() + kFrameW + destOffset, kFrameW, source.data() + sourceOffset,
                                  kSourceW, alpha.data() + sourceOffset, width, rows};
                };
                const BlitRect w = rectOver(want), g = rectOver(got);
                switch (op) {
                  case Op::Copy: plain.copy(w); fast->copy(g); break;
                  case Op::Masked: plain.masked(w); fast->masked(g); break;
                  case Op::Alpha: plain.alpha(w, masks); fast->alpha(g, masks); break;
                  case Op::Add: plain.add(w, masks); fast->add(g, masks); break;
                }
                ASSERT_EQ(got, want) << fast->name << ", op " << static_cast<int>(op) << ", " << rows << " rows of "
                                     << width << " pixels, frame offset " << destOffset << ", source offset "
                                     << sourceOffset;
              }
            }
          }
        }
      }
    }
  }
}

TEST(KernelsMatchPlain, FillEveryLengthAndStart) {
  const BlitKernels& plain = vantor::detail::PlainKernels();
  for (const BlitKernels* fast : FastTables()) {
    for (std::size_t start = 0; start < 3; ++start) {
      for (std::size_t count = 0; count < 70; ++count) {
        // The farthest fill ends at 2 + 69 = 71 of 80 pixels, which leaves at least 9 to reveal an
        // overrun. A count of 0 must write nothing.
        std::vector<std::uint16_t> want(80, 0x1111), got(80, 0x1111);
        plain.fill(want.data() + start, count, 0xBEEF);
        fast->fill(got.data() + start, count, 0xBEEF);
        ASSERT_EQ(got, want) << fast->name << " start " << start << " count " << count;
      }
    }
  }
}

TEST(KernelsMatchPlain, AllSixteenBitCombinationsOfOnePixel) {
  // Every destination value against a spread of sources and alphas, through whole vectors.
  const BlitKernels& plain = vantor::detail::PlainKernels();
  for (const BlitKernels* fast : FastTables()) {
    for (const FieldMasks& masks : kLayouts) {
      // 65536 pixels, laid out as 256 rows of 256, give each 16-bit value one place in the
      // destination.
      std::vector<std::uint16_t> base(65536), source(65536);
      std::vector<std::uint8_t> alpha(65536);
      for (std::uint32_t i = 0; i < 65536; ++i) {
        base[i] = static_cast<std::uint16_t>(i);
        // The product stays below 2^32, so no bits are lost before the shift; the cast then keeps
        // the low 16. For i = 1 it is 40503 >> 3 = 5062.
        source[i] = static_cast<std::uint16_t>(i * 40503u >> 3);
        // Since 7 is odd, a row of 256 holds each alpha once. The i >> 8 moves the pattern on by
        // one a row; without it all rows would be alike. Pixel 0 gets 0 and pixel 256 gets 1.
        alpha[i] = static_cast<std::uint8_t>(i * 7u + (i >> 8));
      }
      // Covers the two operations that take the field masks, and so compute with colour fields.
      for (int op = 0; op < 2; ++op) {
        std::vector<std::uint16_t> want = base, got = base;
        BlitRect w{want.data(), 256, source.data(), 256, alpha.data(), 256, 256};
        BlitRect g{got.data(), 256, source.data(), 256, alpha.data(), 256, 256};
        if (op == 0) {
          plain.alpha(w, masks);
          fast->alpha(g, masks);
        } else {
          plain.add(w, masks);
          fast->add(g, masks);
        }
        ASSERT_EQ(got, want) << fast->name << (op == 0 ? " alpha" : " add");
      }
    }
  }
}

}  // namespace

// The table in use follows the vector level: each level the machine runs can be chosen, the
// machine's own is the default, and a limit above it changes nothing.
TEST(KernelsMatchPlain, TheTableInUseIsTheLevelAskedFor) {
  using vantor::detail::VectorLevel;
  const VectorLevel machine = vantor::detail::MachineVectorLevel();
  // Has to come before the first LimitVectorLevel call here, as it checks the default.
  EXPECT_STREQ(vantor::detail::ActiveKernels().name, vantor::detail::VectorLevelName(machine));
  struct Level {
    VectorLevel level;
    const char* table;
  };
  for (const Level& c : {Level{VectorLevel::kPlain, "plain"}, Level{VectorLevel::kSse2, "sse2"},
                         Level{VectorLevel::kAvx2, "avx2"}, Level{VectorLevel::kAvx512, "avx512"}}) {
    vantor::detail::LimitVectorLevel(c.level);
    // Relies on the VectorLevel values growing with the level.
    if (c.level <= machine) {
      EXPECT_STREQ(vantor::detail::ActiveKernels().name, c.table);
    } else {
      EXPECT_STREQ(vantor::detail::ActiveKernels().name, vantor::detail::VectorLevelName(machine));
    }
  }
  // The limit outlives this test, so it is put back to the highest level and later users of
  // ActiveKernels get the machine's own table.
  vantor::detail::LimitVectorLevel(VectorLevel::kAvx512);
}
