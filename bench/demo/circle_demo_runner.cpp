// The circle benchmark, headless: the demo's unchanged logic through the real library on SDL's
// dummy video driver for K timed runs, then the same frame drawn by the SDL2 programs a user would
// write instead and by the least work the frame needs (its limit), all in one run, with ratios.
//
//   bench_circle_demo [--runs K] [google-benchmark flags]
//
// The demo runs in child processes of this program (one engine per process, as in a game), at
// 800 × 500 with 100 circles (the demo as it ships), with 1000 circles (the list's capacity), and
// full screen at 1920 × 1080, to show how the frame's cost grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/demo/demo_child.h"
#include "bench/demo/frame_limit.h"
#include "bench/demo/scene.h"
#include "bench/demo/sdl_peers.h"
#include "demo/sprite_path.h"

namespace circle_bench {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kPeerFrames = 1200;  // two timed runs' worth of frames per repetition
constexpr int kRepetitions = 5;

struct Setup {
  std::string name;
  DemoConfig demo;
};

// Records each benchmark's median time per iteration (one frame) over its repetitions, in
// microseconds.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      microseconds[run.run_name.function_name] = run.GetAdjustedRealTime() * TimeUnitFactor(run.time_unit) * 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> microseconds;

 private:
  static double TimeUnitFactor(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      default: return 1.0;
    }
  }
};

Scene SceneOf(const DemoConfig& config, const std::string& sprite) {
  return Scene::Make(config.circles, config.width, config.height, sprite.c_str());
}

void RegisterFrames(const Setup& setup, const std::string& sprite) {
  const Scene scene = SceneOf(setup.demo, sprite);
  auto add = [&](const std::string& what, auto body) {
    benchmark::RegisterBenchmark((what + "/" + setup.name).c_str(), body)
        ->Iterations(kPeerFrames)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  };
  add("limit_clear", [scene](benchmark::State& state) {
    FrameLimit limit(scene);
    for (auto _ : state) limit.Clear();
  });
  add("limit_sprite_rows", [scene](benchmark::State& state) {
    FrameLimit limit(scene);
    for (auto _ : state) limit.CopySpriteRows();
  });
  add("limit_expand", [scene](benchmark::State& state) {
    FrameLimit limit(scene);
    for (auto _ : state) limit.Expand();
  });
  add("limit_widen", [scene](benchmark::State& state) {
    FrameLimit limit(scene);
    for (auto _ : state) limit.Widen();
  });
  add("sdl_plain", [scene](benchmark::State& state) {
    auto peer = MakePlainPeer(scene, kFont);
    if (!peer->Ready()) return state.SkipWithError("SDL could not start the plain peer");
    for (auto _ : state) peer->Frame();
  });
  add("sdl_best_565", [scene](benchmark::State& state) {
    auto peer = MakeBestPeer(scene, kFont, false);
    if (!peer->Ready()) return state.SkipWithError("SDL could not start the best peer");
    for (auto _ : state) peer->Frame();
  });
  add("sdl_best_window_format", [scene](benchmark::State& state) {
    auto peer = MakeBestPeer(scene, kFont, true);
    if (!peer->Ready()) return state.SkipWithError("SDL could not start the best peer");
    for (auto _ : state) peer->Frame();
  });
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* Met(bool met) { return met ? "met" : "NOT met"; }

void Summarise(const Setup& setup, const DemoResult& demo, const std::map<std::string, double>& us, bool targets) {
  std::printf("\n== %s: %d circles, %d x %d %s, SDL dummy video driver\n", setup.name.c_str(), setup.demo.circles,
              setup.demo.width, setup.demo.height, setup.demo.fullscreen ? "full screen" : "window");
  if (!demo.started) {
    std::printf("  Vantor: the engine did not start completely here; what it said:\n%s", demo.log.c_str());
  }
  std::vector<double> loopUs;
  int index = 0;
  for (const DemoRun& run : demo.runs) {
    const double fps = run.elapsedMs > 0 ? 600000.0 / run.elapsedMs : 0;
    const double frameUs = run.loopUs / 600.0;
    loopUs.push_back(frameUs);
    std::printf("  run %d: %-26s %8.0f frames/s   (steady clock: %7.1f us a frame, %8.0f frames/s)\n", ++index,
                run.text.c_str(), fps, frameUs, frameUs > 0 ? 1e6 / frameUs : 0);
  }
  if (demo.runs.empty()) {
    std::printf("  Vantor: no timed run finished\n");
    return;
  }
  auto at = [&](const char* what) {
    const auto found = us.find(std::string(what) + "/" + setup.name);
    return found == us.end() ? 0.0 : found->second;
  };
  const double vantor = Median(loopUs);
  const double plain = at("sdl_plain");
  const double best = at("sdl_best_565");
  const double windowFormat = at("sdl_best_window_format");
  // The expansion pass at memory speed: whichever of the real bit replication and the bare
  // widening of each pixel is faster here.
  const double expansion = std::min(at("limit_expand"), at("limit_widen"));
  const double limit = at("limit_clear") + at("limit_sprite_rows") + expansion;
  std::printf("  Vantor            %8.1f us a frame  %8.0f frames/s (median of %zu runs)\n", vantor, 1e6 / vantor,
              loopUs.size());
  if (plain <= 0 || best <= 0 || limit <= 0) {
    std::printf("  (the peers and the limit were not measured in this run)\n");
    return;
  }
  std::printf("  SDL2 plain peer   %8.1f us a frame  %8.0f frames/s   Vantor: %5.2f x its frames/s\n", plain, 1e6 / plain,
              plain / vantor);
  std::printf("  SDL2 best peer    %8.1f us a frame  %8.0f frames/s   Vantor: %5.2f x its frames/s\n", best, 1e6 / best,
              best / vantor);
  if (windowFormat > 0) {
    std::printf("  (SDL2 drawing a 32-bit frame straight into the window surface, no 16-bit frame: %.1f us, %.0f frames/s)\n",
                windowFormat, 1e6 / windowFormat);
  }
  std::printf("  limit             %8.1f us a frame  %8.0f frames/s   Vantor: %5.2f x the limit's frame time\n", limit,
              1e6 / limit, vantor / limit);
  std::printf("                    (memset %.1f + sprite rows %.1f + 16-to-32-bit pass %.1f us; bit replication %.1f,"
              " bare widening %.1f)\n",
              at("limit_clear"), at("limit_sprite_rows"), expansion, at("limit_expand"), at("limit_widen"));
  if (targets) {
    std::printf("  targets: >= 5 x plain SDL: %s; >= 3 x best SDL: %s; within 1.3 x of the limit: %s\n",
                Met(plain / vantor >= 5), Met(best / vantor >= 3), Met(vantor / limit <= 1.3));
  }
}

}  // namespace
}  // namespace circle_bench

int main(int argc, char** argv) {
  using namespace circle_bench;
  // The real driver, with no display: always named, never guessed.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (IsDemoChild(argc, argv)) return RunDemoChild(argc, argv);

  int runs = 5;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      rest.push_back(argv[i]);
    }
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string sprite = circle_demo::FindBesideProgram("circle.tif");

  const std::vector<Setup> setups = {
      {"demo", {100, 800, 500, false, runs}},
      {"capacity", {1000, 800, 500, false, std::max(1, runs / 2)}},
      {"fullhd", {100, 1920, 1080, true, std::max(1, runs / 2)}},
  };

  std::vector<DemoResult> demos;
  for (const Setup& setup : setups) {
    std::printf("Circle benchmark (%s): %d circles, %d x %d %s, %d timed runs of 600 frames\n", setup.name.c_str(),
                setup.demo.circles, setup.demo.width, setup.demo.height,
                setup.demo.fullscreen ? "full screen" : "window", setup.demo.runs);
    std::fflush(stdout);
    demos.push_back(RunDemoProcess(self, setup.demo));
  }

  for (const Setup& setup : setups) RegisterFrames(setup, sprite);
  int benchmarkArgc = static_cast<int>(rest.size());
  benchmark::Initialize(&benchmarkArgc, rest.data());
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  for (std::size_t i = 0; i < setups.size(); ++i) Summarise(setups[i], demos[i], collector.microseconds, i == 0);
  return 0;
}
