#pragma once
// The inner loops of the 16-bit drawing routines, one table per instruction set.
//
// The drawing routines of draw_routines.cpp check the image and the frame and clip, then hand a
// rectangle of visible pixels to these kernels. The plain table is the per-pixel rule written out loop by loop; the
// vector tables must give exactly its results (a test compares them on random data).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/vector_level.h"

namespace vantor::detail {

// A visible rectangle: `width` × `height` pixels, rows `destStride` and `sourceStride` pixels
// apart; the alpha plane, when used, runs in step with the source.
struct BlitRect {
  std::uint16_t* dest;
  std::ptrdiff_t destStride;
  const std::uint16_t* source;
  std::ptrdiff_t sourceStride;
  const std::uint8_t* alpha;
  std::int32_t width;
  std::int32_t height;
};

// The display's field masks, as 16-bit values.
struct FieldMasks {
  std::uint16_t red, green, blue;
};

struct BlitKernels {
  const char* name;
  void (*copy)(const BlitRect& r);
  void (*masked)(const BlitRect& r);
  void (*alpha)(const BlitRect& r, const FieldMasks& m);
  void (*add)(const BlitRect& r, const FieldMasks& m);
  // Sets `count` pixels from `dest` on to `value`.
  void (*fill)(std::uint16_t* dest, std::size_t count, std::uint16_t value);
};

// The per-pixel loops: the reference every other table is held to.
const BlitKernels& PlainKernels();
// SSE2 (every x86-64), AVX2 and AVX-512 (F, BW and VL) tables; null where the build or the
// processor lacks them.
const BlitKernels* Sse2Kernels();
const BlitKernels* Avx2Kernels();
const BlitKernels* Avx512Kernels();
// WebAssembly's 128-bit vectors (the browser build); null elsewhere.
const BlitKernels* WasmKernels();
// The table of each level, found the first time that level is asked for (null until then).
inline constinit std::atomic<const BlitKernels*> kernelsOfLevel[4]{};
const BlitKernels& FindKernelsOfLevel(int level);

// The table of the vector level in use (base/vector_level.h): the widest this processor runs,
// unless a lower level was asked for. Asked on every draw, for two loads, so that a level set
// after the library was loaded (VANTOR_KERNELS) holds for every routine.
inline const BlitKernels& ActiveKernels() {
  const int level = static_cast<int>(VectorLevelInUse());
  const BlitKernels* table = kernelsOfLevel[level].load(std::memory_order_acquire);
  return table != nullptr ? *table : FindKernelsOfLevel(level);
}

// One pixel of each rule, shared by the plain loops and the vector tables' short rows.
inline std::uint16_t AlphaPixel(std::uint16_t d, std::uint16_t s, std::uint32_t t, const FieldMasks& m) {
  if (t == 255) return d;
  const std::uint32_t dd = d;
  const std::uint32_t blended = (((dd & m.blue) * t) >> 8) | ((((dd & m.green) * t) >> 8) & m.green) |
                                ((((dd & m.red) * t) >> 8) & m.red);
  return static_cast<std::uint16_t>(blended + s);
}

inline std::uint16_t AddPixel(std::uint16_t d, std::uint16_t s, const FieldMasks& m) {
  if (s == 0) return d;
  auto field = [&](std::uint32_t mask) {
    const std::uint32_t sum = (s & mask) + (d & mask);
    return sum > mask ? mask : sum;
  };
  return static_cast<std::uint16_t>(field(m.red) | field(m.green) | field(m.blue));
}

// A colour blended into a pixel field by field: ⌊(f(s) × k + f(d) × (256 − k)) / 256⌋ with k from
// 1 to 256 (opacity + 1); no field can carry into the next.
inline std::uint16_t BlendPixel(std::uint32_t s, std::uint32_t d, std::uint32_t k, const FieldMasks& m) {
  const std::uint32_t j = 256 - k;
  auto field = [&](std::uint32_t mask) { return (((s & mask) * k + (d & mask) * j) >> 8) & mask; };
  return static_cast<std::uint16_t>(field(m.red) | field(m.green) | field(m.blue));
}

}  // namespace vantor::detail
