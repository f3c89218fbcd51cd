/*
 * Times parts of images, turned and scaled sprites, lines, discs and triangles, drawn by the
 * engine, by SDL's software renderer and by pixman. The three draw into the one frame of TheScene,
 * which the SDL renderer and the pixman image wrap rather than copy. Positions come from
 * generators reseeded with a constant, so the members of a group get the same centres or points.
 * Textures, images, sheets and point lists are made on first use and kept in static maps keyed by
 * sprite address or shape, and set-up stays outside the timed loops.
 */
#include "bench/drawing/transform_peers.h"

#include <SDL2/SDL.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "engine/windx.h"

namespace bench {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Made on the first call and kept for the process. The surface must stay alive as long as the
// renderer that draws into it, so neither is freed.
SDL_Renderer* SoftRenderer() {
  static SDL_Renderer* renderer = [] {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(TheScene().frame.data(), kFrameWidth, kFrameHeight, 16,
                                                              kFrameWidth * 2, SDL_PIXELFORMAT_RGB565);
    return SDL_CreateSoftwareRenderer(surface);
  }();
  return renderer;
}

// The masked sprite with full alpha where it has a pixel and none in its holes.
std::vector<std::uint32_t> MaskedArgb(const Sprite& sprite) {
  std::vector<std::uint32_t> out(sprite.rgb565.size(), 0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint32_t p = sprite.rgb565[i];
    if (p == 0) continue;
    // The low bits are filled with zeros, so white 0xFFFF becomes 0xFFF8FCF8 and not full white;
    // dropping those bits again gives back the sprite's own 5-6-5 value.
    const std::uint32_t r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    out[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
  return out;
}

SDL_Texture* SpriteTexture(const Sprite& sprite) {
  static std::map<const Sprite*, SDL_Texture*> made;
  // A new key starts as a null pointer, and the reference lets the assignment below fill the map's
  // entry. The address works as a key because the scene's sprites are neither moved nor freed.
  SDL_Texture*& texture = made[&sprite];
  if (texture != nullptr) return texture;
  std::vector<std::uint32_t> argb = MaskedArgb(sprite);
  // The surface only borrows `argb`, so the vector must outlive it. The texture made from it has
  // its own copy, after which both can go.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), sprite.size, sprite.size, 32, sprite.size * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  texture = SDL_CreateTextureFromSurface(SoftRenderer(), surface);
  // With blending on, the holes of alpha 0 leave the frame as it is.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(surface);
  return texture;
}

pixman_image_t* SpritePixmanImage(const Sprite& sprite) {
  static std::map<const Sprite*, std::vector<std::uint32_t>> pixels;
  static std::map<const Sprite*, pixman_image_t*> made;
  pixman_image_t*& image = made[&sprite];
  if (image != nullptr) return image;
  // pixman reads the caller's memory and does not copy it, so the pixels are kept in a static map;
  // entries of a std::map stay in place when others are added.
  std::vector<std::uint32_t>& argb = pixels[&sprite];
  argb = MaskedArgb(sprite);  // opaque or empty: premultiplied as it is
  image = pixman_image_create_bits(PIXMAN_a8r8g8b8, sprite.size, sprite.size, argb.data(), sprite.size * 4);
  pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
  return image;
}

pixman_image_t* FramePixmanImage() {
  // The row length of 1600 bytes is a multiple of four, as pixman's 32-bit based rows need.
  static pixman_image_t* image = pixman_image_create_bits(
      PIXMAN_r5g6b5, kFrameWidth, kFrameHeight, reinterpret_cast<std::uint32_t*>(TheScene().frame.data()),
      kFrameWidth * 2);
  return image;
}

// Centres for turned sprites: the turned and scaled sprite stays inside the frame.
std::vector<std::pair<int, int>> Centres(int reach) {
  // Seeded anew on each call, so the engine, SDL and pixman get the same list for the same reach.
  // With reach 93, x runs from 93 to 706 and y from 93 to 406. Twice the reach must stay below the
  // frame's height, or the remainder has no valid divisor.
  std::mt19937 random(99);
  std::vector<std::pair<int, int>> out;
  for (int k = 0; k < kDraws; ++k) {
    const int x = reach + static_cast<int>(random() % static_cast<unsigned>(kFrameWidth - 2 * reach));
    const int y = reach + static_cast<int>(random() % static_cast<unsigned>(kFrameHeight - 2 * reach));
    out.emplace_back(x, y);
  }
  return out;
}

int Reach(const Sprite& sprite, float scale) {
  // Half the scaled diagonal is the farthest a corner gets from the centre at any angle; it is
  // rounded up and given two spare pixels. Size 64 at scale 1.5 gives 68 + 2 = 70.
  return static_cast<int>(std::ceil(sprite.size * scale * std::sqrt(2.0) / 2)) + 2;
}

struct Points {
  std::vector<int> v;  // x1, y1, x2, y2, (x3, y3) per shape
};

// Points scattered around random centres, at most `spread` away on each axis. With spread 200 the
// centres have x 200 to 599 and y 200 to 299, so the points fill 0 to 799 and 0 to 499 and stay in
// the frame.
const Points& ShapePoints(int perShape, int spread) {
  static std::map<std::pair<int, int>, Points> made;
  // The list is cached under both numbers, so our member and SDL's walk the very same points.
  Points& p = made[{perShape, spread}];
  if (!p.v.empty()) return p;
  std::mt19937 random(5);
  for (int k = 0; k < kDraws; ++k) {
    const int cx = spread + static_cast<int>(random() % static_cast<unsigned>(kFrameWidth - 2 * spread));
    const int cy = spread + static_cast<int>(random() % static_cast<unsigned>(kFrameHeight - 2 * spread));
    for (int i = 0; i < perShape; ++i) {
      p.v.push_back(cx + static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread);
      p.v.push_back(cy + static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread);
    }
  }
  return p;
}

// The discs take their centres with the line spread too, so a centre can lie on the frame's edge
// and part of its disc outside.
constexpr int kLineSpread = 200, kTriangleSpread = 40, kDiscRadius = 24, kDiscSegments = 48;

}  // namespace

// The yardstick of the part groups: the other three members draw the same pixels at the same
// places through DrawMaskedEx.
void OursWholeSprite(benchmark::State& state, Sprite& sprite) {
  for (auto _ : state) {
    for (const Place& p : sprite.inside) Vantor.DrawMasked(p.x, p.y, &sprite.masked);
    benchmark::ClobberMemory();
  }
}

void OursWholeWithOptions(benchmark::State& state, Sprite& sprite) {
  const DrawOptions none;
  for (auto _ : state) {
    for (const Place& p : sprite.inside) Vantor.DrawMaskedEx(p.x, p.y, &sprite.masked, none);
    benchmark::ClobberMemory();
  }
}

void OursSheetTile(benchmark::State& state, Sprite& sprite, bool alignedAsSprite) {
  // A sheet of four tiles and 32 spare columns, its rows a whole number of 64-byte lines apart,
  // and the sprite put at the column whose rows start where the sprite's rows start within a
  // cache line (or half a line from it): a vector row load then splits over two lines exactly
  // when the whole sprite's does (or exactly when it does not), so the comparison sees the cost
  // of the part and not of the heap's placement of two buffers.
  const int s = sprite.size;
  // For size 64 a row is 288 pixels or 576 bytes, nine lines; for size 32 it is 160 pixels or 320
  // bytes, five lines. So the offset within a line is the same for each row.
  const int width = 4 * s + 32;
  static std::map<const Sprite*, Image> sheets;
  Image& sheet = sheets[&sprite];
  if (sheet.pixels == nullptr) sheet.CreateBlank(width, s, DRAW_MASKED);
  const auto line = [](const void* at) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(at) % 64); };
  // The byte distance, made positive by the 64, is halved into pixels: with the sprite at 48 and
  // the sheet at 16 it is 32 bytes, so the column is s + 16.
  int column = s + ((line(sprite.masked.pixels) - line(sheet.pixels) + 64) % 64) / 2;
  // 16 pixels are 32 bytes, half a line. The column is then at most s + 47, and the tile still
  // ends inside the sheet.
  if (!alignedAsSprite) column += 16;
  // The aligned and the shifted member share one sheet, so the tile the other one left at its
  // column has to be wiped.
  std::memset(sheet.pixels, 0, static_cast<std::size_t>(width) * s * 2);
  for (int y = 0; y < s; ++y) {
    std::memcpy(sheet.pixels + 2 * (y * width + column), sprite.rgb565.data() + y * s, static_cast<std::size_t>(s) * 2);
  }
  DrawOptions tile;
  tile.sourceX = column;
  tile.sourceWidth = s;
  for (auto _ : state) {
    for (const Place& p : sprite.inside) Vantor.DrawMaskedEx(p.x, p.y, &sheet, tile);
    benchmark::ClobberMemory();
  }
}

void OursTurned(benchmark::State& state, Sprite& sprite, float angle, float scale) {
  const auto centres = Centres(Reach(sprite, scale));
  DrawOptions o;
  o.angle = angle;
  o.scaleX = scale;
  o.scaleY = scale;
  // The origin is the sprite's middle measured after scaling, 48 for size 64 at 1.5, so each
  // position passed to the draw is a centre, as it is for the peers.
  o.originX = static_cast<float>(sprite.size) * scale / 2;
  o.originY = o.originX;
  for (auto _ : state) {
    for (const auto& c : centres) Vantor.DrawMaskedEx(c.first, c.second, &sprite.masked, o);
    benchmark::ClobberMemory();
  }
}

void SdlCopyEx(benchmark::State& state, const Sprite& sprite, float angle, float scale) {
  const auto centres = Centres(Reach(sprite, scale));
  SDL_Renderer* renderer = SoftRenderer();
  SDL_Texture* texture = SpriteTexture(sprite);
  const int size = static_cast<int>(std::lround(sprite.size * scale));
  for (auto _ : state) {
    for (const auto& c : centres) {
      const SDL_Rect to{c.first - size / 2, c.second - size / 2, size, size};
      // The null centre makes SDL turn about the middle of `to`, which sits on the chosen point.
      SDL_RenderCopyEx(renderer, texture, nullptr, &to, angle, nullptr, SDL_FLIP_NONE);
    }
    // SDL queues its render commands, so without the flush inside the loop the drawing itself
    // would escape the timing.
    SDL_RenderFlush(renderer);
    benchmark::ClobberMemory();
  }
}

void PixmanTurned(benchmark::State& state, const Sprite& sprite, float angle, float scale) {
  const auto centres = Centres(Reach(sprite, scale));
  pixman_image_t* source = SpritePixmanImage(sprite);
  pixman_image_t* frame = FramePixmanImage();
  const double c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
  // The side of the upright square that holds the turned sprite: 64 at 30 degrees needs 64 × 1.366
  // = 87.4, so 88.
  const int box = static_cast<int>(std::ceil(sprite.size * scale * (std::fabs(c) + std::fabs(s))));
  // From a point of the destination box to the sprite: turned back about the middles, unscaled.
  pixman_f_transform f;
  const double half = box / 2.0, mid = sprite.size / 2.0;
  // pixman asks, for each destination pixel, where to read in the source, so this is the inverse
  // of the drawing: the rotation back, divided by the scale.
  f.m[0][0] = c / scale;
  f.m[0][1] = s / scale;
  // The shift sends the middle of the box to the middle of the sprite. At 30 degrees and scale 1,
  // half is 44 and mid 32: the shift is 32 - 60.1 = -28.1, and 60.1 - 28.1 gives 32 again.
  f.m[0][2] = mid - (c * half + s * half) / scale;
  f.m[1][0] = -s / scale;
  f.m[1][1] = c / scale;
  f.m[1][2] = mid - (-s * half + c * half) / scale;
  f.m[2][0] = 0;
  f.m[2][1] = 0;
  f.m[2][2] = 1;
  pixman_transform_t t;
  // Turns the doubles into pixman's 16.16 fixed point numbers.
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(source, &t);
  for (auto _ : state) {
    for (const auto& at : centres) {
      // Box corners that map outside the sprite read as transparent, so OVER leaves the frame
      // unchanged there.
      pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, frame, 0, 0, 0, 0, at.first - box / 2,
                               at.second - box / 2, box, box);
    }
    benchmark::ClobberMemory();
  }
  // The image is cached and used again for the next angle, so it goes back to no transform.
  pixman_image_set_transform(source, nullptr);
}

void OursLines(benchmark::State& state) {
  const Points& p = ShapePoints(2, kLineSpread);
  for (auto _ : state) {
    // Four numbers make a line, so the 100 lines take 400.
    for (std::size_t i = 0; i < p.v.size(); i += 4) Vantor.DrawLine(p.v[i], p.v[i + 1], p.v[i + 2], p.v[i + 3], 255, 255, 0);
    benchmark::ClobberMemory();
  }
}

void SdlLines(benchmark::State& state) {
  const Points& p = ShapePoints(2, kLineSpread);
  SDL_Renderer* renderer = SoftRenderer();
  SDL_SetRenderDrawColor(renderer, 255, 255, 0, 255);
  for (auto _ : state) {
    for (std::size_t i = 0; i < p.v.size(); i += 4) SDL_RenderDrawLine(renderer, p.v[i], p.v[i + 1], p.v[i + 2], p.v[i + 3]);
    SDL_RenderFlush(renderer);
    benchmark::ClobberMemory();
  }
}

void OursDiscs(benchmark::State& state) {
  const Points& p = ShapePoints(1, kLineSpread);
  for (auto _ : state) {
    for (std::size_t i = 0; i < p.v.size(); i += 2) Vantor.FillCircle(p.v[i], p.v[i + 1], kDiscRadius, 0, 255, 255);
    benchmark::ClobberMemory();
  }
}

// Vertices and indices are built before the timed loop, so SDL is charged only for drawing them. A
// disc has 49 vertices and 144 indices, 4900 and 14400 for the 100 discs.
void SdlDiscs(benchmark::State& state) {
  const Points& p = ShapePoints(1, kLineSpread);
  // Each disc a fan of triangles about its centre, all in one call, as a renderer user draws them.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (std::size_t i = 0; i < p.v.size(); i += 2) {
    // Indices count from the start of the whole vertex list, so each disc needs the number of its
    // own centre.
    const int centre = static_cast<int>(vertices.size());
    const SDL_Color colour{0, 255, 255, 255};
    vertices.push_back({{static_cast<float>(p.v[i]) + 0.5f, static_cast<float>(p.v[i + 1]) + 0.5f}, colour, {0, 0}});
    for (int k = 0; k < kDiscSegments; ++k) {
      const double a = 2 * kPi * k / kDiscSegments;
      // The centre lies in the middle of its pixel, hence the first 0.5; the half added to the
      // radius takes the rim to the outer edge of the last pixel, 24.5 from the centre.
      vertices.push_back({{static_cast<float>(p.v[i] + 0.5 + (kDiscRadius + 0.5) * std::cos(a)),
                           static_cast<float>(p.v[i + 1] + 0.5 + (kDiscRadius + 0.5) * std::sin(a))},
                          colour,
                          {0, 0}});
    }
    for (int k = 0; k < kDiscSegments; ++k) {
      indices.push_back(centre);
      indices.push_back(centre + 1 + k);
      // The remainder closes the fan: for k 47 the last corner is the first rim point again.
      indices.push_back(centre + 1 + (k + 1) % kDiscSegments);
    }
  }
  SDL_Renderer* renderer = SoftRenderer();
  for (auto _ : state) {
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderFlush(renderer);
    benchmark::ClobberMemory();
  }
}

void OursTriangles(benchmark::State& state) {
  const Points& p = ShapePoints(3, kTriangleSpread);
  for (auto _ : state) {
    // Six numbers, three corners, make a triangle.
    for (std::size_t i = 0; i < p.v.size(); i += 6) {
      Vantor.FillTriangle(p.v[i], p.v[i + 1], p.v[i + 2], p.v[i + 3], p.v[i + 4], p.v[i + 5], 255, 0, 255);
    }
    benchmark::ClobberMemory();
  }
}

void SdlTriangles(benchmark::State& state) {
  const Points& p = ShapePoints(3, kTriangleSpread);
  std::vector<SDL_Vertex> vertices;
  // Steps by point, not by triangle, giving 300 vertices; without an index list SDL takes each
  // three in a row as one triangle.
  for (std::size_t i = 0; i < p.v.size(); i += 2) {
    vertices.push_back({{static_cast<float>(p.v[i]) + 0.5f, static_cast<float>(p.v[i + 1]) + 0.5f},
                        SDL_Color{255, 0, 255, 255},
                        {0, 0}});
  }
  SDL_Renderer* renderer = SoftRenderer();
  for (auto _ : state) {
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(renderer);
    benchmark::ClobberMemory();
  }
}

}  // namespace bench
