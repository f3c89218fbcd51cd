// The circle benchmark, headless: the game through the real library on SDL's dummy video driver,
// the same frame drawn by the SDL2 programs a user would write instead, and the least work the
// frame needs (its limit: clearing it, a masked copy of the visible sprite pixels, one
// 16-to-32-bit pass, with the widest vectors the processor has),
// sampled in turn in every round of one run, with medians, spreads and ratios.
//
//   bench_circle_demo [--rounds N] [--no-scaling] [google-benchmark flags]
//
// The game runs in child processes of this program (one engine per process, as in a game): the
// demo itself at 800 × 500 with 100 circles, then, to show how the frame's cost grows, a game of
// the same shape with 10 to 10,000 circles and at frame sizes from 320 × 200 to 1920 × 1080,
// each beside the limit at its size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/interleaved.h"
#include "bench/demo/circle_comparison.h"
#include "bench/demo/demo_child.h"
#include "bench/demo/frame_parts.h"
#include "bench/demo/scene.h"
#include "demo/sprite_path.h"
#include "base/vector_level.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();  // VANTOR_KERNELS, as the game reads it
  using namespace circle_bench;
  // The real driver, with no display: always named, never guessed.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (IsDemoChild()) return RunDemoChild();

  int rounds = 7;
  bool scaling = true;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if ((std::strcmp(argv[i], "--rounds") == 0 || std::strcmp(argv[i], "--runs") == 0) && i + 1 < argc) {
      rounds = std::max(5, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--no-scaling") == 0) {
      scaling = false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  // The children are this program; the limit runs no wider than the game may (VANTOR_KERNELS
  // holds both), so that a forced level compares like with like.
  const Comparison comparison{std::filesystem::read_symlink("/proc/self/exe").string(),
                              circle_demo::FindBesideProgram("circle.tif"),
                              vantor::detail::VectorLevelName(vantor::detail::VectorLevelInUse())};
  int benchmarkArgc = static_cast<int>(rest.size());
  benchmark::Initialize(&benchmarkArgc, rest.data());

  std::printf("Circle benchmark, headless: the game, the SDL2 peers and the limit sampled in turn in each of %d"
              " rounds (load %s)\n",
              rounds, bench::LoadAverage().c_str());
  if (!CompareDemo(comparison, rounds)) return 1;
  PrintFrameParts(Scene::Make(kDemo.circles, kDemo.width, kDemo.height, comparison.sprite.c_str()),
                  comparison.level.c_str(), rounds);
  if (!scaling) return 0;

  // How the cost grows: with the number of circles, then with the frame size (frames larger than
  // the dummy driver's 1024 x 768 screen run full screen, as a game would ask for them).
  std::vector<DemoConfig> configs;
  for (int n : {10, 1000, 10000}) configs.push_back({n, 800, 500, false, 2});
  const int sizes[][2] = {{320, 200}, {640, 480}, {1024, 768}, {1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) configs.push_back({100, size[0], size[1], size[0] > 1024 || size[1] > 768, 2});
  for (const DemoConfig& config : configs) {
    bench::Interleaved g(Describe(config), 5, 0.1);
    const Members m = AddMembers(g, config, false, comparison);
    g.Run(true);
    Summarise(g, m, config);
  }
  std::printf("\nscaling: the 800 x 500 window with 100 circles is the demo above; load average at end %s\n",
              bench::LoadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}
