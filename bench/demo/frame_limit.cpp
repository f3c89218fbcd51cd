#include "bench/demo/frame_limit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace circle_bench {

FrameLimit::FrameLimit(Scene scene)
    : scene_(std::move(scene)),
      frame_(static_cast<std::size_t>(scene_.width) * scene_.height, 1),
      screen_(frame_.size(), 0) {}

void FrameLimit::Clear() { std::memset(frame_.data(), 0, frame_.size() * sizeof frame_[0]); }

void FrameLimit::CopySpriteRows() {
  const int w = scene_.width, h = scene_.height;
  for (const SceneCircle& c : scene_.circles) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    const int left = std::max(x, 0), right = std::min(x + kSprite, w);
    const int top = std::max(y, 0), bottom = std::min(y + kSprite, h);
    if (left >= right || top >= bottom) continue;
    for (int row = top; row < bottom; ++row) {
      std::memcpy(&frame_[static_cast<std::size_t>(row) * w + left],
                  &scene_.sprite[static_cast<std::size_t>(row - y) * kSprite + (left - x)],
                  static_cast<std::size_t>(right - left) * sizeof frame_[0]);
    }
  }
}

void FrameLimit::Expand() {
  // Bit replication, eight pixels at a time: one read of the 16-bit frame and one write of the
  // 32-bit screen, as close to memory speed as this machine's baseline vector unit gets.
  const std::uint16_t* in = frame_.data();
  std::uint32_t* out = screen_.data();
  const std::size_t n = frame_.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i five = _mm_set1_epi16(0x1F), six = _mm_set1_epi16(0x3F);
  const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
  for (; i + 8 <= n; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b5 = _mm_and_si128(p, five);
    const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), six);
    const __m128i r5 = _mm_srli_epi16(p, 11);
    const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
    const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
    const __m128i low = _mm_or_si128(b8, _mm_slli_epi16(g8, 8));  // blue, green
    const __m128i high = _mm_or_si128(r8, opaque);                // red, alpha
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(low, high));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t p = in[i];
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    out[i] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
  }
}

void FrameLimit::Frame() {
  Clear();
  CopySpriteRows();
  Expand();
  scene_.Step();
}

}  // namespace circle_bench
