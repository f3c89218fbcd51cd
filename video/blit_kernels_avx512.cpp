// AVX-512 versions of the drawing loops: 32 pixels a vector, and every store masked.
//
// A masked store writes only the lanes its mask names and reads nothing, so a hole of a masked
// image, a fully transparent pixel of an alpha image and a black pixel of an additive one are
// simply left out of the store: the destination is read only where a rule needs its value, and
// never to put back what was there. The row's last, short vector is the same loop with the lanes
// past the row's end masked off (loads included), so there is no scalar tail and no overlapping
// vector.
//
// The table is offered only when the processor reports AVX-512 F, BW and VL and the operating
// system saves their registers (the compiler's feature check asks both); its functions are
// compiled for those extensions one by one.
#include "video/blit_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace vantor::detail {
namespace {

#define VANTOR_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

// The lanes of a vector that start `i` pixels into a row of `n`: all 32, or those before its end.
VANTOR_AVX512 inline __mmask32 Lanes(std::int32_t i, std::int32_t n) {
  const std::int32_t left = n - i;
  return left >= 32 ? static_cast<__mmask32>(~0u) : static_cast<__mmask32>((1u << left) - 1u);
}

VANTOR_AVX512 inline __m512i Load32(const std::uint16_t* p, __mmask32 lanes) {
  return _mm512_maskz_loadu_epi16(lanes, p);
}

struct Masks512 {
  __m512i red, green, blue;
};

VANTOR_AVX512 inline Masks512 MakeMasks512(const FieldMasks& m) {
  return {_mm512_set1_epi16(static_cast<short>(m.red)), _mm512_set1_epi16(static_cast<short>(m.green)),
          _mm512_set1_epi16(static_cast<short>(m.blue))};
}

// The rectangle's fields are taken into locals in every loop below: a store through a pointer
// could change them for all the compiler knows, and reading them again after each row's masked
// stores measured a third slower. The lanes of a row's last vector depend only on the width, so
// they are worked out once a draw.
VANTOR_AVX512 void CopyAvx512(const BlitRect& r) {
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height, whole = n & ~31;
  const __mmask32 tail = Lanes(whole, n);
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) {
    for (std::int32_t i = 0; i < whole; i += 32) _mm512_storeu_si512(d + i, _mm512_loadu_si512(s + i));
    if (tail != 0) _mm512_mask_storeu_epi16(d + whole, tail, Load32(s + whole, tail));
  }
}

// A vector of source pixels stored where they are not 0: the holes are simply not written.
VANTOR_AVX512 inline void StoreDrawn(std::uint16_t* d, __m512i source) {
  _mm512_mask_storeu_epi16(d, _mm512_test_epi16_mask(source, source), source);
}

// Every pixel that is not 0 is stored. A sprite's rows of 33 to 64 pixels are two vectors whose
// loads both come before the stores (100 64-px circles measured 6 % faster so); a single row,
// as the transforms hand over their gathered rows, is stored vector by vector, which measured
// faster for it.
VANTOR_AVX512 void MaskedAvx512(const BlitRect& r) {
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height, whole = n & ~31;
  const __mmask32 tail = Lanes(whole, n);
  if (n > 32 && n <= 64 && rows > 1) {
    for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) {
      const __m512i a = _mm512_loadu_si512(s), b = Load32(s + 32, tail != 0 ? tail : static_cast<__mmask32>(~0u));
      StoreDrawn(d, a);
      StoreDrawn(d + 32, b);
    }
    return;
  }
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) {
    for (std::int32_t i = 0; i < whole; i += 32) StoreDrawn(d + i, _mm512_loadu_si512(s + i));
    if (tail != 0) StoreDrawn(d + whole, Load32(s + whole, tail));  // lanes past the end load as holes
  }
}

// (field × t) >> 8 is the high half of field × (t << 8); a pixel whose t is 255 keeps the
// destination and is left out of the store.
VANTOR_AVX512 inline void Alpha32(std::uint16_t* d, const std::uint16_t* s, const std::uint8_t* t, __mmask32 lanes,
                                  const Masks512& m) {
  const __m512i t8 = _mm512_slli_epi16(_mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, t)), 8);
  const __mmask32 drawn = lanes & _mm512_cmpneq_epi16_mask(t8, _mm512_set1_epi16(static_cast<short>(0xFF00)));
  if (drawn == 0) return;
  const __m512i dest = Load32(d, drawn);
  const __m512i b = _mm512_mulhi_epu16(_mm512_and_si512(dest, m.blue), t8);
  const __m512i g = _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(dest, m.green), t8), m.green);
  const __m512i rr = _mm512_and_si512(_mm512_mulhi_epu16(_mm512_and_si512(dest, m.red), t8), m.red);
  const __m512i blended = _mm512_add_epi16(_mm512_or_si512(_mm512_or_si512(b, g), rr), Load32(s, drawn));
  _mm512_mask_storeu_epi16(d, drawn, blended);
}

VANTOR_AVX512 void AlphaAvx512(const BlitRect& r, const FieldMasks& fm) {
  const Masks512 m = MakeMasks512(fm);
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::uint8_t* t = r.alpha;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height, whole = n & ~31;
  const __mmask32 tail = Lanes(whole, n);
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss, t += ss) {
    for (std::int32_t i = 0; i < whole; i += 32) Alpha32(d + i, s + i, t + i, static_cast<__mmask32>(~0u), m);
    if (tail != 0) Alpha32(d + whole, s + whole, t + whole, tail, m);
  }
}

// Each field saturates at its mask: min(source field + destination field, mask). A source pixel
// of 0 adds nothing and is left out of the store.
VANTOR_AVX512 inline __m512i AddField32(__m512i d, __m512i s, __m512i mask) {
  return _mm512_min_epu16(_mm512_adds_epu16(_mm512_and_si512(s, mask), _mm512_and_si512(d, mask)), mask);
}

VANTOR_AVX512 inline void Add32(std::uint16_t* d, const std::uint16_t* s, __mmask32 lanes, const Masks512& m) {
  const __m512i source = Load32(s, lanes);
  const __mmask32 drawn = _mm512_test_epi16_mask(source, source);
  if (drawn == 0) return;
  const __m512i dest = Load32(d, drawn);
  const __m512i sum = _mm512_or_si512(_mm512_or_si512(AddField32(dest, source, m.red), AddField32(dest, source, m.green)),
                                      AddField32(dest, source, m.blue));
  _mm512_mask_storeu_epi16(d, drawn, sum);
}

VANTOR_AVX512 void AddAvx512(const BlitRect& r, const FieldMasks& fm) {
  const Masks512 m = MakeMasks512(fm);
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height, whole = n & ~31;
  const __mmask32 tail = Lanes(whole, n);
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) {
    for (std::int32_t i = 0; i < whole; i += 32) Add32(d + i, s + i, static_cast<__mmask32>(~0u), m);
    if (tail != 0) Add32(d + whole, s + whole, tail, m);
  }
}

VANTOR_AVX512 void FillAvx512(std::uint16_t* d, std::size_t count, std::uint16_t value) {
  const __m512i v = _mm512_set1_epi16(static_cast<short>(value));
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) _mm512_storeu_si512(d + i, v);
  if (i < count) _mm512_mask_storeu_epi16(d + i, static_cast<__mmask32>((1u << (count - i)) - 1u), v);
}

#undef VANTOR_AVX512

const BlitKernels kAvx512{"avx512", CopyAvx512, MaskedAvx512, AlphaAvx512, AddAvx512, FillAvx512};

}  // namespace

const BlitKernels* Avx512Kernels() {
  static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vl");
  return supported ? &kAvx512 : nullptr;
}

}  // namespace vantor::detail

#else

namespace vantor::detail {
const BlitKernels* Avx512Kernels() { return nullptr; }
}  // namespace vantor::detail

#endif
