// 16-to-32-bit pixel expansion: a table as the reference, SSE2 and AVX2 row routines for speed.
//
// The vector routines do the bit replication with multiplies instead of table lookups (gathers
// are slow). Which routine runs is decided once, from what the processor reports. The browser
// build has a routine on WebAssembly's 128-bit vectors ("simd128"), its default, and one of two
// small tables ("byte-pair").
//
// Every routine writes either 0xAARRGGBB words or, for a canvas, the bytes R, G, B, A in memory
// (0xAABBGGRR words on a little-endian machine): the same fields with red and blue trading places.
#include "platform/pixel_expand.h"

#if defined(__EMSCRIPTEN__)
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define VANTOR_EXPAND_WASM 1
#endif
#else
#include <immintrin.h>
#define VANTOR_EXPAND_VECTORS 1
#define VANTOR_EXPAND_AVX2 1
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
template <bool Rgba>
void RowSse2(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  const Recipe& recipe = RecipeOf(layout);
  const __m128i redMask = _mm_set1_epi16(static_cast<short>(recipe.redMask));
  const __m128i greenMask = _mm_set1_epi16(static_cast<short>(recipe.greenMask));
  const __m128i redScale = _mm_set1_epi16(static_cast<short>(recipe.redScale));
  const __m128i greenScale = _mm_set1_epi16(static_cast<short>(recipe.greenScale));
  const __m128i blueScale = _mm_set1_epi16(static_cast<short>(recipe.blueScale));
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i red = _mm_mulhi_epu16(_mm_and_si128(p, redMask), redScale);
    const __m128i green = _mm_mulhi_epu16(_mm_and_si128(p, greenMask), greenScale);
    const __m128i blue = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), blueScale);
    // The low half of each pixel: green over the field that goes in the low byte.
    const __m128i greenLow = _mm_or_si128(Rgba ? red : blue, _mm_slli_epi16(green, 8));
    const __m128i alphaHigh = _mm_or_si128(Rgba ? blue : red, alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_unpacklo_epi16(greenLow, alphaHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4), _mm_unpackhi_epi16(greenLow, alphaHigh));
  }
  RowByTable<Rgba>(layout, source + i, target + i, count - i);
}
#endif

#if defined(VANTOR_EXPAND_AVX2)
template <bool Rgba>
__attribute__((target("avx2"))) void RowAvx2(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target,
                                             int count) {
  const Recipe& recipe = RecipeOf(layout);
  const __m256i redMask = _mm256_set1_epi16(static_cast<short>(recipe.redMask));
  const __m256i greenMask = _mm256_set1_epi16(static_cast<short>(recipe.greenMask));
  const __m256i redScale = _mm256_set1_epi16(static_cast<short>(recipe.redScale));
  const __m256i greenScale = _mm256_set1_epi16(static_cast<short>(recipe.greenScale));
  const __m256i blueScale = _mm256_set1_epi16(static_cast<short>(recipe.blueScale));
  const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(p, redMask), redScale);
    const __m256i green = _mm256_mulhi_epu16(_mm256_and_si256(p, greenMask), greenScale);
    const __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), blueScale);
    const __m256i greenLow = _mm256_or_si256(Rgba ? red : blue, _mm256_slli_epi16(green, 8));
    const __m256i alphaHigh = _mm256_or_si256(Rgba ? blue : red, alpha);
    // The unpacks work inside each 128-bit half; the permutes put the pixels back in order.
    const __m256i low = _mm256_unpacklo_epi16(greenLow, alphaHigh);
    const __m256i high = _mm256_unpackhi_epi16(greenLow, alphaHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i + 8), _mm256_permute2x128_si256(low, high, 0x31));
  }
  RowSse2<Rgba>(layout, source + i, target + i, count - i);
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

struct Kernel {
  RowRoutine routine;  // 0xAARRGGBB
  const char* name;
  RowRoutine rgba = nullptr;  // bytes R, G, B, A
};

constexpr Kernel kTableKernel{RowByTable<false>, "table", RowByTable<true>};
constexpr Kernel kBytePairKernel{RowByBytePair<false>, "byte-pair", RowByBytePair<true>};
#if defined(VANTOR_EXPAND_WASM)
constexpr Kernel kVectorKernel{RowWasm<false>, "simd128", RowWasm<true>};
#define VANTOR_EXPAND_VECTORS 1
#elif defined(VANTOR_EXPAND_VECTORS)
constexpr Kernel kVectorKernel{RowSse2<false>, "sse2", RowSse2<true>};
#endif
#if defined(VANTOR_EXPAND_AVX2)
constexpr Kernel kAvx2Kernel{RowAvx2<false>, "avx2", RowAvx2<true>};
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
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return kAvx2Kernel;
  if (__builtin_cpu_supports("sse2")) return kVectorKernel;
  return kTableKernel;
#endif
}

Kernel& CurrentKernel() {
  static Kernel kernel = BestKernel();
  return kernel;
}

}  // namespace

std::uint32_t ExpandPixel(PixelLayout layout, std::uint16_t pixel) { return TableOf<false>(layout)[pixel]; }

std::uint32_t ExpandPixelRgba(PixelLayout layout, std::uint16_t pixel) { return TableOf<true>(layout)[pixel]; }

void ExpandRow(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  if (count > 0) CurrentKernel().routine(layout, source, target, count);
}

namespace {

void ExpandRectWith(RowRoutine routine, PixelLayout layout, const std::uint16_t* source, int sourcePitch,
                    std::uint32_t* target, int targetPitch, int width, int height) {
  if (width <= 0) return;
  for (int y = 0; y < height; ++y) {
    routine(layout, reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(source) +
                                                           static_cast<std::ptrdiff_t>(sourcePitch) * y),
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) +
                                             static_cast<std::ptrdiff_t>(targetPitch) * y),
            width);
  }
}

}  // namespace

void ExpandRect(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                int targetPitch, int width, int height) {
  ExpandRectWith(CurrentKernel().routine, layout, source, sourcePitch, target, targetPitch, width, height);
}

void ExpandRowRgba(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count) {
  if (count > 0) CurrentKernel().rgba(layout, source, target, count);
}

void ExpandRectRgba(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                    int targetPitch, int width, int height) {
  ExpandRectWith(CurrentKernel().rgba, layout, source, sourcePitch, target, targetPitch, width, height);
}

const char* ExpandKernelName() { return CurrentKernel().name; }

void ForceExpandKernel(const char* name) {
  const Kernel best = BestKernel();
  if (name == nullptr) {
    CurrentKernel() = best;
#if defined(VANTOR_EXPAND_AVX2)
  } else if (std::strcmp(name, "avx2") == 0 && std::strcmp(best.name, "avx2") == 0) {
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
