#include "bench/demo/frame_limit.h"

#include <algorithm>
#include <new>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace circle_bench {
namespace {

constexpr std::size_t kLine = 64;

template <typename T>
T* AlignedArray(std::size_t count) {
  const std::size_t bytes = (count * sizeof(T) + kLine - 1) / kLine * kLine;
  return static_cast<T*>(::operator new[](bytes == 0 ? kLine : bytes, std::align_val_t{kLine}));
}

std::uint32_t ExpandPixel(std::uint32_t p) {
  const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// A circle's part inside the frame: the frame rows top..bottom and columns left..right, and
// where they start in the sprite.
struct Visible {
  int left, right, top, bottom, spriteX, spriteY;
  bool Empty() const { return left >= right || top >= bottom; }
};

Visible Clip(const SceneCircle& c, int w, int h) {
  const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
  Visible v{std::max(x, 0), std::min(x + kSprite, w), std::max(y, 0), std::min(y + kSprite, h), 0, 0};
  v.spriteX = v.left - x;
  v.spriteY = v.top - y;
  return v;
}

// The drawn pixels of one visible sprite row, as bits from its first visible column.
std::uint64_t VisibleBits(std::uint64_t rowMask, const Visible& v) {
  const int n = v.right - v.left;
  const std::uint64_t bits = rowMask >> v.spriteX;
  return n >= 64 ? bits : bits & ((std::uint64_t{1} << n) - 1);
}

// Pixels from..n of a visible row, one by one: the vector levels' short last piece when they have
// no masked stores.
void CopyDrawn(std::uint16_t* d, const std::uint16_t* s, std::uint64_t bits, int from, int n) {
  for (int i = from; i < n; ++i) {
    if ((bits >> i) & 1) d[i] = s[i];
  }
}

#if defined(__x86_64__)
#define LIMIT_AVX512 __attribute__((target("avx512f,avx512bw")))
#define LIMIT_AVX2 __attribute__((target("avx2")))

LIMIT_AVX512 void ClearAvx512(std::uint16_t* frame, std::size_t n) {
  const __m512i zero = _mm512_setzero_si512();
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) _mm512_store_si512(frame + i, zero);
  if (i < n) _mm512_mask_storeu_epi16(frame + i, static_cast<__mmask32>((1u << (n - i)) - 1u), zero);
}

// Each visible row is at most two 32-pixel stores, masked to the drawn pixels: no read of the
// frame, nothing stored twice. The mask comes from testing the loaded pixels, which measured
// faster than moving a mask worked out beforehand from a general register for every row; the
// columns a clipped circle keeps are one lane mask for the whole circle. The visible part comes by
// value at every level: through a reference its fields would be read again after each row's
// stores (a vector store may alias anything); the demo's 100 circles measured 6.6 us so against
// 6.0 to 6.3 us by value.
LIMIT_AVX512 void CopyAvx512(std::uint16_t* frame, int w, Visible v, const std::uint16_t* sprite) {
  const int n = v.right - v.left;
  std::uint16_t* d = frame + static_cast<std::size_t>(v.top) * w + v.left;
  const std::uint16_t* s = sprite + static_cast<std::size_t>(v.spriteY) * kSprite + v.spriteX;
  if (n == kSprite) {
    for (int row = v.top; row < v.bottom; ++row, d += w, s += kSprite) {
      const __m512i a = _mm512_loadu_si512(s), b = _mm512_loadu_si512(s + 32);
      _mm512_mask_storeu_epi16(d, _mm512_test_epi16_mask(a, a), a);
      _mm512_mask_storeu_epi16(d + 32, _mm512_test_epi16_mask(b, b), b);
    }
    return;
  }
  const auto low = static_cast<__mmask32>(n >= 32 ? ~0u : (1u << n) - 1u);
  const auto high = static_cast<__mmask32>(n > 32 ? (1u << (n - 32)) - 1u : 0u);
  for (int row = v.top; row < v.bottom; ++row, d += w, s += kSprite) {
    const __m512i a = _mm512_maskz_loadu_epi16(low, s);  // lanes past the columns load as holes
    _mm512_mask_storeu_epi16(d, _mm512_test_epi16_mask(a, a), a);
    if (n > 32) {
      const __m512i b = _mm512_maskz_loadu_epi16(high, s + 32);
      _mm512_mask_storeu_epi16(d + 32, _mm512_test_epi16_mask(b, b), b);
    }
  }
}

// Bit replication by high-half multiplies: a field at the top of a 16-bit lane times 264 (for 5
// bits) or at bits 5-10 times 8320 (for 6 bits) leaves (field << 3 | field >> 2), or
// (field << 2 | field >> 4), in the high half. The pixels' quadwords are put first in the order
// that the in-lane unpacks give back as pixels 0-15 and 16-31.
LIMIT_AVX512 void ExpandAvx512(const std::uint16_t* in, std::uint32_t* out, std::size_t n) {
  const __m512i order = _mm512_setr_epi64(0, 4, 1, 5, 2, 6, 3, 7);
  const __m512i redMask = _mm512_set1_epi16(static_cast<short>(0xF800)), greenMask = _mm512_set1_epi16(0x07E0);
  const __m512i five = _mm512_set1_epi16(264), six = _mm512_set1_epi16(8320);
  const __m512i opaque = _mm512_set1_epi16(static_cast<short>(0xFF00));
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m512i p = _mm512_maskz_permutexvar_epi64(0xFF, order, _mm512_load_si512(in + i));
    const __m512i red = _mm512_mulhi_epu16(_mm512_and_si512(p, redMask), five);
    const __m512i green = _mm512_mulhi_epu16(_mm512_and_si512(p, greenMask), six);
    const __m512i blue = _mm512_mulhi_epu16(_mm512_slli_epi16(p, 11), five);
    const __m512i low = _mm512_or_si512(blue, _mm512_slli_epi16(green, 8));
    const __m512i high = _mm512_or_si512(red, opaque);
    _mm512_store_si512(out + i, _mm512_unpacklo_epi16(low, high));
    _mm512_store_si512(out + i + 16, _mm512_unpackhi_epi16(low, high));
  }
  for (; i < n; ++i) out[i] = ExpandPixel(in[i]);
}

LIMIT_AVX2 void ClearAvx2(std::uint16_t* frame, std::size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) _mm256_store_si256(reinterpret_cast<__m256i*>(frame + i), zero);
  for (; i < n; ++i) frame[i] = 0;
}

// Without masked stores a vector of drawn pixels is stored as it is, one of holes is left out,
// and only one of both reads the frame to blend; the pixels of a clipped row's last, short
// vector go one by one. The holes come from comparing the loaded pixels with 0, which measured
// faster than loading a mask made beforehand.
LIMIT_AVX2 void CopyAvx2(std::uint16_t* frame, int w, Visible v, const std::uint16_t* sprite,
                         const std::uint64_t* rowMask) {
  const int n = v.right - v.left;
  std::uint16_t* d = frame + static_cast<std::size_t>(v.top) * w + v.left;
  const std::uint16_t* s = sprite + static_cast<std::size_t>(v.spriteY) * kSprite + v.spriteX;
  for (int row = v.top; row < v.bottom; ++row, d += w, s += kSprite) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
      auto* to = reinterpret_cast<__m256i*>(d + i);
      const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      const __m256i hole = _mm256_cmpeq_epi16(source, _mm256_setzero_si256());
      const int holes = _mm256_movemask_epi8(hole);
      if (holes == 0) {
        _mm256_storeu_si256(to, source);
      } else if (holes != -1) {
        _mm256_storeu_si256(to, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(to), hole), source));
      }
    }
    if (i < n) CopyDrawn(d, s, VisibleBits(rowMask[row - v.top + v.spriteY], v), i, n);
  }
}

LIMIT_AVX2 void ExpandAvx2(const std::uint16_t* in, std::uint32_t* out, std::size_t n) {
  const __m256i redMask = _mm256_set1_epi16(static_cast<short>(0xF800)), greenMask = _mm256_set1_epi16(0x07E0);
  const __m256i five = _mm256_set1_epi16(264), six = _mm256_set1_epi16(8320);
  const __m256i opaque = _mm256_set1_epi16(static_cast<short>(0xFF00));
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i p = _mm256_load_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(p, redMask), five);
    const __m256i green = _mm256_mulhi_epu16(_mm256_and_si256(p, greenMask), six);
    const __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), five);
    const __m256i low = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
    const __m256i high = _mm256_or_si256(red, opaque);
    // The unpacks work within 128-bit lanes; the permutes put the pixels back in order.
    const __m256i a = _mm256_unpacklo_epi16(low, high), b = _mm256_unpackhi_epi16(low, high);
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(a, b, 0x20));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_permute2x128_si256(a, b, 0x31));
  }
  for (; i < n; ++i) out[i] = ExpandPixel(in[i]);
}

void ClearSse2(std::uint16_t* frame, std::size_t n) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) _mm_store_si128(reinterpret_cast<__m128i*>(frame + i), zero);
  for (; i < n; ++i) frame[i] = 0;
}

void CopySse2(std::uint16_t* frame, int w, Visible v, const std::uint16_t* sprite,
              const std::uint64_t* rowMask) {
  const int n = v.right - v.left;
  std::uint16_t* d = frame + static_cast<std::size_t>(v.top) * w + v.left;
  const std::uint16_t* s = sprite + static_cast<std::size_t>(v.spriteY) * kSprite + v.spriteX;
  for (int row = v.top; row < v.bottom; ++row, d += w, s += kSprite) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      auto* to = reinterpret_cast<__m128i*>(d + i);
      const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i hole = _mm_cmpeq_epi16(source, _mm_setzero_si128());
      const int holes = _mm_movemask_epi8(hole);
      if (holes == 0) {
        _mm_storeu_si128(to, source);
      } else if (holes != 0xFFFF) {
        _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(to), hole), source));
      }
    }
    if (i < n) CopyDrawn(d, s, VisibleBits(rowMask[row - v.top + v.spriteY], v), i, n);
  }
}

void ExpandSse2(const std::uint16_t* in, std::uint32_t* out, std::size_t n) {
  const __m128i redMask = _mm_set1_epi16(static_cast<short>(0xF800)), greenMask = _mm_set1_epi16(0x07E0);
  const __m128i five = _mm_set1_epi16(264), six = _mm_set1_epi16(8320);
  const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i red = _mm_mulhi_epu16(_mm_and_si128(p, redMask), five);
    const __m128i green = _mm_mulhi_epu16(_mm_and_si128(p, greenMask), six);
    const __m128i blue = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), five);
    const __m128i low = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    const __m128i high = _mm_or_si128(red, opaque);
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(low, high));
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(low, high));
  }
  for (; i < n; ++i) out[i] = ExpandPixel(in[i]);
}

#undef LIMIT_AVX512
#undef LIMIT_AVX2
#endif

}  // namespace

void FrameLimit::Free::operator()(void* p) const { ::operator delete[](p, std::align_val_t{kLine}); }

FrameLimit::FrameLimit(Scene scene, const char* widest)
    : scene_(std::move(scene)),
      level_(Level::kPlain),
      count_(static_cast<std::size_t>(scene_.width) * scene_.height),
      frame_(AlignedArray<std::uint16_t>(count_)),
      screen_(AlignedArray<std::uint32_t>(count_)),
      sprite_(AlignedArray<std::uint16_t>(static_cast<std::size_t>(kSprite) * kSprite)),
      rowMask_(kSprite, 0) {
  std::fill(frame_.get(), frame_.get() + count_, std::uint16_t{1});
  std::fill(screen_.get(), screen_.get() + count_, 0u);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kSprite + x;
      if (i < scene_.sprite.size() && scene_.sprite[i] != 0) {
        rowMask_[static_cast<std::size_t>(y)] |= std::uint64_t{1} << x;
      }
    }
  }
  if (scene_.sprite.size() < static_cast<std::size_t>(kSprite) * kSprite) scene_.sprite.resize(kSprite * kSprite, 0);
  std::copy_n(scene_.sprite.begin(), kSprite * kSprite, sprite_.get());
  const std::string_view cap = widest;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && cap == "avx512") {
    level_ = Level::kAvx512;
  } else if (__builtin_cpu_supports("avx2") && (cap == "avx512" || cap == "avx2")) {
    level_ = Level::kAvx2;
  } else if (cap != "plain") {
    level_ = Level::kSse2;
  }
#else
  (void)cap;
#endif
}

const char* FrameLimit::Instructions() const {
  switch (level_) {
    case Level::kAvx512:
      return "AVX-512 (F, BW): 64-byte stores to clear, masked 32-pixel stores of the drawn sprite pixels, "
             "high-half multiplies and in-lane unpacks for the expansion";
    case Level::kAvx2:
      return "AVX2: 32-byte stores to clear, 16-pixel stores of the drawn sprite pixels (blended only where "
             "holes and drawn pixels mix), high-half multiplies for the expansion";
    case Level::kSse2:
      return "SSE2: 16-byte stores to clear, 8-pixel stores of the drawn sprite pixels (blended only where holes "
             "and drawn pixels mix), high-half multiplies for the expansion";
    case Level::kPlain:
      break;
  }
  return "plain loops (no vector instructions asked for or available)";
}

void FrameLimit::Clear() {
#if defined(__x86_64__)
  if (level_ == Level::kAvx512) return ClearAvx512(frame_.get(), count_);
  if (level_ == Level::kAvx2) return ClearAvx2(frame_.get(), count_);
  if (level_ == Level::kSse2) return ClearSse2(frame_.get(), count_);
#endif
  std::fill(frame_.get(), frame_.get() + count_, std::uint16_t{0});
}

void FrameLimit::CopySpritePixels() {
  const int w = scene_.width, h = scene_.height;
  std::uint16_t* frame = frame_.get();
  for (const SceneCircle& c : scene_.circles) {
    const Visible v = Clip(c, w, h);
    if (v.Empty()) continue;
#if defined(__x86_64__)
    if (level_ == Level::kAvx512) {
      CopyAvx512(frame, w, v, sprite_.get());
      continue;
    }
    if (level_ == Level::kAvx2) {
      CopyAvx2(frame, w, v, sprite_.get(), rowMask_.data());
      continue;
    }
    if (level_ == Level::kSse2) {
      CopySse2(frame, w, v, sprite_.get(), rowMask_.data());
      continue;
    }
#endif
    // The plain loops look at the sprite's pixels themselves, not at the masks the vector levels
    // use, so that holding those levels to these checks the masks too.
    for (int row = v.top; row < v.bottom; ++row) {
      std::uint16_t* d = frame + static_cast<std::size_t>(row) * w + v.left;
      const std::uint16_t* s = &scene_.sprite[static_cast<std::size_t>(row - v.top + v.spriteY) * kSprite + v.spriteX];
      for (int i = 0; i < v.right - v.left; ++i) {
        if (s[i] != 0) d[i] = s[i];
      }
    }
  }
}

void FrameLimit::Expand() {
#if defined(__x86_64__)
  if (level_ == Level::kAvx512) return ExpandAvx512(frame_.get(), screen_.get(), count_);
  if (level_ == Level::kAvx2) return ExpandAvx2(frame_.get(), screen_.get(), count_);
  if (level_ == Level::kSse2) return ExpandSse2(frame_.get(), screen_.get(), count_);
#endif
  for (std::size_t i = 0; i < count_; ++i) screen_[i] = ExpandPixel(frame_[i]);
}

void FrameLimit::Frame() {
  Clear();
  CopySpritePixels();
  Expand();
  scene_.Step();
}

}  // namespace circle_bench
