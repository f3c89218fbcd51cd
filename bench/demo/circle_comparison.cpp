/*
 * Compares the game, run in child processes, with SDL2 peers and a least-work frame loop in this
 * process, and prints the ratios beside fixed targets. CompareDemo drives it: ShowLimit first
 * holds the vector passes to the plain loops, AddMembers fills the group, the group's Run samples
 * it and Summarise reads the figures. The indices in Members tie these steps together, so they
 * hold only for the group they were added to.
 */
#include "bench/demo/circle_comparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/demo/frame_limit.h"
#include "bench/demo/sdl_peers.h"
#include "demo/circle_benchmark.h"

namespace circle_bench {
namespace {

// One sample of the limit, taken as the game's are: whole timed runs of the same 600 frames
// (circles leave the frame as a run goes on, so a part of a run is not the run), after one
// warm run; as many runs as fill a tenth of a second, at least one.
double LimitSample(const Scene& scene, const std::string& level) {
  using Clock = std::chrono::steady_clock;
  // Built and warmed before the clock starts, so neither cost is in the figure.
  FrameLimit limit(scene, level.c_str());
  for (int frame = 0; frame < kTimedFrames; ++frame) limit.Frame();
  const Clock::time_point start = Clock::now();
  int runs = 0;
  double us = 0;
  // The clock is read only between whole runs. If a run of 600 frames takes 30000 us, the loop
  // stops after the fourth, at 120000 us, and the result is 120000 / (4 * 600) = 50 us a frame.
  do {
    for (int frame = 0; frame < kTimedFrames; ++frame) limit.Frame();
    ++runs;
    us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  } while (us < 1e5);
  return us / (runs * kTimedFrames);
}

// One sample of the game as it runs: a child process plays two timed runs of 600 frames and the
// second, warm one is taken (the first also opens the font, fills the glyph cache and so on).
double DemoSample(const std::string& game, const DemoConfig& config) {
  // The caller's config is const and may ask for another number of runs, so the count is set on a
  // copy.
  DemoConfig two = config;
  two.runs = 2;
  const DemoResult result = RunDemoProcess(game, two);
  if (!result.started || result.runs.empty()) {
    std::printf("  (the game did not run: %s)\n", result.log.c_str());
    // The group treats 0 as a failed sample, so one failed start costs this round's ratios and not
    // the whole comparison.
    return 0;
  }
  // `loopUs` covers a whole run, so it is divided by that run's frames to match the limit's unit,
  // microseconds a frame.
  return result.runs.back().loopUs / kTimedFrames;
}

const char* Met(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

// Steps two FrameLimits over the same scene together, the one at "plain" being the reference. Both
// must advance in each pass of the loop, or the comparison would set different frames side by
// side.
bool ShowLimit(const Scene& scene, const char* level) {
  FrameLimit fast(scene, level), plain(scene, "plain");
  std::printf("limit: %s\n", fast.Instructions());
  for (int frame = 1; frame <= kTimedFrames; ++frame) {
    fast.Frame();
    plain.Frame();
    // Compares at frames 50, 100 and so on, as checking both buffers in full at each frame would
    // cost far more.
    if (frame % 50 != 0) continue;
    const std::size_t n = fast.PixelCount();
    if (!std::equal(fast.Pixels(), fast.Pixels() + n, plain.Pixels()) ||
        !std::equal(fast.Screen(), fast.Screen() + n, plain.Screen())) {
      std::printf("limit: frame %d differs from the plain loops' (%s)\n", frame, fast.Instructions());
      return false;
    }
  }
  std::printf("limit: its frames are the plain loops' frames, pixel for pixel, over %d frames\n", kTimedFrames);
  return true;
}

std::string Describe(const DemoConfig& c) {
  char text[96];
  std::snprintf(text, sizeof text, "%d circles, %d x %d %s", c.circles, c.width, c.height,
                c.fullscreen ? "full screen" : "window");
  return text;
}

// The lambdas run later, from the group's Run, when the local `scene` is gone and `comparison` may
// be, so they capture copies.
Members AddMembers(bench::Interleaved& g, const DemoConfig& config, bool peers, const Comparison& comparison) {
  Members m;
  const Scene scene = Scene::Make(config.circles, config.width, config.height, comparison.sprite.c_str());
  m.vantor = g.AddOutside("Vantor (the game)", [config, game = comparison.game] { return DemoSample(game, config); });
  if (peers) {
    // The peer is set up before the state loop, which keeps its start out of the timing. When it
    // is not ready, SkipWithError marks the run as failed, the reporter ignores it and the sample
    // stays 0.
    m.plain = g.Add("SDL2 plain peer", [scene](benchmark::State& state) {
      auto peer = MakePlainPeer(scene, kPeerFont);
      if (!peer->Ready()) return state.SkipWithError("SDL could not start the plain peer");
      for (auto _ : state) peer->Frame();
    });
    m.best = g.Add("SDL2 best 16-bit peer", [scene](benchmark::State& state) {
      auto peer = MakeBestPeer(scene, kPeerFont, false);
      if (!peer->Ready()) return state.SkipWithError("SDL could not start the best peer");
      for (auto _ : state) peer->Frame();
    });
    m.strongest = g.Add("SDL2 strongest peer", [scene](benchmark::State& state) {
      auto peer = MakeBestPeer(scene, kPeerFont, true);
      if (!peer->Ready()) return state.SkipWithError("SDL could not start the strongest peer");
      for (auto _ : state) peer->Frame();
    });
  }
  m.limit = g.AddOutside("limit", [scene, level = comparison.level] { return LimitSample(scene, level); });
  return m;
}

void Summarise(const bench::Interleaved& g, const Members& m, const DemoConfig& config) {
  const bench::Figure vantor = g.Of(m.vantor);
  std::printf("\n== %s, SDL dummy video driver; %d rounds, load %s before, %s after\n", Describe(config).c_str(),
              g.Rounds(), g.LoadBefore().c_str(), g.LoadAfter().c_str());
  g.PrintFigures();
  // Without the game each ratio against it is empty, and 1e6 / median below would divide by zero.
  if (vantor.samples == 0) {
    std::printf("  summary: the game did not run\n");
    return;
  }
  // Frame rate is the inverse of frame time, so the peer's time goes on top: 500 us against the
  // game's 50 us is 10 times the frames.
  auto times = [&](int peer) { return g.Ratio(peer, m.vantor); };  // Vantor's frames/s over the peer's
  // This ratio is the other way up, the game's time over the limit's, so lower is better and 1
  // would mean no overhead.
  const bench::Figure overLimit = g.Ratio(m.vantor, m.limit);
  // The three peers are added together or not at all, so testing one index covers them all.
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

// True says that the limit's frames matched and the group was run, not that the targets were met:
// those are only printed.
bool CompareDemo(const Comparison& comparison, int rounds) {
  const Scene scene = Scene::Make(kDemo.circles, kDemo.width, kDemo.height, comparison.sprite.c_str());
  if (!ShowLimit(scene, comparison.level.c_str())) return false;
  // The 0.25 seconds apply to the SDL2 peers alone, since the game and the limit are outside
  // members that decide their own length.
  bench::Interleaved game("demo", rounds, 0.25);
  const Members members = AddMembers(game, kDemo, true, comparison);
  game.Run();
  Summarise(game, members, kDemo);
  return true;
}

}  // namespace circle_bench
