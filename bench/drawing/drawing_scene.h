#pragma once
// The scene every drawing benchmark works on, ours and the peers' alike: an 800 × 500 RGB565
// frame, disc sprites of 32, 64 and 256 pixels (78.5 % of their pixels set), and 100 positions for
// each sprite, either all inside the frame or all cut by one of its edges.

#include <cstdint>
#include <vector>

#include "images/image.h"

namespace bench {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 500;
constexpr int kDraws = 100;  // sprite draws per benchmark iteration

struct Place {
  int x, y;
  // The visible part, as the clipping gives it: frame and sprite offsets in pixels, size.
  int destX, destY, sourceX, sourceY, width, height;
};

struct Sprite {
  int size = 0;
  // The same picture in each form a drawing call wants.
  Image masked;     // DRAW_MASKED: 0 is a hole
  Image plain;      // DRAW_PLAIN
  Image blended;    // DRAW_ALPHA, prepared from `argb`
  Image added;      // DRAW_ADDITIVE, prepared from `argb`
  std::vector<std::uint16_t> rgb565;        // the masked picture's pixels
  std::vector<std::uint32_t> argb;          // straight alpha: a soft-edged disc
  std::vector<std::uint32_t> argbPremultiplied;
  std::vector<std::uint16_t> addSource565;  // the premultiplied picture, as 5-6-5
  std::vector<Place> inside, clipped;
};

struct Scene {
  std::vector<std::uint16_t> frame;  // kFrameWidth × kFrameHeight, pitch 1600 bytes
  Sprite small, large, huge;         // 32, 64 and 256
};

// Builds the scene and points the engine's frame fields at its frame (locked, 5-6-5).
Scene& TheScene();

}  // namespace bench
