// The drawing rules pixel by pixel: what every faster table must reproduce exactly, and the
// table used where no vector unit is known.
#include <cstring>

#include "base/vector_level.h"
#include "video/blit_kernels.h"

namespace vantor::detail {
namespace {

void Copy(const BlitRect& r) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    // The strides count pixels, so the pointer arithmetic scales them by itself, while memcpy
    // counts bytes and needs the width doubled. The two rows must not overlap.
    std::memcpy(r.dest + y * r.destStride, r.source + y * r.sourceStride, static_cast<std::size_t>(r.width) * 2);
  }
}

void Masked(const BlitRect& r) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::uint16_t* d = r.dest + y * r.destStride;
    const std::uint16_t* s = r.source + y * r.sourceStride;
    for (std::int32_t x = 0; x < r.width; ++x) {
      if (s[x] != 0) d[x] = s[x];
    }
  }
}

void Alpha(const BlitRect& r, const FieldMasks& m) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::uint16_t* d = r.dest + y * r.destStride;
    const std::uint16_t* s = r.source + y * r.sourceStride;
    const std::uint8_t* t = r.alpha + y * r.sourceStride;
    // The source is added unscaled, so it must already be weighted for its alpha. With a blue mask
    // of 31, a destination blue of 31 and t of 128 leave 3968 >> 8 = 15 before the source is
    // added.
    for (std::int32_t x = 0; x < r.width; ++x) d[x] = AlphaPixel(d[x], s[x], t[x], m);
  }
}

void Add(const BlitRect& r, const FieldMasks& m) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::uint16_t* d = r.dest + y * r.destStride;
    const std::uint16_t* s = r.source + y * r.sourceStride;
    // Each field stops at its mask: blue 20 + 15 under a mask of 31 gives 31, not a carry into the
    // next field.
    for (std::int32_t x = 0; x < r.width; ++x) d[x] = AddPixel(d[x], s[x], m);
  }
}

void Fill(std::uint16_t* dest, std::size_t count, std::uint16_t value) {
  for (std::size_t i = 0; i < count; ++i) dest[i] = value;
}

// The entries are matched by position, and Copy and Masked share a signature, as do Alpha and Add,
// so a swapped pair would still compile.
const BlitKernels kPlain{"plain", Copy, Masked, Alpha, Add, Fill};

}  // namespace

const BlitKernels& PlainKernels() { return kPlain; }

const BlitKernels& FindKernelsOfLevel(int level) {
  // The widest table the build and the processor have at or below the level.
  const BlitKernels* const byLevel[] = {
      &kPlain,
      WasmKernels() != nullptr ? WasmKernels() : Sse2Kernels(),
      Avx2Kernels(),
      Avx512Kernels(),
  };
  const BlitKernels* table = &kPlain;
  for (int at = level; at > 0; --at) {
    if (byLevel[at] != nullptr) {
      table = byLevel[at];
      break;
    }
  }
  kernelsOfLevel[level].store(table, std::memory_order_release);
  return *table;
}

}  // namespace vantor::detail
