// Rotated and scaled copies of an image.
//
// The destination is filled row by row by walking the source on a rotated grid. Each row first
// trims the positions at its two ends that fall outside the source, so the copy in between
// needs no test: the source rectangle is convex, so every position between two inside positions
// is inside too. The walk's rounding (single precision where a value is stored as float, double
// for the running positions) decides which source pixel lands where, so it is kept exactly.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "images/image.h"

namespace {

// Degrees to radians as this library has always converted them (slightly off pi/180).
constexpr double kDegrees = 0.01745328888888889;

// The grid of one walk: where row 0 starts, the step along a row, the whole row's extent.
struct Walk {
  double startU, startV;
  float du, dv;
  float rowU, rowV;
};

Walk MakeWalk(std::int32_t sw, std::int32_t sh, std::int32_t dw, std::int32_t dh, float angle, float scale,
              float aspect) {
  Walk w{};
  const double diagonal = std::sqrt(static_cast<double>(dw) * dw + static_cast<double>(dh) * dh);
  const float r = static_cast<float>(static_cast<double>(static_cast<float>(diagonal)) * 0.5);
  const float inv = static_cast<float>(1.0 / static_cast<double>(scale));
  const double phi = (135.0 - static_cast<double>(angle)) * kDegrees;
  w.startU = static_cast<float>(static_cast<double>(r) * inv * std::cos(phi) + sw * 0.5);
  w.startV = sh * 0.5 - static_cast<double>(r) * inv * aspect * std::sin(phi);
  const double theta = static_cast<double>(angle) * kDegrees;
  w.du = static_cast<float>(static_cast<double>(inv) * std::cos(theta));
  w.dv = static_cast<float>(static_cast<double>(inv) * aspect * std::sin(theta));
  w.rowU = static_cast<float>(static_cast<double>(dw) * w.du);
  w.rowV = static_cast<float>(static_cast<double>(dw) * w.dv);
  return w;
}

// Walks every destination row; `copy(i, index)` writes destination element i of the row from
// source element `index`, `clear(i)` writes the outside value. NaN and infinite positions (a
// scale of 0) compare as outside, so they are never turned into an index.
template <typename Copy, typename Clear>
void WalkRows(const Walk& w, std::int32_t sw, std::int32_t sh, std::int32_t dw, std::int32_t dh, Copy copy,
              Clear clear) {
  const double su = sw, sv = sh;
  auto inside = [&](double u, double v) { return u >= 0.0 && u < su && v >= 0.0 && v < sv; };
  double u = w.startU, v = w.startV;
  for (std::int32_t j = 0; j < dh; ++j) {
    const std::size_t rowStart = static_cast<std::size_t>(j) * static_cast<std::size_t>(dw);
    std::int32_t n = dw;
    // Trailing pixels: pixel k is tested at the position of pixel k + 1.
    double pu = u + w.rowU, pv = v + w.rowV;
    while (n > 0 && !inside(pu, pv)) {
      clear(rowStart + static_cast<std::size_t>(n - 1));
      --n;
      pu -= w.du;
      pv -= w.dv;
    }
    double qu = u, qv = v;
    std::int32_t i = 0;
    while (n > 0 && !inside(qu, qv)) {
      clear(rowStart + static_cast<std::size_t>(i));
      ++i;
      --n;
      qu += w.du;
      qv += w.dv;
    }
    for (; n > 0; --n, ++i) {
      // Convexity keeps these inside; the test only guards against a rounding surprise.
      if (inside(qu, qv)) {
        const std::size_t index = static_cast<std::size_t>(static_cast<std::int32_t>(qv)) * static_cast<std::size_t>(sw) +
                                  static_cast<std::size_t>(static_cast<std::int32_t>(qu));
        copy(rowStart + static_cast<std::size_t>(i), index);
      } else {
        clear(rowStart + static_cast<std::size_t>(i));
      }
      qu += w.du;
      qv += w.dv;
    }
    u -= w.dv;
    v += w.du;
  }
}

}  // namespace

void Image::Rotate(Image* destination, float angle, float scale) {
  if (destination == nullptr) return;
  destination->kind = kind;
  RotatePixels(destination, angle, scale);
  RotateAlpha(destination, angle, scale);
}

void Image::RotatePixels(Image* destination, float angle, float scale) {
  if (destination == nullptr || pixels == nullptr) return;
  destination->kind = kind;
  const std::int32_t sw = width, sh = height, dw = destination->width, dh = destination->height;
  if (dh < 1 || sw < 1 || sh < 1) return;
  if (!Has16BitPixels() || !destination->Has16BitPixels()) return;
  const float aspect = static_cast<float>(sw / sh);
  const Walk w = MakeWalk(sw, sh, dw, dh, angle, scale, aspect);
  const std::uint8_t* source = pixels;
  std::uint8_t* target = destination->pixels;
  WalkRows(
      w, sw, sh, dw, dh, [&](std::size_t i, std::size_t s) { std::memcpy(target + 2 * i, source + 2 * s, 2); },
      [&](std::size_t i) { std::memset(target + 2 * i, 0, 2); });
}

void Image::RotateAlpha(Image* destination, float angle, float scale) {
  if (destination == nullptr || alpha == nullptr || destination->alpha == nullptr) return;
  destination->kind = kind;
  const std::int32_t sw = width, sh = height, dw = destination->width, dh = destination->height;
  if (dh < 1 || sw < 1 || sh < 1) return;
  if (!HasAlphaPlane() || !destination->HasAlphaPlane()) return;
  const Walk w = MakeWalk(sw, sh, dw, dh, angle, scale, 1.0f);
  const std::uint8_t* source = alpha;
  std::uint8_t* target = destination->alpha;
  WalkRows(
      w, sw, sh, dw, dh, [&](std::size_t i, std::size_t s) { target[i] = source[s]; },
      [&](std::size_t i) { target[i] = 255; });
}
