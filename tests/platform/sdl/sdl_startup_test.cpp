// The start call on the real driver with SDL's dummy video and audio drivers: both modes start
// completely, a frame can be drawn and presented, and everything is released at the end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"
#include "platform/driver/driver.h"
#include "platform/sdl/sdl_driver.h"
#include "tests/support/sim_fixture.h"

namespace {

class SdlStartupTest : public vantor::test::SimTest, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  void SetUp() override {
    // Set here as well as in the test's environment: the environment property of discovered
    // tests keeps only its first entry, and the audio device needs the second.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SimTest::SetUp();
    vantor::platform::SetDriver(nullptr);
    ASSERT_STREQ(vantor::platform::ActiveDriver().name, "sdl");
    Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
  }
  void TearDown() override {
    Vantor.CleanUp();
    vantor::platform::sdl::CloseAllSdlWindows();
    SimTest::TearDown();
  }
};

TEST_P(SdlStartupTest, StartsCompletelyAndPresentsAFrame) {
  ASSERT_TRUE(Vantor.Initialize(GetParam(), 320, 200)) << "status " << Vantor.status;
  EXPECT_EQ(Vantor.status, INIT_COMPLETE);
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
  EXPECT_EQ(Vantor.height, 200);
  EXPECT_GE(Vantor.width, 320);
  EXPECT_TRUE(Vantor.soundReady);
  ASSERT_TRUE(Vantor.LockBackBuffer());
  Vantor.ClearScreen();
  Vantor.UnlockBackBuffer();
  EXPECT_EQ(Vantor.DrawText(10, 10, "frame"), 1);
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  Vantor.CleanUp();
  EXPECT_EQ(vantor::platform::LiveSurfaceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SdlStartupTest, ::testing::Values(0, 1),
                         [](const auto& param) { return std::string(param.param == 1 ? "FullScreen" : "Windowed"); });

}  // namespace
