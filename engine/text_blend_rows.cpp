// Coverage rows, plain and in 128-bit vectors of eight 16-bit lanes. Every product and sum stays
// below 2^16, and x / 255 is (x + 1 + x / 256) / 256 for every x below 65535, so the vector loop
// computes the plain one's exact integers.
#include "engine/text_blend_rows_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "video/blit_kernels.h"

namespace vantor::detail {
namespace {

// Rounds down: 254 gives 255 >> 8 = 0, and 255 gives 256 >> 8 = 1. Callers add 127 first to get
// the nearest value.
inline std::uint32_t Divide255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

#if defined(__SSE2__)
// The largest input, 255 * 255 + 127 = 65152, grows to 65407 and still fits its lane. The shifts
// must be logical, since lanes above 32767 would count as negative in an arithmetic one.
inline __m128i Divide255(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

void VectorRow(std::uint16_t* pixels, const std::uint8_t* coverage, std::size_t count, const CoverageColour& colour) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(127);
  const __m128i strength = _mm_set1_epi16(static_cast<short>(colour.strength));
  const __m128i red = _mm_set1_epi16(static_cast<short>(colour.red));
  const __m128i green = _mm_set1_epi16(static_cast<short>(colour.green));
  const __m128i blue = _mm_set1_epi16(static_cast<short>(colour.blue));
  const __m128i five = _mm_set1_epi16(0x1F);
  const __m128i greenMask = _mm_set1_epi16(colour.layout555 ? 0x1F : 0x3F);
  const __m128i keep = _mm_set1_epi16(colour.layout555 ? static_cast<short>(0x8000) : 0);
  const int redShift = colour.layout555 ? 10 : 11;
  std::size_t i = 0;
  // Only whole groups of eight are loaded, so nothing is read or written past `count`: with 19
  // pixels, two passes run and three pixels are left for the plain loop.
  for (; i + 8 <= count; i += 8) {
    const __m128i c = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i)), zero);
    const __m128i a = Divide255(_mm_add_epi16(_mm_mullo_epi16(c, strength), half));
    const __m128i ia = _mm_sub_epi16(full, a);
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const __m128i pr = _mm_and_si128(_mm_srl_epi16(p, _mm_cvtsi32_si128(redShift)), five);
    const __m128i pg = _mm_and_si128(_mm_srli_epi16(p, 5), greenMask);
    const __m128i pb = _mm_and_si128(p, five);
    // Field values reach at most 63, so a sum is at most 63 * 255 + 127 = 16192. Coverage 0 needs
    // no branch: with `a` at 0, a field of 31 gives (31 * 255 + 127) / 255 = 31 again.
    const auto mix = [&](__m128i s, __m128i d) {
      return Divide255(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), half));
    };
    const __m128i out = _mm_or_si128(
        _mm_or_si128(_mm_sll_epi16(mix(red, pr), _mm_cvtsi32_si128(redShift)), _mm_slli_epi16(mix(green, pg), 5)),
        _mm_or_si128(mix(blue, pb), _mm_and_si128(p, keep)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), out);
  }
  PlainCoverageRow(pixels + i, coverage + i, count - i, colour);
}
#endif

}  // namespace

void PlainCoverageRow(std::uint16_t* pixels, const std::uint8_t* coverage, std::size_t count, const CoverageColour& colour) {
  const std::uint32_t redShift = colour.layout555 ? 10 : 11, greenMask = colour.layout555 ? 0x1F : 0x3F;
  const std::uint32_t keep = colour.layout555 ? 0x8000 : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = coverage[i];
    if (c == 0) continue;
    // Coverage 255 at strength 128 gives `a` = 32767 / 255 = 128; red 31 over a field of 0 then
    // becomes (31 * 128 + 127) / 255 = 16.
    const std::uint32_t a = Divide255(c * colour.strength + 127), ia = 255 - a;
    const std::uint32_t p = pixels[i];
    const std::uint32_t r = Divide255(colour.red * a + ((p >> redShift) & 0x1F) * ia + 127);
    const std::uint32_t g = Divide255(colour.green * a + ((p >> 5) & greenMask) * ia + 127);
    const std::uint32_t b = Divide255(colour.blue * a + (p & 0x1F) * ia + 127);
    // The fields can be joined with plain ORs because a blend never exceeds the larger of its two
    // inputs, as long as the colour's values fit their fields.
    pixels[i] = static_cast<std::uint16_t>((p & keep) | r << redShift | g << 5 | b);
  }
}

// `BlendLayout` asks once, keeps the answer in a static, and uses `PlainCoverageRow` when it is
// null.
CoverageRow VectorCoverageRow() {
#if defined(__SSE2__)
  // The drawing kernels' choice (VANTOR_KERNELS=plain among it) holds for text too.
  return &ActiveKernels() != &PlainKernels() ? VectorRow : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace vantor::detail
