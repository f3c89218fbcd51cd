#pragma once
// How wide the hot loops' vectors may be: the widest this processor and its operating system
// run, or a lower level a player or a test asked for. The drawing kernels and the pixel expansion
// each keep one table per level and ask here which to use.

#include <atomic>

namespace vantor::detail {

// In order: each level runs on every machine that runs the next one. In the browser the 128-bit
// level is WebAssembly's vectors.
enum class VectorLevel { kPlain = 0, kSse2 = 1, kAvx2 = 2, kAvx512 = 3 };

// The widest level the processor reports and the operating system saves the registers of.
VectorLevel MachineVectorLevel();

// The level in use, kept worked out (−1 until first asked), so that a drawing routine can ask it
// on every draw for the price of one load: a limit set after the library was loaded (the
// program entry reads VANTOR_KERNELS) must reach every routine.
inline constinit std::atomic<int> vectorLevelInUse{-1};
VectorLevel FirstVectorLevelInUse();

// The level in use: the machine's, or the limit set below when that is lower.
inline VectorLevel VectorLevelInUse() {
  const int level = vectorLevelInUse.load(std::memory_order_relaxed);
  return level >= 0 ? static_cast<VectorLevel>(level) : FirstVectorLevelInUse();
}
// Uses no level above `limit` from now on (the machine's level still bounds it); kAvx512 lifts
// the limit.
void LimitVectorLevel(VectorLevel limit);
// "avx512", "avx2", "sse2" (or "wasm128" in the browser) or "plain".
const char* VectorLevelName(VectorLevel level);

}  // namespace vantor::detail
