#pragma once
/// \file
/// The two run-time services the circle benchmark reads: an elapsed-time clock and a random
/// number generator. Both are replaceable, so that a test can run the benchmark with a clock and
/// numbers it chooses.
///
/// The benchmark's arithmetic expects the clock in wall-clock milliseconds (those of the library's
/// monotonic clock, since Initialize) and random values from 0 to 32767. The C library here has neither (its `clock` counts
/// processor time in microseconds, its `rand` goes up to 2^31 − 1), so these provide both.

#include <cstdint>

namespace circle_demo {

using ClockFunction = std::int32_t (*)();
using RandomFunction = std::int32_t (*)();

/// Milliseconds of the library's clock since Initialize (`Vantor.GetTime`, which a recorded
/// session replays), or what the function installed with SetClock answers.
std::int32_t Clock();
/// A value from 0 to 32767, or what the function installed with SetRandom answers.
std::int32_t Random();
/// Seeds the standard generator that Random draws from.
void SeedRandom(unsigned int seed);

/// Installs a clock; null restores the steady clock.
void SetClock(ClockFunction clock);
/// Installs a generator; null restores the standard one.
void SetRandom(RandomFunction random);

}  // namespace circle_demo
