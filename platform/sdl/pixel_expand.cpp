// 16-to-32-bit pixel expansion: a table as the reference, SSE2 and AVX2 row routines for speed.
//
// The vector routines do the bit replication with masks and shifts instead of table lookups
// (gathers are slow); each output field is the sum of two shifted pieces of the source field:
// the field moved to the top of its byte, and its top bits moved into the bits below. Which
// routine runs is decided once, from what the processor reports.
#include "platform/sdl/pixel_expand.h"

#include <immintrin.h>

#include <array>
#include <cstring>
#include <memory>

namespace vantor::platform::sdl {
namespace {

// The two pieces of each field: (pixel & mask) shifted left by `left` (negative: right).
struct Piece {
  std::uint32_t mask;
  int left;
};
// Two pieces for each of red, green and blue, in that order. Once shifted, no two of the six share
// a bit, so the row routines can OR them into the result in any order.
struct Recipe {
  Piece pieces[6];
};

// Green in 565: 0x07E0 shifted left by 5 gives 0xFC00, the top six bits of the green byte, and
// 0x0600 shifted right by 1 gives 0x0300, the two bits left below.
constexpr Recipe kRecipe565{{{0xF800, 8}, {0xE000, 3}, {0x07E0, 5}, {0x0600, -1}, {0x001F, 3}, {0x001C, -2}}};
constexpr Recipe kRecipe555{{{0x7C00, 9}, {0x7000, 4}, {0x03E0, 6}, {0x0380, 1}, {0x001F, 3}, {0x001C, -2}}};

const Recipe& RecipeOf(Layout16 layout) { return layout == Layout16::Rgb565 ? kRecipe565 : kRecipe555; }

// For 5 bits, field 22 becomes 22 << 3 = 176, then 176 | (176 >> 5) = 181. Fields of 5 and 6 bits
// are both full after one pass of the loop.
std::uint32_t Replicate(std::uint32_t field, int bits) {
  // Field of `bits` bits to 8 bits: repeat its bits from the top down.
  std::uint32_t value = field << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) value |= value >> bits;
  return value & 0xFF;
}

using Table = std::array<std::uint32_t, 65536>;

// Computes every possible pixel from its separate fields, without using the recipes, so comparing
// a vector routine with the table also checks the masks and shifts.
std::unique_ptr<Table> MakeTable(Layout16 layout) {
  auto table = std::make_unique<Table>();
  const bool is565 = layout == Layout16::Rgb565;
  for (std::uint32_t p = 0; p < 65536; ++p) {
    const std::uint32_t r = is565 ? (p >> 11) & 31 : (p >> 10) & 31;
    const std::uint32_t g = is565 ? (p >> 5) & 63 : (p >> 5) & 31;
    const std::uint32_t b = p & 31;
    (*table)[p] = 0xFF000000u | Replicate(r, 5) << 16 | Replicate(g, is565 ? 6 : 5) << 8 | Replicate(b, 5);
  }
  return table;
}

// Both tables, 256 KiB each, are built on the first call, whichever layout it asks for, and kept
// until the program ends.
const Table& TableOf(Layout16 layout) {
  static const std::unique_ptr<Table> t565 = MakeTable(Layout16::Rgb565);
  static const std::unique_ptr<Table> t555 = MakeTable(Layout16::Rgb555);
  return layout == Layout16::Rgb565 ? *t565 : *t555;
}

// Any 16-bit pixel is a valid index, so no range check is needed. The vector routines pass their
// leftover pixels here, and a count of 0 writes nothing.
void RowByTable(Layout16 layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Table& table = TableOf(layout);
  for (int i = 0; i < count; ++i) target[i] = table[source[i]];
}

// Drops the sign, so the caller must still look at `left` to choose between a left and a right
// shift.
__m128i ShiftCount(int n) { return _mm_cvtsi32_si128(n < 0 ? -n : n); }

void RowSse2(Layout16 layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Recipe& recipe = RecipeOf(layout);
  __m128i masks[6];
  __m128i counts[6];
  for (int k = 0; k < 6; ++k) {
    masks[k] = _mm_set1_epi32(static_cast<int>(recipe.pieces[k].mask));
    counts[k] = ShiftCount(recipe.pieces[k].left);
  }
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    // Interleaving with zero widens each pixel to 32 bits with its upper half clear, keeping the
    // pixels in order: 0 to 3 in the first half, 4 to 7 in the second.
    __m128i halves[2] = {_mm_unpacklo_epi16(packed, zero), _mm_unpackhi_epi16(packed, zero)};
    for (int h = 0; h < 2; ++h) {
      __m128i out = alpha;
      for (int k = 0; k < 6; ++k) {
        const __m128i piece = _mm_and_si128(halves[h], masks[k]);
        out = _mm_or_si128(out, recipe.pieces[k].left >= 0 ? _mm_sll_epi32(piece, counts[k])
                                                           : _mm_srl_epi32(piece, counts[k]));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4 * h), out);
    }
  }
  // Fewer than 8 pixels remain. Going through the table keeps reads and writes inside the row.
  RowByTable(layout, source + i, target + i, count - i);
}

// The attribute enables AVX2 for this function alone, so the rest of the file can be built for
// older processors. Call it only after the processor has reported AVX2.
__attribute__((target("avx2"))) void RowAvx2(Layout16 layout, const std::uint16_t* source, std::uint32_t* target,
                                             int count) {
  const Recipe& recipe = RecipeOf(layout);
  __m256i masks[6];
  __m128i counts[6];
  for (int k = 0; k < 6; ++k) {
    masks[k] = _mm256_set1_epi32(static_cast<int>(recipe.pieces[k].mask));
    counts[k] = ShiftCount(recipe.pieces[k].left);
  }
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 8));
    // This conversion keeps all eight pixels in order, whereas a 256-bit unpack works within each
    // 128-bit lane and would need a reordering step.
    __m256i halves[2] = {_mm256_cvtepu16_epi32(lo), _mm256_cvtepu16_epi32(hi)};
    for (int h = 0; h < 2; ++h) {
      __m256i out = alpha;
      for (int k = 0; k < 6; ++k) {
        const __m256i piece = _mm256_and_si256(halves[h], masks[k]);
        out = _mm256_or_si256(out, recipe.pieces[k].left >= 0 ? _mm256_sll_epi32(piece, counts[k])
                                                              : _mm256_srl_epi32(piece, counts[k]));
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i + 8 * h), out);
    }
  }
  // A row of 45 pixels does 32 here, 8 in the SSE2 loop and the last 5 through the table.
  RowSse2(layout, source + i, target + i, count - i);
}

using RowRoutine = void (*)(Layout16, const std::uint16_t*, std::uint32_t*, int);

struct Kernel {
  RowRoutine routine;
  const char* name;
};

Kernel BestKernel() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return {RowAvx2, "avx2"};
  if (__builtin_cpu_supports("sse2")) return {RowSse2, "sse2"};
  return {RowByTable, "table"};
}

// Chosen on first use. It returns a reference because ForceExpandKernel assigns through it, which
// changes the routine for all later rows.
Kernel& CurrentKernel() {
  static Kernel kernel = BestKernel();
  return kernel;
}

}  // namespace

// Only exact matches count: 565 masks with red and blue swapped are refused. On false, `layout`
// keeps its old value.
bool LayoutOfMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue, Layout16& layout) {
  if (red == 0xF800 && green == 0x07E0 && blue == 0x001F) {
    layout = Layout16::Rgb565;
    return true;
  }
  if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F) {
    layout = Layout16::Rgb555;
    return true;
  }
  return false;
}

// Reads the table whichever kernel is in force, so it can serve as the reference for a forced one.
std::uint32_t ExpandPixel(Layout16 layout, std::uint16_t pixel) { return TableOf(layout)[pixel]; }

void ExpandRow(Layout16 layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  if (count > 0) CurrentKernel().routine(layout, source, target, count);
}

void ExpandRect(Layout16 layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                int targetPitch, int width, int height) {
  const RowRoutine routine = CurrentKernel().routine;
  if (width <= 0) return;
  for (int y = 0; y < height; ++y) {
    // Pitches are in bytes, hence the byte pointers: with a pitch of 1280, row 3 starts 3840 bytes
    // in, which is 1920 source pixels. Widening before the multiplication keeps large offsets from
    // overflowing an int.
    routine(layout, reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(source) +
                                                           static_cast<std::ptrdiff_t>(sourcePitch) * y),
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) +
                                             static_cast<std::ptrdiff_t>(targetPitch) * y),
            width);
  }
}

const char* ExpandKernelName() { return CurrentKernel().name; }

// A name that is unknown, or that the processor can't run, leaves the current kernel in place
// without an error; ExpandKernelName tells whether the change took effect.
void ForceExpandKernel(const char* name) {
  // Asks the processor again instead of reading the current kernel, which an earlier call may have
  // forced down to the table.
  const Kernel best = BestKernel();
  if (name == nullptr) {
    CurrentKernel() = best;
  } else if (std::strcmp(name, "avx2") == 0 && std::strcmp(best.name, "avx2") == 0) {
    CurrentKernel() = {RowAvx2, "avx2"};
  } else if (std::strcmp(name, "sse2") == 0 && std::strcmp(best.name, "table") != 0) {
    // Allowed when the best is "avx2" as well, since a processor with AVX2 also has SSE2.
    CurrentKernel() = {RowSse2, "sse2"};
  } else if (std::strcmp(name, "table") == 0) {
    CurrentKernel() = {RowByTable, "table"};
  }
}

}  // namespace vantor::platform::sdl
