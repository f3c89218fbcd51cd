// The page's start screen, from the game's side: it says when its initialize is done and when
// its first frame runs, and whatever of the mouse button and the A key reaches it. Built with
// START_FULLSCREEN=1 it sets a display mode (a full-screen game); with START_OFF=1 it turns the
// start screen off in its initialize. It prints
//   start initialize done, start first frame, start button N, start key A pressed|released
// and ends with Escape.
#include <cstdio>

#include "vantor.h"

#if !defined(START_FULLSCREEN)
#define START_FULLSCREEN 0
#endif

namespace {

int frames = 0, lastButton = 0;

}  // namespace

void initialize() {
  Vantor.Initialize(START_FULLSCREEN, 200, 150);
#if defined(START_OFF) && START_OFF
  Vantor.SetStartScreen(false);
#endif
  std::printf("start initialize done\n");
  std::fflush(stdout);
}

void run() {
  if (frames++ == 0) std::printf("start first frame\n");
  if (Vantor.GetMouseButton() != lastButton) {
    lastButton = Vantor.GetMouseButton();
    std::printf("start button %d\n", lastButton);
  }
  if (Vantor.GetKeyPressed('A')) std::printf("start key A pressed\n");
  if (Vantor.GetKeyReleased('A')) std::printf("start key A released\n");
  std::fflush(stdout);
  Vantor.LockBackBuffer();
  Vantor.FillRectangle(0, 0, 199, 149, 200, 100, 48);
  Vantor.UnlockBackBuffer();
  Vantor.ViewUpdate();
  if (Vantor.GetKeyPressed(VK_ESCAPE)) Vantor.Quit();
}
