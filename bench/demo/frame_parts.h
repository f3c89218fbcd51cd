#pragma once
// Where the circle frame's time goes: each part of the limit (the clear, the masked copy of the
// sprite pixels, the expansion) beside the library's own routine for it on the same scene, in
// the same run, the routines once on buffers from the heap (as the game's back buffer, its sprite
// and the window's pixels are) and once on cache-line aligned ones (as the limit's are).

#include "bench/demo/scene.h"

namespace circle_bench {

// Runs the three groups of `rounds` rounds and prints their figures and ratios.
void PrintFrameParts(const Scene& scene, const char* level, int rounds);

}  // namespace circle_bench
