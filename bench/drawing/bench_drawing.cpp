// Our frame and drawing calls against the peers a user would pick instead, in the same run,
// on the same 800 × 500 5-6-5 frame and the same sprites and positions. Each sprite benchmark
// draws 100 sprites per iteration; the table at the end gives the time of one call and the
// ratio to each peer (below 1: we are faster), each group's members sampled in turn in every
// round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/interleaved.h"
#include "bench/drawing/drawing_peers.h"
#include "bench/drawing/drawing_scene.h"
#include "bench/drawing/transform_peers.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "video/blit_kernels.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"

// The library's program entry is not linked into the benchmark, but its hooks must exist.
void initialize() {}
void run() {}

namespace {

using bench::Place;
using bench::Sprite;
using bench::Where;

using DrawCall = std::int32_t (WinDX::*)(std::int32_t, std::int32_t, Image*);

void OursClear(benchmark::State& state) {
  // Called outside the timed loop so that the engine's frame fields point at the scene's frame
  // before the first clear, whichever group runs first.
  bench::TheScene();
  for (auto _ : state) {
    Vantor.ClearScreen();
    benchmark::ClobberMemory();
  }
}

// Uses only the places wholly inside the frame, so no clipping enters the comparison. The second
// corner passed is the last pixel, not one past it: a 32-pixel square at x 10 runs from 10 to 41.
void OursFillRects(benchmark::State& state, const Sprite& sprite) {
  for (auto _ : state) {
    for (const Place& p : sprite.inside) {
      Vantor.FillRectangle(p.x, p.y, p.x + sprite.size - 1, p.y + sprite.size - 1, 255, 255, 255);
    }
    benchmark::ClobberMemory();
  }
}

// One body for the four sprite kinds. The caller must pair `call` with the image prepared for it,
// as RegisterAll does with DrawAlpha and `blended`. The engine gets the unclipped x and y, so for
// clipped places its own clipping is part of the time; the destX to height fields of a Place are
// not used.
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
  // DirectDraw tells the version of the structure by dwSize, so it must be filled in before
  // CreateSurface, and dwFlags must name the fields that are valid.
  d.dwSize = kSurfaceDescriptionSize;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = bench::kFrameWidth;
  d.dwHeight = bench::kFrameHeight;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  if (directDraw->CreateSurface(&d, &back, nullptr) != DD_OK) {
    // SkipWithError marks this benchmark as failed. The return comes before the engine's back
    // surface is exchanged, so there is nothing to put back.
    state.SkipWithError("no surface");
    return;
  }
  // The engine object is shared by the other groups, so its surface is kept here and restored
  // after the loop.
  IDirectDrawSurface* saved = Vantor.backSurface;
  Vantor.backSurface = back;
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 10, text);  // the first call opens the font and renders the glyphs
  for (auto _ : state) {
    // DoNotOptimize keeps the returned value in use, so the compiler cannot treat the call's
    // result as dead.
    benchmark::DoNotOptimize(Vantor.DrawText(10, 10, text));
    benchmark::ClobberMemory();
  }
  // The engine gets its old surface back before this one is released, so it is not left pointing
  // at a released surface. The surface goes before the DirectDraw object that created it.
  Vantor.backSurface = saved;
  back->Release();
  directDraw->Release();
}

// One table of the output: the members to sample and the pairs of them to set against each other.
struct Group {
  std::unique_ptr<bench::Interleaved> rounds;
  struct Ratio {
    // Member numbers as Interleaved::Add returned them, valid only within the same group.
    int ours, peer;
    double target;  // 0: no target, just the figure
  };
  std::vector<Ratio> ratios;
};

// Filled by RegisterAll and walked by RunAndPrint in the same order.
std::vector<Group> groups;
// NewGroup reads this when a group is made, so main has to parse --rounds before it calls
// RegisterAll; a later change would not reach the groups already made.
int roundsWanted = 7;
double sampleSeconds = 0.05;

// One comparison: the members are sampled in turn in every round.
bench::Interleaved& NewGroup(const std::string& title) {
  // The Interleaved sits behind a unique_ptr, so the reference returned here stays good when
  // `groups` grows and moves its elements.
  groups.push_back({std::make_unique<bench::Interleaved>(title, roundsWanted, sampleSeconds), {}});
  return *groups.back().rounds;
}

// Adds to the group made last, so it must follow that group's NewGroup, and the two numbers must
// come from that group's Add calls.
void Compare(int ours, int peer, double target) { groups.back().ratios.push_back({ours, peer, target}); }

// Makes the groups without running them. The lambdas keep pointers to the scene's sprites until
// RunAndPrint calls them, which works because TheScene never frees its scene. The titles serve as
// the keys for --only.
void RegisterAll() {
  bench::Scene& scene = bench::TheScene();
  {
    bench::Interleaved& g = NewGroup("clear");
    const int ours = g.Add("clear/ours ClearScreen", OursClear);
    const int limit = g.Add("clear/memset", bench::MemsetFrame);
    const int sdl = g.Add("clear/SDL_FillRect", bench::SdlFillFrame);
    // The target is the largest ratio wanted: 1.2 allows the clear a fifth more time than a bare
    // memset of the frame.
    Compare(ours, limit, 1.2);
    Compare(ours, sdl, 0);
  }
  // Each size gives one fill group and, inside and clipped, four sprite groups: 3 × (1 + 2 × 4) =
  // 27 groups.
  for (Sprite* sprite : {&scene.small, &scene.large, &scene.huge}) {
    const std::string size = std::to_string(sprite->size);
    {
      bench::Interleaved& g = NewGroup("fill/" + size);
      const int ours =
          g.Add("fill/" + size + "/ours FillRectangle", [sprite](benchmark::State& s) { OursFillRects(s, *sprite); });
      const int sdl =
          g.Add("fill/" + size + "/SDL_FillRect", [sprite](benchmark::State& s) { bench::SdlFillRects(s, *sprite); });
      Compare(ours, sdl, 0);
    }
    for (Where where : {Where::kInside, Where::kClipped}) {
      // The place is part of the title, so --only masked/64 picks both masked/64/inside and
      // masked/64/clipped.
      const std::string at = size + (where == Where::kInside ? "/inside" : "/clipped");
      {
        bench::Interleaved& g = NewGroup("plain/" + at);
        // Captured by value because `sprite` and `where` are loop variables that are gone when the
        // group runs; only the pointer is copied, not the sprite.
        const int ours = g.Add("plain/" + at + "/ours Draw16", [=](benchmark::State& s) {
          OursDraw(s, *sprite, where, &WinDX::DrawPlain, &sprite->plain);
        });
        const int limit =
            g.Add("plain/" + at + "/row memcpy", [=](benchmark::State& s) { bench::RowMemcpy(s, *sprite, where); });
        const int sdl = g.Add("plain/" + at + "/SDL_BlitSurface", [=](benchmark::State& s) {
          bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kPlain);
        });
        const int pixman = g.Add("plain/" + at + "/pixman SRC 0565", [=](benchmark::State& s) {
          bench::PixmanComposite(s, *sprite, where, bench::PixmanOp::kSrc565);
        });
        // Copying the visible rows is the floor for a plain draw, so the target leaves 30 % for
        // the call and its clipping. The SDL and pixman ratios are printed without a target.
        Compare(ours, limit, 1.3);
        Compare(ours, sdl, 0);
        Compare(ours, pixman, 0);
      }
      {
        bench::Interleaved& g = NewGroup("masked/" + at);
        const int ours = g.Add("masked/" + at + "/ours DrawMasked16", [=](benchmark::State& s) {
          OursDraw(s, *sprite, where, &WinDX::DrawMasked, &sprite->masked);
        });
        const int rle = g.Add("masked/" + at + "/SDL colour key RLE", [=](benchmark::State& s) {
          bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kColourKeyRle);
        });
        const int key = g.Add("masked/" + at + "/SDL colour key", [=](benchmark::State& s) {
          bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kColourKey);
        });
        const int limit =
            g.Add("masked/" + at + "/row memcpy", [=](benchmark::State& s) { bench::RowMemcpy(s, *sprite, where); });
        // 64 and 256 px, inside and straddling an edge: at most 0.7 of the run-length blit's time.
        Compare(ours, rle, sprite->size == 32 ? 0.9 : 0.7);
        // A quarter of the time SDL takes with a plain colour key, a stricter demand than against
        // the run-length blit above.
        Compare(ours, key, 0.25);
        Compare(ours, limit, 1.2);
      }
      {
        bench::Interleaved& g = NewGroup("alpha/" + at);
        const int ours = g.Add("alpha/" + at + "/ours DrawAlpha16", [=](benchmark::State& s) {
          OursDraw(s, *sprite, where, &WinDX::DrawAlpha, &sprite->blended);
        });
        const int pixman = g.Add("alpha/" + at + "/pixman OVER 8888", [=](benchmark::State& s) {
          bench::PixmanComposite(s, *sprite, where, bench::PixmanOp::kOverArgb);
        });
        const int sdl = g.Add("alpha/" + at + "/SDL blend ARGB8888", [=](benchmark::State& s) {
          bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kBlendArgb);
        });
        // 0.2 asks for a fifth of the peer's time, that is five times its speed.
        Compare(ours, pixman, 0.2);
        Compare(ours, sdl, 0.2);
      }
      {
        bench::Interleaved& g = NewGroup("add/" + at);
        const int ours = g.Add("add/" + at + "/ours DrawAdd16", [=](benchmark::State& s) {
          OursDraw(s, *sprite, where, &WinDX::DrawAdditive, &sprite->added);
        });
        const int pixman = g.Add("add/" + at + "/pixman ADD 0565", [=](benchmark::State& s) {
          bench::PixmanComposite(s, *sprite, where, bench::PixmanOp::kAdd565);
        });
        const int sdl = g.Add("add/" + at + "/SDL add ARGB8888", [=](benchmark::State& s) {
          bench::SdlBlitSprite(s, *sprite, where, bench::SdlBlit::kAddArgb);
        });
        Compare(ours, pixman, 0.2);
        Compare(ours, sdl, 0);
      }
    }
  }
  // Parts of images, turned and scaled sprites, shapes.
  for (Sprite* sprite : {&scene.small, &scene.large}) {
    const std::string size = std::to_string(sprite->size);
    bench::Interleaved& g = NewGroup("part/" + size);
    // The four members are all the library's own. The whole sprite drawn by DrawMasked takes the
    // peer's place in each ratio, so the figures show what the options and the sheet add to a
    // draw.
    const int tile = g.Add("part/" + size + "/ours DrawMaskedEx, a tile of a sheet",
                           [sprite](benchmark::State& s) { bench::OursSheetTile(s, *sprite, true); });
    const int whole = g.Add("part/" + size + "/ours DrawMasked, the whole sprite",
                            [sprite](benchmark::State& s) { bench::OursWholeSprite(s, *sprite); });
    const int options = g.Add("part/" + size + "/ours DrawMaskedEx, the whole sprite, default options",
                              [sprite](benchmark::State& s) { bench::OursWholeWithOptions(s, *sprite); });
    const int offLine = g.Add("part/" + size + "/ours DrawMaskedEx, a tile, rows half a cache line off the sprite's",
                              [sprite](benchmark::State& s) { bench::OursSheetTile(s, *sprite, false); });
    // A tile may cost a tenth more than the whole sprite. The two ratios below it carry no target
    // and only show the cost of default options and of rows placed differently within a cache
    // line.
    Compare(tile, whole, 1.1);
    Compare(options, whole, 0);
    Compare(offLine, whole, 0);
  }
  struct Turn {
    const char* name;
    // `angle` is in degrees; `scale` applies to both axes.
    float angle, scale;
  };
  // `turn` is a copy, and the lambdas copy it again, because the list ends with this loop while
  // the groups run later. `name` points at string literals, so it outlives both.
  for (const Turn turn : {Turn{"turned 30", 30.0f, 1.0f}, Turn{"turned 30 scaled 1.5", 30.0f, 1.5f},
                          Turn{"scaled 2", 0.0f, 2.0f}, Turn{"scaled 0.75", 0.0f, 0.75f}}) {
    // Only the 64-pixel sprite is turned; at scale 2 its half diagonal already needs 93 pixels of
    // room on each side of the centre.
    Sprite* sprite = &scene.large;
    const std::string title = std::string("transform/64 ") + turn.name;
    bench::Interleaved& g = NewGroup(title);
    const int ours = g.Add(title + "/ours DrawMaskedEx",
                           [=](benchmark::State& s) { bench::OursTurned(s, *sprite, turn.angle, turn.scale); });
    const int sdl = g.Add(title + "/SDL_RenderCopyEx software",
                          [=](benchmark::State& s) { bench::SdlCopyEx(s, *sprite, turn.angle, turn.scale); });
    const int pixman = g.Add(title + "/pixman OVER transformed nearest",
                             [=](benchmark::State& s) { bench::PixmanTurned(s, *sprite, turn.angle, turn.scale); });
    Compare(ours, sdl, 0.5);
    Compare(ours, pixman, 0.5);
  }
  {
    bench::Interleaved& g = NewGroup("shapes/lines");
    // These functions take just the state, so they go to Add without a lambda. Both members read
    // the same cached points and so draw the same shapes.
    const int ours = g.Add("shapes/lines/ours DrawLine", bench::OursLines);
    const int sdl = g.Add("shapes/lines/SDL_RenderDrawLine software", bench::SdlLines);
    Compare(ours, sdl, 0.5);
  }
  {
    bench::Interleaved& g = NewGroup("shapes/discs");
    const int ours = g.Add("shapes/discs/ours FillCircle", bench::OursDiscs);
    const int sdl = g.Add("shapes/discs/SDL_RenderGeometry fans software", bench::SdlDiscs);
    Compare(ours, sdl, 0.5);
  }
  {
    bench::Interleaved& g = NewGroup("shapes/triangles");
    const int ours = g.Add("shapes/triangles/ours FillTriangle", bench::OursTriangles);
    const int sdl = g.Add("shapes/triangles/SDL_RenderGeometry software", bench::SdlTriangles);
    Compare(ours, sdl, 0.5);
  }
  {
    bench::Interleaved& g = NewGroup("text");
    // Both sides get the same ten characters, so the ratio is for equal text.
    const int ours = g.Add("text/ours DrawText", [](benchmark::State& s) { OursText(s, "Frame: 599"); });
    const int ttf =
        g.Add("text/SDL2_ttf render + blit", [](benchmark::State& s) { bench::TtfRenderAndBlit(s, "Frame: 599"); });
    Compare(ours, ttf, 0.2);
  }
}

// Runs the groups whose title contains `only` (all when empty) and prints their tables.
void RunAndPrint(const std::string& only) {
  std::printf("Drawing kernels: %s; load average at start %s\n", vantor::detail::ActiveKernels().name,
              bench::LoadAverage().c_str());
  std::printf("Each group's members are sampled in turn in each of %d rounds; figures are medians [lowest .. highest],"
              " ratios the median of the per-round ratios (below 1: we are faster).\n",
              roundsWanted);
  // Counts cover only the groups that run and the ratios that have a target. A full run has 57: 1
  // for the clear, 7 for each of the 6 size and place pairs, 2 for parts, 8 for transforms, 3 for
  // shapes and 1 for text.
  int met = 0, targets = 0;
  for (Group& group : groups) {
    // A plain substring test on the title: "64" picks fill/64 and part/64 and the transform/64
    // groups as well.
    if (!only.empty() && group.rounds->Title().find(only) == std::string::npos) continue;
    // Has to come first: the load figures, the medians and the ratios below are read from what
    // this run stored.
    group.rounds->Run(true);
    std::printf("\n%s (load %s before, %s after)\n", group.rounds->Title().c_str(), group.rounds->LoadBefore().c_str(),
                group.rounds->LoadAfter().c_str());
    group.rounds->PrintFigures();
    for (const Group::Ratio& r : group.ratios) {
      const bool ok = group.rounds->PrintRatio(r.ours, r.peer, r.target);
      if (r.target > 0) {
        ++targets;
        // `ok` adds 1 or 0; for a ratio without a target it is ignored.
        met += ok;
      }
    }
    // Flushed after each group, so a long run sent to a file or a pipe shows its finished tables.
    std::fflush(stdout);
  }
  std::printf("\nSprite rows are per 100 draws; text and clear per call. Targets met: %d of %d; load average at end %s\n",
              met, targets, bench::LoadAverage().c_str());
}

}  // namespace

// The order matters: drivers and kernel setting come first, so the kernel name printed and the
// times taken belong to that setting, and the options are parsed before RegisterAll because the
// groups take their round count when they are made.
int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();  // VANTOR_KERNELS, as a game reads it
  //   bench_drawing [--rounds N] [--only TEXT] [google-benchmark flags]
  std::vector<char*> args{argv[0]};
  std::string only;
  for (int i = 1; i < argc; ++i) {
    // The value must follow as its own argument. As the last word of the line, --rounds fails this
    // test and is passed on with the google-benchmark flags.
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      // At least five rounds: "--rounds 3" gives 5, and so does a word, which atoi reads as 0.
      roundsWanted = std::max(5, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  // Initialize takes the flags it knows out of the list and lowers `count`; our two options are
  // already gone from it.
  benchmark::Initialize(&count, args.data());
  RegisterAll();
  RunAndPrint(only);
  benchmark::Shutdown();
  return 0;
}
