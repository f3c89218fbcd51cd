// What recording a session costs.
//
//   bench_session [--pairs N] [google-benchmark flags]
//
// 1. The circle benchmark as it ships (800 x 500, 100 circles, unpaced, SDL's dummy video
//    driver), each run in a child process, unrecorded and recorded (VANTOR_RECORD) in turns:
//    N pairs, the order swapped every pair, each child doing 2 timed runs of 600 frames. Printed:
//    the median frame time of each, their ratio, the median of the pairs' own ratios (a pair's
//    two children ran close together, so share the machine's load), the time a recorded frame
//    adds, and the recording's size per minute of play at 60 frames a second.
// 2. One 800 x 500 frame through the 16-to-32-bit expansion: alone, with the frame hash folded
//    in, and followed by a second pass that hashes the frame on its own, interleaved at random.
// The load average is printed before and after.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/demo/demo_child.h"
#include "bench/demo/demo_process.h"
#include "platform/pixels/frame_hash.h"
#include "platform/pixels/pixel_expand.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"

namespace {

using namespace circle_bench;
namespace platform = vantor::platform;

constexpr int kWidth = 800, kHeight = 500;

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The microseconds a frame took in each timed run of one child.
std::vector<double> FrameTimes(const DemoResult& result) {
  std::vector<double> times;
  for (const DemoRun& run : result.runs) times.push_back(run.loopUs / 600.0);
  return times;
}

struct Frame16 {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(static_cast<std::size_t>(kWidth) * kHeight);
  std::vector<std::uint32_t> out = std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth) * kHeight);
  Frame16() {
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 13);
  }
  void Expand(platform::FrameHash* hash = nullptr) {
    platform::ExpandRect(vantor::PixelLayout::k565, pixels.data(), kWidth * 2, out.data(), kWidth * 4, kWidth, kHeight,
                         hash);
  }
};

void ExpandAlone(benchmark::State& state) {
  Frame16 frame;
  for (auto _ : state) {
    frame.Expand();
    benchmark::DoNotOptimize(frame.out.data());
  }
}

void ExpandHashed(benchmark::State& state) {
  Frame16 frame;
  for (auto _ : state) {
    platform::FrameHash hash(frame.pixels.data(), kWidth * 2, kWidth, kHeight);
    frame.Expand(&hash);
    benchmark::DoNotOptimize(hash.Finish());
  }
}

void ExpandThenSecondPass(benchmark::State& state) {
  Frame16 frame;
  for (auto _ : state) {
    frame.Expand();
    platform::HashSums sums;
    platform::HashRect(frame.pixels.data(), kWidth * 2, kWidth, kHeight, sums);
    benchmark::DoNotOptimize(platform::HashValue(sums));
  }
}

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();  // in the unit asked for: us
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();  // VANTOR_KERNELS, as a game reads it
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (IsDemoChild()) return RunDemoChild();

  int pairs = 12;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) pairs = std::max(1, std::atoi(argv[++i]));
    else rest.push_back(argv[i]);
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string recording = (std::filesystem::temp_directory_path() / "bench_session.vrec").string();
  std::printf("load average before: %s\n", LoadAverage().c_str());

  DemoConfig config;
  config.runs = 2;
  std::vector<double> plain, recorded, pairRatios;
  std::uintmax_t bytes = 0;
  long frames = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    double pairUs[2] = {0, 0};  // unrecorded, recorded
    for (int turn = 0; turn < 2; ++turn) {
      const bool record = (turn == 0) == (pair % 2 == 1);
      if (record) setenv("VANTOR_RECORD", recording.c_str(), 1);
      else unsetenv("VANTOR_RECORD");
      std::printf("pair %d, %s:\n", pair + 1, record ? "recorded" : "unrecorded");
      const DemoResult result = RunDemoProcess(self, config);
      const std::vector<double> times = FrameTimes(result);
      (record ? recorded : plain).insert((record ? recorded : plain).end(), times.begin(), times.end());
      pairUs[record ? 1 : 0] = Median(times);
      if (record) {
        std::error_code ignored;
        bytes = std::filesystem::file_size(recording, ignored);
        // The child's log names the frames it recorded.
        const std::size_t at = result.log.find("recorded ");
        if (at != std::string::npos) frames = std::atol(result.log.c_str() + at + 9);
      }
    }
    if (pairUs[0] > 0 && pairUs[1] > 0) pairRatios.push_back(pairUs[1] / pairUs[0]);
  }
  unsetenv("VANTOR_RECORD");
  std::remove(recording.c_str());

  int benchmarkArgc = static_cast<int>(rest.size());
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  rest.push_back(interleave.data());
  benchmarkArgc = static_cast<int>(rest.size());
  for (auto* bench : {benchmark::RegisterBenchmark("expand_alone", ExpandAlone),
                      benchmark::RegisterBenchmark("expand_hashed", ExpandHashed),
                      benchmark::RegisterBenchmark("expand_then_second_pass", ExpandThenSecondPass)}) {
    bench->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();
  }
  benchmark::Initialize(&benchmarkArgc, rest.data());
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const double plainUs = Median(plain), recordedUs = Median(recorded);
  std::printf("\n== Recording the circle benchmark (800 x 500, 100 circles, unpaced, SDL dummy video driver)\n");
  std::printf("  unrecorded  %7.1f us a frame (median of %zu runs of 600 frames)\n", plainUs, plain.size());
  std::printf("  recorded    %7.1f us a frame (median of %zu runs of 600 frames)\n", recordedUs, recorded.size());
  if (plainUs > 0) {
    std::printf("  recorded / unrecorded, of the medians: %.3f; %.1f us more a frame, %.2f %% of a 60 fps frame\n",
                recordedUs / plainUs, recordedUs - plainUs, (recordedUs - plainUs) / 16666.7 * 100);
    // The pairs' own ratios are the figure to hold: each pair's two children shared the machine's load.
    const double paired = Median(pairRatios);
    std::printf("  recorded / unrecorded, median of the %zu pairs' own ratios: %.3f (target at most 1.10: %s)\n",
                pairRatios.size(), paired, paired <= 1.10 ? "met" : "NOT met");
  }
  if (frames > 0) {
    const double perMinute = static_cast<double>(bytes) / static_cast<double>(frames) * 3600;
    std::printf("  recording: %ju bytes for %ld frames, %.1f bytes a frame: %.0f bytes (%.3f MB) a minute at 60 fps"
                " (target under 1 MB: %s)\n",
                bytes, frames, static_cast<double>(bytes) / static_cast<double>(frames), perMinute, perMinute / 1e6,
                perMinute < 1e6 ? "met" : "NOT met");
  }
  const double alone = collector.microseconds["expand_alone"];
  const double hashed = collector.microseconds["expand_hashed"];
  const double second = collector.microseconds["expand_then_second_pass"];
  if (alone > 0) {
    std::printf("  expansion of one frame: %.1f us alone, %.1f us with the hash folded in (%.3f x), %.1f us with a"
                " second pass (%.3f x)\n",
                alone, hashed, hashed / alone, second, second / alone);
  }
  std::printf("load average after: %s\n", LoadAverage().c_str());
  return 0;
}
