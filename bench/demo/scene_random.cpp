/*
 * One process-wide generator gives 15-bit numbers, and a reset returns it to its seed.
 */
#include "bench/demo/scene_random.h"

#include <random>

namespace circle_bench {
namespace {
std::minstd_rand generator;
}  // namespace

std::int32_t SceneRandom() { return static_cast<std::int32_t>(generator() & 0x7FFF); }

void ResetSceneRandom() { generator.seed(20261222u); }

}  // namespace circle_bench
