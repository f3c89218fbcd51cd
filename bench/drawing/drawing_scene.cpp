/*
 * Builds, once per process, the frame and the three disc sprites the drawing benchmarks share, and
 * points the global engine object at that frame. TheScene makes each sprite through MakeSprite,
 * which computes one picture and stores it in the forms the different drawing calls take, then
 * picks its draw positions with Clip working out the visible part. One generator with a fixed seed
 * feeds it all in sequence, so each run gets the same pixels and places.
 */
#include "bench/drawing/drawing_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/windx.h"
#include "engine/draw16.h"
#include "base/pixel_format.h"

namespace bench {
namespace {

// Splits one pixel into red, green, blue bytes and a separate alpha plane: 0x80FF4020 stores FF,
// 40, 20 and alpha 80.
void SetRgb(Image& image, int i, std::uint32_t argb) {
  image.pixels[3 * i] = static_cast<std::uint8_t>(argb >> 16);
  image.pixels[3 * i + 1] = static_cast<std::uint8_t>(argb >> 8);
  image.pixels[3 * i + 2] = static_cast<std::uint8_t>(argb);
  image.alpha[i] = static_cast<std::uint8_t>(argb >> 24);
}

// x and y stay as given; only the visible part is cut. A 64-pixel sprite at x -20 gets destX 0,
// sourceX 20 and width 44; at x 760 its width is 64 - 24 = 40. The square must overlap the frame,
// or the size is not positive.
Place Clip(int x, int y, int size) {
  Place p{x, y, x, y, 0, 0, size, size};
  if (x < 0) {
    p.destX = 0;
    p.sourceX = -x;
    p.width += x;
  }
  if (y < 0) {
    p.destY = 0;
    p.sourceY = -y;
    p.height += y;
  }
  if (x + size > kFrameWidth) p.width -= x + size - kFrameWidth;
  if (y + size > kFrameHeight) p.height -= y + size - kFrameHeight;
  return p;
}

void MakeSprite(Sprite& s, int size, std::mt19937& random) {
  s.size = size;
  const int n = size * size;
  s.rgb565.assign(static_cast<std::size_t>(n), 0);
  s.argb.assign(static_cast<std::size_t>(n), 0);
  s.argbPremultiplied.assign(static_cast<std::size_t>(n), 0);
  s.masked.CreateBlank(size, size, DRAW_MASKED);
  s.plain.CreateBlank(size, size, DRAW_PLAIN);
  Image blendSource, addSource;
  blendSource.Create(size, size, IMG_24BIT | IMG_ALPHA);
  addSource.Create(size, size, IMG_24BIT | IMG_ALPHA);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int i = y * size + x;
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      // Drawn for pixels outside the disc too, so the count of numbers used depends only on the
      // size.
      const auto colour = static_cast<std::uint32_t>(random()) & 0xFFFFFF;
      if (d < r) {
        // Keeps the top 5, 6 and 5 bits: 0xFF8040 becomes 0xFC08.
        auto p = static_cast<std::uint16_t>(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x07E0) | ((colour >> 3) & 0x1F));
        // 0 means a hole in the masked picture, so a colour that packs to 0 becomes the darkest
        // blue.
        if (p == 0) p = 1;
        s.rgb565[static_cast<std::size_t>(i)] = p;
      }
      // Opaque in the middle, fading to nothing at the rim, nothing outside.
      const double fade = std::clamp((r - d) / (r * 0.4), 0.0, 1.0);
      // For size 64, r is 32 and the fade spans the outer 12.8 pixels: at distance 22.4 it is
      // 0.75, giving alpha 191.
      const auto a = static_cast<std::uint32_t>(std::lround(fade * 255));
      s.argb[static_cast<std::size_t>(i)] = a << 24 | colour;
      const std::uint32_t pr = ((colour >> 16 & 0xFF) * a + 127) / 255, pg = ((colour >> 8 & 0xFF) * a + 127) / 255,
                          pb = ((colour & 0xFF) * a + 127) / 255;
      s.argbPremultiplied[static_cast<std::size_t>(i)] = a << 24 | pr << 16 | pg << 8 | pb;
      SetRgb(blendSource, i, s.argb[static_cast<std::size_t>(i)]);
      SetRgb(addSource, i, s.argb[static_cast<std::size_t>(i)]);
    }
  }
  std::memcpy(s.masked.pixels, s.rgb565.data(), static_cast<std::size_t>(n) * 2);
  std::memcpy(s.plain.pixels, s.rgb565.data(), static_cast<std::size_t>(n) * 2);
  // Must precede the copies below, which read the prepared pixels as two bytes each.
  blendSource.PrepareForKind(DRAW_ALPHA);
  addSource.PrepareForKind(DRAW_ADDITIVE);
  s.blended.Create(size, size, IMG_16BIT | IMG_ALPHA);
  s.added.Create(size, size, IMG_16BIT | IMG_ALPHA);
  std::memcpy(s.blended.pixels, blendSource.pixels, static_cast<std::size_t>(n) * 2);
  std::memcpy(s.blended.alpha, blendSource.alpha, static_cast<std::size_t>(n));
  std::memcpy(s.added.pixels, addSource.pixels, static_cast<std::size_t>(n) * 2);
  std::memcpy(s.added.alpha, addSource.alpha, static_cast<std::size_t>(n));
  s.blended.SetKind(DRAW_ALPHA);
  s.added.SetKind(DRAW_ADDITIVE);
  s.addSource565.assign(static_cast<std::size_t>(n), 0);
  std::memcpy(s.addSource565.data(), addSource.pixels, static_cast<std::size_t>(n) * 2);

  for (int k = 0; k < kDraws; ++k) {
    const int x = static_cast<int>(random() % static_cast<unsigned>(kFrameWidth - size + 1));
    const int y = static_cast<int>(random() % static_cast<unsigned>(kFrameHeight - size + 1));
    s.inside.push_back(Clip(x, y, size));
    // Cut by one edge (or a corner): between a quarter and three quarters of it shows.
    const int cut = size / 4 + static_cast<int>(random() % static_cast<unsigned>(size / 2 + 1));
    int cx = x, cy = y;
    // Of the 100 places 20 go to each case: left, right, top, bottom and the lower left corner.
    switch (k % 5) {
      case 0: cx = -cut; break;
      case 1: cx = kFrameWidth - size + cut; break;
      case 2: cy = -cut; break;
      case 3: cy = kFrameHeight - size + cut; break;
      default: cx = -cut; cy = kFrameHeight - size + cut; break;
    }
    s.clipped.push_back(Clip(cx, cy, size));
  }
}

}  // namespace

Scene& TheScene() {
  // Never freed: the engine keeps a pointer to the frame's pixels.
  static Scene* scene = [] {
    auto* made = new Scene;
    made->frame.assign(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0x4208);
    displayFormat = PixelFormat{0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
    std::mt19937 random(2024);
    // The sprites share one generator, so changing their order changes their pixels and places.
    MakeSprite(made->small, 32, random);
    MakeSprite(made->large, 64, random);
    MakeSprite(made->huge, 256, random);
    WinDX& e = Vantor;
    e.backBuffer = made->frame.data();
    e.width = kFrameWidth;
    e.height = kFrameHeight;
    e.pitch = kFrameWidth * 2;
    e.rowOffset.resize(kFrameHeight + 1);
    for (int i = 0; i <= kFrameHeight; ++i) e.rowOffset[static_cast<std::size_t>(i)] = e.pitch * i;
    e.SetClipRect(0, 0, kFrameWidth - 1, kFrameHeight - 1);
    e.plotRoutine = Plot16;
    e.drawRoutine = Draw16;
    e.drawMaskedRoutine = DrawMasked16;
    e.drawAlphaRoutine = DrawAlpha16;
    e.drawAddRoutine = DrawAdd16;
    // The frame is plain memory with no surface behind it, so the flag is set by hand.
    e.library_.backBufferLocked = true;
    return made;
  }();
  return *scene;
}

}  // namespace bench
