// A whole game on the real driver with SDL's dummy video driver: start-up, frames drawn and
// presented, and the end when the window is closed, as CI runs the library.
#include <gtest/gtest.h>

#include <vector>

#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_driver.h"
#include "tests/platform/sdl/sdl_fixture.h"
#include "tests/support/game_hooks.h"
#include "base/pixel_format.h"

namespace vantor::test {
namespace {

using platform::ExpandPixel;
using platform::sdl::FindSdlWindow;
using vantor::PixelLayout;

class SdlGameTest : public SdlTest, public ::testing::WithParamInterface<int> {};

// Runs a game of 320 × 240 that draws rectangles and text, takes what the window shows and the
// back buffer after the third frame, then closes its window. The result of WinMain.
int RunGame(int fullscreen, Shot& shown, std::vector<std::uint16_t>& frame, int& pitch) {
  int frames = 0;
  SetGame([fullscreen] { Vantor.Initialize(fullscreen, 320, 240); },
          [&] {
            Vantor.LockBackBuffer();
            Vantor.ClearScreen();
            Vantor.FillRectangle(8, 8, 57, 37, 255, 0, 0);
            Vantor.FillRectangle(60, 8, 109, 37, 0, 255, 0);
            Vantor.UnlockBackBuffer();
            Vantor.SetColor(255, 255, 255);
            Vantor.DrawText(8, 100, "Frame: 3");
            Vantor.ViewUpdate();
            if (++frames != 3) return;
            shown = WindowShot(Vantor.GetMainWindow());
            if (Vantor.LockBackBuffer()) {
              pitch = Vantor.GetPitch();
              const std::uint16_t* pixels = Vantor.GetBackBuffer();
              frame.assign(pixels, pixels + pitch / 2 * Vantor.GetHeight());
              Vantor.UnlockBackBuffer();
            }
            PostMessageA(Vantor.GetMainWindow(), WM_CLOSE, 0, 0);
          });
  char commandLine[] = "";
  return WinMain(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1)), nullptr, commandLine, SW_SHOWNORMAL);
}

TEST_P(SdlGameTest, RunsShowsItsFramesAndEndsWhenItsWindowCloses) {
  const bool fullscreen = GetParam() == 1;
  Shot shown;
  std::vector<std::uint16_t> frame;
  int pitch = 0;

  ::testing::internal::CaptureStderr();  // nothing may be reported; a box would go here
  const int exitCode = RunGame(GetParam(), shown, frame, pitch);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  HWND window = Vantor.window;
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(Vantor.GetStatus(), INIT_COMPLETE);
  EXPECT_EQ(FindSdlWindow(window), nullptr) << "the SDL window must close with the game's";
  ASSERT_FALSE(frame.empty());
  ASSERT_FALSE(shown.pixels.empty());
  PixelLayout layout = PixelLayout::k565;
  ASSERT_TRUE(vantor::LayoutOfMasks(displayFormat.redMask, displayFormat.greenMask, displayFormat.blueMask,
                                           layout));

  // Windowed the client area is the frame, 320 × 240, and shows the frame 1:1; full screen the frame is
  // three times its size, centred on the 1024 × 768 desktop.
  const int scale = fullscreen ? 3 : 1;
  const int left = fullscreen ? 32 : 0, top = fullscreen ? 24 : 0;
  ASSERT_EQ(shown.width, fullscreen ? 1024 : 320);
  ASSERT_EQ(shown.height, fullscreen ? 768 : 240);
  int differences = 0;
  for (int y = top; y < top + (fullscreen ? 720 : 240); ++y) {
    for (int x = left; x < left + (fullscreen ? 960 : 320); ++x) {
      const std::uint16_t pixel = frame[static_cast<std::size_t>((y - top) / scale) * (pitch / 2) + (x - left) / scale];
      if (shown.At(x, y) != ExpandPixel(layout, pixel) && differences++ == 0) {
        ADD_FAILURE() << "at " << x << ", " << y << ": 0x" << std::hex << shown.At(x, y) << " instead of 0x"
                      << ExpandPixel(layout, pixel);
      }
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(shown.At(left + 10 * scale, top + 10 * scale), 0xFFFF0000u);
  EXPECT_EQ(shown.At(left + 70 * scale, top + 10 * scale), 0xFF00FF00u);
  int white = 0;
  for (int y = 100; y < 116; ++y) {
    for (int x = 8; x < 80; ++x) white += shown.At(left + x * scale, top + y * scale) == 0xFFFFFFFFu;
  }
  EXPECT_GT(white, 20) << "the text is missing";
}

INSTANTIATE_TEST_SUITE_P(Modes, SdlGameTest, ::testing::Values(0, 1),
                         [](const auto& p) { return p.param == 1 ? "FullScreen" : "Windowed"; });

}  // namespace
}  // namespace vantor::test
