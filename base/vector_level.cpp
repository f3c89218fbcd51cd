// The processor's vector level, asked once, and the limit on it.
#include "base/vector_level.h"

#include <atomic>

namespace vantor::detail {
namespace {

VectorLevel Detect() {
#if defined(__x86_64__)
  // The compiler's checks ask the operating system too (XGETBV): a processor with AVX-512 under a
  // kernel that does not save its registers reports no AVX-512 here.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")) {
    return VectorLevel::kAvx512;
  }
  if (__builtin_cpu_supports("avx2")) return VectorLevel::kAvx2;
  return VectorLevel::kSse2;
#elif defined(__wasm_simd128__)
  return VectorLevel::kSse2;
#else
  return VectorLevel::kPlain;
#endif
}

std::atomic<int> limit{static_cast<int>(VectorLevel::kAvx512)};

}  // namespace

VectorLevel MachineVectorLevel() {
  static const VectorLevel machine = Detect();
  return machine;
}

namespace {

int LimitedLevel() {
  const int machine = static_cast<int>(MachineVectorLevel());
  const int limited = limit.load(std::memory_order_relaxed);
  return limited < machine ? limited : machine;
}

}  // namespace

VectorLevel FirstVectorLevelInUse() {
  const int level = LimitedLevel();
  vectorLevelInUse.store(level, std::memory_order_relaxed);
  return static_cast<VectorLevel>(level);
}

void LimitVectorLevel(VectorLevel level) {
  limit.store(static_cast<int>(level), std::memory_order_relaxed);
  vectorLevelInUse.store(LimitedLevel(), std::memory_order_relaxed);
}

const char* VectorLevelName(VectorLevel level) {
  switch (level) {
    case VectorLevel::kAvx512:
      return "avx512";
    case VectorLevel::kAvx2:
      return "avx2";
    case VectorLevel::kSse2:
#if defined(__EMSCRIPTEN__)
      return "wasm128";
#else
      return "sse2";
#endif
    case VectorLevel::kPlain:
      break;
  }
  return "plain";
}

}  // namespace vantor::detail
