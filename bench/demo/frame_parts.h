#pragma once
// Where the circle frame's time goes: each part of the limit (the clear, the masked copy of the
// sprite pixels, the expansion) beside the library's own routine for it on the same scene, in
// the same run, the routines once with the frame and the screen from new[] (as the window's pixels
// are; the sprite keeps the image's own buffer, which starts on a cache line as the game's back
// buffer does) and once on cache-line aligned ones throughout (as the limit's are).

#include "bench/demo/scene.h"

namespace circle_bench {

// Runs the three groups of `rounds` rounds and prints their figures and ratios.
void PrintFrameParts(const Scene& scene, const char* level, int rounds);

}  // namespace circle_bench
