// The circle list: the sprite, random placement, motion and masked drawing.
#include "demo/circle.h"

#include <ctime>
#include <string>

#include "demo/demo_runtime.h"
#include "demo/sprite_path.h"
#include "engine/session_control.h"
#include "engine/windx.h"
#include "images/image_file.h"

CircleList::CircleList() : count(0), circle{} {}

CircleList::~CircleList() = default;

void CircleList::Load(std::int32_t n) {
  ImageFile imgext;
  const std::string fileName = circle_demo::FindBesideProgram("circle.tif");
  imgext.Load(fileName.c_str(), &image, DRAW_MASKED);

  // Seeded from the time of day, so every run places the circles anew; the seed is kept in a
  // recorded session, so its replay places them as the recorded run did.
  circle_demo::SeedRandom(static_cast<unsigned int>(vantor::Session::Keep(std::time(nullptr))));
  for (std::int32_t i = 0; i < n; ++i) {
    // Four numbers per circle, in this order. The products are taken in 64 bits; a value of
    // 32767 gives x = 800 and y = 500, just outside the frame.
    const std::int64_t rx = circle_demo::Random();
    const std::int64_t ry = circle_demo::Random();
    const std::int32_t rdx = circle_demo::Random();
    const std::int32_t rdy = circle_demo::Random();
    const auto x = static_cast<float>(rx * 800 / 32767);
    const auto y = static_cast<float>(ry * 500 / 32767);
    const auto dx = static_cast<float>(2 * rdx / 32767.0 - 1.0);
    const auto dy = static_cast<float>(2 * rdy / 32767.0 - 1.0);
    Add(x, y, dx, dy);
  }
}

void CircleList::Add(float x, float y, float dx, float dy) {
  if (count >= kCapacity) return;
  circle[count] = Circle{x, y, dx, dy};
  ++count;
}

void CircleList::Move() {
  for (std::int32_t i = 0; i < count; ++i) {
    circle[i].x = circle[i].x + circle[i].dx;
    circle[i].y = circle[i].y + circle[i].dy;
  }
}

void CircleList::Draw() {
  for (std::int32_t i = 0; i < count; ++i) {
    Vantor.DrawMasked(static_cast<std::int32_t>(circle[i].x), static_cast<std::int32_t>(circle[i].y), &image);
  }
}
