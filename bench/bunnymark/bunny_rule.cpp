/*
 * Simulates the bouncing bunnies and raises their number until frames take longer than a 60th of a
 * second. A program passes the time from FrameClock to Run::StartFrame, which asks Growth how many
 * bunnies to add and then lets World move them all. When Growth ends the run, the world stays
 * unmoved, and CompareEye checks one pixel of that last picture. Start speeds and bounces draw
 * from the world's one generator, so a changed order of draws changes every later number.
 */
#include "bench/bunnymark/bunny_rule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bunnymark {
namespace {

bool InEllipse(int x, int y, double cx, double cy, double rx, double ry) {
  // Adding 0.5 tests the pixel's centre rather than its corner.
  const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

bool Ear(int x, int y) { return InEllipse(x, y, 8, 8, 3.5, 8.5) || InEllipse(x, y, 18, 8, 3.5, 8.5); }
bool InnerEar(int x, int y) { return InEllipse(x, y, 8, 9, 1.5, 6) || InEllipse(x, y, 18, 9, 1.5, 6); }
bool Eye(int x, int y) { return (x == 8 || x == 9 || x == 16 || x == 17) && (y == 21 || y == 22); }

}  // namespace

bool SpriteOpaque(int x, int y) {
  if (x < 0 || y < 0 || x >= kSpriteWidth || y >= kSpriteHeight) return false;
  return Ear(x, y) || InEllipse(x, y, 13, 25, 12.5, 12);
}

Rgb SpriteColour(int x, int y) {
  if (Eye(x, y)) return {40, 40, 96};
  if (x >= 12 && x <= 13 && y >= 26 && y <= 27) return {232, 96, 128};  // the nose
  if (InnerEar(x, y)) return {248, 168, 184};
  return {240, 236, 228};
}

float Random::Next() {
  // The product needs the 64-bit state, as it can pass 32 bits. Seed 12345 gives 207482415 first,
  // returned as about 0.097.
  state_ = state_ * 16807 % 2147483647;
  return static_cast<float>(static_cast<double>(state_) / 2147483647.0);
}

void World::Add(long count) {
  for (long i = 0; i < count; ++i) {
    const float vx = random_.Next() * 10;
    const float vy = random_.Next() * 10 - 5;
    bunnies_.push_back({0, 0, vx, vy});
  }
}

void World::Step() {
  constexpr float kGravity = 0.5f;
  constexpr float kRight = kWidth - kSpriteWidth, kBottom = kHeight - kSpriteHeight;
  for (Bunny& b : bunnies_) {
    b.x += b.vx;
    b.y += b.vy;
    b.vy += kGravity;
    if (b.x > kRight) {
      b.vx = -b.vx;
      b.x = kRight;
    } else if (b.x < 0) {
      b.vx = -b.vx;
      b.x = 0;
    }
    if (b.y > kBottom) {
      b.vy *= -0.85f;
      b.y = kBottom;
      // Up is negative: a fall at 10 rebounds at -8.5, and a kick can take it towards -14.5. The
      // second number is drawn only when the first exceeds 0.5.
      if (random_.Next() > 0.5f) b.vy -= random_.Next() * 6;
    } else if (b.y < 0) {
      b.vy = 0;
      b.y = 0;
    }
  }
}

long Growth::AfterFrame(double seconds, long count) {
  if (settle_ > 0) {
    --settle_;
    return 0;
  }
  window_.push_back(seconds);
  if (static_cast<int>(window_.size()) < kTimed) return 0;
  // Only the element at index 15 has to be in its sorted place, so a partial ordering is enough.
  std::nth_element(window_.begin(), window_.begin() + kTimed / 2, window_.end());
  const double median = window_[kTimed / 2];
  window_.clear();
  settle_ = kSettle;
  ++steps_;
  if (median > kTarget) {
    // The first miss adds nothing and times the same count again after settling; a second miss in
    // a row ends the run.
    if (retried_) return -1;
    retried_ = true;
    return 0;
  }
  retried_ = false;
  reached_ = count;
  reachedMs_ = median * 1000;
  // 1000 bunnies at 10 ms leave a headroom of 0.667, and 0.7 of that adds 466. Close to the target
  // the lower bound of 1 % keeps the count rising.
  const double headroom = median > 0 ? kTarget / median - 1 : 1;
  const long wanted = static_cast<long>(static_cast<double>(count) * headroom * 0.7);
  return std::clamp(wanted, std::max(1L, count / 100), std::max(1L, count));
}

bool Run::StartFrame(double lastFrameSeconds) {
  // The first frame has no earlier one to time, so its duration never enters the window.
  if (frames_++ >= 1) {
    const long add = growth_.AfterFrame(lastFrameSeconds, world_.Count());
    if (add < 0) return false;
    world_.Add(add);
  }
  world_.Step();
  return true;
}

double FrameClock::Lap() {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
  const double seconds = last_ < 0 ? 0 : static_cast<double>(now - last_) / 1e9;
  last_ = now;
  return seconds;
}

bool CompareEye(int x, int y, Rgb seen, std::string& text) {
  const Rgb eye = SpriteColour(kCheckX, kCheckY);
  char line[128];
  std::snprintf(line, sizeof line, "pixel (%d, %d) is %d %d %d, the sprite's eye %d %d %d", x, y, seen.r, seen.g,
                seen.b, eye.r, eye.g, eye.b);
  text = line;
  return seen.r == eye.r && seen.g == eye.g && seen.b == eye.b;
}

void PrintResult(const std::string& program, const Growth& growth, bool checked, const std::string& check) {
  std::printf("bunnymark-result %s|%ld|%.2f|%s %s\n", program.c_str(), growth.Reached(), growth.ReachedFrameMs(),
              checked ? "ok:" : "FAILED:", check.c_str());
  std::fflush(stdout);
}

}  // namespace bunnymark
