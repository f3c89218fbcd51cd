// Mixing speed: 32 playing 16-bit stereo buffers at 44100 mixed into one second of output, by our
// mixer and by SDL's own SDL_MixAudioFormat (the peer a user of SDL would pick), in the same run.
// One iteration is one second of sound, so the time per iteration is the time per second of sound.
// After the benchmarks, the delay from Play to the first sound on the disk driver is measured.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/sound/play_latency.h"
#include "bench/sound/random_sources.h"
#include "platform/audio/mixer.h"
#include "platform/bootstrap/built_in_drivers.h"

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kFrames = 44100;

std::vector<std::vector<std::int16_t>> Sources() { return bench::RandomStereoSources(kVoices, kFrames); }

// Both mixers apply a gain of one half: volume -602 for ours, 64 of 128 for SDL's.
void VantorMixer(benchmark::State& state) {
  const auto sources = Sources();
  std::vector<vantor::platform::MixerVoice> voices(kVoices);
  vantor::platform::Mixer mixer;
  mixer.SetOutputRate(44100);
  for (int i = 0; i < kVoices; ++i) {
    voices[i].data = sources[i].data();
    voices[i].frames = kFrames;
    voices[i].format = vantor::platform::PcmFormat{44100, 16, 2};
    vantor::platform::GainsFor(-602, 0, voices[i].gainLeft, voices[i].gainRight);
    mixer.Attach(&voices[i]);
  }
  std::vector<std::int16_t> out(kFrames * 2);
  for (auto _ : state) {
    for (auto& voice : voices) {
      voice.position = 0;
      voice.playing = true;
    }
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void SdlMixAudioFormat(benchmark::State& state) {
  const auto sources = Sources();
  std::vector<std::int16_t> out(kFrames * 2);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0);
    for (const auto& source : sources) {
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(source.data()),
                         AUDIO_S16SYS, static_cast<Uint32>(kFrames * 4), 64);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(VantorMixer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(SdlMixAudioFormat)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps each benchmark's real time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.times.count("VantorMixer") != 0 && reporter.times.count("SdlMixAudioFormat") != 0) {
    const double ours = reporter.times["VantorMixer"];
    const double peer = reporter.times["SdlMixAudioFormat"];
    std::printf("\nmix of %d voices, per second of sound: Vantor %.1f us, SDL_MixAudioFormat %.1f us, ratio %.2f x "
                "(target 1.5 x or less)\n",
                kVoices, ours, peer, ours / peer);
  }
  const std::vector<double> delays = vantor::bench::MeasurePlayLatency(20);
  if (delays.empty()) {
    std::printf("play latency: no audio device\n");
  } else {
    std::vector<double> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    std::printf("play latency on the disk driver (1024-frame device buffer, %zu plays): median %.1f ms, "
                "min %.1f ms, max %.1f ms\n",
                sorted.size(), sorted[sorted.size() / 2], sorted.front(), sorted.back());
  }
  return 0;
}
