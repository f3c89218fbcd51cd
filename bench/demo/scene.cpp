/*
 * Make draws circles from the shared random sequence, saves a copy of them as the starting state
 * and packs a TIFF sprite into 16-bit pixels. Step moves the circles and puts that copy back on
 * every 600th call. Make restarts the sequence first, so equal counts give equal circles.
 */
#include "bench/demo/scene.h"

#include <cstdio>

#include "bench/demo/scene_random.h"
#include "images/image.h"
#include "images/image_file.h"

namespace circle_bench {

Scene Scene::Make(int circleCount, int width, int height, const char* spriteFile) {
  Scene scene;
  scene.width = width;
  scene.height = height;
  ResetSceneRandom();
  for (int i = 0; i < circleCount; ++i) {
    const std::int64_t rx = SceneRandom();
    const std::int64_t ry = SceneRandom();
    const std::int32_t rdx = SceneRandom();
    const std::int32_t rdy = SceneRandom();
    // Positions spread over 800 × 500 whatever the frame size; rx = 16384 gives x = 400. Speeds
    // run from -1 to 1 pixel a frame.
    scene.circles.push_back({static_cast<float>(rx * 800 / 32767), static_cast<float>(ry * 500 / 32767),
                             static_cast<float>(2 * rdx / 32767.0 - 1.0), static_cast<float>(2 * rdy / 32767.0 - 1.0)});
  }
  scene.start = scene.circles;

  // The file as it lies: 8-bit red, green, blue and alpha, before any preparation of ours.
  Image image;
  ImageFile file;
  file.LoadTiff(spriteFile, &image);
  scene.sprite.assign(kSprite * kSprite, 0);
  // On a bad file the scene still has its circles, but the sprite stays fully transparent.
  if (image.pixels == nullptr || image.alpha == nullptr || image.width != kSprite || image.height != kSprite) {
    std::fprintf(stderr, "bench: %s is not the 64 x 64 sprite with alpha\n", spriteFile);
    return scene;
  }
  for (int i = 0; i < kSprite * kSprite; ++i) {
    if (image.alpha[i] == 0) continue;
    const std::uint8_t* p = image.pixels + 3 * i;
    const auto v = static_cast<std::uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
    // Zero means transparent, so an opaque near-black such as (7, 3, 7), which packs to 0, is
    // stored as 1.
    scene.sprite[static_cast<std::size_t>(i)] = v != 0 ? v : 1;
  }
  return scene;
}

void Scene::Step() {
  for (SceneCircle& c : circles) {
    c.x = c.x + c.dx;
    c.y = c.y + c.dy;
  }
  if (++frame == 600) {
    frame = 0;
    circles = start;
  }
}

}  // namespace circle_bench
