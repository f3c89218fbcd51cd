// The driver table: empty entries filled with neutral ones, the registry by name, the list of
// calls a driver may fail.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/api/ddraw.h"
#include "platform/driver/driver.h"
#include "platform/audio/sound_driver.h"
#include "platform/api/window_system.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace platform = vantor::platform;

class DriverTableTest : public vantor::test::SimTest {};

// A driver that gives nothing but its name still runs a window and a windowed frame: every entry
// the core calls is there and does the neutral thing.
TEST_F(DriverTableTest, AnEmptyDriverIsCompletedWithNeutralEntries) {
  static const platform::Driver empty{.name = "sdl"};
  platform::SetDriver(&empty);
  const platform::Driver& active = platform::ActiveDriver();
  EXPECT_STREQ(active.name, "sdl");
  std::int32_t result = 7;
  EXPECT_FALSE(active.callFails("CreateWindowExA", result));
  EXPECT_EQ(result, 7);
  int width = 0, height = 0;
  active.window->screenSize(width, height);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  EXPECT_EQ(active.window->screenDepth(), 16);
  EXPECT_EQ(active.window->messageBox(nullptr, "text", "caption", 0), 0);
  std::uint32_t red = 0, green = 0, blue = 0;
  active.display->pixelLayout(red, green, blue);
  EXPECT_EQ(red, 0xF800u);
  EXPECT_EQ(green, 0x07E0u);
  EXPECT_EQ(blue, 0x001Fu);
  std::uint32_t rate = 0;
  EXPECT_FALSE(active.sound->openDevice(rate));

  WNDCLASSA cls{};
  cls.lpfnWndProc = DefWindowProcA;
  cls.lpszClassName = "Empty";
  ASSERT_NE(RegisterClassA(&cls), 0);
  HWND window = CreateWindowExA(0, "Empty", "", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  IDirectDraw* draw = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &draw, nullptr), DD_OK);
  ASSERT_EQ(draw->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescriptionSize;
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(draw->CreateSurface(&description, &primary, nullptr), DD_OK);
  description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = 16;
  description.dwHeight = 8;
  IDirectDrawSurface* frame = nullptr;
  ASSERT_EQ(draw->CreateSurface(&description, &frame, nullptr), DD_OK);
  EXPECT_EQ(primary->BltFast(0, 0, frame, nullptr, DDBLTFAST_WAIT), DD_OK);
  frame->Release();
  primary->Release();
  draw->Release();
  DestroyWindow(window);
}

// The registry is open: the build's list registered sdl (the tests' entry does what the program's
// does), the fixture registered sim, and any other named driver may join.
TEST_F(DriverTableTest, DriversAreRegisteredAndFoundByName) {
  ASSERT_NE(platform::FindDriver("sim"), nullptr);
  EXPECT_STREQ(platform::FindDriver("sim")->name, "sim");
  ASSERT_NE(platform::FindDriver("sdl"), nullptr);
  EXPECT_EQ(platform::DriverNames().front(), "sdl");
  EXPECT_EQ(platform::FindDriver("nonesuch"), nullptr);
  EXPECT_FALSE(platform::UseDriver("nonesuch"));

  static const platform::Driver nameless{};
  static const platform::Driver emptyName{.name = ""};
  EXPECT_FALSE(platform::RegisterDriver(nullptr));
  EXPECT_FALSE(platform::RegisterDriver(&nameless));
  EXPECT_FALSE(platform::RegisterDriver(&emptyName));

  static const platform::Driver stranger{.name = "stranger"};
  EXPECT_TRUE(platform::RegisterDriver(&stranger));
  ASSERT_NE(platform::FindDriver("stranger"), nullptr);
  EXPECT_TRUE(platform::FindDriver("stranger")->available());  // an empty probe: always available
  EXPECT_TRUE(platform::UseDriver("stranger"));
  EXPECT_STREQ(platform::ActiveDriver().name, "stranger");
  EXPECT_TRUE(platform::UseDriver("sim"));
  EXPECT_STREQ(platform::ActiveDriver().name, "sim");
}

// A test may wrap the active table: the copy SetDriver keeps is of the wrapper, and the entries
// it did not change still reach the wrapped driver.
TEST_F(DriverTableTest, AWrapperOfTheActiveDriverTakesItsPlace) {
  static platform::Driver wrapper{};
  wrapper = platform::ActiveDriver();
  wrapper.callFails = [](std::string_view call, std::int32_t& result) {
    result = 99;
    return call == "ShowWindow";
  };
  platform::SetDriver(&wrapper);
  std::int32_t result = 0;
  EXPECT_TRUE(platform::CallFails("ShowWindow", result));
  EXPECT_EQ(result, 99);
  EXPECT_FALSE(platform::CallFails("UpdateWindow", result));
  int width = 0, height = 0;
  vantor::sim::SetScreen(800, 600, 16);
  platform::ActiveDriver().window->screenSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
}

// Every call in the list can be made to fail on the simulated driver, and only those.
TEST_F(DriverTableTest, EveryListedCallCanFailAndNoOtherName) {
  for (std::string_view call : platform::kFallibleCalls) {
    SCOPED_TRACE(std::string(call));
    vantor::sim::FailCall(std::string(call), -5, 1);
    std::int32_t result = 0;
    EXPECT_TRUE(platform::ActiveDriver().callFails(call, result));
    EXPECT_EQ(result, -5);
    EXPECT_FALSE(platform::ActiveDriver().callFails(call, result));  // once only
    EXPECT_EQ(vantor::sim::CallCount(call), 2);
  }
  EXPECT_THROW(vantor::sim::FailCall("CreateWindowEx", -5), std::invalid_argument);
  EXPECT_THROW(vantor::sim::FailCall("IDirectDrawSurface::Lok", -5), std::invalid_argument);
}

}  // namespace
