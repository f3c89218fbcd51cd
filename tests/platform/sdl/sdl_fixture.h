#pragma once
// Tests of the real driver on SDL's dummy video driver: the simulated driver's fixture (scratch
// directory, fresh engine and debug log), then the real driver in its place, and every SDL window
// closed at the end so that the next test starts with none.

#include <SDL.h>

#include <functional>
#include <vector>

#include "base/pixel_layout.h"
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

// A 16-bit picture in memory with a pattern that reaches every field value.
struct Picture {
  std::vector<std::uint16_t> pixels;
  platform::PixelBuffer buffer;
  Picture(int width, int height, vantor::PixelLayout layout, int padding = 0) {
    pixels.resize(static_cast<std::size_t>(width + padding) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[y * (width + padding) + x] = static_cast<std::uint16_t>(x * 7 + y * 131);
    }
    buffer.pixels = pixels.data();
    buffer.width = width;
    buffer.height = height;
    buffer.pitch = (width + padding) * 2;
    buffer.redMask = layout == vantor::PixelLayout::k565 ? 0xF800 : 0x7C00;
    buffer.greenMask = layout == vantor::PixelLayout::k565 ? 0x07E0 : 0x03E0;
    buffer.blueMask = 0x001F;
  }
  std::uint16_t At(int x, int y) const { return buffer.Row(y)[x]; }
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
