// Makes the sprites and sounds of the asteroids game (examples/asteroids/assets): PNG images in
// 8-bit RGBA written through libspng, 8-bit mono WAV sounds, and a WAV loop for its music stream.
// Everything comes from integers, fixed formulas and a seeded generator, so running the tool again
// gives the same bytes.
//
//   make_asteroids_assets OUTPUT_DIR
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/rgba_tiff.h"  // the asset tools' little-endian writers

namespace {

struct Rgba {
  double r, g, b, a;  // 0 to 255
};

// x, y are pixel centres, in pixels from the image's top-left corner.
using Painter = std::function<Rgba(double x, double y)>;

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

using vantor::tools::PutLittle16;
using vantor::tools::PutLittle32;
using vantor::tools::WriteAssetFile;

// The image `paint` gives, as an 8-bit RGBA PNG. Fully transparent pixels are black, so that the
// colour planes alone also read right.
std::vector<std::uint8_t> Png(int width, int height, const Painter& paint) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba p = paint(x + 0.5, y + 0.5);
      const bool clear = Byte(p.a) == 0;
      rgba.push_back(clear ? 0 : Byte(p.r));
      rgba.push_back(clear ? 0 : Byte(p.g));
      rgba.push_back(clear ? 0 : Byte(p.b));
      rgba.push_back(Byte(p.a));
    }
  }
  std::vector<std::uint8_t> out;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (ctx == nullptr) return out;
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int result = spng_set_ihdr(ctx, &header);
  if (result == 0) result = spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t length = 0;
  void* encoded = result == 0 ? spng_get_png_buffer(ctx, &length, &result) : nullptr;
  if (encoded != nullptr) {
    const auto* begin = static_cast<const std::uint8_t*>(encoded);
    out.assign(begin, begin + length);
    std::free(encoded);
  } else {
    std::fprintf(stderr, "make_asteroids_assets: PNG encoding failed: %s\n", spng_strerror(result));
  }
  spng_ctx_free(ctx);
  return out;
}

constexpr std::uint32_t kRate = 22050;

void WavHeader(std::vector<std::uint8_t>& out, std::uint32_t rate, std::uint32_t bits, std::uint32_t frames) {
  const std::uint32_t bytes = frames * bits / 8;
  for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittle32(out, 36 + bytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittle32(out, 16);
  PutLittle16(out, 1);  // PCM
  PutLittle16(out, 1);  // mono
  PutLittle32(out, rate);
  PutLittle32(out, rate * bits / 8);
  PutLittle16(out, bits / 8);
  PutLittle16(out, bits);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittle32(out, bytes);
}

// An 8-bit mono WAV at 22050 frames a second; `wave` gives a sample from -1 to 1 at frame i,
// time t. Every sound the game plays at once must share one format; 8 bits keep them small.
std::vector<std::uint8_t> Wav(double seconds, const std::function<double(std::uint32_t i, double t)>& wave) {
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::vector<std::uint8_t> out;
  WavHeader(out, kRate, 8, frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const long v = std::lround(std::clamp(wave(i, static_cast<double>(i) / kRate), -1.0, 1.0) * 110.0);
    out.push_back(static_cast<std::uint8_t>(128 + v));
  }
  return out;
}

constexpr double kTau = 6.283185307179586;

// The same white noise every run: a 32-bit xorshift from a fixed seed, -1 to 1.
struct Noise {
  std::uint32_t state;
  double operator()() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

// An explosion: noise through a one-pole low-pass filter whose corner falls as it fades.
std::function<double(std::uint32_t, double)> Bang(double length, double brightness, std::uint32_t seed) {
  auto noise = std::make_shared<Noise>(Noise{seed});
  auto low = std::make_shared<double>(0.0);
  return [=](std::uint32_t, double t) {
    const double fade = std::max(0.0, 1.0 - t / length);
    const double k = brightness * (0.15 + 0.85 * fade);
    *low += k * ((*noise)() - *low);
    return 2.2 * *low * fade * fade;
  };
}

double Centre(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// Twice the signed area of the triangle (a, b, p): which side of the edge a-b the point p is on.
double Side(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The ship, pointing up: a hull of two triangles with a notch at the back, lit from the front,
// with a soft edge one pixel wide so that it blends into the space behind it.
Rgba Ship(double x, double y) {
  const double nose[2] = {16, 2}, left[2] = {4, 28}, right[2] = {28, 28}, notch[2] = {16, 22};
  auto inside = [&](double px, double py) {
    const bool leftHalf = Side(nose[0], nose[1], left[0], left[1], px, py) <= 0 &&
                          Side(left[0], left[1], notch[0], notch[1], px, py) <= 0 &&
                          Side(notch[0], notch[1], nose[0], nose[1], px, py) <= 0;
    const bool rightHalf = Side(nose[0], nose[1], notch[0], notch[1], px, py) <= 0 &&
                           Side(notch[0], notch[1], right[0], right[1], px, py) <= 0 &&
                           Side(right[0], right[1], nose[0], nose[1], px, py) <= 0;
    return leftHalf || rightHalf;
  };
  // Coverage from 4 x 4 samples in the pixel.
  int covered = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) covered += inside(x - 0.5 + (sx + 0.5) / 4, y - 0.5 + (sy + 0.5) / 4) ? 1 : 0;
  }
  if (covered == 0) return {0, 0, 0, 0};
  const double light = 1.15 - 0.55 * (y / 32.0);
  const bool stripe = std::fabs(x - 16) < 1.6 && y > 8 && y < 20;
  if (stripe) return {255, 120 * light, 60 * light, covered * 255.0 / 16};
  return {200 * light, 225 * light, 255 * light, covered * 255.0 / 16};
}

// A rock: a lumpy disc whose radius wobbles with the angle, pitted with craters, grey-brown,
// lit from the top left; its edge is soft.
Painter Rock(double size, std::uint32_t seed) {
  Noise noise{seed};
  double wobble[7];
  for (double& w : wobble) w = noise();
  struct Crater {
    double x, y, r;
  };
  std::vector<Crater> craters;
  for (int i = 0; i < 6; ++i) {
    const double a = (noise() + 1) * kTau / 2, d = (noise() + 1) * 0.3 * size;
    craters.push_back({size / 2 + d * std::cos(a), size / 2 + d * std::sin(a), size * (0.07 + 0.05 * (noise() + 1))});
  }
  return [=](double x, double y) {
    const double c = size / 2;
    const double angle = std::atan2(y - c, x - c);
    double radius = c * 0.86;
    for (int k = 0; k < 7; ++k) radius += c * 0.05 * wobble[k] * std::cos((k + 2) * angle + wobble[(k + 3) % 7] * 3);
    const double d = Centre(x, y, c, c);
    const double alpha = std::clamp(radius - d + 0.5, 0.0, 1.0) * 255;
    if (alpha <= 0) return Rgba{0, 0, 0, 0};
    double light = 1.05 - 0.5 * ((x - y) / size + 0.5) * 0.8 - 0.25 * d / radius;
    for (const Crater& k : craters) {
      const double kd = Centre(x, y, k.x, k.y);
      if (kd < k.r) light *= 0.72 + 0.28 * kd / k.r;
      else if (kd < k.r + 1.2) light *= 1.12;
    }
    return Rgba{150 * light, 132 * light, 112 * light, alpha};
  };
}

// A soft round glow for the additive particles and the thrust flame.
Painter Glow(double size, double r, double g, double b) {
  return [=](double x, double y) {
    const double d = std::min(1.0, Centre(x, y, size / 2, size / 2) / (size / 2));
    const double a = (1 - d) * (1 - d);
    return Rgba{r * a, g * a, b * a, 255 * a};
  };
}

// The music: a low two-note pulse, one bar of 1.6 seconds that loops seamlessly (each note's
// period divides the bar), as 8-bit samples at 11025 frames a second to stay small.
std::vector<std::uint8_t> Pulse() {
  constexpr std::uint32_t rate = 11025, frames = rate * 8 / 5;
  std::vector<std::uint8_t> out;
  WavHeader(out, rate, 8, frames);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double beat = std::fmod(t, 0.4);
    const double f = (static_cast<int>(t / 0.4) % 2 == 0) ? 55.0 : 48.75;  // A1, then a tone below
    const double envelope = beat < 0.25 ? std::exp(-beat * 14.0) : 0.0;
    const double v = envelope * (std::sin(kTau * f * beat) + 0.35 * std::sin(kTau * 2 * f * beat));
    out.push_back(static_cast<std::uint8_t>(std::clamp(128L + std::lround(v * 80.0), 0L, 255L)));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;

  // Blended through their alpha: the ship and the rocks (turned and scaled as they fly).
  ok &= WriteAssetFile(dir + "ship.png", Png(32, 32, Ship));
  ok &= WriteAssetFile(dir + "rock_a.png", Png(64, 64, Rock(64, 0x2545F491u)));
  ok &= WriteAssetFile(dir + "rock_b.png", Png(64, 64, Rock(64, 0x9E3779B9u)));
  // Masked: the shot, a small bright dot with a hard edge.
  ok &= WriteAssetFile(dir + "shot.png", Png(5, 5, [](double x, double y) {
    const double d = Centre(x, y, 2.5, 2.5);
    if (d > 2.4) return Rgba{0, 0, 0, 0};
    return d < 1.2 ? Rgba{255, 255, 255, 255} : Rgba{255, 230, 120, 255};
  }));
  // Additive: the explosions' sparks and the thrust flame.
  ok &= WriteAssetFile(dir + "spark.png", Png(12, 12, Glow(12, 255, 190, 90)));
  ok &= WriteAssetFile(dir + "flame.png", Png(12, 20, [](double x, double y) {
    const double across = std::fabs(x - 6) / 6, along = y / 20;
    const double a = std::clamp((1 - across / (1 - 0.8 * along)) * (1 - along), 0.0, 1.0);
    return Rgba{255 * a, (120 + 100 * (1 - along)) * a, 40 * a, 255 * a};
  }));

  ok &= WriteAssetFile(dir + "shot.wav", Wav(0.12, [](std::uint32_t, double t) {
    const double f = 1400 - 6000 * t;
    const double fade = 1 - t / 0.12;
    return 0.6 * (std::sin(kTau * f * t) > 0 ? 1.0 : -1.0) * fade * fade;
  }));
  ok &= WriteAssetFile(dir + "bang_large.wav", Wav(0.8, Bang(0.8, 0.1, 0x1234567u)));
  ok &= WriteAssetFile(dir + "bang_small.wav", Wav(0.35, Bang(0.35, 0.25, 0x7654321u)));
  ok &= WriteAssetFile(dir + "ship_lost.wav", Wav(1.0, [bang = Bang(1.0, 0.07, 0xBADC0DEu)](std::uint32_t i, double t) {
    return bang(i, t) + 0.3 * std::sin(kTau * (300 - 200 * t) * t) * std::max(0.0, 1 - t);
  }));
  ok &= WriteAssetFile(dir + "wave.wav", Wav(0.45, [](std::uint32_t, double t) {
    const double f = t < 0.15 ? 392.0 : (t < 0.3 ? 523.25 : 659.25);  // G, C, E
    return 0.7 * std::sin(kTau * f * t) * (1 - t / 0.45);
  }));
  ok &= WriteAssetFile(dir + "pulse.wav", Pulse());
  return ok ? 0 : 1;
}
