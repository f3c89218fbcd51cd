// Expanding only what changed: a frame mostly repeats the one before it (a background, a score
// that stays), and finding the pixels that differ from the ones last shown costs a fraction of
// expanding them, so the canvas' picture is brought up to date run by run of changed pixels.
// The comparison goes sixteen pixels at a time with WebAssembly's 128-bit vectors.
#include <wasm_simd128.h>

#include <cstring>

#include "platform/pixels/pixel_expand.h"
#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

constexpr int kBlock = 16;

bool SameBlock(const std::uint16_t* a, const std::uint16_t* b) {
  const v128_t low = wasm_v128_xor(wasm_v128_load(a), wasm_v128_load(b));
  const v128_t high = wasm_v128_xor(wasm_v128_load(a + 8), wasm_v128_load(b + 8));
  return !wasm_v128_any_true(wasm_v128_or(low, high));
}

}  // namespace

int ExpandChangedRow(vantor::PixelLayout layout, const std::uint16_t* source, std::uint16_t* seen,
                     std::uint32_t* target, int count) {
  int x = 0, expanded = 0;
  const int blocks = count - count % kBlock;
  while (x < count) {
    while (x < blocks && SameBlock(source + x, seen + x)) x += kBlock;
    if (x >= count) break;
    const int start = x;
    while (x < blocks && !SameBlock(source + x, seen + x)) x += kBlock;
    // The pixels past the last whole block are taken as changed.
    if (x >= blocks) x = count;
    ExpandRowRgba(layout, source + start, target + start, x - start);
    std::memcpy(seen + start, source + start, static_cast<std::size_t>(x - start) * sizeof *source);
    expanded += x - start;
  }
  return expanded;
}

}  // namespace vantor::platform::web
