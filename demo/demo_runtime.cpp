// The benchmark's clock and random numbers, in the units and range its formulas are written for.
#include "demo/demo_runtime.h"

#include <cmath>
#include <cstdlib>

#include "engine/windx.h"

namespace circle_demo {
namespace {

// The library's clock, which a recorded session keeps and its replay hands back, so the elapsed
// time shown replays too.
std::int32_t LibraryMilliseconds() { return static_cast<std::int32_t>(std::floor(Vantor.GetTime() * 1000.0)); }

// The low 15 bits of the C library's generator: the range 0 to 32767 the formulas divide by.
std::int32_t FifteenBitRandom() { return std::rand() & 0x7FFF; }

ClockFunction activeClock = LibraryMilliseconds;
RandomFunction activeRandom = FifteenBitRandom;

}  // namespace

std::int32_t Clock() { return activeClock(); }
std::int32_t Random() { return activeRandom(); }
void SeedRandom(unsigned int seed) { std::srand(seed); }

void SetClock(ClockFunction clock) { activeClock = clock != nullptr ? clock : LibraryMilliseconds; }
void SetRandom(RandomFunction random) { activeRandom = random != nullptr ? random : FifteenBitRandom; }

}  // namespace circle_demo
