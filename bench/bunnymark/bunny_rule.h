#pragma once
// The bunnymark's rule, shared by every program of it: a 26 × 37 sprite, bunnies that fall with
// gravity, bounce off the floor and the walls of an 800 × 600 window and stay on screen, numbers
// from one fixed seed, and more bunnies added for as long as the frames still come at 60 a
// second. What each program measures is the count it reached.

#include <cstdint>
#include <string>
#include <vector>

namespace bunnymark {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSpriteWidth = 26, kSpriteHeight = 37;

struct Rgb {
  std::uint8_t r, g, b;
};

// The sprite, made the same way by every program: whether pixel (x, y) is drawn, and its colour.
bool SpriteOpaque(int x, int y);
Rgb SpriteColour(int x, int y);
// The pixel each program reads back from its last frame, on the bunny drawn last (on top of all
// the others): an eye, a colour found nowhere else in the sprite.
constexpr int kCheckX = 8, kCheckY = 21;

struct Bunny {
  float x, y, vx, vy;
};

// The minimal standard generator (16807, 2^31 - 1): the same numbers in every language.
class Random {
 public:
  explicit Random(std::uint32_t seed = 12345) : state_(seed) {}
  float Next();  // in [0, 1)
 private:
  std::uint64_t state_;
};

class World {
 public:
  // New bunnies start in the top-left corner, with a speed of 0-10 to the right and -5 to 5 down.
  void Add(long count);
  // One frame: each bunny moves by its speed, gravity (0.5) adds to its fall, a wall sends it
  // back, the floor bounces it up at 0.85 of its speed (half the time with an extra kick of up
  // to 6) and the ceiling stops it; it always stays wholly on screen.
  void Step();
  const std::vector<Bunny>& Bunnies() const { return bunnies_; }
  long Count() const { return static_cast<long>(bunnies_.size()); }

 private:
  std::vector<Bunny> bunnies_;
  Random random_;
};

// When to add bunnies and when to stop. Each step runs a few frames to settle and then 30 timed
// ones; while the median of those is within a 60th of a second, the count is noted as reached
// and more bunnies are added (as many as the headroom suggests, at most as many again, at least
// 1 % more). A step that misses is run once more before the run ends, so that one busy moment
// of a shared machine does not end it.
class Growth {
 public:
  // After each frame, with its duration: how many bunnies to add now (0: none), or -1: done.
  long AfterFrame(double seconds, long count);
  long Reached() const { return reached_; }
  double ReachedFrameMs() const { return reachedMs_; }
  int Steps() const { return steps_; }

 private:
  static constexpr double kTarget = 1.0 / 60;
  static constexpr int kSettle = 3, kTimed = 30;
  int settle_ = kSettle;
  bool retried_ = false;
  std::vector<double> window_;
  long reached_ = 0;
  double reachedMs_ = 0;
  int steps_ = 0;
};

// A program's frame loop around the rule. Each frame starts with StartFrame and the last whole
// frame's duration (present to present; the first frame's is not looked at): it adds the bunnies
// the growth asks for and moves them all on, or, once the count is found, returns false: that
// frame is the last, drawn as it stands and read back.
class Run {
 public:
  Run() { world_.Add(100); }
  bool StartFrame(double lastFrameSeconds);
  const std::vector<Bunny>& Bunnies() const { return world_.Bunnies(); }
  const Growth& Result() const { return growth_; }
  // Where the top bunny's eye is in the frame.
  int CheckX() const { return static_cast<int>(world_.Bunnies().back().x) + kCheckX; }
  int CheckY() const { return static_cast<int>(world_.Bunnies().back().y) + kCheckY; }

 private:
  World world_;
  Growth growth_;
  long frames_ = 0;
};

// Seconds from one call to the next, on a steady clock (0 the first time).
class FrameClock {
 public:
  double Lap();

 private:
  std::int64_t last_ = -1;
};

// "pixel (x, y) is r g b, the sprite's eye r g b", and whether the two are the same.
bool CompareEye(int x, int y, Rgb seen, std::string& text);

// The line run_bunnymark.sh reads: "bunnymark-result <program>|<count>|<frame ms>|<check>".
void PrintResult(const std::string& program, const Growth& growth, bool checked, const std::string& check);

}  // namespace bunnymark
