// The library's clock: the system's monotonic clock unless a replay has put its own source in.
#include "base/clock_internal.h"

#include <chrono>

namespace vantor::detail {
namespace {
ClockSource source = nullptr;
}

std::int64_t SystemClockNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t ClockNanoseconds() { return source != nullptr ? source() : SystemClockNanoseconds(); }

void SetClockSource(ClockSource replacement) { source = replacement; }

}  // namespace vantor::detail
