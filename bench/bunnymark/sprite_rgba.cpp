// Writes the bunnymark's sprite as 26 × 37 raw RGBA bytes (alpha 0 outside the bunny), for the
// LÖVE program, which builds its image from them.
//   bunnymark_sprite FILE
#include <cstdio>

#include "bench/bunnymark/bunny_rule.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bunnymark_sprite FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  for (int y = 0; y < bunnymark::kSpriteHeight; ++y) {
    for (int x = 0; x < bunnymark::kSpriteWidth; ++x) {
      const bunnymark::Rgb c = bunnymark::SpriteColour(x, y);
      const bool opaque = bunnymark::SpriteOpaque(x, y);
      const unsigned char pixel[4] = {opaque ? c.r : std::uint8_t{0}, opaque ? c.g : std::uint8_t{0},
                                      opaque ? c.b : std::uint8_t{0}, opaque ? std::uint8_t{255} : std::uint8_t{0}};
      std::fwrite(pixel, 1, sizeof pixel, out);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
