// Makes the sprites and sounds of the paddle game (examples/paddle/assets): TIFF images in 8-bit
// RGB with an unassociated alpha sample, and 16-bit mono WAV sounds. Everything is computed from
// integers and fixed formulas, so running the tool again gives the same bytes.
//
// The images are written by the asset tools' own writer (tools/rgba_tiff.h) rather than the
// library's TIFF writer, which saves no alpha sample: the ball, the glow and the sparks need theirs.
//
//   make_paddle_assets OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/rgba_tiff.h"

namespace {

struct Rgba {
  double r, g, b, a;  // 0 to 255
};

using Painter = std::function<Rgba(double x, double y)>;  // x, y from 0 to 1 across the image

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

using vantor::tools::PutLittle16;
using vantor::tools::PutLittle32;
using vantor::tools::WriteAssetFile;

// The image `paint` gives, as the asset tools' TIFF: red, green, blue and alpha, 8 bits each.
std::vector<std::uint8_t> Tiff(int width, int height, const Painter& paint) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba p = paint((x + 0.5) / width, (y + 0.5) / height);
      // Transparent pixels are black, so that the colour planes alone also read right.
      const bool clear = p.a < 0.5;
      rgba.push_back(clear ? 0 : Byte(p.r));
      rgba.push_back(clear ? 0 : Byte(p.g));
      rgba.push_back(clear ? 0 : Byte(p.b));
      rgba.push_back(Byte(p.a));
    }
  }
  return vantor::tools::RgbaTiff(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rgba);
}

// A 16-bit mono WAV at 22050 frames a second; `wave` gives a sample from -1 to 1 at time t.
std::vector<std::uint8_t> Wav(double seconds, const std::function<double(double t)>& wave) {
  constexpr std::uint32_t kRate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
  PutLittle32(out, 36 + frames * 2);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittle32(out, 16);
  PutLittle16(out, 1);  // PCM
  PutLittle16(out, 1);  // mono
  PutLittle32(out, kRate);
  PutLittle32(out, kRate * 2);
  PutLittle16(out, 2);
  PutLittle16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittle32(out, frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const long v = std::lround(std::clamp(wave(t), -1.0, 1.0) * 12000.0);
    PutLittle16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

constexpr double kTau = 6.283185307179586;

// A tone that slides from f0 to f1 and fades out over its length.
std::function<double(double)> Chirp(double f0, double f1, double length) {
  return [=](double t) {
    const double f = f0 + (f1 - f0) * t / length;
    const double fade = 1.0 - t / length;
    return std::sin(kTau * f * t) * fade * fade;
  };
}

double Distance(double x, double y) { return std::hypot(x - 0.5, y - 0.5) * 2.0; }  // 0 centre, 1 edge

// A brick of the given colour, lighter at its top edge and darker at its bottom.
Painter Brick(double r, double g, double b) {
  return [=](double x, double y) {
    const double edge = std::min({x, 1 - x, y, 1 - y});
    const double light = edge < 0.08 ? (y < 0.5 ? 1.35 : 0.6) : 1.0 - 0.25 * y;
    return Rgba{r * light, g * light, b * light, 255};
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;

  // Plain: the paddle, the bricks and the background tile.
  ok &= WriteAssetFile(dir + "paddle.tif", Tiff(64, 12, [](double x, double y) {
    const double rim = std::min(x, 1 - x) < 0.06 ? 0.6 : 1.0;
    const double light = (1.2 - 0.7 * y) * rim;
    return Rgba{90 * light, 200 * light, 255 * light, 255};
  }));
  ok &= WriteAssetFile(dir + "brick_red.tif", Tiff(40, 16, Brick(220, 60, 50)));
  ok &= WriteAssetFile(dir + "brick_orange.tif", Tiff(40, 16, Brick(235, 150, 40)));
  ok &= WriteAssetFile(dir + "brick_green.tif", Tiff(40, 16, Brick(70, 190, 80)));
  ok &= WriteAssetFile(dir + "brick_blue.tif", Tiff(40, 16, Brick(70, 110, 230)));
  ok &= WriteAssetFile(dir + "tile.tif", Tiff(32, 32, [](double x, double y) {
    const bool line = x < 1.0 / 32 || y < 1.0 / 32;
    return line ? Rgba{30, 34, 60, 255} : Rgba{16, 18, 34, 255};
  }));

  // Masked: the ball, a shaded disc whose surround has alpha 0.
  ok &= WriteAssetFile(dir + "ball.tif", Tiff(12, 12, [](double x, double y) {
    const double d = Distance(x, y);
    if (d > 1.0) return Rgba{0, 0, 0, 0};
    const double light = 1.0 - 0.45 * std::hypot(x - 0.35, y - 0.35);
    return Rgba{255 * light, 250 * light, 220 * light, 255};
  }));

  // Alpha: a soft halo for the ball's trail, its opacity falling off from the centre.
  ok &= WriteAssetFile(dir + "glow.tif", Tiff(24, 24, [](double x, double y) {
    const double d = std::min(1.0, Distance(x, y));
    return Rgba{200, 230, 255, 200 * (1 - d) * (1 - d)};
  }));

  // Additive: a spark for breaking bricks, bright at its centre.
  ok &= WriteAssetFile(dir + "spark.tif", Tiff(16, 16, [](double x, double y) {
    const double d = std::min(1.0, Distance(x, y));
    const double a = 255 * (1 - d) * (1 - d);
    return Rgba{255, 190, 80, a};
  }));

  ok &= WriteAssetFile(dir + "bounce.wav", Wav(0.08, Chirp(660, 520, 0.08)));
  ok &= WriteAssetFile(dir + "brick.wav", Wav(0.12, Chirp(880, 1320, 0.12)));
  ok &= WriteAssetFile(dir + "lose.wav", Wav(0.5, Chirp(400, 120, 0.5)));
  ok &= WriteAssetFile(dir + "start.wav", Wav(0.3, [](double t) {
    const double f = t < 0.1 ? 523.25 : (t < 0.2 ? 659.25 : 783.99);  // C, E, G
    return std::sin(kTau * f * t) * (1 - t / 0.3);
  }));
  return ok ? 0 : 1;
}
