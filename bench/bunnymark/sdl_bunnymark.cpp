// The bunnymark written the fastest way SDL2 offers without a graphics card: the window surface
// (framebuffer acceleration off, so no renderer sits behind it and nothing waits for the vertical
// blank), the sprite converted to the window's format once with an RLE colour key, one
// SDL_BlitSurface a bunny, SDL_UpdateWindowSurface a frame.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "bench/bunnymark/bunny_rule.h"

namespace {

constexpr std::uint32_t kKey = 0x00FF00FF;  // a colour the sprite does not use

SDL_Surface* MakeSprite(const SDL_PixelFormat* format) {
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, bunnymark::kSpriteWidth, bunnymark::kSpriteHeight, 32,
                                                    SDL_PIXELFORMAT_RGB888);
  if (rgb == nullptr) return nullptr;
  for (int y = 0; y < bunnymark::kSpriteHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < bunnymark::kSpriteWidth; ++x) {
      const bunnymark::Rgb c = bunnymark::SpriteColour(x, y);
      row[x] = bunnymark::SpriteOpaque(x, y) ? SDL_MapRGB(rgb->format, c.r, c.g, c.b) : kKey;
    }
  }
  SDL_SetColorKey(rgb, SDL_TRUE, kKey);
  SDL_Surface* sprite = SDL_ConvertSurface(rgb, format, 0);
  SDL_FreeSurface(rgb);
  if (sprite != nullptr) SDL_SetSurfaceRLE(sprite, 1);
  return sprite;
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bunnymark_sdl2: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bunnymark (SDL2)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        bunnymark::kWidth, bunnymark::kHeight, 0);
  SDL_Surface* screen = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  SDL_Surface* sprite = screen != nullptr ? MakeSprite(screen->format) : nullptr;
  if (sprite == nullptr || screen->format->BytesPerPixel != 4) {
    std::fprintf(stderr, "bunnymark_sdl2: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("bunnymark_sdl2: video driver %s, window surface %s\n", SDL_GetCurrentVideoDriver(),
              SDL_GetPixelFormatName(screen->format->format));

  bunnymark::Run run;
  bunnymark::FrameClock clock;
  const std::uint32_t black = SDL_MapRGB(screen->format, 0, 0, 0);
  bool last = false, ok = false;
  std::string check;
  while (!last) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    last = !run.StartFrame(clock.Lap());
    SDL_FillRect(screen, nullptr, black);
    for (const bunnymark::Bunny& b : run.Bunnies()) {
      SDL_Rect to{static_cast<int>(b.x), static_cast<int>(b.y), bunnymark::kSpriteWidth, bunnymark::kSpriteHeight};
      SDL_BlitSurface(sprite, nullptr, screen, &to);
    }
    if (last) {  // the window surface's pixel under the top bunny's eye
      SDL_LockSurface(screen);
      const std::uint32_t seen = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(screen->pixels) + run.CheckY() * screen->pitch)[run.CheckX()];
      SDL_UnlockSurface(screen);
      bunnymark::Rgb rgb{};
      SDL_GetRGB(seen, screen->format, &rgb.r, &rgb.g, &rgb.b);
      ok = bunnymark::CompareEye(run.CheckX(), run.CheckY(), rgb, check);
    }
    SDL_UpdateWindowSurface(window);
  }
  bunnymark::PrintResult("SDL2 RLE surface blits", run.Result(), ok, check);
  SDL_FreeSurface(sprite);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return ok ? 0 : 1;
}
