#pragma once
// The random numbers every program of one benchmark run places its circles with: the demo (whose
// generator the runner replaces with this one) and the peers draw the very same frames.

#include <cstdint>

namespace circle_bench {

// The next value from 0 to 32767 of a generator with a fixed seed.
std::int32_t SceneRandom();
// Starts the sequence again.
void ResetSceneRandom();

}  // namespace circle_bench
