// WebAssembly's 128-bit vector version of the masked drawing loop, the one the circle frame
// spends its time in; the table's other entries are the plain loops.
//
// A masked pixel is copied only where the source is not 0. A vector of eight pixels is read from
// both the source and the destination and the two are merged by that rule; the merged vector is
// stored whole, so destination pixels under a hole are written back with the value they had.
// Nothing else touches the frame while it is drawn, so that gives exactly the plain loop's result.
#include "video/blit_kernels.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

namespace vantor::detail {
namespace {

void Masked(const BlitRect& r) {
  const v128_t zero = wasm_i16x8_const_splat(0);
  std::uint16_t* d = r.dest;
  const std::uint16_t* s = r.source;
  for (std::int32_t y = 0; y < r.height; ++y, d += r.destStride, s += r.sourceStride) {
    std::int32_t x = 0;
    for (; x + 8 <= r.width; x += 8) {
      const v128_t source = wasm_v128_load(s + x);
      const v128_t dest = wasm_v128_load(d + x);
      const v128_t hole = wasm_i16x8_eq(source, zero);
      wasm_v128_store(d + x, wasm_v128_bitselect(dest, source, hole));
    }
    for (; x < r.width; ++x) {
      if (s[x] != 0) d[x] = s[x];
    }
  }
}

}  // namespace

const BlitKernels* WasmKernels() {
  static const BlitKernels table{"simd128", PlainKernels().copy, Masked, PlainKernels().alpha, PlainKernels().add,
                                 PlainKernels().fill};
  return &table;
}

}  // namespace vantor::detail

#else

namespace vantor::detail {

const BlitKernels* WasmKernels() { return nullptr; }

}  // namespace vantor::detail

#endif
