// A game in full screen that asks for the vertical blank on and off and prints what the real
// driver answered, for the runs of the vertical-blank tests on SDL's drivers.
#include <vantor.h>

#include <cstdio>

namespace {
int frames = 0;
}

void initialize() { Vantor.Initialize(1, 320, 200); }

void run() {
  if (frames == 0) {
    const bool on = Vantor.SetVSync(true);
    const bool off = Vantor.SetVSync(false);
    std::printf("vsync: status %d, SetVSync(true) %d, SetVSync(false) %d\n", Vantor.GetStatus(), on ? 1 : 0,
                off ? 1 : 0);
  }
  Vantor.ViewUpdate();
  if (++frames == 3) Vantor.Quit();
}
