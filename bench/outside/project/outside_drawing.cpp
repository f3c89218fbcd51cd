// The drawing calls timed as a game makes them, through nothing but the installed package's
// header: masked sprites of 64 and 256 pixels, inside the frame and straddling its edges, beside
// SDL's run-length encoded colour-keyed blit into an 800 × 500 5-6-5 surface; a tile of a sprite
// sheet against the same pixels drawn whole; a turned and a scaled sprite, lines, discs and
// triangles, each beside SDL2's software renderer drawing the same into that surface; all in the
// same run. The game runs on SDL's dummy video driver, draws into its locked back buffer, prints
// the table and quits.
//
// The scene is the in-tree drawing benchmark's: disc sprites of 32, 64 and 256 pixels with random
// colours, 100 draws per sample at fixed random places, the same seeds.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <vantor.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/interleaved.h"

namespace {

constexpr int kWidth = 800, kHeight = 500, kDraws = 100;
constexpr double kPi = 3.14159265358979323846;

struct Sprite {
  int size = 0;
  std::vector<std::uint16_t> rgb565;  // 0: a hole
  Image whole;                        // DRAW_MASKED, the sprite alone
  Image sheet;                        // DRAW_MASKED, the sprite as one tile among spare columns
  DrawOptions tile;                   // the sprite's part of the sheet
  std::vector<std::pair<int, int>> inside;
  std::vector<std::pair<int, int>> straddling;  // cut by one edge of the frame or by a corner
  SDL_Texture* texture = nullptr;  // the peer's copy: opaque where a pixel is set, clear in holes
  SDL_Surface* keyed = nullptr;    // the blit's copy: 5-6-5, colour key 0, run-length encoded
};

SDL_Surface* peerFrame = nullptr;
SDL_Renderer* peer = nullptr;

int Line(const void* at) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(at) % 64); }

void MakeSprite(Sprite& s, int size, std::mt19937& random) {
  s.size = size;
  s.rgb565.assign(static_cast<std::size_t>(size * size), 0);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto colour = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
      if (std::hypot(x + 0.5 - r, y + 0.5 - r) >= r) continue;
      auto p = static_cast<std::uint16_t>(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x1F));
      s.rgb565[static_cast<std::size_t>(y * size + x)] = p == 0 ? 1 : p;
    }
  }
  s.whole.CreateBlank(size, size, DRAW_MASKED);
  std::memcpy(s.whole.pixels, s.rgb565.data(), s.rgb565.size() * 2);
  // The tile's rows start where the whole sprite's rows start within a cache line, so the two
  // differ in what a part costs and not in where the heap put two buffers.
  const int width = 4 * size + 32;
  s.sheet.CreateBlank(width, size, DRAW_MASKED);
  const int column = size + ((Line(s.whole.pixels) - Line(s.sheet.pixels) + 64) % 64) / 2;
  for (int y = 0; y < size; ++y) {
    std::memcpy(s.sheet.pixels + 2 * (y * width + column), s.rgb565.data() + y * size,
                static_cast<std::size_t>(size) * 2);
  }
  s.tile.sourceX = column;
  s.tile.sourceWidth = size;
  for (int k = 0; k < kDraws; ++k) {
    const int x = static_cast<int>(random() % static_cast<unsigned>(kWidth - size + 1));
    const int y = static_cast<int>(random() % static_cast<unsigned>(kHeight - size + 1));
    s.inside.emplace_back(x, y);
    // Between a quarter and three quarters of the sprite shows, as in the in-tree scene.
    const int cut = size / 4 + static_cast<int>(random() % static_cast<unsigned>(size / 2 + 1));
    int cx = x, cy = y;
    switch (k % 5) {
      case 0: cx = -cut; break;
      case 1: cx = kWidth - size + cut; break;
      case 2: cy = -cut; break;
      case 3: cy = kHeight - size + cut; break;
      default: cx = -cut; cy = kHeight - size + cut; break;
    }
    s.straddling.emplace_back(cx, cy);
  }
  s.keyed = SDL_CreateRGBSurfaceWithFormat(0, size, size, 16, SDL_PIXELFORMAT_RGB565);
  if (s.keyed != nullptr) {
    for (int y = 0; y < size; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(s.keyed->pixels) + y * s.keyed->pitch, s.rgb565.data() + y * size,
                  static_cast<std::size_t>(size) * 2);
    }
    SDL_SetColorKey(s.keyed, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(s.keyed, 1);
  }
  std::vector<std::uint32_t> argb(s.rgb565.size(), 0);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint32_t p = s.rgb565[i];
    if (p != 0) argb[i] = 0xFF000000u | ((p >> 11) << 3) << 16 | (((p >> 5) & 63) << 2) << 8 | (p & 31) << 3;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
  s.texture = SDL_CreateTextureFromSurface(peer, surface);
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(surface);
}

Sprite small, large, huge;

// Centres for turned sprites, the turned and scaled sprite inside the frame.
std::vector<std::pair<int, int>> Centres(int reach) {
  std::mt19937 random(99);
  std::vector<std::pair<int, int>> out;
  for (int k = 0; k < kDraws; ++k) {
    const int x = reach + static_cast<int>(random() % static_cast<unsigned>(kWidth - 2 * reach));
    const int y = reach + static_cast<int>(random() % static_cast<unsigned>(kHeight - 2 * reach));
    out.emplace_back(x, y);
  }
  return out;
}

int Reach(const Sprite& sprite, float scale) {
  return static_cast<int>(std::ceil(sprite.size * scale * std::sqrt(2.0) / 2)) + 2;
}

// Corners of 100 shapes: `perShape` points within `spread` of a random centre.
std::vector<int> ShapePoints(int perShape, int spread) {
  std::mt19937 random(5);
  std::vector<int> v;
  for (int k = 0; k < kDraws; ++k) {
    const int cx = spread + static_cast<int>(random() % static_cast<unsigned>(kWidth - 2 * spread));
    const int cy = spread + static_cast<int>(random() % static_cast<unsigned>(kHeight - 2 * spread));
    for (int i = 0; i < perShape; ++i) {
      v.push_back(cx + static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread);
      v.push_back(cy + static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread);
    }
  }
  return v;
}

constexpr int kLineSpread = 200, kTriangleSpread = 40, kDiscRadius = 24, kDiscSegments = 48;

// --- What the game calls ------------------------------------------------------------------------

void OursWhole(benchmark::State& state, Sprite& s) {
  for (auto _ : state) {
    for (const auto& p : s.inside) Vantor.DrawMasked(p.first, p.second, &s.whole);
    benchmark::ClobberMemory();
  }
}

void OursMasked(benchmark::State& state, Sprite& s, bool straddling) {
  for (auto _ : state) {
    for (const auto& p : straddling ? s.straddling : s.inside) Vantor.DrawMasked(p.first, p.second, &s.whole);
    benchmark::ClobberMemory();
  }
}

// SDL's fastest masked copy without a graphics card: the run-length encoded colour-keyed blit,
// into a 5-6-5 surface of the frame's size.
void SdlRleBlit(benchmark::State& state, Sprite& s, bool straddling) {
  if (s.keyed == nullptr) return state.SkipWithError("SDL could not make the sprite's surface");
  for (auto _ : state) {
    for (const auto& p : straddling ? s.straddling : s.inside) {
      SDL_Rect at{p.first, p.second, s.size, s.size};
      SDL_BlitSurface(s.keyed, nullptr, peerFrame, &at);
    }
    benchmark::ClobberMemory();
  }
}

void OursTile(benchmark::State& state, Sprite& s) {
  for (auto _ : state) {
    for (const auto& p : s.inside) Vantor.DrawMaskedEx(p.first, p.second, &s.sheet, s.tile);
    benchmark::ClobberMemory();
  }
}

void OursTurned(benchmark::State& state, Sprite& s, float angle, float scale) {
  const auto centres = Centres(Reach(s, scale));
  DrawOptions o;
  o.angle = angle;
  o.scaleX = o.scaleY = scale;
  o.originX = o.originY = static_cast<float>(s.size) * scale / 2;
  for (auto _ : state) {
    for (const auto& c : centres) Vantor.DrawMaskedEx(c.first, c.second, &s.whole, o);
    benchmark::ClobberMemory();
  }
}

void OursLines(benchmark::State& state) {
  const std::vector<int> p = ShapePoints(2, kLineSpread);
  for (auto _ : state) {
    for (std::size_t i = 0; i < p.size(); i += 4) Vantor.DrawLine(p[i], p[i + 1], p[i + 2], p[i + 3], 255, 255, 0);
    benchmark::ClobberMemory();
  }
}

void OursDiscs(benchmark::State& state) {
  const std::vector<int> p = ShapePoints(1, kLineSpread);
  for (auto _ : state) {
    for (std::size_t i = 0; i < p.size(); i += 2) Vantor.FillCircle(p[i], p[i + 1], kDiscRadius, 0, 255, 255);
    benchmark::ClobberMemory();
  }
}

void OursTriangles(benchmark::State& state) {
  const std::vector<int> p = ShapePoints(3, kTriangleSpread);
  for (auto _ : state) {
    for (std::size_t i = 0; i < p.size(); i += 6) {
      Vantor.FillTriangle(p[i], p[i + 1], p[i + 2], p[i + 3], p[i + 4], p[i + 5], 255, 0, 255);
    }
    benchmark::ClobberMemory();
  }
}

// --- The peer: SDL2's software renderer --------------------------------------------------------

void SdlCopyEx(benchmark::State& state, const Sprite& s, float angle, float scale) {
  const auto centres = Centres(Reach(s, scale));
  const int size = static_cast<int>(std::lround(s.size * scale));
  for (auto _ : state) {
    for (const auto& c : centres) {
      const SDL_Rect to{c.first - size / 2, c.second - size / 2, size, size};
      SDL_RenderCopyEx(peer, s.texture, nullptr, &to, angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(peer);
    benchmark::ClobberMemory();
  }
}

void SdlLines(benchmark::State& state) {
  const std::vector<int> p = ShapePoints(2, kLineSpread);
  SDL_SetRenderDrawColor(peer, 255, 255, 0, 255);
  for (auto _ : state) {
    for (std::size_t i = 0; i < p.size(); i += 4) SDL_RenderDrawLine(peer, p[i], p[i + 1], p[i + 2], p[i + 3]);
    SDL_RenderFlush(peer);
    benchmark::ClobberMemory();
  }
}

// Each disc a fan of triangles about its centre, all in one call, as a renderer user draws them.
void SdlDiscs(benchmark::State& state) {
  const std::vector<int> p = ShapePoints(1, kLineSpread);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  const SDL_Color colour{0, 255, 255, 255};
  for (std::size_t i = 0; i < p.size(); i += 2) {
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({{static_cast<float>(p[i]) + 0.5f, static_cast<float>(p[i + 1]) + 0.5f}, colour, {0, 0}});
    for (int k = 0; k < kDiscSegments; ++k) {
      const double a = 2 * kPi * k / kDiscSegments;
      vertices.push_back({{static_cast<float>(p[i] + 0.5 + (kDiscRadius + 0.5) * std::cos(a)),
                           static_cast<float>(p[i + 1] + 0.5 + (kDiscRadius + 0.5) * std::sin(a))},
                          colour,
                          {0, 0}});
    }
    for (int k = 0; k < kDiscSegments; ++k) {
      indices.push_back(centre);
      indices.push_back(centre + 1 + k);
      indices.push_back(centre + 1 + (k + 1) % kDiscSegments);
    }
  }
  for (auto _ : state) {
    SDL_RenderGeometry(peer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderFlush(peer);
    benchmark::ClobberMemory();
  }
}

void SdlTriangles(benchmark::State& state) {
  const std::vector<int> p = ShapePoints(3, kTriangleSpread);
  std::vector<SDL_Vertex> vertices;
  for (std::size_t i = 0; i < p.size(); i += 2) {
    vertices.push_back(
        {{static_cast<float>(p[i]) + 0.5f, static_cast<float>(p[i + 1]) + 0.5f}, SDL_Color{255, 0, 255, 255}, {0, 0}});
  }
  for (auto _ : state) {
    SDL_RenderGeometry(peer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(peer);
    benchmark::ClobberMemory();
  }
}

// --- The table ----------------------------------------------------------------------------------

struct Row {
  std::unique_ptr<bench::Interleaved> group;
  int ours, peer;
  double target;
};

int RoundsWanted() {
  const char* text = std::getenv("OUTSIDE_ROUNDS");
  const int n = text != nullptr ? std::atoi(text) : 7;
  return n < 5 ? 5 : n;
}

void RunAll() {
  const int rounds = RoundsWanted();
  const char* onlyText = std::getenv("OUTSIDE_ONLY");
  const std::string only = onlyText != nullptr ? onlyText : "";
  std::vector<Row> rows;
  auto add = [&](const std::string& title, const std::string& ours, std::function<void(benchmark::State&)> oursBody,
                 const std::string& peerName, std::function<void(benchmark::State&)> peerBody, double target) {
    if (!only.empty() && title.find(only) == std::string::npos) return;
    auto group = std::make_unique<bench::Interleaved>(title, rounds, 0.05);
    const int a = group->Add(title + "/" + ours, std::move(oursBody));
    const int b = group->Add(title + "/" + peerName, std::move(peerBody));
    rows.push_back({std::move(group), a, b, target});
  };
  for (Sprite* s : {&large, &huge}) {
    const std::string size = std::to_string(s->size);
    for (const bool straddling : {false, true}) {
      add("masked/" + size + (straddling ? "/straddling" : "/inside"), "DrawMasked",
          [s, straddling](benchmark::State& st) { OursMasked(st, *s, straddling); }, "SDL colour key RLE",
          [s, straddling](benchmark::State& st) { SdlRleBlit(st, *s, straddling); }, 0.7);
    }
  }
  for (Sprite* s : {&small, &large}) {
    const std::string size = std::to_string(s->size);
    add("part/" + size, "DrawMaskedEx, a tile of a sheet", [s](benchmark::State& st) { OursTile(st, *s); },
        "DrawMasked, the whole sprite", [s](benchmark::State& st) { OursWhole(st, *s); }, 1.1);
  }
  struct Turn {
    const char* name;
    float angle, scale;
  };
  for (const Turn t : {Turn{"turned 30", 30.0f, 1.0f}, Turn{"turned 30 scaled 1.5", 30.0f, 1.5f},
                       Turn{"scaled 2", 0.0f, 2.0f}, Turn{"scaled 0.75", 0.0f, 0.75f}}) {
    add(std::string("transform/64 ") + t.name, "DrawMaskedEx",
        [t](benchmark::State& st) { OursTurned(st, large, t.angle, t.scale); }, "SDL_RenderCopyEx software",
        [t](benchmark::State& st) { SdlCopyEx(st, large, t.angle, t.scale); }, 0.5);
  }
  add("shapes/lines", "DrawLine", OursLines, "SDL_RenderDrawLine software", SdlLines, 0.5);
  add("shapes/discs", "FillCircle", OursDiscs, "SDL_RenderGeometry fans software", SdlDiscs, 0.5);
  add("shapes/triangles", "FillTriangle", OursTriangles, "SDL_RenderGeometry software", SdlTriangles, 0.5);

  std::printf("Outside the tree, through the installed package; each group's two members sampled in turn in each of"
              " %d rounds, per 100 draws; ratios the median of the per-round ratios (below 1: the game's call is"
              " faster). Load average at start %s\n",
              rounds, bench::LoadAverage().c_str());
  int met = 0;
  for (Row& row : rows) {
    row.group->Run(true);
    std::printf("\n%s (load %s before, %s after)\n", row.group->Title().c_str(), row.group->LoadBefore().c_str(),
                row.group->LoadAfter().c_str());
    row.group->PrintFigures();
    met += row.group->PrintRatio(row.ours, row.peer, row.target);
    std::fflush(stdout);
  }
  std::printf("\nTargets met: %d of %zu; load average at end %s\n", met, rows.size(), bench::LoadAverage().c_str());
}

int frames = 0;

}  // namespace

void initialize() {
  Vantor.Initialize(0, kWidth, kHeight);
  peerFrame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  peer = SDL_CreateSoftwareRenderer(peerFrame);
  std::mt19937 random(2024);
  MakeSprite(small, 32, random);
  MakeSprite(large, 64, random);
  MakeSprite(huge, 256, random);
}

void run() {
  if (frames++ > 0) return;
  if (Vantor.GetStatus() != 19 || peer == nullptr || !Vantor.LockBackBuffer()) {
    std::printf("outside_drawing: no frame to draw into (status %d, %s)\n", Vantor.GetStatus(), SDL_GetError());
    Vantor.Quit();
    return;
  }
  int count = 1;
  char name[] = "outside_drawing";
  char* args[] = {name, nullptr};
  benchmark::Initialize(&count, args);
  RunAll();
  Vantor.UnlockBackBuffer();
  Vantor.Quit();
}
