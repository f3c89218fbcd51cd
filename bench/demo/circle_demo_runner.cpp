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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/interleaved.h"
#include "bench/demo/demo_child.h"
#include "bench/demo/frame_limit.h"
#include "bench/demo/frame_parts.h"
#include "bench/demo/scene.h"
#include "bench/demo/sdl_peers.h"
#include "demo/circle_benchmark.h"
#include "demo/sprite_path.h"
#include "base/vector_level.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"

namespace circle_bench {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string self;

// The limit runs no wider than the game may (VANTOR_KERNELS holds both), so that a forced level
// compares like with like.
const char* LimitLevel() { return vantor::detail::VectorLevelName(vantor::detail::VectorLevelInUse()); }

// The limit's vector passes against its plain loops over the first timed run's frames, the
// circles crossing every edge of the frame: the same 16-bit frame and the same 32-bit screen.
bool LimitDrawsThePlainPixels(const Scene& scene) {
  FrameLimit fast(scene, LimitLevel()), plain(scene, "plain");
  for (int frame = 1; frame <= kTimedFrames; ++frame) {
    fast.Frame();
    plain.Frame();
    if (frame % 50 != 0) continue;
    const std::size_t n = fast.PixelCount();
    if (!std::equal(fast.Pixels(), fast.Pixels() + n, plain.Pixels()) ||
        !std::equal(fast.Screen(), fast.Screen() + n, plain.Screen())) {
      std::printf("limit: frame %d differs from the plain loops' (%s)\n", frame, fast.Instructions());
      return false;
    }
  }
  return true;
}
std::string sprite;
int rounds = 7;

// One sample of the limit, taken as the game's are: whole timed runs of the same 600 frames
// (circles leave the frame as a run goes on, so a part of a run is not the run), after one
// warm run; as many runs as fill a tenth of a second, at least one.
double LimitSample(const Scene& scene) {
  using Clock = std::chrono::steady_clock;
  FrameLimit limit(scene, LimitLevel());
  for (int frame = 0; frame < kTimedFrames; ++frame) limit.Frame();
  const Clock::time_point start = Clock::now();
  int runs = 0;
  double us = 0;
  do {
    for (int frame = 0; frame < kTimedFrames; ++frame) limit.Frame();
    ++runs;
    us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  } while (us < 1e5);
  return us / (runs * kTimedFrames);
}

// One sample of the game as it runs: a child process plays two timed runs of 600 frames and the
// second, warm one is taken (the first also opens the font, fills the glyph cache and so on).
double DemoSample(const DemoConfig& config) {
  DemoConfig two = config;
  two.runs = 2;
  const DemoResult result = RunDemoProcess(self, two);
  if (!result.started || result.runs.empty()) {
    std::printf("  (the game did not run: %s)\n", result.log.c_str());
    return 0;
  }
  return result.runs.back().loopUs / kTimedFrames;
}

std::string Describe(const DemoConfig& c) {
  char text[96];
  std::snprintf(text, sizeof text, "%d circles, %d x %d %s", c.circles, c.width, c.height,
                c.fullscreen ? "full screen" : "window");
  return text;
}

struct Members {
  int vantor = -1, plain = -1, best = -1, strongest = -1, limit = -1;
};

// The game, and the least work its frame needs, for one configuration; with `peers`, the SDL2
// programs too.
Members AddMembers(bench::Interleaved& g, const DemoConfig& config, bool peers) {
  Members m;
  const Scene scene = Scene::Make(config.circles, config.width, config.height, sprite.c_str());
  m.vantor = g.AddOutside("Vantor (the game)", [config] { return DemoSample(config); });
  if (peers) {
    m.plain = g.Add("SDL2 plain peer", [scene](benchmark::State& state) {
      auto peer = MakePlainPeer(scene, kFont);
      if (!peer->Ready()) return state.SkipWithError("SDL could not start the plain peer");
      for (auto _ : state) peer->Frame();
    });
    m.best = g.Add("SDL2 best 16-bit peer", [scene](benchmark::State& state) {
      auto peer = MakeBestPeer(scene, kFont, false);
      if (!peer->Ready()) return state.SkipWithError("SDL could not start the best peer");
      for (auto _ : state) peer->Frame();
    });
    m.strongest = g.Add("SDL2 strongest peer", [scene](benchmark::State& state) {
      auto peer = MakeBestPeer(scene, kFont, true);
      if (!peer->Ready()) return state.SkipWithError("SDL could not start the strongest peer");
      for (auto _ : state) peer->Frame();
    });
  }
  m.limit = g.AddOutside("limit", [scene] { return LimitSample(scene); });
  return m;
}

const char* Met(bool met) { return met ? "met" : "NOT met"; }

void Summarise(const bench::Interleaved& g, const Members& m, const DemoConfig& config) {
  const bench::Figure vantor = g.Of(m.vantor);
  std::printf("\n== %s, SDL dummy video driver; %d rounds, load %s before, %s after\n", Describe(config).c_str(),
              g.Rounds(), g.LoadBefore().c_str(), g.LoadAfter().c_str());
  g.PrintFigures();
  if (vantor.samples == 0) {
    std::printf("  summary: the game did not run\n");
    return;
  }
  auto times = [&](int peer) { return g.Ratio(peer, m.vantor); };  // Vantor's frames/s over the peer's
  const bench::Figure overLimit = g.Ratio(m.vantor, m.limit);
  if (m.plain >= 0) {
    const bench::Figure plain = times(m.plain), best = times(m.best), strongest = times(m.strongest);
    std::printf("  summary: Vantor %.1f us a frame (%.0f frames/s)\n", vantor.median, 1e6 / vantor.median);
    std::printf("  summary: %5.2f x plain SDL2 frames/s            [%.2f .. %.2f]  target >= 9: %s\n", plain.median,
                plain.low, plain.high, Met(plain.median >= 9));
    std::printf("  summary: %5.2f x the best 16-bit SDL2 frames/s  [%.2f .. %.2f]\n", best.median, best.low, best.high);
    std::printf("  summary: %5.2f x the SDL2 strongest peer's frames/s [%.2f .. %.2f]  target >= 3: %s\n",
                strongest.median, strongest.low, strongest.high, Met(strongest.median >= 3));
    std::printf("  summary: %5.2f x the limit's frame time         [%.2f .. %.2f]  target <= 1.1: %s\n",
                overLimit.median, overLimit.low, overLimit.high, Met(overLimit.median <= 1.1));
    std::printf("  summary: load average %s\n", g.LoadAfter().c_str());
  } else {
    std::printf("  scaling: %-40s Vantor %9.1f us  limit %9.1f us  Vantor / limit %.2f [%.2f .. %.2f]\n",
                Describe(config).c_str(), vantor.median, g.Of(m.limit).median, overLimit.median, overLimit.low,
                overLimit.high);
  }
  std::fflush(stdout);
}

}  // namespace
}  // namespace circle_bench

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();  // VANTOR_KERNELS, as the game reads it
  using namespace circle_bench;
  // The real driver, with no display: always named, never guessed.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (IsDemoChild(argc, argv)) return RunDemoChild(argc, argv);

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
  self = std::filesystem::read_symlink("/proc/self/exe").string();
  sprite = circle_demo::FindBesideProgram("circle.tif");
  int benchmarkArgc = static_cast<int>(rest.size());
  benchmark::Initialize(&benchmarkArgc, rest.data());

  std::printf("Circle benchmark, headless: the game, the SDL2 peers and the limit sampled in turn in each of %d"
              " rounds (load %s)\n",
              rounds, bench::LoadAverage().c_str());
  const DemoConfig demo{100, 800, 500, false, 2};
  const Scene demoScene = Scene::Make(demo.circles, demo.width, demo.height, sprite.c_str());
  std::printf("limit: %s\n", FrameLimit(demoScene, LimitLevel()).Instructions());
  if (!LimitDrawsThePlainPixels(demoScene)) return 1;
  std::printf("limit: its frames are the plain loops' frames, pixel for pixel, over %d frames\n", kTimedFrames);
  bench::Interleaved game("demo", rounds, 0.25);
  const Members members = AddMembers(game, demo, true);
  game.Run();
  Summarise(game, members, demo);
  PrintFrameParts(demoScene, LimitLevel(), rounds);
  if (!scaling) return 0;

  // How the cost grows: with the number of circles, then with the frame size (frames larger than
  // the dummy driver's 1024 x 768 screen run full screen, as a game would ask for them).
  std::vector<DemoConfig> configs;
  for (int n : {10, 1000, 10000}) configs.push_back({n, 800, 500, false, 2});
  const int sizes[][2] = {{320, 200}, {640, 480}, {1024, 768}, {1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) configs.push_back({100, size[0], size[1], size[0] > 1024 || size[1] > 768, 2});
  for (const DemoConfig& config : configs) {
    bench::Interleaved g(Describe(config), 5, 0.1);
    const Members m = AddMembers(g, config, false);
    g.Run(true);
    Summarise(g, m, config);
  }
  std::printf("\nscaling: the 800 x 500 window with 100 circles is the demo above; load average at end %s\n",
              bench::LoadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}
