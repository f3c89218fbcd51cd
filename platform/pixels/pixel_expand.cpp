// 16-to-32-bit pixel expansion: a table as the reference, SSE2, AVX2 and AVX-512 row routines for
// speed.
//
// The vector routines do the bit replication with multiplies instead of table lookups (gathers
// are slow). Which routine runs follows the vector level in use (base/vector_level.h): what the
// processor and its operating system run, unless VANTOR_KERNELS or a test asked for less. The browser
// build has a routine on WebAssembly's 128-bit vectors ("simd128"), its default, and one of two
// small tables ("byte-pair").
//
// Every routine writes either 0xAARRGGBB words or, for a canvas, the bytes R, G, B, A in memory
// (0xAABBGGRR words on a little-endian machine): the same fields with red and blue trading places.
#include "platform/pixels/pixel_expand.h"

#include "base/vector_level.h"
#include "platform/pixels/frame_hash.h"

#if defined(__EMSCRIPTEN__)
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define VANTOR_EXPAND_WASM 1
#endif
#else
#include <immintrin.h>
#define VANTOR_EXPAND_VECTORS 1
#define VANTOR_EXPAND_AVX2 1
#define VANTOR_EXPAND_AVX512 1
#endif

#include <array>
#include <cstring>
#include <memory>

namespace vantor::platform {
namespace {

#if defined(VANTOR_EXPAND_VECTORS)
// The vector routines work on 16 pixels of 16 bits at a time. A field f of n bits, moved to the top
// of its 16-bit lane, times a constant gives f × (2^n + 1) / 2^(2n − 8) in the high half of the
// product, which is the field shifted up to 8 bits with its top bits repeated below: bit
// replication in one multiply. The three 8-bit fields are then interleaved into 32-bit pixels.
struct Recipe {
  std::uint16_t redMask, greenMask;  // the fields in place (blue is always the low 5 bits)
  std::uint16_t redScale, greenScale, blueScale;
};

// 5 bits at the top of the lane: × 0x108 (= 33 × 8) gives f × 33 / 4; 6 bits at bit 5: × 0x2080.
constexpr Recipe kRecipe565{0xF800, 0x07E0, 0x0108, 0x2080, 0x0108};
// 5 bits at bit 10: × 0x210; 5 bits at bit 5: × 0x4200.
constexpr Recipe kRecipe555{0x7C00, 0x03E0, 0x0210, 0x4200, 0x0108};

const Recipe& RecipeOf(PixelLayout layout) { return layout == PixelLayout::k565 ? kRecipe565 : kRecipe555; }
#endif

std::uint32_t Replicate(std::uint32_t field, int bits) {
  // Field of `bits` bits to 8 bits: repeat its bits from the top down.
  std::uint32_t value = field << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) value |= value >> bits;
  return value & 0xFF;
}

using Table = std::array<std::uint32_t, 65536>;

std::unique_ptr<Table> MakeTable(PixelLayout layout, bool rgba) {
  auto table = std::make_unique<Table>();
  const bool is565 = layout == PixelLayout::k565;
  const int redAt = rgba ? 0 : 16, blueAt = rgba ? 16 : 0;
  for (std::uint32_t p = 0; p < 65536; ++p) {
    const std::uint32_t r = is565 ? (p >> 11) & 31 : (p >> 10) & 31;
    const std::uint32_t g = is565 ? (p >> 5) & 63 : (p >> 5) & 31;
    const std::uint32_t b = p & 31;
    (*table)[p] = 0xFF000000u | Replicate(r, 5) << redAt | Replicate(g, is565 ? 6 : 5) << 8 | Replicate(b, 5) << blueAt;
  }
  return table;
}

template <bool Rgba>
const Table& TableOf(PixelLayout layout) {
  static const std::unique_ptr<Table> t565 = MakeTable(PixelLayout::k565, Rgba);
  static const std::unique_ptr<Table> t555 = MakeTable(PixelLayout::k555, Rgba);
  return layout == PixelLayout::k565 ? *t565 : *t555;
}

template <bool Rgba>
void RowByTable(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Table& table = TableOf<Rgba>(layout);
  for (int i = 0; i < count; ++i) target[i] = table[source[i]];
}

// Each field's replicated bits come from one byte of the pixel or, for green, from both bytes as
// two parts whose bits do not overlap, so a pixel is the OR of one entry for its high byte and
// one for its low byte: two tables of 256 entries that stay in the first-level cache, where the
// full table takes 256 KiB. The same results as the full table.
struct BytePair {
  std::array<std::uint32_t, 256> high, low;
};

std::unique_ptr<BytePair> MakeBytePair(PixelLayout layout, bool rgba) {
  const std::unique_ptr<Table> full = MakeTable(layout, rgba);
  auto pair = std::make_unique<BytePair>();
  // The entry for a byte with the other byte zero; alpha only once.
  for (std::uint32_t b = 0; b < 256; ++b) {
    pair->high[b] = (*full)[b << 8];
    pair->low[b] = (*full)[b] & 0x00FFFFFFu;
  }
  return pair;
}

template <bool Rgba>
const BytePair& BytePairOf(PixelLayout layout) {
  static const std::unique_ptr<BytePair> p565 = MakeBytePair(PixelLayout::k565, Rgba);
  static const std::unique_ptr<BytePair> p555 = MakeBytePair(PixelLayout::k555, Rgba);
  return layout == PixelLayout::k565 ? *p565 : *p555;
}

template <bool Rgba>
void RowByBytePair(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const BytePair& pair = BytePairOf<Rgba>(layout);
  for (int i = 0; i < count; ++i) target[i] = pair.high[source[i] >> 8] | pair.low[source[i] & 0xFF];
}

#if defined(VANTOR_EXPAND_VECTORS)
struct Sse2Fields {
  __m128i redMask, greenMask, redScale, greenScale, blueScale, alpha;
  explicit Sse2Fields(const Recipe& recipe)
      : redMask(_mm_set1_epi16(static_cast<short>(recipe.redMask))),
        greenMask(_mm_set1_epi16(static_cast<short>(recipe.greenMask))),
        redScale(_mm_set1_epi16(static_cast<short>(recipe.redScale))),
        greenScale(_mm_set1_epi16(static_cast<short>(recipe.greenScale))),
        blueScale(_mm_set1_epi16(static_cast<short>(recipe.blueScale))),
        alpha(_mm_set1_epi16(static_cast<short>(0xFF00))) {}
};

// Eight pixels of `p` expanded into `target` (16-byte aligned when streamed).
template <bool Rgba, bool Stream = false>
inline void Expand8Sse2(const Sse2Fields& f, __m128i p, std::uint32_t* target) {
  const __m128i red = _mm_mulhi_epu16(_mm_and_si128(p, f.redMask), f.redScale);
  const __m128i green = _mm_mulhi_epu16(_mm_and_si128(p, f.greenMask), f.greenScale);
  const __m128i blue = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), f.blueScale);
  // The low half of each pixel: green over the field that goes in the low byte.
  const __m128i greenLow = _mm_or_si128(Rgba ? red : blue, _mm_slli_epi16(green, 8));
  const __m128i alphaHigh = _mm_or_si128(Rgba ? blue : red, f.alpha);
  if constexpr (Stream) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(target), _mm_unpacklo_epi16(greenLow, alphaHigh));
    _mm_stream_si128(reinterpret_cast<__m128i*>(target + 4), _mm_unpackhi_epi16(greenLow, alphaHigh));
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_unpacklo_epi16(greenLow, alphaHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4), _mm_unpackhi_epi16(greenLow, alphaHigh));
  }
}

template <bool Rgba>
void RowSse2(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Sse2Fields fields(RecipeOf(layout));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    Expand8Sse2<Rgba>(fields, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), target + i);
  }
  RowByTable<Rgba>(layout, source + i, target + i, count - i);
}

// The pixels before `target`'s first byte at a multiple of `alignment`, at most `count`.
inline int Misaligned(const std::uint32_t* target, std::uintptr_t alignment, int count) {
  const std::uintptr_t bytes = (alignment - (reinterpret_cast<std::uintptr_t>(target) & (alignment - 1))) &
                               (alignment - 1);
  return static_cast<int>(bytes / 4) < count ? static_cast<int>(bytes / 4) : count;
}

void RowSse2Streaming(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Sse2Fields fields(RecipeOf(layout));
  int i = Misaligned(target, 16, count);
  RowByTable<false>(layout, source, target, i);
  for (; i + 8 <= count; i += 8) {
    Expand8Sse2<false, true>(fields, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), target + i);
  }
  RowByTable<false>(layout, source + i, target + i, count - i);
}
#endif

#if defined(VANTOR_EXPAND_AVX2)
struct Avx2Fields {
  __m256i redMask, greenMask, redScale, greenScale, blueScale, alpha;
};

__attribute__((target("avx2"))) inline Avx2Fields MakeAvx2Fields(const Recipe& recipe) {
  return Avx2Fields{_mm256_set1_epi16(static_cast<short>(recipe.redMask)),
                    _mm256_set1_epi16(static_cast<short>(recipe.greenMask)),
                    _mm256_set1_epi16(static_cast<short>(recipe.redScale)),
                    _mm256_set1_epi16(static_cast<short>(recipe.greenScale)),
                    _mm256_set1_epi16(static_cast<short>(recipe.blueScale)),
                    _mm256_set1_epi16(static_cast<short>(0xFF00))};
}

// Sixteen pixels of `p` expanded into `target` (32-byte aligned when streamed).
template <bool Rgba, bool Stream = false>
__attribute__((target("avx2"), always_inline)) inline void Expand16Avx2(const Avx2Fields& f, __m256i p,
                                                                       std::uint32_t* target) {
  const __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(p, f.redMask), f.redScale);
  const __m256i green = _mm256_mulhi_epu16(_mm256_and_si256(p, f.greenMask), f.greenScale);
  const __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), f.blueScale);
  const __m256i greenLow = _mm256_or_si256(Rgba ? red : blue, _mm256_slli_epi16(green, 8));
  const __m256i alphaHigh = _mm256_or_si256(Rgba ? blue : red, f.alpha);
  // The unpacks work inside each 128-bit half; the permutes put the pixels back in order.
  const __m256i low = _mm256_unpacklo_epi16(greenLow, alphaHigh);
  const __m256i high = _mm256_unpackhi_epi16(greenLow, alphaHigh);
  if constexpr (Stream) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(target), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(target + 8), _mm256_permute2x128_si256(low, high, 0x31));
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 8), _mm256_permute2x128_si256(low, high, 0x31));
  }
}

template <bool Rgba>
__attribute__((target("avx2"))) void RowAvx2(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target,
                                             int count) {
  const Avx2Fields fields = MakeAvx2Fields(RecipeOf(layout));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    Expand16Avx2<Rgba>(fields, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)), target + i);
  }
  RowSse2<Rgba>(layout, source + i, target + i, count - i);
}

__attribute__((target("avx2"))) void RowAvx2Streaming(PixelLayout layout, const std::uint16_t* source,
                                                      std::uint32_t* target, int count) {
  const Avx2Fields fields = MakeAvx2Fields(RecipeOf(layout));
  int i = Misaligned(target, 32, count);
  RowSse2<false>(layout, source, target, i);
  for (; i + 16 <= count; i += 16) {
    Expand16Avx2<false, true>(fields, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)), target + i);
  }
  RowSse2<false>(layout, source + i, target + i, count - i);
}
#endif

#if defined(VANTOR_EXPAND_WASM)
// WebAssembly's vectors have a plain 16-bit multiply, so the bit replication is one multiply and
// one shift per field (as in the SSE2 routine, without its high-half multiply). The layout is a
// template argument so that every shift count is a constant (the engines make slow code for
// counts held in variables).
template <bool Rgba, bool Is565>
void RowWasmOf(const std::uint16_t* source, std::uint32_t* target, int count) {
  constexpr int kRedShift = Is565 ? 11 : 10;
  const v128_t five = wasm_i16x8_const_splat(31);
  const v128_t greenMask = wasm_i16x8_const_splat(Is565 ? 63 : 31);
  const v128_t alpha = wasm_i16x8_const_splat(static_cast<short>(0xFF00));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const v128_t p = wasm_v128_load(source + i);
    const v128_t r = wasm_v128_and(wasm_u16x8_shr(p, kRedShift), five);
    const v128_t g = wasm_v128_and(wasm_u16x8_shr(p, 5), greenMask);
    const v128_t b = wasm_v128_and(p, five);
    // f × (2^n + 1) >> (2n − 8) is the n-bit field f with its top bits repeated below it.
    const v128_t red = wasm_u16x8_shr(wasm_i16x8_mul(r, wasm_i16x8_const_splat(33)), 2);
    const v128_t green = Is565 ? wasm_u16x8_shr(wasm_i16x8_mul(g, wasm_i16x8_const_splat(65)), 4)
                               : wasm_u16x8_shr(wasm_i16x8_mul(g, wasm_i16x8_const_splat(33)), 2);
    const v128_t blue = wasm_u16x8_shr(wasm_i16x8_mul(b, wasm_i16x8_const_splat(33)), 2);
    const v128_t low = wasm_v128_or(Rgba ? red : blue, wasm_i16x8_shl(green, 8));
    const v128_t high = wasm_v128_or(Rgba ? blue : red, alpha);
    // The two halves interleaved into pixels: low half, high half, low half, ...
    wasm_v128_store(target + i, wasm_i16x8_shuffle(low, high, 0, 8, 1, 9, 2, 10, 3, 11));
    wasm_v128_store(target + i + 4, wasm_i16x8_shuffle(low, high, 4, 12, 5, 13, 6, 14, 7, 15));
  }
  RowByTable<Rgba>(Is565 ? PixelLayout::k565 : PixelLayout::k555, source + i, target + i, count - i);
}

template <bool Rgba>
void RowWasm(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  if (layout == PixelLayout::k565) RowWasmOf<Rgba, true>(source, target, count);
  else RowWasmOf<Rgba, false>(source, target, count);
}
#endif

using RowRoutine = void (*)(PixelLayout, const std::uint16_t*, std::uint32_t*, int);
// Expands `count` pixels and folds the frame's row they begin, `rowWidth` >= `count` pixels long
// (the pixels past `count` are folded without being expanded).
using HashedRowRoutine = void (*)(PixelLayout, const std::uint16_t*, std::uint32_t*, int count, HashSums&,
                                  int rowWidth);
using HashRoutine = void (*)(const std::uint16_t*, int, HashSums&);

// The frame hash (frame_hash.h) folded in while a row is expanded.
// A row's last block of fewer than 16 pixels is the row's last 16 pixels with those already
// folded masked off, so the vector folds take it with one load; a row shorter than 16 pixels is
// its pixels padded with zeros. kTailMask + r gives a mask of 16 lanes whose last r are set.
alignas(32) constexpr std::uint16_t kTailMask[32] = {0,      0,      0,      0,      0,      0,      0,      0,
                                                     0,      0,      0,      0,      0,      0,      0,      0,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

void FoldBlock(const std::uint16_t (&block)[16], HashSums& hash) {
  for (int j = 0; j < 16; ++j) hash.sum[j] = static_cast<std::uint16_t>(hash.sum[j] + block[j]);
  for (int j = 0; j < 16; ++j) hash.sumOfSums[j] = static_cast<std::uint16_t>(hash.sumOfSums[j] + hash.sum[j]);
}

// The fold of one row of `count` pixels, by its definition (frame_hash.h).
void HashByDefinition(const std::uint16_t* source, int count, HashSums& hash) {
  const int whole = count / 16 * 16;
  std::uint16_t block[16];
  for (int start = 0; start < whole; start += 16) {
    for (int j = 0; j < 16; ++j) block[j] = source[start + j];
    FoldBlock(block, hash);
  }
  const int rest = count - whole;
  if (rest == 0) return;
  for (int j = 0; j < 16; ++j) {
    if (count >= 16) block[j] = static_cast<std::uint16_t>(source[count - 16 + j] & kTailMask[rest + j]);
    else block[j] = j < count ? source[j] : 0;
  }
  FoldBlock(block, hash);
}

// A routine without a fused fold: the row expanded, then folded while it is still in the cache.
template <RowRoutine Routine>
void RowThenHash(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count,
                 HashSums& hash, int rowWidth) {
  Routine(layout, source, target, count);
  HashByDefinition(source, rowWidth, hash);
}

#if defined(VANTOR_EXPAND_AVX2)
// A row shorter than one block, padded with zeros.
struct Block {
  alignas(32) std::uint16_t pixels[16];
};
inline Block PaddedBlock(const std::uint16_t* source, int count) {
  Block block{};
  std::memcpy(block.pixels, source, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
  return block;
}

// The desktop's vector routines fold the pixels they have loaded for the expansion.
// The hash's blocks of 16 as two halves of 8: the first half feeds sum[0..7], the second sum[8..15].
struct Sse2Hash {
  __m128i sumLow, sumHigh, sumsLow, sumsHigh;
  HashSums& hash;
  explicit Sse2Hash(HashSums& into)
      : sumLow(_mm_loadu_si128(reinterpret_cast<const __m128i*>(into.sum))),
        sumHigh(_mm_loadu_si128(reinterpret_cast<const __m128i*>(into.sum + 8))),
        sumsLow(_mm_loadu_si128(reinterpret_cast<const __m128i*>(into.sumOfSums))),
        sumsHigh(_mm_loadu_si128(reinterpret_cast<const __m128i*>(into.sumOfSums + 8))),
        hash(into) {}
  void Add(__m128i low, __m128i high) {
    sumLow = _mm_add_epi16(sumLow, low);
    sumHigh = _mm_add_epi16(sumHigh, high);
    sumsLow = _mm_add_epi16(sumsLow, sumLow);
    sumsHigh = _mm_add_epi16(sumsHigh, sumHigh);
  }
  // The row's last, shorter block, after `folded` of its `count` pixels.
  void AddPartial(const std::uint16_t* row, int count, int folded) {
    const int rest = count - folded;
    if (rest <= 0) return;
    if (count < 16) {
      const Block block = PaddedBlock(row, count);
      Add(_mm_load_si128(reinterpret_cast<const __m128i*>(block.pixels)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(block.pixels + 8)));
      return;
    }
    Add(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + count - 16)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailMask + rest))),
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + count - 8)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTailMask + rest + 8))));
  }
  void Store() {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash.sum), sumLow);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash.sum + 8), sumHigh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash.sumOfSums), sumsLow);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash.sumOfSums + 8), sumsHigh);
  }
};

void HashRowSse2(const std::uint16_t* source, int count, HashSums& hash) {
  Sse2Hash fold(hash);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    fold.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)),
             _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 8)));
  }
  fold.AddPartial(source, count, i);
  fold.Store();
}

void RowSse2Hashed(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count,
                   HashSums& hash, int rowWidth) {
  const Sse2Fields fields(RecipeOf(layout));
  Sse2Hash fold(hash);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 8));
    Expand8Sse2<false>(fields, low, target + i);
    Expand8Sse2<false>(fields, high, target + i + 8);
    fold.Add(low, high);
  }
  // The rest of the frame's row: the pixels past `count`, then its last, shorter block.
  int j = i;
  for (; j + 16 <= rowWidth; j += 16) {
    fold.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + j)),
             _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + j + 8)));
  }
  fold.AddPartial(source, rowWidth, j);
  fold.Store();
  RowSse2<false>(layout, source + i, target + i, count - i);
}

__attribute__((target("avx2"))) inline __m256i LastBlockAvx2(const std::uint16_t* row, int count, int rest) {
  if (count < 16) return _mm256_load_si256(reinterpret_cast<const __m256i*>(PaddedBlock(row, count).pixels));
  return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + count - 16)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kTailMask + rest)));
}

__attribute__((target("avx2"))) void HashRowAvx2(const std::uint16_t* source, int count, HashSums& hash) {
  __m256i sum = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hash.sum));
  __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hash.sumOfSums));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    sum = _mm256_add_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)));
    sums = _mm256_add_epi16(sums, sum);
  }
  if (i < count) {
    const __m256i p = LastBlockAvx2(source, count, count - i);
    sum = _mm256_add_epi16(sum, p);
    sums = _mm256_add_epi16(sums, sum);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash.sum), sum);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash.sumOfSums), sums);
}

// One block of 16 is one register, one lane a pixel: two adds, no multiply (the expansion's
// multiplies already keep the multiplier busy).
__attribute__((target("avx2"))) void RowAvx2Hashed(PixelLayout layout, const std::uint16_t* source,
                                                   std::uint32_t* target, int count, HashSums& hash, int rowWidth) {
  const Avx2Fields fields = MakeAvx2Fields(RecipeOf(layout));
  __m256i sum = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hash.sum));
  __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hash.sumOfSums));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    Expand16Avx2<false>(fields, p, target + i);
    sum = _mm256_add_epi16(sum, p);
    sums = _mm256_add_epi16(sums, sum);
  }
  // The rest of the frame's row: the pixels past `count`, then its last, shorter block.
  int j = i;
  for (; j + 16 <= rowWidth; j += 16) {
    sum = _mm256_add_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + j)));
    sums = _mm256_add_epi16(sums, sum);
  }
  if (j < rowWidth) {
    const __m256i p = LastBlockAvx2(source, rowWidth, rowWidth - j);
    sum = _mm256_add_epi16(sum, p);
    sums = _mm256_add_epi16(sums, sum);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash.sum), sum);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash.sumOfSums), sums);
  RowSse2<false>(layout, source + i, target + i, count - i);
}

#endif

#if defined(VANTOR_EXPAND_AVX512)
// AVX-512: 32 pixels a vector, and a row's last, short vector loaded and stored under a mask, so
// no row ends in a narrower routine. The unpacks work inside each 128-bit quarter; one two-source
// permute of 64-bit pieces puts each half of the row's pixels back in order.
#define VANTOR_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

struct Avx512Fields {
  __m512i redMask, greenMask, redScale, greenScale, blueScale, alpha, firstHalf, secondHalf;
};

VANTOR_AVX512 inline Avx512Fields MakeAvx512Fields(const Recipe& recipe) {
  return Avx512Fields{_mm512_set1_epi16(static_cast<short>(recipe.redMask)),
                      _mm512_set1_epi16(static_cast<short>(recipe.greenMask)),
                      _mm512_set1_epi16(static_cast<short>(recipe.redScale)),
                      _mm512_set1_epi16(static_cast<short>(recipe.greenScale)),
                      _mm512_set1_epi16(static_cast<short>(recipe.blueScale)),
                      _mm512_set1_epi16(static_cast<short>(0xFF00)),
                      _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0),
                      _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4)};
}

// 32 pixels of `p` expanded; the first 16 into `first`, the next 16 into `second`, each as
// 0xAARRGGBB words (or canvas bytes).
template <bool Rgba>
VANTOR_AVX512 __attribute__((always_inline)) inline void Expand32Avx512(const Avx512Fields& f, __m512i p,
                                                                       __m512i& first, __m512i& second) {
  const __m512i red = _mm512_mulhi_epu16(_mm512_and_si512(p, f.redMask), f.redScale);
  const __m512i green = _mm512_mulhi_epu16(_mm512_and_si512(p, f.greenMask), f.greenScale);
  const __m512i blue = _mm512_mulhi_epu16(_mm512_slli_epi16(p, 11), f.blueScale);
  const __m512i greenLow = _mm512_or_si512(Rgba ? red : blue, _mm512_slli_epi16(green, 8));
  const __m512i alphaHigh = _mm512_or_si512(Rgba ? blue : red, f.alpha);
  const __m512i low = _mm512_unpacklo_epi16(greenLow, alphaHigh);
  const __m512i high = _mm512_unpackhi_epi16(greenLow, alphaHigh);
  first = _mm512_permutex2var_epi64(low, f.firstHalf, high);
  second = _mm512_permutex2var_epi64(low, f.secondHalf, high);
}

// The last `rest` (1 to 31) pixels of a row: only those are read and written.
template <bool Rgba>
VANTOR_AVX512 inline void ExpandTailAvx512(const Avx512Fields& f, const std::uint16_t* source, std::uint32_t* target,
                                           int rest) {
  const __m512i p = _mm512_maskz_loadu_epi16(static_cast<__mmask32>((1u << rest) - 1u), source);
  __m512i first, second;
  Expand32Avx512<Rgba>(f, p, first, second);
  const int inFirst = rest < 16 ? rest : 16;
  _mm512_mask_storeu_epi32(target, static_cast<__mmask16>((1u << inFirst) - 1u), first);
  if (rest > 16) _mm512_mask_storeu_epi32(target + 16, static_cast<__mmask16>((1u << (rest - 16)) - 1u), second);
}

template <bool Rgba>
VANTOR_AVX512 void RowAvx512(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Avx512Fields fields = MakeAvx512Fields(RecipeOf(layout));
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m512i first, second;
    Expand32Avx512<Rgba>(fields, _mm512_loadu_si512(source + i), first, second);
    _mm512_storeu_si512(target + i, first);
    _mm512_storeu_si512(target + i + 16, second);
  }
  if (i < count) ExpandTailAvx512<Rgba>(fields, source + i, target + i, count - i);
}

// The whole 64-byte lines of the row streamed, the pixels before and after them through the cache
// under a mask.
VANTOR_AVX512 void RowAvx512Streaming(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target,
                                      int count) {
  const Avx512Fields fields = MakeAvx512Fields(RecipeOf(layout));
  int i = Misaligned(target, 64, count);
  if (i > 0) ExpandTailAvx512<false>(fields, source, target, i);
  for (; i + 32 <= count; i += 32) {
    __m512i first, second;
    Expand32Avx512<false>(fields, _mm512_loadu_si512(source + i), first, second);
    _mm512_stream_si512(reinterpret_cast<__m512i*>(target + i), first);
    _mm512_stream_si512(reinterpret_cast<__m512i*>(target + i + 16), second);
  }
  if (i < count) ExpandTailAvx512<false>(fields, source + i, target + i, count - i);
}

// The expansion with the frame hash folded in: each vector is two of the hash's blocks of 16,
// folded one after the other.
VANTOR_AVX512 void RowAvx512Hashed(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count,
                                   HashSums& hash, int rowWidth) {
  const Avx512Fields fields = MakeAvx512Fields(RecipeOf(layout));
  __m256i sum = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hash.sum));
  __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hash.sumOfSums));
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m512i p = _mm512_loadu_si512(source + i);
    __m512i first, second;
    Expand32Avx512<false>(fields, p, first, second);
    _mm512_storeu_si512(target + i, first);
    _mm512_storeu_si512(target + i + 16, second);
    // The two halves loaded again (from the first level of the cache) rather than taken out of
    // the register: the same work, and no lane extraction the compiler mistakes for undefined.
    sum = _mm256_add_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)));
    sums = _mm256_add_epi16(sums, sum);
    sum = _mm256_add_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i + 16)));
    sums = _mm256_add_epi16(sums, sum);
  }
  // The rest of the frame's row, in blocks of 16 from where the vectors stopped, then its last,
  // shorter block.
  int j = i;
  for (; j + 16 <= rowWidth; j += 16) {
    sum = _mm256_add_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + j)));
    sums = _mm256_add_epi16(sums, sum);
  }
  if (j < rowWidth) {
    sum = _mm256_add_epi16(sum, LastBlockAvx2(source, rowWidth, rowWidth - j));
    sums = _mm256_add_epi16(sums, sum);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash.sum), sum);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(hash.sumOfSums), sums);
  if (i < count) ExpandTailAvx512<false>(fields, source + i, target + i, count - i);
}

#undef VANTOR_AVX512
#endif

struct Kernel {
  RowRoutine routine;  // 0xAARRGGBB
  const char* name;
  RowRoutine rgba = nullptr;  // bytes R, G, B, A
  HashedRowRoutine hashed = nullptr;  // routine, folding the row into a frame hash
  HashRoutine hashOnly = HashByDefinition;
  // routine with the stores past the cache (ExpandStores::kStreaming); null: routine.
  RowRoutine streaming = nullptr;
};

constexpr Kernel kTableKernel{RowByTable<false>, "table", RowByTable<true>, RowThenHash<RowByTable<false>>};
constexpr Kernel kBytePairKernel{RowByBytePair<false>, "byte-pair", RowByBytePair<true>,
                                 RowThenHash<RowByBytePair<false>>};
#if defined(VANTOR_EXPAND_WASM)
constexpr Kernel kVectorKernel{RowWasm<false>, "simd128", RowWasm<true>, RowThenHash<RowWasm<false>>};
#define VANTOR_EXPAND_VECTORS 1
#elif defined(VANTOR_EXPAND_VECTORS)
constexpr Kernel kVectorKernel{RowSse2<false>, "sse2", RowSse2<true>, RowSse2Hashed, HashRowSse2, RowSse2Streaming};
#endif
#if defined(VANTOR_EXPAND_AVX2)
constexpr Kernel kAvx2Kernel{RowAvx2<false>, "avx2", RowAvx2<true>, RowAvx2Hashed, HashRowAvx2, RowAvx2Streaming};
#endif
#if defined(VANTOR_EXPAND_AVX512)
// Folding alone is bound by the loads, and the AVX2 fold already takes them whole.
constexpr Kernel kAvx512Kernel{RowAvx512<false>, "avx512", RowAvx512<true>, RowAvx512Hashed, HashRowAvx2,
                                RowAvx512Streaming};
#endif
Kernel BestKernel() {
#if defined(__EMSCRIPTEN__)
#if defined(VANTOR_EXPAND_WASM)
  // Measured in Chromium 156 on x86-64 (bench/web, each run timing all three): showing the circle
  // frame took 210 to 280 us with the vector routine, 310 to 515 us with the full table and 555 to
  // 970 us with the two small tables.
  return kVectorKernel;
#else
  return kTableKernel;
#endif
#else
  switch (vantor::detail::VectorLevelInUse()) {
    case vantor::detail::VectorLevel::kAvx512:
      return kAvx512Kernel;
    case vantor::detail::VectorLevel::kAvx2:
      return kAvx2Kernel;
    case vantor::detail::VectorLevel::kSse2:
      return kVectorKernel;
    case vantor::detail::VectorLevel::kPlain:
      break;
  }
  return kTableKernel;
#endif
}

Kernel& CurrentKernel() {
  static Kernel kernel = BestKernel();
  return kernel;
}

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::uint32_t ExpandPixel(PixelLayout layout, std::uint16_t pixel) { return TableOf<false>(layout)[pixel]; }

std::uint32_t ExpandPixelRgba(PixelLayout layout, std::uint16_t pixel) { return TableOf<true>(layout)[pixel]; }

namespace {

// Row `y` of pixels `pitch` bytes apart.
const std::uint16_t* RowOf(const std::uint16_t* first, std::int32_t pitch, std::int32_t y) {
  return reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(first) +
                                                static_cast<std::ptrdiff_t>(pitch) * y);
}

// Rows through `routine`. Given a frame hash, each row that is one of the frame's goes through
// `hashed` instead (or `routine` and the kernel's plain fold, for the canvas' byte order, which
// has no fused routine).
void ExpandRectWith(RowRoutine routine, HashedRowRoutine hashed, PixelLayout layout, const std::uint16_t* source,
                    int sourcePitch, std::uint32_t* target, int targetPitch, int width, int height,
                    FrameHash* hash) {
  if (width <= 0) return;
  for (int y = 0; y < height; ++y) {
    const std::uint16_t* from = RowOf(source, sourcePitch, y);
    auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) +
                                                static_cast<std::ptrdiff_t>(targetPitch) * y);
    HashSums* sums = hash != nullptr ? hash->Claim(from, width) : nullptr;
    if (sums == nullptr) {
      routine(layout, from, to, width);
    } else if (hashed != nullptr) {
      hashed(layout, from, to, width, *sums, hash->width);
    } else {
      routine(layout, from, to, width);
      CurrentKernel().hashOnly(from, hash->width, *sums);
    }
  }
}

}  // namespace

void ExpandRow(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count, FrameHash* hash,
               ExpandStores stores) {
  if (count <= 0) return;
  if (hash == nullptr && stores == ExpandStores::kCached) {
    CurrentKernel().routine(layout, source, target, count);
    return;
  }
  ExpandRect(layout, source, 0, target, 0, count, 1, hash, stores);
}

void ExpandRect(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                int targetPitch, int width, int height, FrameHash* hash, ExpandStores stores) {
  const Kernel& kernel = CurrentKernel();
  if (stores == ExpandStores::kStreaming && kernel.streaming != nullptr) {
    // The rows are in the first level of the cache once expanded, so folding them after costs
    // little beside the stores.
    ExpandRectWith(kernel.streaming, nullptr, layout, source, sourcePitch, target, targetPitch, width, height, hash);
    return;
  }
  ExpandRectWith(kernel.routine, kernel.hashed, layout, source, sourcePitch, target, targetPitch, width, height,
                 hash);
}

void FenceStreamedStores() {
#if defined(VANTOR_EXPAND_VECTORS) && !defined(__EMSCRIPTEN__)
  _mm_sfence();
#endif
}

void ExpandRowRgba(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count,
                   FrameHash* hash) {
  ExpandRectRgba(layout, source, 0, target, 0, count, 1, hash);
}

void ExpandRectRgba(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                    int targetPitch, int width, int height, FrameHash* hash) {
  ExpandRectWith(CurrentKernel().rgba, nullptr, layout, source, sourcePitch, target, targetPitch, width, height,
                 hash);
}

void HashRow(const std::uint16_t* source, HashSums& sums, int count) {
  if (count <= 0) return;
  sums.pixels += static_cast<std::uint64_t>(count);
  ++sums.rows;
  CurrentKernel().hashOnly(source, count, sums);
}

void HashRect(const std::uint16_t* source, int sourcePitch, int width, int height, HashSums& sums) {
  for (int y = 0; y < height; ++y) HashRow(RowOf(source, sourcePitch, y), sums, width);
}

HashSums* FrameHash::Claim(const std::uint16_t* row, int count) {
  if (count <= 0 || count > width || pitch <= 0 || folded >= height) return nullptr;
  // Compared as addresses: a row of another buffer is simply not one of the frame's. The next
  // row is the usual one and needs no division.
  std::int32_t index = folded;
  if (row != RowOf(first, pitch, folded)) {
    const auto start = reinterpret_cast<std::uintptr_t>(first), at = reinterpret_cast<std::uintptr_t>(row);
    if (at < start) return nullptr;
    const std::uintptr_t offset = at - start;
    const auto step = static_cast<std::uintptr_t>(pitch);
    if (offset % step != 0 || offset / step >= static_cast<std::uintptr_t>(height)) return nullptr;
    index = static_cast<std::int32_t>(offset / step);
    if (index < folded) return nullptr;
    HashRect(RowOf(first, pitch, folded), pitch, width, index - folded, sums);
  }
  folded = index + 1;
  sums.pixels += static_cast<std::uint64_t>(width);
  ++sums.rows;
  return &sums;
}

std::uint64_t FrameHash::Finish() {
  if (folded < height && width > 0) HashRect(RowOf(first, pitch, folded), pitch, width, height - folded, sums);
  folded = height;
  return HashValue(sums);
}

std::uint64_t HashValue(const HashSums& hash) {
  std::uint64_t value = Mix(Mix(hash.pixels + 0x9E3779B97F4A7C15ull) ^ hash.rows);
  for (int k = 0; k < 16; k += 2) {
    value = Mix(value ^ (static_cast<std::uint64_t>(hash.sum[k]) << 48 | static_cast<std::uint64_t>(hash.sum[k + 1]) << 32 |
                         static_cast<std::uint64_t>(hash.sumOfSums[k]) << 16 | hash.sumOfSums[k + 1]));
  }
  return value;
}

const char* ExpandKernelName() { return CurrentKernel().name; }

void ForceExpandKernel(const char* name) {
  const Kernel best = BestKernel();
  if (name == nullptr) {
    CurrentKernel() = best;
#if defined(VANTOR_EXPAND_AVX512)
  } else if (std::strcmp(name, "avx512") == 0 && std::strcmp(best.name, "avx512") == 0) {
    CurrentKernel() = kAvx512Kernel;
#endif
#if defined(VANTOR_EXPAND_AVX2)
  } else if (std::strcmp(name, "avx2") == 0 &&
             (std::strcmp(best.name, "avx2") == 0 || std::strcmp(best.name, "avx512") == 0)) {
    CurrentKernel() = kAvx2Kernel;
#endif
#if defined(VANTOR_EXPAND_VECTORS)
#if defined(__EMSCRIPTEN__)
  } else if (std::strcmp(name, kVectorKernel.name) == 0) {
#else
  } else if (std::strcmp(name, kVectorKernel.name) == 0 && std::strcmp(best.name, "table") != 0) {
#endif
    CurrentKernel() = kVectorKernel;
#endif
  } else if (std::strcmp(name, "table") == 0) {
    CurrentKernel() = kTableKernel;
  } else if (std::strcmp(name, "byte-pair") == 0) {
    CurrentKernel() = kBytePairKernel;
  }
}

}  // namespace vantor::platform
