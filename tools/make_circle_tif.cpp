// Makes the circle benchmark's sprite, circle.tif: a 64 × 64 shaded ball in 8-bit RGB with an
// unassociated alpha sample, transparent (alpha 0) all around the ball, so that preparing it for
// masked drawing turns the surround into holes.
//
// The file is written by the asset tools' own writer (tools/rgba_tiff.h) rather than the library's
// TIFF writer, which saves no alpha sample. Every value is computed from integers and a fixed
// formula, so running the tool again gives the same bytes.
//
//   make_circle_tif OUTPUT.tif
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/rgba_tiff.h"

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4;  // red, green, blue, alpha

// The ball's colour at full light and the share of it that no light reaches.
constexpr double kBaseRed = 235, kBaseGreen = 110, kBaseBlue = 40;
constexpr double kAmbient = 0.30;

std::vector<std::uint8_t> BallPixels() {
  std::vector<std::uint8_t> rgba(kSize * kSize * kSamples, 0);
  const double centre = kSize / 2.0;
  const double radius = kSize / 2.0;
  // Light from the upper left, towards the viewer.
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double nx = (x + 0.5 - centre) / radius;
      const double ny = (y + 0.5 - centre) / radius;
      const double rr = nx * nx + ny * ny;
      std::uint8_t* p = &rgba[(y * kSize + x) * kSamples];
      if (rr > 1.0) continue;  // outside the ball: black and fully transparent
      const double nz = std::sqrt(1.0 - rr);
      const double diffuse = std::fmax(0.0, (nx * lx + ny * ly + nz * lz) / ll);
      // A small white highlight where the surface faces the light's mirror direction.
      const double hz = nz * 2.0 * (nx * lx + ny * ly + nz * lz) / ll - lz / ll;
      const double highlight = std::pow(std::fmax(0.0, hz), 24.0);
      const double shade = kAmbient + (1.0 - kAmbient) * diffuse;
      auto channel = [&](double base) {
        const double v = base * shade + 255.0 * 0.8 * highlight;
        const long rounded = std::lround(v);
        // Never fully black inside the ball, so no visible pixel could be mistaken for a hole.
        return static_cast<std::uint8_t>(rounded < 8 ? 8 : (rounded > 255 ? 255 : rounded));
      };
      p[0] = channel(kBaseRed);
      p[1] = channel(kBaseGreen);
      p[2] = channel(kBaseBlue);
      p[3] = 255;
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.tif\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> file = vantor::tools::RgbaTiff(kSize, kSize, BallPixels());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "%s: write failed\n", argv[1]);
    return 1;
  }
  return 0;
}
