// A game in a resizable window, for the resize check under Xvfb: a 320 × 240 frame, its left
// half red and its right half blue with a green square at frame points 10 to 19; it prints the
// mouse's frame point whenever it changes; F toggles full screen; Escape ends it.
#include <vantor.h>

#include <cstdio>

void initialize() {
  Vantor.SetResizable(true);
  Vantor.SetAltEnterFullScreen(true);
  Vantor.Initialize(0, 320, 240);
  std::printf("started %d\n", Vantor.GetStatus());
  std::fflush(stdout);
}

void run() {
  static int lastX = -100000, lastY = -100000;
  if (Vantor.GetMouseX() != lastX || Vantor.GetMouseY() != lastY) {
    lastX = Vantor.GetMouseX();
    lastY = Vantor.GetMouseY();
    std::printf("mouse %d %d\n", lastX, lastY);
    std::fflush(stdout);
  }
  if (Vantor.GetKeyPressed('F')) {
    std::printf("full screen %d\n", Vantor.SetWindowFullScreen(!Vantor.IsWindowFullScreen()) ? 1 : 0);
    std::fflush(stdout);
  }
  if (Vantor.GetKeyPressed(VK_ESCAPE)) Vantor.Quit();
  if (Vantor.LockBackBuffer()) {
    Vantor.FillRectangle(0, 0, 159, 239, 255, 0, 0);
    Vantor.FillRectangle(160, 0, 319, 239, 0, 0, 255);
    Vantor.FillRectangle(10, 10, 19, 19, 0, 255, 0);
    Vantor.UnlockBackBuffer();
  }
  Vantor.ViewUpdate();
}
