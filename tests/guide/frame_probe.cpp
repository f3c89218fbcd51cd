// Prints the colour of one pixel of a BMP file as "R G B": how the guide's test reads the frames
// that SDL's dummy video driver saves.
//   frame_probe FILE.bmp X Y
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: frame_probe FILE.bmp X Y\n");
    return 2;
  }
  SDL_Surface* loaded = SDL_LoadBMP(argv[1]);
  if (loaded == nullptr) {
    std::fprintf(stderr, "frame_probe: %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  if (frame == nullptr || x < 0 || y < 0 || x >= frame->w || y >= frame->h) {
    std::fprintf(stderr, "frame_probe: (%d, %d) is outside the frame\n", x, y);
    return 1;
  }
  const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
  Uint32 pixel = 0;
  SDL_memcpy(&pixel, row + 4 * x, 4);
  std::printf("%u %u %u\n", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  SDL_FreeSurface(frame);
  return 0;
}
