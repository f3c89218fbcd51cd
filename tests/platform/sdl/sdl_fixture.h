#pragma once
// Tests of the real driver on SDL's dummy video driver: the simulated driver's fixture (scratch
// directory, fresh engine and debug log), then the real driver in its place, and every SDL window
// closed at the end so that the next test starts with none.

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/driver/driver.h"
#include "platform/api/window_system.h"
#include "tests/support/sim_fixture.h"

namespace vantor::test {

class SdlTest : public SimTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of our test class ("SdlTest", DefWindowProcA), created and not shown.
  HWND Create(DWORD style, int x, int y, int width, int height, const char* title = "");
  // Created and shown.
  HWND Open(DWORD style, int x, int y, int width, int height, const char* title = "");
  // Every message waiting in the queue now (the driver's events pumped first), removed.
  std::vector<MSG> TakeMessages();
  const platform::DisplayOps& Display() const { return *platform::ActiveDriver().display; }
};

// The pixels a window shows: its window surface (windowed) or its renderer's output (full
// screen), as 0xAARRGGBB, alpha forced to 255.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Shot WindowSurfaceShot(SDL_Window* window);
Shot RendererShot(SDL_Renderer* renderer);
// What a shown window of ours shows, by whichever of the two it uses.
Shot WindowShot(HWND window);

}  // namespace vantor::test
