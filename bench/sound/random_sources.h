#pragma once
// The sounds the sound benchmarks mix: `count` 16-bit stereo sounds of `frames` frames of
// low-level noise, the same every run (a fixed linear congruential sequence).

#include <cstdint>
#include <vector>

namespace bench {

inline std::vector<std::vector<std::int16_t>> RandomStereoSources(int count, std::size_t frames) {
  std::vector<std::vector<std::int16_t>> sources(static_cast<std::size_t>(count), std::vector<std::int16_t>(frames * 2));
  std::uint32_t seed = 12345;
  for (auto& source : sources) {
    for (auto& sample : source) {
      seed = seed * 1664525u + 1013904223u;
      sample = static_cast<std::int16_t>((seed >> 16) % 4001) - 2000;
    }
  }
  return sources;
}

}  // namespace bench
