#pragma once
// The display objects and engine fields as display setup leaves them, on the simulated driver:
// a DirectDraw object, a primary and a back surface, the frame geometry and the pixel layout.

#include "engine/windx.h"
#include "platform/sim/sim.h"
#include "tests/support/sim_fixture.h"

namespace vantor::test {

class SurfaceFrameTest : public SimTest {
 protected:
  // Windowed: the primary is the screen, the back surface an off-screen surface of w × h.
  // Full screen: a flip chain of w × h. `window` is a live window in the foreground.
  void MakeFrame(int w, int h, bool fullscreen, sim::PixelLayout layout = sim::PixelLayout::k565);
  void TearDown() override;
  HWND window_ = nullptr;
};

}  // namespace vantor::test
