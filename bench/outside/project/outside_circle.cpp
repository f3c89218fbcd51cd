// The circle benchmark timed from outside: the game (outside_circle_game, the demo's own sources
// built against the installed package, its program entry the library's) run in child processes
// beside the SDL2 programs a user would write instead and the least work the frame needs, sampled
// in turn in every round of one run, with the in-tree runner's figures, summary and targets.
//
//   outside_circle [--rounds N] [google-benchmark flags]
//
// The game chooses its vector kernels itself (VANTOR_KERNELS among what it reads); the limit runs
// no wider than the level the game's debug log names at its start, read from a first child.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/interleaved.h"
#include "bench/demo/circle_comparison.h"
#include "bench/demo/demo_process.h"

int main(int argc, char** argv) {
  using namespace circle_bench;
  // The real driver, with no display, for the game and the peers alike.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int rounds = bench::InitializeWithRounds(argc, argv, 7);
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  Comparison comparison{(here / "outside_circle_game").string(), (here / "circle.tif").string(), ""};

  std::printf("Circle benchmark from outside: the game built against the installed package, the SDL2 peers and"
              " the limit sampled in turn in each of %d rounds (load %s)\n",
              rounds, bench::LoadAverage().c_str());
  std::printf("game: a first process, for the vector kernels the game uses\n");
  DemoConfig once = kDemo;
  once.runs = 1;
  const DemoResult first = RunDemoProcess(comparison.game, once);
  if (!first.started || first.level.empty()) {
    std::printf("game: did not start, or its debug log named no vector kernels:\n%s", first.log.c_str());
    return 1;
  }
  comparison.level = first.level;
  std::printf("game: vector kernels %s (its debug log)\n", comparison.level.c_str());
  const bool shown = CompareDemo(comparison, rounds);
  benchmark::Shutdown();
  return shown ? 0 : 1;
}
