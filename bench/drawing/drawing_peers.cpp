/*
 * Benchmark bodies that draw into the one 16-bit frame owned by TheScene(). SDL and pixman reach
 * that memory through wrappers made on first use and kept for the whole process, and sprite
 * sources are cached the same way, so their setup falls before the timed loops. The sprite loops
 * walk a list of places on each iteration, and ClobberMemory then makes the compiler treat the
 * pixels as read. Nothing resets the frame between benchmarks, so each draws over what the last
 * one left.
 */
#include "bench/drawing/drawing_peers.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <pixman.h>

#include <cstring>
#include <map>

namespace bench {
namespace {

const std::vector<Place>& PlacesOf(const Sprite& sprite, Where where) {
  return where == Where::kInside ? sprite.inside : sprite.clipped;
}

SDL_Surface* FrameSurface() {
  // Wraps the frame's own memory without a copy, so the vector must never be resized or
  // reallocated once this surface exists.
  static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      TheScene().frame.data(), kFrameWidth, kFrameHeight, 16, kFrameWidth * 2, SDL_PIXELFORMAT_RGB565);
  return surface;
}

pixman_image_t* FrameImage() {
  // pixman takes the row stride in bytes and wants a multiple of 4, which 800 * 2 = 1600 meets.
  // The cast only suits the parameter type; the format says how the pixels are read.
  static pixman_image_t* image = pixman_image_create_bits(
      PIXMAN_r5g6b5, kFrameWidth, kFrameHeight, reinterpret_cast<std::uint32_t*>(TheScene().frame.data()),
      kFrameWidth * 2);
  return image;
}

// The sprite as an SDL surface of the kind a blit of `kind` uses, made once per sprite and kind.
SDL_Surface* SpriteSurface(const Sprite& sprite, SdlBlit kind) {
  static std::map<std::pair<const Sprite*, SdlBlit>, SDL_Surface*> made;
  // A missing key inserts a null pointer, and the reference lets the code below fill that slot.
  // Sprites are told apart by address, so they must not move while the cache lives.
  SDL_Surface*& surface = made[{&sprite, kind}];
  if (surface != nullptr) return surface;
  const int s = sprite.size;
  if (kind == SdlBlit::kBlendArgb || kind == SdlBlit::kAddArgb) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, s, s, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL chooses the surface's pitch, which may be wider than a row of pixels, while the vector
    // is tightly packed; hence one copy per row.
    for (int y = 0; y < s; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, sprite.argb.data() + y * s,
                  static_cast<std::size_t>(s) * 4);
    }
    // Both blend modes multiply the source colour by its alpha during the blit, so they get the
    // straight-alpha pixels, not the premultiplied ones.
    SDL_SetSurfaceBlendMode(surface, kind == SdlBlit::kBlendArgb ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
  } else {
    surface = SDL_CreateRGBSurfaceWithFormat(0, s, s, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < s; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, sprite.rgb565.data() + y * s,
                  static_cast<std::size_t>(s) * 2);
    }
    // Pixels outside the disc are 0, and MakeSprite keeps 0 out of the disc itself, so the key
    // drops just the surroundings. kPlain has no key and copies them as black.
    if (kind != SdlBlit::kPlain) SDL_SetColorKey(surface, SDL_TRUE, 0);
    if (kind == SdlBlit::kColourKeyRle) SDL_SetSurfaceRLE(surface, 1);
  }
  // The first blit builds SDL's blit mapping (and the RLE encoding): keep that out of the timing.
  SDL_Rect at{0, 0, s, s};
  SDL_BlitSurface(surface, nullptr, FrameSurface(), &at);
  return surface;
}

pixman_image_t* SpriteImage(const Sprite& sprite, PixmanOp op) {
  static std::map<std::pair<const Sprite*, PixmanOp>, pixman_image_t*> made;
  pixman_image_t*& image = made[{&sprite, op}];
  if (image != nullptr) return image;
  const int s = sprite.size;
  if (op == PixmanOp::kOverArgb) {
    // The image refers to the sprite's vector instead of copying it, so the sprite has to outlive
    // the image. The const_cast is for the signature; the image serves only as a source.
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, s, s, const_cast<std::uint32_t*>(sprite.argbPremultiplied.data()),
                                     s * 4);
  } else {
    // A 5-6-5 source carries no alpha, so for adding, the fade must already be in the colours.
    const std::uint16_t* bits = op == PixmanOp::kSrc565 ? sprite.rgb565.data() : sprite.addSource565.data();
    image = pixman_image_create_bits(PIXMAN_r5g6b5, s, s,
                                     reinterpret_cast<std::uint32_t*>(const_cast<std::uint16_t*>(bits)), s * 2);
  }
  return image;
}

}  // namespace

void MemsetFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    // size() counts 16-bit pixels: 400,000 of them make 800,000 bytes.
    std::memset(scene.frame.data(), 0, scene.frame.size() * 2);
    benchmark::ClobberMemory();
  }
}

void SdlFillFrame(benchmark::State& state) {
  SDL_Surface* frame = FrameSurface();
  for (auto _ : state) {
    SDL_FillRect(frame, nullptr, 0);
    benchmark::ClobberMemory();
  }
}

void SdlFillRects(benchmark::State& state, const Sprite& sprite) {
  SDL_Surface* frame = FrameSurface();
  const Uint32 colour = SDL_MapRGB(frame->format, 255, 255, 255);
  for (auto _ : state) {
    // Only the inside list is used, so no rectangle here needs clipping.
    for (const Place& p : sprite.inside) {
      SDL_Rect r{p.x, p.y, sprite.size, sprite.size};
      SDL_FillRect(frame, &r, colour);
    }
    benchmark::ClobberMemory();
  }
}

// Uses the clipping worked out in advance by Clip, so only the copying is timed. A 32-pixel sprite
// at x = -10 copies 22 pixels, 44 bytes, per row, starting at source column 10. Holes are copied
// too.
void RowMemcpy(benchmark::State& state, const Sprite& sprite, Where where) {
  std::uint16_t* frame = TheScene().frame.data();
  const std::uint16_t* pixels = sprite.rgb565.data();
  for (auto _ : state) {
    for (const Place& p : PlacesOf(sprite, where)) {
      for (int row = 0; row < p.height; ++row) {
        std::memcpy(frame + (p.destY + row) * kFrameWidth + p.destX, pixels + (p.sourceY + row) * sprite.size + p.sourceX,
                    static_cast<std::size_t>(p.width) * 2);
      }
    }
    benchmark::ClobberMemory();
  }
}

void SdlBlitSprite(benchmark::State& state, const Sprite& sprite, Where where, SdlBlit kind) {
  SDL_Surface* frame = FrameSurface();
  SDL_Surface* source = SpriteSurface(sprite, kind);
  for (auto _ : state) {
    for (const Place& p : PlacesOf(sprite, where)) {
      // SDL gets the unclipped position and does the clipping itself, within the timing. It writes
      // the clipped rectangle back into `at`, so the rectangle is built afresh for each place.
      SDL_Rect at{p.x, p.y, sprite.size, sprite.size};
      SDL_BlitSurface(source, nullptr, frame, &at);
    }
    benchmark::ClobberMemory();
  }
}

void PixmanComposite(benchmark::State& state, const Sprite& sprite, Where where, PixmanOp op) {
  pixman_image_t* frame = FrameImage();
  pixman_image_t* source = SpriteImage(sprite, op);
  // OVER expects premultiplied colours, which is why SpriteImage picks that form for kOverArgb.
  // SRC overwrites the frame, holes included.
  const pixman_op_t pop = op == PixmanOp::kSrc565 ? PIXMAN_OP_SRC : op == PixmanOp::kOverArgb ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
  for (auto _ : state) {
    for (const Place& p : PlacesOf(sprite, where)) {
      pixman_image_composite32(pop, source, nullptr, frame, 0, 0, 0, 0, p.x, p.y, sprite.size, sprite.size);
    }
    benchmark::ClobberMemory();
  }
}

void TtfRenderAndBlit(benchmark::State& state, const char* text) {
  if (!TTF_WasInit()) TTF_Init();
  // Opened once and kept; a failed open is remembered as well, so later calls skip without trying
  // again.
  static TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13);
  if (font == nullptr) {
    state.SkipWithError("no font");
    return;
  }
  SDL_Surface* frame = FrameSurface();
  for (auto _ : state) {
    // Rendering, allocating, blitting and freeing all happen in each iteration, so the figure is
    // the cost of text that is not cached.
    SDL_Surface* line = TTF_RenderText_Solid(font, text, SDL_Color{255, 255, 255, 255});
    SDL_Rect at{10, 10, line->w, line->h};
    SDL_BlitSurface(line, nullptr, frame, &at);
    SDL_FreeSurface(line);
    benchmark::ClobberMemory();
  }
}

}  // namespace bench
