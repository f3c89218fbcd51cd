// The benchmark's clock and random numbers, in the units and range its formulas are written for.
#include "demo/demo_runtime.h"

#include <chrono>
#include <cstdlib>

namespace circle_demo {
namespace {

// Read during static construction, so that "since the program started" holds for every reading
// the game makes.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

std::int32_t SteadyMilliseconds() {
  const auto elapsed = std::chrono::steady_clock::now() - programStart;
  return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The low 15 bits of the C library's generator: the range 0 to 32767 the formulas divide by.
std::int32_t FifteenBitRandom() { return std::rand() & 0x7FFF; }

ClockFunction activeClock = SteadyMilliseconds;
RandomFunction activeRandom = FifteenBitRandom;

}  // namespace

std::int32_t Clock() { return activeClock(); }
std::int32_t Random() { return activeRandom(); }
void SeedRandom(unsigned int seed) { std::srand(seed); }

void SetClock(ClockFunction clock) { activeClock = clock != nullptr ? clock : SteadyMilliseconds; }
void SetRandom(RandomFunction random) { activeRandom = random != nullptr ? random : FifteenBitRandom; }

}  // namespace circle_demo
