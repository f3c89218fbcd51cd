// SSE2 and AVX2 versions of the drawing loops.
//
// Each row is worked in whole vectors. A row whose length is not a whole number of vectors ends
// with one more vector that overlaps the one before it: its result is computed from the
// destination as it was before the row was touched, and stored last, so the pixels it shares
// with the previous vector get the same value twice. That keeps blending and adding exact
// (they are not idempotent) and leaves no scalar tail, which is what keeps clipped rows of odd
// widths fast. Rows shorter than one vector go to the narrower unit, and rows of fewer than
// eight pixels to two overlapping pieces of four or two pixels (a single pixel on its own).
//
// SSE2 is part of every x86-64 processor; the AVX2 table is offered only when the processor
// reports AVX2, and its functions are compiled for it one by one.
#include "video/blit_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

namespace vantor::detail {
namespace {

void CopyRows(const BlitRect& r) {
  const std::size_t bytes = static_cast<std::size_t>(r.width) * 2;
  for (std::int32_t y = 0; y < r.height; ++y) std::memcpy(r.dest + y * r.destStride, r.source + y * r.sourceStride, bytes);
}

// --- SSE2: eight pixels per vector ---------------------------------------------------------

inline __m128i Load8(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store8(std::uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

struct Masks128 {
  __m128i red, green, blue;
  explicit Masks128(const FieldMasks& m)
      : red(_mm_set1_epi16(static_cast<short>(m.red))),
        green(_mm_set1_epi16(static_cast<short>(m.green))),
        blue(_mm_set1_epi16(static_cast<short>(m.blue))) {}
};

// t arrives as eight bytes; (field × t) >> 8 is the high half of field × (t << 8).
inline __m128i Alpha8(__m128i d, __m128i s, const std::uint8_t* t, const Masks128& m) {
  const __m128i t8 = _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t)));
  const __m128i clear = _mm_cmpeq_epi16(t8, _mm_set1_epi16(static_cast<short>(0xFF00)));
  const __m128i b = _mm_mulhi_epu16(_mm_and_si128(d, m.blue), t8);
  const __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, m.green), t8), m.green);
  const __m128i r = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, m.red), t8), m.red);
  const __m128i blended = _mm_add_epi16(_mm_or_si128(_mm_or_si128(b, g), r), s);
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
}

// min(a, m) without SSE4.1: a − max(a − m, 0).
inline __m128i AddField8(__m128i d, __m128i s, __m128i m) {
  const __m128i sum = _mm_adds_epu16(_mm_and_si128(s, m), _mm_and_si128(d, m));
  return _mm_sub_epi16(sum, _mm_subs_epu16(sum, m));
}

inline __m128i Add8(__m128i d, __m128i s, const Masks128& m) {
  const __m128i sum = _mm_or_si128(_mm_or_si128(AddField8(d, s, m.red), AddField8(d, s, m.green)), AddField8(d, s, m.blue));
  const __m128i keep = _mm_cmpeq_epi16(s, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, sum));
}

// --- Rows of fewer than eight pixels ------------------------------------------------------
//
// Two pieces of four pixels (or of two) that overlap, or a single pixel: both pieces are worked
// out from the destination as it was and stored after, so blending and adding stay exact.
// The lanes above a piece are loaded as zero and never stored.

inline __m128i Load4(const std::uint16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(std::uint16_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Load2(const std::uint16_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}
inline void Store2(std::uint16_t* p, __m128i v) {
  const std::int32_t w = _mm_cvtsi128_si32(v);
  std::memcpy(p, &w, 4);
}
// `n` alpha bytes (4 or 2) as 16-bit lanes holding t << 8.
inline __m128i LoadAlpha(const std::uint8_t* t, int n) {
  std::int32_t v = 0;
  std::memcpy(&v, t, static_cast<std::size_t>(n));
  return _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_cvtsi32_si128(v));
}

inline __m128i MaskedV(__m128i d, __m128i s) {
  return _mm_or_si128(_mm_and_si128(d, _mm_cmpeq_epi16(s, _mm_setzero_si128())), s);
}

// The blend of Alpha8 with t given as lanes of t << 8.
inline __m128i AlphaV(__m128i d, __m128i s, __m128i t8, const Masks128& m) {
  const __m128i clear = _mm_cmpeq_epi16(t8, _mm_set1_epi16(static_cast<short>(0xFF00)));
  const __m128i b = _mm_mulhi_epu16(_mm_and_si128(d, m.blue), t8);
  const __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, m.green), t8), m.green);
  const __m128i r = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(d, m.red), t8), m.red);
  const __m128i blended = _mm_add_epi16(_mm_or_si128(_mm_or_si128(b, g), r), s);
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
}

// `piece(at, width)` gives the new value of `width` (4 or 2) pixels from `at`, from the
// untouched destination; `one(at)` works a single pixel.
template <typename Piece, typename One>
inline void ShortRow(std::uint16_t* d, std::int32_t n, Piece piece, One one) {
  if (n >= 4) {
    const __m128i first = piece(0, 4), last = piece(n - 4, 4);
    Store4(d, first);
    Store4(d + n - 4, last);
  } else if (n >= 2) {
    const __m128i first = piece(0, 2), last = piece(n - 2, 2);
    Store2(d, first);
    Store2(d + n - 2, last);
  } else if (n == 1) {
    one(0);
  }
}

inline __m128i LoadN(const std::uint16_t* p, int width) { return width == 4 ? Load4(p) : Load2(p); }

void MaskedShort(std::uint16_t* d, const std::uint16_t* s, std::int32_t n) {
  ShortRow(
      d, n, [&](std::int32_t at, int width) { return MaskedV(LoadN(d + at, width), LoadN(s + at, width)); },
      [&](std::int32_t at) {
        if (s[at] != 0) d[at] = s[at];
      });
}

void AlphaShort(std::uint16_t* d, const std::uint16_t* s, const std::uint8_t* t, std::int32_t n, const FieldMasks& fm,
                const Masks128& m) {
  ShortRow(
      d, n,
      [&](std::int32_t at, int width) {
        return AlphaV(LoadN(d + at, width), LoadN(s + at, width), LoadAlpha(t + at, width), m);
      },
      [&](std::int32_t at) { d[at] = AlphaPixel(d[at], s[at], t[at], fm); });
}

void AddShort(std::uint16_t* d, const std::uint16_t* s, std::int32_t n, const FieldMasks& fm, const Masks128& m) {
  ShortRow(
      d, n, [&](std::int32_t at, int width) { return Add8(LoadN(d + at, width), LoadN(s + at, width), m); },
      [&](std::int32_t at) { d[at] = AddPixel(d[at], s[at], fm); });
}

void FillShort(std::uint16_t* d, std::int32_t n, std::uint16_t value) {
  const __m128i v = _mm_set1_epi16(static_cast<short>(value));
  ShortRow(
      d, n, [&](std::int32_t, int) { return v; }, [&](std::int32_t at) { d[at] = value; });
}

// Runs `op(d, s, i)` → new vector for pixels i .. i + 7 over a row of n ≥ 8 pixels.
template <typename Op>
inline void Row8(std::uint16_t* d, std::int32_t n, Op op) {
  const std::int32_t last = n - 8;
  const bool ragged = (n & 7) != 0;
  const __m128i tail = ragged ? op(last) : _mm_setzero_si128();
  for (std::int32_t i = 0; i + 8 <= n; i += 8) Store8(d + i, op(i));
  if (ragged) Store8(d + last, tail);
}

// A vector of the source with no hole is stored without reading the destination, and one that
// is all holes is skipped: the destination is not even read.
inline void MaskedStep8(std::uint16_t* d, const std::uint16_t* s) {
  const __m128i source = Load8(s);
  const __m128i hole = _mm_cmpeq_epi16(source, _mm_setzero_si128());
  const int holes = _mm_movemask_epi8(hole);
  if (holes == 0) {
    Store8(d, source);
  } else if (holes != 0xFFFF) {
    Store8(d, _mm_or_si128(_mm_and_si128(Load8(d), hole), source));
  }
}

inline bool MaskedResult8(const std::uint16_t* d, const std::uint16_t* s, __m128i& result) {
  const __m128i source = Load8(s);
  const __m128i hole = _mm_cmpeq_epi16(source, _mm_setzero_si128());
  const int holes = _mm_movemask_epi8(hole);
  if (holes == 0) {
    result = source;
    return true;
  }
  if (holes == 0xFFFF) return false;
  result = _mm_or_si128(_mm_and_si128(Load8(d), hole), source);
  return true;
}

__attribute__((always_inline)) inline void MaskedRow8(std::uint16_t* d, const std::uint16_t* s, std::int32_t n) {
  if (n < 8) return MaskedShort(d, s, n);
  // The ragged end first, from the untouched destination (see the AVX2 rows).
  __m128i tail = _mm_setzero_si128();
  const bool tailDrawn = (n & 7) != 0 && MaskedResult8(d + n - 8, s + n - 8, tail);
  for (std::int32_t i = 0; i + 8 <= n; i += 8) MaskedStep8(d + i, s + i);
  if (tailDrawn) Store8(d + n - 8, tail);
}

__attribute__((always_inline)) inline void AlphaRow8(std::uint16_t* d, const std::uint16_t* s, const std::uint8_t* t, std::int32_t n, const FieldMasks& fm,
               const Masks128& m) {
  if (n < 8) return AlphaShort(d, s, t, n, fm, m);
  Row8(d, n, [&](std::int32_t i) { return Alpha8(Load8(d + i), Load8(s + i), t + i, m); });
}

__attribute__((always_inline)) inline void AddRow8(std::uint16_t* d, const std::uint16_t* s, std::int32_t n, const FieldMasks& fm, const Masks128& m) {
  if (n < 8) return AddShort(d, s, n, fm, m);
  Row8(d, n, [&](std::int32_t i) { return Add8(Load8(d + i), Load8(s + i), m); });
}

// The rectangle's fields are taken into locals once: vector stores may alias anything, so read
// through the reference they would be fetched again for every row.
void MaskedSse2(const BlitRect& r) {
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height;
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) MaskedRow8(d, s, n);
}

void AlphaSse2(const BlitRect& r, const FieldMasks& fm) {
  const Masks128 m(fm);
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::uint8_t* t = r.alpha;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height;
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss, t += ss) AlphaRow8(d, s, t, n, fm, m);
}

void AddSse2(const BlitRect& r, const FieldMasks& fm) {
  const Masks128 m(fm);
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height;
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) AddRow8(d, s, n, fm, m);
}

void FillSse2(std::uint16_t* d, std::size_t count, std::uint16_t value) {
  if (count < 8) return FillShort(d, static_cast<std::int32_t>(count), value);
  const __m128i v = _mm_set1_epi16(static_cast<short>(value));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) Store8(d + i, v);
  if (i < count) Store8(d + count - 8, v);
}

const BlitKernels kSse2{"sse2", CopyRows, MaskedSse2, AlphaSse2, AddSse2, FillSse2};

// --- AVX2: sixteen pixels per vector -------------------------------------------------------

#define VANTOR_AVX2 __attribute__((target("avx2")))

VANTOR_AVX2 inline __m256i Load16(const std::uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VANTOR_AVX2 inline void Store16(std::uint16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

struct Masks256 {
  __m256i red, green, blue;
};

VANTOR_AVX2 inline Masks256 MakeMasks256(const FieldMasks& m) {
  return {_mm256_set1_epi16(static_cast<short>(m.red)), _mm256_set1_epi16(static_cast<short>(m.green)),
          _mm256_set1_epi16(static_cast<short>(m.blue))};
}

// Blending and adding skip what they can: a vector whose pixels are all fully transparent (t of
// 255; for adding, source 0) is left alone without reading the destination, and one whose pixels
// are all opaque (t of 0) is the source itself. Each gives false when nothing is to be stored.
VANTOR_AVX2 inline bool AlphaResult16(const std::uint16_t* dp, const std::uint16_t* sp, const std::uint8_t* t,
                                      const Masks256& m, __m256i& result) {
  const __m256i t8 = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t))), 8);
  const __m256i clear = _mm256_cmpeq_epi16(t8, _mm256_set1_epi16(static_cast<short>(0xFF00)));
  if (_mm256_movemask_epi8(clear) == -1) return false;
  const __m256i s = Load16(sp);
  if (_mm256_testz_si256(t8, t8)) {
    result = s;
    return true;
  }
  const __m256i d = Load16(dp);
  const __m256i b = _mm256_mulhi_epu16(_mm256_and_si256(d, m.blue), t8);
  const __m256i g = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(d, m.green), t8), m.green);
  const __m256i r = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(d, m.red), t8), m.red);
  const __m256i blended = _mm256_add_epi16(_mm256_or_si256(_mm256_or_si256(b, g), r), s);
  result = _mm256_blendv_epi8(blended, d, clear);
  return true;
}

VANTOR_AVX2 inline __m256i AddField16(__m256i d, __m256i s, __m256i m) {
  return _mm256_min_epu16(_mm256_adds_epu16(_mm256_and_si256(s, m), _mm256_and_si256(d, m)), m);
}

VANTOR_AVX2 inline bool AddResult16(const std::uint16_t* dp, const std::uint16_t* sp, const Masks256& m,
                                    __m256i& result) {
  const __m256i s = Load16(sp);
  const __m256i keep = _mm256_cmpeq_epi16(s, _mm256_setzero_si256());
  if (_mm256_movemask_epi8(keep) == -1) return false;
  const __m256i d = Load16(dp);
  const __m256i sum =
      _mm256_or_si256(_mm256_or_si256(AddField16(d, s, m.red), AddField16(d, s, m.green)), AddField16(d, s, m.blue));
  result = _mm256_blendv_epi8(sum, d, keep);
  return true;
}

// Runs `op(i, result)` for pixels i .. i + 15 over a row of n ≥ 16 pixels; the ragged end is
// worked out first, from the untouched destination, and stored last.
template <typename Op>
VANTOR_AVX2 inline void Row16(std::uint16_t* d, std::int32_t n, Op op) {
  const std::int32_t last = n - 16;
  __m256i tail = _mm256_setzero_si256();
  const bool tailDrawn = (n & 15) != 0 && op(last, tail);
  __m256i v = _mm256_setzero_si256();
  for (std::int32_t i = 0; i + 16 <= n; i += 16) {
    if (op(i, v)) Store16(d + i, v);
  }
  if (tailDrawn) Store16(d + last, tail);
}

// The new value of 16 destination pixels; false when all 16 are holes (nothing to store).
VANTOR_AVX2 inline bool MaskedResult16(const std::uint16_t* d, const std::uint16_t* s, __m256i& result) {
  const __m256i source = Load16(s);
  const __m256i hole = _mm256_cmpeq_epi16(source, _mm256_setzero_si256());
  const int holes = _mm256_movemask_epi8(hole);
  if (holes == 0) {
    result = source;
    return true;
  }
  if (holes == -1) return false;
  result = _mm256_or_si256(_mm256_and_si256(Load16(d), hole), source);
  return true;
}

VANTOR_AVX2 inline void MaskedStep16(std::uint16_t* d, const std::uint16_t* s) {
  const __m256i source = Load16(s);
  const __m256i hole = _mm256_cmpeq_epi16(source, _mm256_setzero_si256());
  const int holes = _mm256_movemask_epi8(hole);
  if (holes == 0) {
    Store16(d, source);
  } else if (holes != -1) {
    Store16(d, _mm256_or_si256(_mm256_and_si256(Load16(d), hole), source));
  }
}

VANTOR_AVX2 void MaskedAvx2(const BlitRect& r) {
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height;
  if (n < 16) {
    for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) MaskedRow8(d, s, n);
    return;
  }
  // A ragged end is the last whole vector, worked out before the row is touched: reading the
  // destination after a store that overlaps it would stall until that store is done.
  const bool ragged = (n & 15) != 0;
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) {
    __m256i tail = _mm256_setzero_si256();
    const bool tailDrawn = ragged && MaskedResult16(d + n - 16, s + n - 16, tail);
    for (std::int32_t i = 0; i + 16 <= n; i += 16) MaskedStep16(d + i, s + i);
    if (tailDrawn) Store16(d + n - 16, tail);
  }
}

VANTOR_AVX2 void AlphaAvx2(const BlitRect& r, const FieldMasks& fm) {
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::uint8_t* t = r.alpha;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height;
  if (n < 16) {
    const Masks128 m8(fm);
    for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss, t += ss) AlphaRow8(d, s, t, n, fm, m8);
    return;
  }
  const Masks256 m = MakeMasks256(fm);
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss, t += ss) {
    Row16(d, n, [&](std::int32_t i, __m256i& out) VANTOR_AVX2 { return AlphaResult16(d + i, s + i, t + i, m, out); });
  }
}

VANTOR_AVX2 void AddAvx2(const BlitRect& r, const FieldMasks& fm) {
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  const std::ptrdiff_t ds = r.destStride, ss = r.sourceStride;
  const std::int32_t n = r.width, rows = r.height;
  if (n < 16) {
    const Masks128 m8(fm);
    for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) AddRow8(d, s, n, fm, m8);
    return;
  }
  const Masks256 m = MakeMasks256(fm);
  for (std::int32_t y = 0; y < rows; ++y, d += ds, s += ss) {
    Row16(d, n, [&](std::int32_t i, __m256i& out) VANTOR_AVX2 { return AddResult16(d + i, s + i, m, out); });
  }
}

VANTOR_AVX2 void FillAvx2(std::uint16_t* d, std::size_t count, std::uint16_t value) {
  if (count < 16) return FillSse2(d, count, value);
  const __m256i v = _mm256_set1_epi16(static_cast<short>(value));
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) Store16(d + i, v);
  if (i < count) Store16(d + count - 16, v);
}

const BlitKernels kAvx2{"avx2", CopyRows, MaskedAvx2, AlphaAvx2, AddAvx2, FillAvx2};

}  // namespace

const BlitKernels* Sse2Kernels() { return &kSse2; }

const BlitKernels* Avx2Kernels() {
  return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
}

}  // namespace vantor::detail

#else

namespace vantor::detail {
const BlitKernels* Sse2Kernels() { return nullptr; }
const BlitKernels* Avx2Kernels() { return nullptr; }
}  // namespace vantor::detail

#endif
