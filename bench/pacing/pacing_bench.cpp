// Frame pacing at 60 frames a second for 10 s: the engine's SetFrameRate beside the two loops a
// user would write instead, the classic SDL_Delay loop (whole milliseconds from SDL_GetTicks) and
// a plain nanosleep of what is left of each frame. Every loop runs the same frame (lock, clear,
// unlock, the engine's ViewUpdate on SDL's dummy video driver); only the waiting differs. The
// runs of the three are interleaved, and the medians of the mean rate and of the processor time
// (all threads of the process, as a share of one core) are printed with their ratios to ours,
// beside the load average before and after.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/windx.h"
#include "platform/bootstrap/built_in_drivers.h"

namespace {

constexpr int kRate = 60;
constexpr int kFrames = 600;  // 10 s
constexpr std::int64_t kPeriod = 1'000'000'000 / kRate;

std::int64_t Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void Frame() {
  if (Vantor.LockBackBuffer()) {
    Vantor.ClearScreen();
    Vantor.UnlockBackBuffer();
  }
  Vantor.ViewUpdate();
}

struct Sample {
  double rate;        // frames a second, mean over the run
  double corePercent;  // processor time of the process over wall time, in % of one core
};
std::map<std::string, std::vector<Sample>> samples;
std::string order;  // the runs as they came, to show the interleaving

// Runs `frames` frames through `frame` (which does its own waiting) after one that starts the
// schedule, and records the mean rate and the processor time.
template <typename FrameFn>
void Measure(benchmark::State& state, const char* name, FrameFn frame) {
  for (auto _ : state) {
    frame();
    const std::int64_t wallStart = Now(CLOCK_MONOTONIC), cpuStart = Now(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < kFrames; ++i) frame();
    const double wall = static_cast<double>(Now(CLOCK_MONOTONIC) - wallStart) / 1e9;
    const double cpu = static_cast<double>(Now(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / 1e9;
    const Sample sample{kFrames / wall, 100.0 * cpu / wall};
    samples[name].push_back(sample);
    order += std::string(order.empty() ? "" : ", ") + name;
    state.counters["fps"] = sample.rate;
    state.counters["core_pct"] = sample.corePercent;
  }
}

void BM_VantorSetFrameRate(benchmark::State& state) {
  Vantor.SetFrameRate(kRate);
  Measure(state, "Vantor SetFrameRate(60)", [] { Frame(); });
  Vantor.SetFrameRate(0);
}

void BM_SdlDelayLoop(benchmark::State& state) {
  Measure(state, "SDL_Delay loop", [] {
    const Uint32 start = SDL_GetTicks();
    Frame();
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 1000 / kRate) SDL_Delay(1000 / kRate - spent);
  });
}

void BM_NanosleepLoop(benchmark::State& state) {
  Measure(state, "nanosleep loop", [] {
    const std::int64_t start = Now(CLOCK_MONOTONIC);
    Frame();
    const std::int64_t left = kPeriod - (Now(CLOCK_MONOTONIC) - start);
    if (left > 0) {
      const timespec wait{0, static_cast<long>(left)};
      nanosleep(&wait, nullptr);
    }
  });
}

BENCHMARK(BM_VantorSetFrameRate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SdlDelayLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_NanosleepLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string line;
  std::getline(in, line);
  return line;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

}  // namespace

// The engine's entry is not used: the benchmark drives the frames itself.
void initialize() {}
void run() {}

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=3";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  std::printf("load average before: %s\n", LoadAverage().c_str());
  Vantor.SetInstance(nullptr, 1);
  if (!Vantor.Initialize(0, 320, 200)) {
    std::printf("the engine did not start (status %d)\n", Vantor.GetStatus());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  std::printf("load average after: %s\n", LoadAverage().c_str());
  std::printf("runs in the order they ran: %s\n", order.c_str());

  const char* ours = "Vantor SetFrameRate(60)";
  const double ourRate = Median([&] {
    std::vector<double> v;
    for (const Sample& s : samples[ours]) v.push_back(s.rate);
    return v;
  }());
  const double ourCore = Median([&] {
    std::vector<double> v;
    for (const Sample& s : samples[ours]) v.push_back(s.corePercent);
    return v;
  }());
  std::printf("\n%-26s %5s %12s %10s %12s %12s\n", "pacing at 60/s over 10 s", "runs", "median fps", "off 60",
              "% of a core", "core / ours");
  for (const char* name : {ours, "SDL_Delay loop", "nanosleep loop"}) {
    std::vector<double> rates, cores;
    for (const Sample& s : samples[name]) {
      rates.push_back(s.rate);
      cores.push_back(s.corePercent);
    }
    const double rate = Median(rates), core = Median(cores);
    std::printf("%-26s %5zu %12.3f %9.2f%% %12.2f %12.2f\n", name, rates.size(), rate, 100.0 * (rate - kRate) / kRate,
                core, ourCore > 0 ? core / ourCore : 0.0);
  }
  std::printf("ours: mean rate %s within 1%% of 60 (%.3f); %s under 10%% of a core (%.2f%%)\n",
              std::abs(ourRate - kRate) <= 0.6 ? "is" : "is NOT", ourRate, ourCore < 10 ? "is" : "is NOT", ourCore);
  benchmark::Shutdown();
  Vantor.CleanUp();
  return 0;
}
