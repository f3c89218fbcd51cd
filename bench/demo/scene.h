#pragma once
// The benchmark's scene as the peers and the limit draw it: the circle sprite in RGB565 (0 where
// the file is transparent) and circles placed and moved by the demo's own formulas.

#include <cstdint>
#include <vector>

namespace circle_bench {

constexpr int kSprite = 64;

struct SceneCircle {
  float x, y, dx, dy;
};

struct Scene {
  int width = 800;
  int height = 500;
  std::vector<SceneCircle> circles;
  std::vector<std::uint16_t> sprite;  // kSprite × kSprite RGB565, 0 = transparent
  int frame = 0;                      // the frame text's counter, 0 to 599 and round again

  // Circles at positions of the demo's formulas, from a fixed seed so every program of the run
  // draws the same frame.
  static Scene Make(int circleCount, int width, int height, const char* spriteFile);
  // The demo's motion, and the next frame number.
  void Step();
};

}  // namespace circle_bench
