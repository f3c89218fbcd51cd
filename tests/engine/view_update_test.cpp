// Presenting the frame: the windowed copy, the full-screen flip, and lost surfaces.
#include <gtest/gtest.h>

#include "images/image.h"
#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"
#include "tests/engine/surface_frame.h"

namespace {

using vantor::platform::SurfacePixels;
namespace sim = vantor::sim;

// Draws into the back surface, presents it with ViewUpdate and then reads the simulated screen,
// the recorded presents, the call counts and the message boxes to see what happened. Each test
// begins with MakeFrame, whose last argument chooses the windowed copy (false) or the full-screen
// flip (true). Driver failures and lost surfaces are set up before the call that should meet them.
// A return of 1 also covers cases where nothing reached the screen, so the tests look at the
// presents as well as the result.
class ViewUpdate : public vantor::test::SurfaceFrameTest {
 protected:
  // Writes straight into the surface's 16-bit pixels, row by row, without going through
  // LockBackBuffer or the engine's drawing calls, so a presenting test does not depend on them.
  void PaintBack(std::uint16_t value) {
    const auto pixels = SurfacePixels(Vantor.backSurface);
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) pixels.Row(y)[x] = value;
    }
  }
};

TEST_F(ViewUpdate, WindowedCopiesTheFrameToTheWindowsPlace) {
  MakeFrame(80, 50, false);
  PaintBack(0x07E0);
  Vantor.SetViewPosition(100, 40);
  EXPECT_EQ(Vantor.windowX, 100);
  EXPECT_EQ(Vantor.windowY, 40);
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  ASSERT_EQ(sim::Presents().size(), 1u);
  EXPECT_FALSE(sim::Presents()[0].flip);
  const sim::ScreenImage& screen = sim::Screen();
  // The 80 by 50 frame at (100, 40) ends at 100 + 79 = 179 and 40 + 49 = 89. The two pixels read
  // after these lie one column outside on either side and must stay untouched.
  EXPECT_EQ(screen.At(100, 40), 0x07E0);
  EXPECT_EQ(screen.At(179, 89), 0x07E0);
  EXPECT_EQ(screen.At(99, 40), 0);
  EXPECT_EQ(screen.At(180, 89), 0);
}

TEST_F(ViewUpdate, PresentsNothingWhenInactiveOrInTheBackground) {
  MakeFrame(80, 50, false);
  Vantor.active = 0;
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  Vantor.active = 2;  // only exactly 1 counts as active
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  // With active back at 1, the foreground window is the only condition left that can hold back the
  // copy.
  Vantor.active = 1;
  sim::SetForegroundWindow(reinterpret_cast<HWND>(0x4321));
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_TRUE(sim::Presents().empty());
  EXPECT_EQ(sim::CallCount("IDirectDrawSurface::BltFast"), 0);
}

TEST_F(ViewUpdate, ACopyStillInProgressReturnsZero) {
  MakeFrame(80, 50, false);
  // The failure applies to one call only, so the second FailCall below starts from a working
  // driver.
  sim::FailCall("IDirectDrawSurface::BltFast", DDERR_WASSTILLDRAWING, 1);
  EXPECT_EQ(Vantor.ViewUpdate(), 0);
  EXPECT_TRUE(sim::Presents().empty());
  EXPECT_TRUE(sim::MessageBoxes().empty());
  sim::FailCall("IDirectDrawSurface::BltFast", DDERR_GENERIC, 1);
  EXPECT_EQ(Vantor.ViewUpdate(), 1) << "any other result counts as done";
}

TEST_F(ViewUpdate, LostSurfacesShowTheBoxAndAreRestored) {
  MakeFrame(80, 50, false);
  // The windowed path meets the loss, reports it in a box and restores both surfaces within the
  // same call, which still returns 1.
  sim::LoseSurfaces();
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  ASSERT_EQ(sim::MessageBoxes().size(), 1u);
  const auto& box = sim::MessageBoxes()[0];
  EXPECT_EQ(box.owner, window_);
  EXPECT_EQ(box.text, "<WinDX::ViewUpdate> Error: Surface Lost");
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.style, MB_OK);
  EXPECT_EQ(Vantor.frontSurface->IsLost(), DD_OK);
  EXPECT_EQ(Vantor.backSurface->IsLost(), DD_OK);
  // A successful lock shows that the restored back surface can be drawn on again, beyond merely
  // reporting that it is not lost.
  EXPECT_TRUE(Vantor.LockBackBuffer());
  Vantor.UnlockBackBuffer();
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_EQ(sim::MessageBoxes().size(), 1u) << "restored: the next copy goes through";
  EXPECT_EQ(sim::Presents().size(), 1u);
}

TEST_F(ViewUpdate, AFailedRestoreReturnsZero) {
  MakeFrame(80, 50, false);
  sim::LoseSurfaces();
  sim::FailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, 1);
  EXPECT_EQ(Vantor.ViewUpdate(), 0);
  EXPECT_EQ(sim::CallCount("IDirectDrawSurface::Restore"), 1) << "the back surface is not tried";
}

TEST_F(ViewUpdate, TheFocusComingBackInsideTheBoxDoesNotNest) {
  MakeFrame(80, 50, false);
  std::vector<std::int32_t> nested;
  // The callback runs while the box is still open, so this call enters ViewUpdate a second time
  // before the outer one has returned.
  sim::WhileMessageBoxOpen([&](const sim::MessageBoxRecord&) {
    // Closing the box gives the window the focus back, and its focus message presents again.
    nested.push_back(Vantor.ViewUpdate());
  });
  sim::LoseSurfaces();
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_EQ(nested, std::vector<std::int32_t>{1});
  EXPECT_EQ(sim::MessageBoxes().size(), 1u);
  // The depth counter must be back at zero after the nested calls, or later presents would still
  // look nested.
  EXPECT_EQ(Vantor.library_.viewUpdateDepth, 0);
}

TEST_F(ViewUpdate, FullScreenFlipsAndRestoresSilently) {
  MakeFrame(64, 40, true);
  PaintBack(0x001F);
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  ASSERT_EQ(sim::Presents().size(), 1u);
  EXPECT_TRUE(sim::Presents()[0].flip);
  EXPECT_EQ(sim::Screen().At(10, 10), 0x001F);

  // Only one IsLost answer is forced, so the single Restore counted below belongs to this second
  // present. Unlike the windowed path, full screen opens no box.
  sim::FailCall("IDirectDrawSurface::IsLost", DDERR_SURFACELOST, 1);
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_EQ(sim::CallCount("IDirectDrawSurface::Restore"), 1);
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(ViewUpdate, AMissingSurfaceReturnsOne) {
  MakeFrame(64, 40, false);
  Vantor.frontSurface->Release();
  // The pointer is cleared after the release so that neither ViewUpdate nor later cleanup can
  // reach the released surface through it.
  Vantor.frontSurface = nullptr;
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_TRUE(sim::Presents().empty());
}

TEST_F(ViewUpdate, AWholeFrameAsTheDemoDrawsIt) {
  MakeFrame(160, 100, false);
  Image circle;
  circle.CreateBlank(16, 16, DRAW_MASKED);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Pixels closer than 7 to (8, 8) become red. The corner (0, 0) has a squared distance of
      // 128, so it stays unset and the masked draw leaves the background there.
      if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 49) circle.SetPixel(x, y, 31, 0, 0);
    }
  }
  // A colour other than black goes in first, so the zero read at (0, 0) later proves that
  // ClearScreen wrote the frame.
  PaintBack(0x1234);
  ASSERT_TRUE(Vantor.LockBackBuffer());
  Vantor.ClearScreen();
  EXPECT_EQ(Vantor.DrawMasked(20, 30, &circle), 1);
  EXPECT_EQ(Vantor.DrawMasked(150, 95, &circle), 1);
  Vantor.UnlockBackBuffer();
  Vantor.SetColor(255, 255, 255);
  EXPECT_EQ(Vantor.DrawText(5, 80, "Frame: 1"), 1);
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  const sim::ScreenImage& screen = sim::Screen();
  EXPECT_EQ(screen.At(28, 38), 0xF800);
  EXPECT_EQ(screen.At(20, 30), 0);
  // This is circle pixel (8, 4), as 158 - 150 = 8 and 99 - 95 = 4. Its squared distance is 16, so
  // it is red, and it sits on the frame's last row.
  EXPECT_EQ(screen.At(158, 99), 0xF800) << "clipped at the frame's corner";
  EXPECT_EQ(screen.At(0, 0), 0);
  int white = 0;
  for (int y = 80; y < 96; ++y) {
    for (int x = 0; x < 80; ++x) white += screen.At(x, y) == 0xFFFF;
  }
  // Glyph shapes depend on the font, so the test asks only for more than 40 white pixels in the 80
  // by 16 area around the text.
  EXPECT_GT(white, 40);
}

}  // namespace
