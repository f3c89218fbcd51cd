// The circle benchmark: 100 masked sprites move for 600 frames while the frame number is shown;
// then the motion stops, the elapsed time of those frames is shown, and the space bar starts
// another timed run. It adds no waiting of its own: it measures how fast the library clears,
// draws, writes text and presents.
#include "demo/circle_benchmark.h"

#include <cstdio>

#include "demo/demo_runtime.h"
#include "engine/entry.h"
#include "engine/windx.h"

CircleList circles;
std::int32_t frameCount;
std::int32_t startTime;
std::int32_t endTime;
char disp[50];

void initialize() {
  Vantor.Initialize(0, 800, 500);
  circles.Load(100);
  frameCount = 0;
  startTime = circle_demo::Clock();
}

void run() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  circles.Draw();
  Vantor.UnlockBackBuffer();

  if (frameCount < kTimedFrames) {
    std::snprintf(disp, sizeof disp, "Frame: %d", frameCount);
    Vantor.SetColor(255, 255, 255);
    Vantor.DrawText(10, 10, disp);
    circles.Move();
    ++frameCount;
  } else {
    if (frameCount == kTimedFrames) {
      endTime = circle_demo::Clock();
      frameCount = kTimedFrames + 1;
    }
    std::snprintf(disp, sizeof disp, "Frame: %d", frameCount);
    Vantor.SetColor(255, 255, 255);
    Vantor.DrawText(10, 10, disp);

    std::snprintf(disp, sizeof disp, "Elapsed Time: %4.3f secs", static_cast<double>(endTime - startTime) / 1000.0);
    Vantor.SetColor(255, 255, 255);
    Vantor.DrawText(10, 40, disp);

    // Only the result screen looks at the key, so holding it restarts once.
    if (Vantor.GetKey(kRestartKey) == 1) {
      frameCount = 0;
      startTime = circle_demo::Clock();
    }
  }

  Vantor.ViewUpdate();
}
