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
  std::vector<SceneCircle> start;     // where the circles are when a timed run starts
  std::vector<std::uint16_t> sprite;  // kSprite × kSprite RGB565, 0 = transparent
  int frame = 0;                      // the frame text's counter, 0 to 599 and round again

  // Circles placed by the demo's formulas with the numbers of SceneRandom, so that every program
  // of the run draws the same frames.
  static Scene Make(int circleCount, int width, int height, const char* spriteFile);
  // The demo's motion and the next frame number. After the 600 frames of a timed run the circles
  // go back to where they started, as the runner puts the demo's back before each run.
  void Step();
};

}  // namespace circle_bench
