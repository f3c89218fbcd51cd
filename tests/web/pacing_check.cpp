// Frame pacing in the page: a run of frames at each of a few rates (below the display's, one
// that does not divide it, and the display's own), timed with the game's clock, then the end.
// For each rate it prints
//   pacing RATE frames N seconds S
// where S is the time from the start of the run's second frame to the start of its last: the
// schedule starts as the first frame ends, so S is N - 2 periods when the rate held.
#include <cstdio>

#include "vantor.h"

namespace {

struct Run {
  int rate;
  int frames;
};
constexpr Run kRuns[] = {{20, 32}, {45, 47}, {60, 62}};

int runIndex = 0, frame = 0;
double secondFrame = 0;

}  // namespace

void initialize() {
  Vantor.Initialize(0, 160, 120);
  Vantor.SetStartScreen(false);
  Vantor.SetFrameRate(kRuns[0].rate);
}

void run() {
  const double now = Vantor.GetTime();
  if (frame == 1) secondFrame = now;
  if (frame == kRuns[runIndex].frames - 1) {
    std::printf("pacing %d frames %d seconds %.3f\n", kRuns[runIndex].rate, frame + 1, now - secondFrame);
    std::fflush(stdout);
    if (++runIndex == static_cast<int>(sizeof kRuns / sizeof kRuns[0])) {
      Vantor.Quit();
      return;
    }
    frame = 0;
    Vantor.SetFrameRate(kRuns[runIndex].rate);
  } else {
    ++frame;
  }
  Vantor.LockBackBuffer();
  Vantor.FillRectangle(0, 0, 159, 119, 80 * runIndex, 4 * (frame % 60), 90);
  Vantor.UnlockBackBuffer();
  Vantor.ViewUpdate();
}
