// The vector-level setting, read once by the program's entry.
#include "engine/vector_setting_internal.h"

#include <cstdio>

#include "base/vector_level.h"
#include "platform/driver/settings.h"

namespace vantor::detail {

void ApplyVectorSetting() {
  const VectorLevel machine = MachineVectorLevel();
  // In the order of the levels, highest first.
  const int chosen = platform::ChosenSetting("VANTOR_KERNELS", {"avx512", "avx2", "sse2", "plain"}, "a kernel level",
                                             VectorLevelName(machine));
  if (chosen < 0) return;
  const auto asked = static_cast<VectorLevel>(3 - chosen);
  if (asked > machine) {
    std::fprintf(stderr, "vantor: VANTOR_KERNELS=%s is above what this processor runs; using %s\n",
                 VectorLevelName(asked), VectorLevelName(machine));
  }
  LimitVectorLevel(asked);
}

}  // namespace vantor::detail
