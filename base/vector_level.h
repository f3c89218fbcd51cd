#pragma once
// How wide the hot loops' vectors may be: the widest this processor and its operating system
// run, or a lower level a player or a test asked for. The drawing kernels and the pixel expansion
// each keep one table per level and ask here which to use.

namespace vantor::detail {

// In order: each level runs on every machine that runs the next one. In the browser the 128-bit
// level is WebAssembly's vectors.
enum class VectorLevel { kPlain = 0, kSse2 = 1, kAvx2 = 2, kAvx512 = 3 };

// The widest level the processor reports and the operating system saves the registers of.
VectorLevel MachineVectorLevel();
// The level in use: the machine's, or the limit set below when that is lower.
VectorLevel VectorLevelInUse();
// Uses no level above `limit` from now on (the machine's level still bounds it); kAvx512 lifts
// the limit.
void LimitVectorLevel(VectorLevel limit);
// "avx512", "avx2", "sse2" (or "wasm128" in the browser) or "plain".
const char* VectorLevelName(VectorLevel level);

}  // namespace vantor::detail
