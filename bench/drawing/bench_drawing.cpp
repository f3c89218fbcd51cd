// Our frame and drawing calls against the peers a user would pick instead, in the same run,
// on the same 800 × 500 5-6-5 frame and the same sprites and positions. Each sprite benchmark
// draws 100 sprites per iteration; the table at the end gives the time of one call and the
// ratio to each peer (below 1: we are faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/drawing/drawing_peers.h"
#include "bench/drawing/drawing_scene.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/ddraw.h"
#include "video/blit_kernels.h"

// The library's program entry is not linked into the benchmark, but its hooks must exist.
void initialize() {}
void run() {}

namespace {

using bench::Place;
using bench::Sprite;
using bench::Where;

using DrawCall = std::int32_t (WinDX::*)(std::int32_t, std::int32_t, Image*);

void OursClear(benchmark::State& state) {
  bench::TheScene();
  for (auto _ : state) {
    Vantor.ClearScreen();
    benchmark::ClobberMemory();
  }
}

void OursFillRects(benchmark::State& state, const Sprite& sprite) {
  for (auto _ : state) {
    for (const Place& p : sprite.inside) {
      Vantor.FillRectangle(p.x, p.y, p.x + sprite.size - 1, p.y + sprite.size - 1, 255, 255, 255);
    }
    benchmark::ClobberMemory();
  }
}

void OursDraw(benchmark::State& state, const Sprite& sprite, Where where, DrawCall call, Image* image) {
  const std::vector<Place>& places = where == Where::kInside ? sprite.inside : sprite.clipped;
  for (auto _ : state) {
    for (const Place& p : places) (Vantor.*call)(p.x, p.y, image);
    benchmark::ClobberMemory();
  }
}

// DrawText goes through a real back surface: the device context, the glyph cache, the pixels.
void OursText(benchmark::State& state, const char* text) {
  IDirectDraw* directDraw = nullptr;
  IDirectDrawSurface* back = nullptr;
  DirectDrawCreate(nullptr, &directDraw, nullptr);
  directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = kSurfaceDescriptionSize;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = bench::kFrameWidth;
  d.dwHeight = bench::kFrameHeight;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  if (directDraw->CreateSurface(&d, &back, nullptr) != DD_OK) {
    state.SkipWithError("no surface");
    return;
  }
  IDirectDrawSurface* saved = Vantor.backSurface;
  Vantor.backSurface = back;
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 10, text);  // the first call opens the font and renders the glyphs
  for (auto _ : state) {
    benchmark::DoNotOptimize(Vantor.DrawText(10, 10, text));
    benchmark::ClobberMemory();
  }
  Vantor.backSurface = saved;
  back->Release();
  directDraw->Release();
}

// Collects each benchmark's best time per iteration (µs) over its repetitions for the ratio
// table: on a shared machine the minimum is the figure least disturbed by other work.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> micros;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
      micros[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

template <typename F>
void Add(const std::string& name, F f) {
  benchmark::RegisterBenchmark(name.c_str(), f)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(7)
      ->ComputeStatistics("min", Minimum)
      ->ReportAggregatesOnly(true);
}

void RegisterAll() {
  bench::Scene& scene = bench::TheScene();
  Add("clear/ours ClearScreen", OursClear);
  Add("clear/memset", bench::MemsetFrame);
  Add("clear/SDL_FillRect", bench::SdlFillFrame);

  for (Sprite* sprite : {&scene.small, &scene.large}) {
    const std::string size = std::to_string(sprite->size);
    Add("fill/" + size + "/ours FillRectangle", [sprite](benchmark::State& s) { OursFillRects(s, *sprite); });
    Add("fill/" + size + "/SDL_FillRect", [sprite](benchmark::State& s) { bench::SdlFillRects(s, *sprite); });
    for (Where where : {Where::kInside, Where::kClipped}) {
      const std::string at = size + (where == Where::kInside ? "/inside" : "/clipped");
      Add("plain/" + at + "/ours Draw16",
          [=](benchmark::State& s) { OursDraw(s, *sprite, where, &WinDX::DrawPlain, &sprite->plain); });
      Add("plain/" + at + "/row memcpy", [=](benchmark::State& s) { bench::RowMemcpy(s, *sprite, where); });
      Add("plain/" + at + "/SDL_BlitSurface",
          [=](benchmark::State& s) { bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kPlain); });
      Add("plain/" + at + "/pixman SRC 0565",
          [=](benchmark::State& s) { bench::PixmanComposite(s, *sprite, where, bench::PixmanOp::kSrc565); });

      Add("masked/" + at + "/ours DrawMasked16",
          [=](benchmark::State& s) { OursDraw(s, *sprite, where, &WinDX::DrawMasked, &sprite->masked); });
      Add("masked/" + at + "/row memcpy", [=](benchmark::State& s) { bench::RowMemcpy(s, *sprite, where); });
      Add("masked/" + at + "/SDL colour key",
          [=](benchmark::State& s) { bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kColourKey); });
      Add("masked/" + at + "/SDL colour key RLE",
          [=](benchmark::State& s) { bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kColourKeyRle); });

      Add("alpha/" + at + "/ours DrawAlpha16",
          [=](benchmark::State& s) { OursDraw(s, *sprite, where, &WinDX::DrawAlpha, &sprite->blended); });
      Add("alpha/" + at + "/SDL blend ARGB8888",
          [=](benchmark::State& s) { bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kBlendArgb); });
      Add("alpha/" + at + "/pixman OVER 8888",
          [=](benchmark::State& s) { bench::PixmanComposite(s, *sprite, where, bench::PixmanOp::kOverArgb); });

      Add("add/" + at + "/ours DrawAdd16",
          [=](benchmark::State& s) { OursDraw(s, *sprite, where, &WinDX::DrawAdditive, &sprite->added); });
      Add("add/" + at + "/pixman ADD 0565",
          [=](benchmark::State& s) { bench::PixmanComposite(s, *sprite, where, bench::PixmanOp::kAdd565); });
      Add("add/" + at + "/SDL add ARGB8888",
          [=](benchmark::State& s) { bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kAddArgb); });
    }
  }
  Add("text/ours DrawText", [](benchmark::State& s) { OursText(s, "Frame: 599"); });
  Add("text/SDL2_ttf render + blit", [](benchmark::State& s) { bench::TtfRenderAndBlit(s, "Frame: 599"); });
}

struct Ratio {
  std::string ours, peer;
  double target;  // 0: no target, just the figure
};

void PrintRatios(const std::map<std::string, double>& micros) {
  std::vector<Ratio> ratios = {{"clear/ours ClearScreen", "clear/memset", 1.2},
                               {"clear/ours ClearScreen", "clear/SDL_FillRect", 0}};
  for (const char* size : {"32", "64"}) {
    const std::string s = size;
    ratios.push_back({"fill/" + s + "/ours FillRectangle", "fill/" + s + "/SDL_FillRect", 0});
    for (const char* where : {"/inside", "/clipped"}) {
      const std::string at = s + where;
      ratios.push_back({"plain/" + at + "/ours Draw16", "plain/" + at + "/row memcpy", 1.3});
      ratios.push_back({"plain/" + at + "/ours Draw16", "plain/" + at + "/SDL_BlitSurface", 0});
      ratios.push_back({"plain/" + at + "/ours Draw16", "plain/" + at + "/pixman SRC 0565", 0});
      ratios.push_back({"masked/" + at + "/ours DrawMasked16", "masked/" + at + "/SDL colour key RLE", 0.9});
      ratios.push_back({"masked/" + at + "/ours DrawMasked16", "masked/" + at + "/SDL colour key", 0.25});
      ratios.push_back({"masked/" + at + "/ours DrawMasked16", "masked/" + at + "/row memcpy", 1.2});
      ratios.push_back({"alpha/" + at + "/ours DrawAlpha16", "alpha/" + at + "/pixman OVER 8888", 0.2});
      ratios.push_back({"alpha/" + at + "/ours DrawAlpha16", "alpha/" + at + "/SDL blend ARGB8888", 0.2});
      ratios.push_back({"add/" + at + "/ours DrawAdd16", "add/" + at + "/pixman ADD 0565", 0.2});
      ratios.push_back({"add/" + at + "/ours DrawAdd16", "add/" + at + "/SDL add ARGB8888", 0});
    }
  }
  ratios.push_back({"text/ours DrawText", "text/SDL2_ttf render + blit", 0.2});

  std::printf("\nDrawing kernels: %s\n", vantor::detail::ActiveKernels().name);
  std::printf("%-34s %-36s %10s %10s %8s %8s\n", "ours", "peer", "ours us", "peer us", "ratio", "target");
  int met = 0, targets = 0;
  for (const Ratio& r : ratios) {
    const auto a = micros.find(r.ours), b = micros.find(r.peer);
    if (a == micros.end() || b == micros.end()) continue;
    const double ratio = a->second / b->second;
    char target[32] = "";
    if (r.target > 0) {
      ++targets;
      const bool ok = ratio <= r.target;
      met += ok;
      std::snprintf(target, sizeof target, "<= %.2f %s", r.target, ok ? "met" : "MISSED");
    }
    std::printf("%-34s %-36s %10.2f %10.2f %8.3f %s\n", r.ours.c_str(), r.peer.c_str(), a->second, b->second, ratio,
                target);
  }
  std::printf("Sprite rows are per 100 draws; text and clear per call. Targets met: %d of %d\n", met, targets);
}

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of all benchmarks run in a random interleaving, so that a busy spell of the
  // machine does not fall on one side of a comparison only (unless the caller says otherwise).
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i) given = given || std::strstr(argv[i], "random_interleaving") != nullptr;
  if (!given) args.push_back(interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RegisterAll();
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintRatios(collector.micros);
  benchmark::Shutdown();
  return 0;
}
