/*
 * A 16-bit frame is built in one buffer and then turned pixel by pixel into a 32-bit buffer of the
 * same pixel count, so that each stage can be timed alone or together. Frame runs the stages in
 * order: zero the frame, copy the sprite rows, expand, then step the scene. The stages share only
 * the two buffers and the scene, whose size is read once to set the buffers' size. On x86-64 the
 * expansion picks a vector kernel at run time, and the kernels leave the last few pixels to the
 * scalar loop ExpandTail.
 */
#include "bench/demo/frame_limit.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace circle_bench {

// The sizes are read from scene_, not from the moved-from argument, so scene_ must stay declared
// before the buffers. At 800 × 500 there are 400,000 pixels: 800,000 bytes in frame_ and 1,600,000
// in screen_.
FrameLimit::FrameLimit(Scene scene)
    : scene_(std::move(scene)),
      frame_(static_cast<std::size_t>(scene_.width) * scene_.height, 1),
      screen_(frame_.size(), 0) {}

void FrameLimit::Clear() { std::memset(frame_.data(), 0, frame_.size() * sizeof frame_[0]); }

// Whole clipped rows are copied with no colour key, so a sprite's transparent zeros also overwrite
// what lies under them. The result counts as memory traffic, not as the right picture.
void FrameLimit::CopySpriteRows() {
  const int w = scene_.width, h = scene_.height;
  for (const SceneCircle& c : scene_.circles) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    // Clipping to the frame: with x = -10, left is 0 and right is 54, so 54 pixels are copied
    // starting from sprite column 10.
    const int left = std::max(x, 0), right = std::min(x + kSprite, w);
    const int top = std::max(y, 0), bottom = std::min(y + kSprite, h);
    // A sprite wholly outside must be skipped, because a negative width would become a huge size
    // in the memcpy.
    if (left >= right || top >= bottom) continue;
    for (int row = top; row < bottom; ++row) {
      std::memcpy(&frame_[static_cast<std::size_t>(row) * w + left],
                  &scene_.sprite[static_cast<std::size_t>(row - y) * kSprite + (left - x)],
                  static_cast<std::size_t>(right - left) * sizeof frame_[0]);
    }
  }
}

namespace {

// Expands the pixels from `from` up to n one at a time: the remainder after a vector kernel, or
// the whole frame where there is none.
void ExpandTail(const std::uint16_t* in, std::uint32_t* out, std::size_t from, std::size_t n) {
  for (std::size_t i = from; i < n; ++i) {
    const std::uint32_t p = in[i];
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    // The top bits of each channel are repeated in its low bits, so full intensity reaches 255:
    // red 31 gives 248 | 7. As a whole, 0x8410 (16, 32, 16) becomes 0xFF848284.
    out[i] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
  }
}

#if defined(__x86_64__)
// Bit replication on whole vectors of 16-bit pixels: blue and green into the low half of each
// 32-bit result, red and an opaque alpha into the high half.
__attribute__((target("avx2"))) void ExpandAvx2(const std::uint16_t* in, std::uint32_t* out, std::size_t n) {
  const __m256i five = _mm256_set1_epi16(0x1F), six = _mm256_set1_epi16(0x3F);
  const __m256i opaque = _mm256_set1_epi16(static_cast<short>(0xFF00));
  std::size_t i = 0;
  // Sixteen pixels a round, and only while sixteen are left, so no load or store passes the end of
  // the buffers.
  for (; i + 16 <= n; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i b5 = _mm256_and_si256(p, five);
    const __m256i g6 = _mm256_and_si256(_mm256_srli_epi16(p, 5), six);
    // Red needs no mask, since the logical shift fills the upper bits with zeros.
    const __m256i r5 = _mm256_srli_epi16(p, 11);
    const __m256i b8 = _mm256_or_si256(_mm256_slli_epi16(b5, 3), _mm256_srli_epi16(b5, 2));
    const __m256i g8 = _mm256_or_si256(_mm256_slli_epi16(g6, 2), _mm256_srli_epi16(g6, 4));
    const __m256i r8 = _mm256_or_si256(_mm256_slli_epi16(r5, 3), _mm256_srli_epi16(r5, 2));
    const __m256i low = _mm256_or_si256(b8, _mm256_slli_epi16(g8, 8));
    const __m256i high = _mm256_or_si256(r8, opaque);
    // The unpacks work within 128-bit lanes; the permutes put the pixels back in order.
    const __m256i a = _mm256_unpacklo_epi16(low, high), b = _mm256_unpackhi_epi16(low, high);
    // Here a holds pixels 0-3 and 8-11, and b holds 4-7 and 12-15. Selector 0x20 joins the two low
    // lanes into pixels 0-7, and 0x31 the two high lanes into 8-15.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(a, b, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_permute2x128_si256(a, b, 0x31));
  }
  ExpandTail(in, out, i, n);
}

// The same arithmetic on eight pixels at a time. SSE2 belongs to every x86-64 processor, so this
// needs no target attribute or run-time check, and with a single 128-bit lane the unpacks already
// give the right order.
void ExpandSse2(const std::uint16_t* in, std::uint32_t* out, std::size_t n) {
  const __m128i five = _mm_set1_epi16(0x1F), six = _mm_set1_epi16(0x3F);
  const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b5 = _mm_and_si128(p, five);
    const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), six);
    const __m128i r5 = _mm_srli_epi16(p, 11);
    const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
    const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
    const __m128i low = _mm_or_si128(b8, _mm_slli_epi16(g8, 8));
    const __m128i high = _mm_or_si128(r8, opaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(low, high));
  }
  ExpandTail(in, out, i, n);
}

__attribute__((target("avx2"))) void WidenAvx2(const std::uint16_t* in, std::uint32_t* out, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_cvtepu16_epi32(p));
  }
  for (; i < n; ++i) out[i] = in[i];
}
#endif

}  // namespace

void FrameLimit::Widen() {
  const std::uint16_t* in = frame_.data();
  std::uint32_t* out = screen_.data();
  const std::size_t n = frame_.size();
#if defined(__x86_64__)
  // The processor is asked once and the answer kept, so repeated timed calls do not pay for the
  // query.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return WidenAvx2(in, out, n);
#endif
  for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
}

void FrameLimit::Expand() {
  // One read of the 16-bit frame and one write of the 32-bit screen, with the widest vectors the
  // processor has: as close to memory speed as the expansion gets.
  const std::uint16_t* in = frame_.data();
  std::uint32_t* out = screen_.data();
  const std::size_t n = frame_.size();
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  // The AVX2 kernel may run only behind this check, as its instructions fault on a processor
  // without them.
  if (avx2) return ExpandAvx2(in, out, n);
  return ExpandSse2(in, out, n);
#else
  ExpandTail(in, out, 0, n);
#endif
}

void FrameLimit::Frame() {
  Clear();
  CopySpriteRows();
  Expand();
  // The step comes last, so the first frame shows the starting positions.
  scene_.Step();
}

}  // namespace circle_bench
