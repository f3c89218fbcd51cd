#pragma once
// The library's one clock. Everything the engine times (its clock calls, frame pacing) reads
// the time through here, so that a recorded session can be replayed with the times it had: a
// replay installs a source that hands back the recorded readings in order.

#include <cstdint>

namespace vantor::detail {

// Nanoseconds on a monotonic clock from an arbitrary origin.
std::int64_t ClockNanoseconds();

// Where ClockNanoseconds reads from: null restores the system's monotonic clock.
using ClockSource = std::int64_t (*)();
void SetClockSource(ClockSource source);

// The system's monotonic clock, whatever source is installed (a recorder wraps it).
std::int64_t SystemClockNanoseconds();

}  // namespace vantor::detail
