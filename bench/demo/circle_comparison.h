#pragma once
// The circle benchmark's comparison, shared by the runner built in the tree and the one built
// against the installed package: the game (a child process per sample), the SDL2 programs a user
// would write instead and the least work the frame needs, as members of one interleaved group,
// and the summary of their figures against the targets.

#include <string>

#include "bench/common/interleaved.h"
#include "bench/demo/demo_process.h"
#include "bench/demo/scene.h"

namespace circle_bench {

// The font the peers draw the frame text with, the library's default one.
inline constexpr const char* kPeerFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Comparison {
  std::string game;    // the program a child process runs to play the game
  std::string sprite;  // the circle sprite's file, for the peers and the limit
  std::string level;   // the widest vectors the limit may use: the game's own ("avx512" ... "plain")
};

// Each member's index in the group; -1 for one not added.
struct Members {
  int vantor = -1, plain = -1, best = -1, strongest = -1, limit = -1;
};

// Names the instructions the limit uses at `level`, then holds its vector passes to its plain
// loops over one timed run's frames, the circles crossing every edge of the frame: the same
// 16-bit frame and the same 32-bit screen. Prints the outcome; false at a frame that differs.
bool ShowLimit(const Scene& scene, const char* level);

// The game, and the least work its frame needs, for one configuration; with `peers`, the SDL2
// programs too.
Members AddMembers(bench::Interleaved& g, const DemoConfig& config, bool peers, const Comparison& comparison);

// "100 circles, 800 x 500 window".
std::string Describe(const DemoConfig& config);

// The figures, and with the peers the summary lines against the targets; without them, one line
// of the game against the limit.
void Summarise(const bench::Interleaved& g, const Members& m, const DemoConfig& config);

// The demo as it ships: 100 circles in an 800 × 500 window, two timed runs a process.
inline constexpr DemoConfig kDemo{100, 800, 500, false, 2};

// The demo beside the peers and the limit in `rounds` rounds: the limit shown (ShowLimit), then
// the group run and summarised. False when the limit's frames were not the plain loops'.
bool CompareDemo(const Comparison& comparison, int rounds);

}  // namespace circle_bench
