// A started game's frames reaching the simulated screen through the display objects: the
// windowed copy at the client area's position, the full-screen flip, and lost surfaces.
#include <gtest/gtest.h>

#include <string>

#include "base/debugger.h"
#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "platform/sim/sim.h"
#include "platform/api/window_system.h"
#include "tests/support/sim_fixture.h"
#include "base/pixel_format.h"
#include "base/vector_level.h"

namespace {

using vantor::sim::PixelLayout;

// Draws single pixels into the back buffer, presents them with ViewUpdate and looks for them on
// the simulated screen. Each test calls Initialize itself, because mode and size differ, and
// anything that affects the start, such as the pixel layout or the vector level, has to be set
// before that. PresentPixel keeps the order a frame needs: lock, write, unlock, then present.
// Other tests lose the surfaces or ask for text during a lock, and check what is reported and that
// drawing works afterwards.
class PresentTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::detail::LimitVectorLevel(vantor::detail::VectorLevel::kSse2);  // the start's last log line says sse2
    Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
  }
  void TearDown() override {
    // The limit outlasts the test, so it is raised to the highest level again for the tests that
    // follow.
    vantor::detail::LimitVectorLevel(vantor::detail::VectorLevel::kAvx512);
    SimTest::TearDown();
  }
  // Draws one pixel into the back buffer and presents the frame.
  std::int32_t PresentPixel(int x, int y, std::uint16_t value) {
    EXPECT_TRUE(Vantor.LockBackBuffer());
    // rowOffset counts bytes while the buffer is indexed in 16-bit pixels, hence the division by
    // 2: an offset of 1600 bytes is 800 pixels.
    Vantor.backBuffer[Vantor.rowOffset[static_cast<std::size_t>(y)] / 2 + x] = value;
    Vantor.UnlockBackBuffer();
    return Vantor.ViewUpdate();
  }
};

TEST_F(PresentTest, WindowedFrameLandsUnderTheClientArea) {
  ASSERT_TRUE(Vantor.Initialize(0, 800, 500));
  // The view is centred across the screen: (1024 - 800) / 2 = 112.
  ASSERT_EQ(Vantor.windowX, 112);
  ASSERT_EQ(Vantor.windowY, 145);
  EXPECT_EQ(PresentPixel(10, 20, 0xF800), 1);
  const auto& screen = vantor::sim::Screen();
  ASSERT_EQ(screen.width, 1024);
  ASSERT_EQ(screen.height, 768);
  EXPECT_EQ(screen.At(112 + 10, 145 + 20), 0xF800);
  // The neighbouring pixel stays black, so the copy was neither shifted nor smeared.
  EXPECT_EQ(screen.At(112 + 11, 145 + 20), 0);
  const auto& last = vantor::sim::Presents().back();
  EXPECT_FALSE(last.flip);
  EXPECT_EQ(last.window, Vantor.window);
  EXPECT_EQ(last.area.left, 112);
  EXPECT_EQ(last.area.top, 145);
  EXPECT_EQ(last.area.right, 912);
  EXPECT_EQ(last.area.bottom, 645);
}

TEST_F(PresentTest, WindowedFrameOffTheScreenEdgeIsClipped) {
  ASSERT_TRUE(Vantor.Initialize(0, 800, 500));
  // Puts the view partly off the left and bottom edges. The right edge is -50 + 800 = 750, the
  // bottom 600 + 500 = 1100 is cut to 768, and view pixel (60, 5) lands at (10, 605).
  Vantor.SetViewPosition(-50, 600);
  EXPECT_EQ(PresentPixel(60, 5, 0x001F), 1);
  EXPECT_EQ(vantor::sim::Screen().At(10, 605), 0x001F);
  const auto& last = vantor::sim::Presents().back();
  EXPECT_EQ(last.area.left, 0);
  EXPECT_EQ(last.area.top, 600);
  EXPECT_EQ(last.area.right, 750);
  EXPECT_EQ(last.area.bottom, 768);
}

class FullScreenPresentTest : public PresentTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(FullScreenPresentTest, FlipShowsTheFrameJustDrawn) {
  vantor::sim::SetPixelLayout(GetParam());
  ASSERT_TRUE(Vantor.Initialize(1, 320, 200));
  // Taking the colour from the display's own mask lets one test serve both layouts: full red is
  // 0xF800 in 565 and 0x7C00 in 555.
  const std::uint16_t red = static_cast<std::uint16_t>(displayFormat.redMask);
  EXPECT_EQ(PresentPixel(10, 20, red), 1);
  EXPECT_EQ(vantor::sim::Screen().width, 320);
  EXPECT_EQ(vantor::sim::Screen().At(10, 20), red);
  EXPECT_TRUE(vantor::sim::Presents().back().flip);
  // The first pixel is not drawn again, so it would still be visible if the flip had shown the
  // same buffer twice.
  EXPECT_EQ(PresentPixel(11, 20, red), 1);
  EXPECT_EQ(vantor::sim::Screen().At(11, 20), red);
  EXPECT_EQ(vantor::sim::Screen().At(10, 20), 0) << "the second frame is the other buffer";
}

INSTANTIATE_TEST_SUITE_P(Layouts, FullScreenPresentTest, ::testing::Values(PixelLayout::k565, PixelLayout::k555),
                         [](const auto& param) { return std::string(param.param == PixelLayout::k565 ? "565" : "555"); });

TEST_F(PresentTest, WindowedLostSurfacesAreReportedAndRestored) {
  ASSERT_TRUE(Vantor.Initialize(0, 320, 200));
  vantor::sim::LoseSurfaces();
  // The call still returns 1: it reports the loss in one box and restores both surfaces before it
  // returns.
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(vantor::sim::MessageBoxes()[0].text, "<WinDX::ViewUpdate> Error: Surface Lost");
  EXPECT_EQ(Vantor.frontSurface->IsLost(), DD_OK);
  EXPECT_EQ(Vantor.backSurface->IsLost(), DD_OK);
  EXPECT_EQ(PresentPixel(0, 0, 0x1234), 1);
  // Still the one box from the loss, so a frame after the restore reports nothing new.
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 1u);
}

TEST_F(PresentTest, FullScreenLostSurfacesAreRestoredSilently) {
  ASSERT_TRUE(Vantor.Initialize(1, 320, 200));
  vantor::sim::LoseSurfaces();
  // Full screen mends the loss in the same call as windowed mode does, but without a box.
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
  EXPECT_EQ(Vantor.backSurface->IsLost(), DD_OK) << "the chain comes back as a whole";
  EXPECT_EQ(PresentPixel(3, 3, 0x0F0F), 1);
  EXPECT_EQ(vantor::sim::Screen().At(3, 3), 0x0F0F);
}

TEST_F(PresentTest, TextWhileTheBackBufferIsLockedGetsNoDeviceContext) {
  ASSERT_TRUE(Vantor.Initialize(0, 320, 200));
  ASSERT_TRUE(Vantor.LockBackBuffer());
  // A locked surface gives out no device context, so the text is refused with 0 and one log line.
  EXPECT_EQ(Vantor.DrawText(0, 0, "x"), 0);
  // The whole log is compared: six lines from the start, then the one from DrawText. The sse2 line
  // matches only because SetUp limits the vector level.
  EXPECT_EQ(DebugText(), "WindowsDX: Initialization started.\n  WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n  "
                         "WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n  WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n  "
                         "WindowsDX: Initialization finished OK.\n  WindowsDX: Vector kernels sse2.\n  "
                         "WinDX::DrawText: Unable to get device context handle.\n  ");
  Vantor.UnlockBackBuffer();
  // The same call works once the lock is gone, so the refusal leaves nothing behind.
  EXPECT_EQ(Vantor.DrawText(0, 0, "x"), 1);
}

}  // namespace
