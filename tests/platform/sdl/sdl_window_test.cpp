// Windows, screen metrics, the foreground window and message boxes of the real driver.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_driver.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace vantor::test {
namespace {

using platform::sdl::FindSdlWindow;

// These tests drive the Win32-style calls and then look at the SDL window behind the handle, which
// FindSdlWindow gives once the window has been shown. Create leaves a window unshown, while Open
// returns one that already has its SDL window. Position, size, title, flags and foreground are
// checked through that pair of views, and message boxes through the text captured from standard
// error.
class SdlWindowTest : public SdlTest {};

TEST_F(SdlWindowTest, ScreenIsTheDesktopAtSixteenBits) {
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktop.w);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), desktop.h);
  HDC screen = GetDC(nullptr);
  // The depth is compared with a fixed 16, not with the desktop mode's own format, whereas width
  // and height must follow the desktop.
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
  ReleaseDC(nullptr, screen);
}

TEST_F(SdlWindowTest, AWindowAppearsOnlyWhenShownWithItsClientAreaAndTitle) {
  HWND temporary = Create(WS_SYSMENU, 0, 0, 800, 500);
  HWND window = Create(WS_SYSMENU, 109, 121, 805, 526, "Game");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindSdlWindow(temporary), nullptr);
  EXPECT_EQ(FindSdlWindow(window), nullptr);

  ShowWindow(window, SW_SHOWNORMAL);
  ASSERT_TRUE(UpdateWindow(window));
  const platform::sdl::SdlWindow* record = FindSdlWindow(window);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(FindSdlWindow(temporary), nullptr) << "the never-shown window must stay off the screen";
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(record->window, &x, &y);
  SDL_GetWindowSize(record->window, &width, &height);
  // SDL places the client area, not the outer frame: 3 points in from the left and 24 down from
  // the top. With 3 more at the right and bottom, 805 × 526 leaves 799 × 499.
  EXPECT_EQ(x, 109 + 3);
  EXPECT_EQ(y, 121 + 24);
  EXPECT_EQ(width, 799);
  EXPECT_EQ(height, 499);
  EXPECT_STREQ(SDL_GetWindowTitle(record->window), "Game");
  EXPECT_EQ(SDL_GetWindowFlags(record->window) & SDL_WINDOW_BORDERLESS, 0u);

  HWND popup = Open(WS_POPUP, 0, 0, 320, 200);
  ASSERT_NE(FindSdlWindow(popup), nullptr);
  SDL_GetWindowSize(FindSdlWindow(popup)->window, &width, &height);
  // A popup has no frame to subtract, so its client area keeps the full 320 × 200.
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  EXPECT_NE(SDL_GetWindowFlags(FindSdlWindow(popup)->window) & SDL_WINDOW_BORDERLESS, 0u);
}

TEST_F(SdlWindowTest, AWindowWithoutATitleShowsTheProgramsName) {
  HWND window = Open(WS_SYSMENU, 0, 0, 206, 127, "");
  ASSERT_NE(FindSdlWindow(window), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(FindSdlWindow(window)->window), program_invocation_short_name);
  // Without this, two empty strings would satisfy the comparison above.
  EXPECT_STRNE(program_invocation_short_name, "");
}

TEST_F(SdlWindowTest, HidingAndDestroyingFollowTheWindow) {
  HWND window = Open(WS_SYSMENU, 10, 10, 206, 127);
  SDL_Window* shown = FindSdlWindow(window)->window;
  // The id is taken while the window exists, because the SDL_Window pointer must not be used once
  // DestroyWindow has closed it.
  const Uint32 id = SDL_GetWindowID(shown);
  EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN, 0u);
  ShowWindow(window, SW_HIDE);
  EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_HIDDEN, 0u);
  ShowWindow(window, SW_SHOWNORMAL);
  EXPECT_EQ(FindSdlWindow(window)->window, shown) << "showing again reuses the window";
  EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN, 0u);
  DestroyWindow(window);
  EXPECT_EQ(FindSdlWindow(window), nullptr);
  EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "the SDL window must be closed with ours";
}

TEST_F(SdlWindowTest, TheShownMainWindowIsTheForegroundWithoutAnyoneGivingFocus) {
  // No focus event is pushed anywhere in this test, so the foreground has to follow from showing,
  // hiding and destroying alone.
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  HWND temporary = Create(WS_SYSMENU, 0, 0, 100, 100);
  EXPECT_EQ(GetForegroundWindow(), nullptr) << "a window never shown is not the foreground";
  HWND window = Open(WS_SYSMENU, 0, 0, 100, 100);
  EXPECT_EQ(GetForegroundWindow(), window);
  ShowWindow(window, SW_HIDE);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  DestroyWindow(window);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  (void)temporary;
}

TEST_F(SdlWindowTest, MessageBoxWithoutADisplayWritesToStandardErrorAndReturns) {
  // Capturing starts after the window is open, so that only the message box's output is compared.
  HWND window = Open(WS_SYSMENU, 0, 0, 100, 100);
  ::testing::internal::CaptureStderr();
  const int result = MessageBoxA(window, "Error: LOCK_FAILED", "Vantor", MB_OK);
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0) << "no box was shown";
  EXPECT_EQ(written, "Vantor\nError: LOCK_FAILED\n");
  ::testing::internal::CaptureStderr();
  MessageBoxA(window, "<WinDX::ViewUpdate> Error: Surface Lost", "", MB_OK);
  // An empty title adds no blank line before the text.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "<WinDX::ViewUpdate> Error: Surface Lost\n");
}

}  // namespace
}  // namespace vantor::test
