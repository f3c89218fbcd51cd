// The circle benchmark timed in its own process: the library's program entry calls `initialize`
// and `run`, and the linker routes those calls through the two wrappers below (--wrap), which
// call the demo's functions unchanged and, between frames, time the frames and press the space
// bar on the result screen through the window system, as a user would, until the runs the runner
// asked for are done. Only the library's installed headers are used here: a game built against
// the installed package is timed by the same code as the one built in the tree.
//
// So that every timed run draws the same frames, and the same frames as the peers, the demo's
// random numbers come from the runner's fixed-seed generator, and before each next run the
// circles are put back where the first run started them (the demo itself never bounds them, so
// later runs would otherwise draw fewer and fewer circles as they drift out of the frame).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/demo/demo_process.h"
#include "bench/demo/scene.h"
#include "bench/demo/scene_random.h"
#include "demo/circle_benchmark.h"
#include "demo/demo_runtime.h"
#include "demo/sprite_path.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"

// The demo's own hooks, and the names the entry's calls are routed to.
void RealInitialize() __asm__("__real__Z10initializev");
void RealRun() __asm__("__real__Z3runv");
void WrappedInitialize() __asm__("__wrap__Z10initializev");
void WrappedRun() __asm__("__wrap__Z3runv");

namespace circle_bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

DemoConfig childConfig;
int runsDone = 0;
bool spaceHeld = false;
long framesRun = 0;
SteadyClock::time_point lastFrame;
bool haveLastFrame = false;
bool lastFrameMoved = false;
double movingUs = 0;
std::vector<Circle> startPositions;

// Other sizes and counts: a game of the demo's shape, through the same public calls, with its
// own list of circles (the demo's list holds 1000 at most) placed as the peers place theirs.
bool Scaled() {
  return childConfig.fullscreen || childConfig.width != 800 || childConfig.height != 500 ||
         childConfig.circles != 100;
}
std::vector<SceneCircle> scaledCircles, scaledStart;
int scaledFrame = 0;
SteadyClock::time_point scaledRunStart;

void ScaledFrame() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  for (const SceneCircle& c : scaledCircles) {
    Vantor.DrawMasked(static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y), &circles.image);
  }
  Vantor.UnlockBackBuffer();
  std::snprintf(disp, sizeof disp, "Frame: %d", scaledFrame);
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 10, disp);
  for (SceneCircle& c : scaledCircles) {
    c.x = c.x + c.dx;
    c.y = c.y + c.dy;
  }
  Vantor.ViewUpdate();
}

// The vector kernels the library chose, as its debug log names them once the start is complete:
// the runner runs the limit no wider than the game's own loops.
void ReportKernels() {
  std::ifstream log("debug.txt");
  const std::string prefix = "WindowsDX: Vector kernels ";
  for (std::string line; std::getline(log, line);) {
    const std::size_t at = line.find(prefix);
    if (at == std::string::npos) continue;
    const std::size_t from = at + prefix.size();
    const std::string level = line.substr(from, line.find('.', from) - from);
    std::printf("demo-level %s\n", level.c_str());
    return;
  }
}

}  // namespace
}  // namespace circle_bench

void WrappedInitialize() {
  using namespace circle_bench;
  childConfig = DemoConfigFromEnvironment();
  ResetSceneRandom();
  circle_demo::SetRandom(SceneRandom);
  if (Scaled()) {
    Vantor.Initialize(childConfig.fullscreen ? 1 : 0, childConfig.width, childConfig.height);
    circles.Load(0);  // the sprite
    const std::string sprite = circle_demo::FindBesideProgram("circle.tif");
    scaledStart = Scene::Make(childConfig.circles, childConfig.width, childConfig.height, sprite.c_str()).circles;
    scaledCircles = scaledStart;
    scaledRunStart = SteadyClock::now();
    ReportKernels();
    std::printf("demo-start %d %zu\n", Vantor.status, scaledCircles.size());
    return;
  }
  RealInitialize();
  startPositions.assign(circles.circle, circles.circle + circles.count);
  ReportKernels();
  std::printf("demo-start %d %d\n", Vantor.status, circles.count);
}

void WrappedRun() {
  using namespace circle_bench;
  if (Scaled()) {
    ScaledFrame();
    if (++scaledFrame == kTimedFrames) {
      const double us = std::chrono::duration<double, std::micro>(SteadyClock::now() - scaledRunStart).count();
      ++runsDone;
      std::printf("demo-run %d %.3f Elapsed Time: %4.3f secs\n", static_cast<int>(us / 1000), us, us / 1e6);
      std::fflush(stdout);
      if (runsDone >= childConfig.runs) {
        Vantor.Quit();
        return;
      }
      scaledFrame = 0;
      scaledCircles = scaledStart;
      scaledRunStart = SteadyClock::now();
    }
    return;
  }
  const SteadyClock::time_point now = SteadyClock::now();
  // The turn of the loop that just ended: a moving frame and the messages delivered after it.
  if (haveLastFrame && lastFrameMoved) {
    movingUs += std::chrono::duration<double, std::micro>(now - lastFrame).count();
  }
  lastFrame = now;
  haveLastFrame = true;
  lastFrameMoved = frameCount < kTimedFrames;

  RealRun();
  ++framesRun;

  if (frameCount == kTimedFrames + 1 && !spaceHeld) {
    ++runsDone;
    std::printf("demo-run %d %.3f %s\n", endTime - startTime, movingUs, disp);
    std::fflush(stdout);
    movingUs = 0;
    if (runsDone >= childConfig.runs) {
      Vantor.Quit();
      return;
    }
    std::copy(startPositions.begin(), startPositions.end(), circles.circle);
    PostMessageA(Vantor.GetMainWindow(), WM_KEYDOWN, kRestartKey, 0);
    spaceHeld = true;
  } else if (spaceHeld && frameCount < kTimedFrames) {
    PostMessageA(Vantor.GetMainWindow(), WM_KEYUP, kRestartKey, 0);
    spaceHeld = false;
  }
  // A run that never finishes (no window to deliver the key to, say) must still end.
  if (framesRun > static_cast<long>(childConfig.runs + 2) * 1000) Vantor.Quit();
}
