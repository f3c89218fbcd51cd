// The window stages on the simulated window system: the class, the depth and size checks, the
// measured frame and where the main window lands, showing it, and closing it.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "base/debugger.h"
#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

// Drives the engine's window stages one at a time on a simulated window system and checks the
// status each leaves, the frame size chosen and the window that results. Window() fills in the
// request and runs InitClass and then InitWindow; ShowWin comes after that and uses the show
// command stored by SetInstance. The stages share the global Vantor object and the simulated class
// registry, so a test that starts over calls both Install and ResetEngine first. Later tests close
// the window, run the whole main loop and switch window modes.
class WindowTest : public vantor::test::SimTest {
 protected:
  // SetInstance stores the show command that ShowWin uses later; a test that wants another command
  // calls it again before showing.
  void SetUp() override {
    SimTest::SetUp();
    Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
  }
  // Sets the request fields directly instead of calling Initialize. InitWindow is skipped when
  // InitClass fails, and status then tells which stage stopped. A second call in one test needs a
  // fresh simulation, because registering the class twice is refused.
  bool Window(std::int32_t fullscreen, std::int32_t width, std::int32_t height) {
    Vantor.fullscreenRequest = fullscreen;
    Vantor.requestedWidth = width;
    Vantor.requestedHeight = height;
    return Vantor.InitClass() && Vantor.InitWindow();
  }
};

TEST_F(WindowTest, ClassIsRegisteredOnceWithTheWindowProcedure) {
  EXPECT_TRUE(Vantor.InitClass());
  EXPECT_EQ(Vantor.status, INITCLASS_OK);
  // Creating a window by class name is the proof of registration, and the probe also gives access
  // to the procedure stored for the class.
  HWND probe = CreateWindowExA(0, "Vantor", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(probe, nullptr) << "the class is called Vantor";
  EXPECT_EQ(vantor::platform::FindWindowInfo(probe)->procedure, &WindowProc);
  EXPECT_FALSE(Vantor.InitClass()) << "a second registration is refused";
  EXPECT_EQ(Vantor.status, INITCLASS_FAILED);
}

// One request and the window it must lead to. The frame size is the drawing area, while the outer
// size includes the window's borders and title bar.
struct GeometryCase {
  const char* name;
  std::int32_t fullscreen;
  int screenWidth, screenHeight;
  std::int32_t requestWidth, requestHeight;
  std::int32_t width, height;            // frame size chosen
  int x, y, outerWidth, outerHeight;     // the main window
  DWORD style;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class GeometryTest : public WindowTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, MainWindowIsPlacedFromTheMeasuredFrame) {
  const GeometryCase& c = GetParam();
  vantor::sim::SetScreen(c.screenWidth, c.screenHeight);
  ASSERT_TRUE(Window(c.fullscreen, c.requestWidth, c.requestHeight));
  EXPECT_EQ(Vantor.status, INITWINREAL_OK);
  EXPECT_EQ(Vantor.screenWidth, c.screenWidth);
  EXPECT_EQ(Vantor.screenHeight, c.screenHeight);
  EXPECT_EQ(Vantor.depth, 16);
  EXPECT_EQ(Vantor.width, c.width);
  EXPECT_EQ(Vantor.height, c.height);
  EXPECT_EQ(Vantor.clipLeft, 0);
  EXPECT_EQ(Vantor.clipTop, 0);
  // The clip edges are inclusive, so a width of 800 gives a right edge of 799.
  EXPECT_EQ(Vantor.clipRight, c.width - 1);
  EXPECT_EQ(Vantor.clipBottom, c.height - 1);
  EXPECT_EQ(vantor::sim::CallCount("CreateWindowExA"), 2) << "a temporary window, then the main one";
  const vantor::platform::WindowInfo* info = vantor::platform::FindWindowInfo(Vantor.window);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->x, c.x);
  EXPECT_EQ(info->y, c.y);
  EXPECT_EQ(info->outerWidth, c.outerWidth);
  EXPECT_EQ(info->outerHeight, c.outerHeight);
  EXPECT_EQ(info->style, c.style);
  EXPECT_EQ(info->exStyle, WS_EX_APPWINDOW);
  EXPECT_EQ(info->className, "Vantor");
  EXPECT_EQ(info->title, "");
  EXPECT_FALSE(info->visible) << "shown only by the next stage";
  // The main window reported its client origin as it was made.
  EXPECT_EQ(Vantor.windowX, c.x + info->frameLeft);
  // The engine's window position is that of the client area, so it differs from the outer corner
  // by the frame's left and top parts.
  EXPECT_EQ(Vantor.windowY, c.y + info->frameTop);
}

// The windowed positions equal half the screen minus half the outer size, each halved first and
// rounded down. For 800 x 500 on 1024 x 768 that is 512 - 403 = 109 and 384 - 263 = 121. A window
// as large as the screen therefore starts at -3, -13. A zero or negative side takes the screen's
// length, each side on its own. Full screen keeps the requested size, even beyond the screen, at
// 0, 0 without a frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    ::testing::Values(
        // The frame adds 6 × 27; the main window is the measured outer size, its client area the frame.
        GeometryCase{"Windowed800x500", 0, 1024, 768, 800, 500, 800, 500, 109, 121, 806, 527, WS_SYSMENU},
        GeometryCase{"WindowedOddSize", 0, 1024, 768, 333, 211, 333, 211, 343, 265, 339, 238, WS_SYSMENU},
        GeometryCase{"WindowedWholeScreen", 0, 1024, 768, 1024, 768, 1024, 768, -3, -13, 1030, 795, WS_SYSMENU},
        GeometryCase{"WindowedZeroTakesScreen", 0, 800, 600, 0, 0, 800, 600, -3, -13, 806, 627, WS_SYSMENU},
        GeometryCase{"WindowedNegativeTakesScreen", 0, 800, 600, -5, -1, 800, 600, -3, -13, 806, 627, WS_SYSMENU},
        GeometryCase{"WindowedOneSideZero", 0, 800, 600, 0, 300, 800, 300, -3, 137, 806, 327, WS_SYSMENU},
        GeometryCase{"FullScreen", 1, 1024, 768, 640, 480, 640, 480, 0, 0, 640, 480, WS_POPUP},
        GeometryCase{"FullScreenLargerThanScreen", 1, 800, 600, 1920, 1080, 1920, 1080, 0, 0, 1920, 1080, WS_POPUP}),
    [](const auto& param) { return std::string(param.param.name); });

struct TooLargeCase {
  int width, height;
};
void PrintTo(const TooLargeCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class TooLargeTest : public WindowTest, public ::testing::WithParamInterface<TooLargeCase> {};

// The size is checked before the temporary window is made, hence no creation call at all. The
// cases 801 x 10 and 10 x 601 exceed one side by a single pixel, and INT_MAX x 0 shows that a side
// taken from the screen does not excuse the other.
TEST_P(TooLargeTest, WindowedRequestLargerThanTheScreenMakesNoWindow) {
  vantor::sim::SetScreen(800, 600);
  EXPECT_FALSE(Window(0, GetParam().width, GetParam().height));
  EXPECT_EQ(Vantor.status, REQSIZE_FAILED);
  EXPECT_EQ(vantor::sim::CallCount("CreateWindowExA"), 0);
  EXPECT_EQ(Vantor.window, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooLargeTest,
                         ::testing::Values(TooLargeCase{1024, 768}, TooLargeCase{801, 10}, TooLargeCase{10, 601},
                                           TooLargeCase{INT_MAX, 0}));

TEST_F(WindowTest, HugeFullScreenRequestsAreRefusedWithoutWrappingAround) {
  // Far wider than any window: the temporary window is refused.
  EXPECT_FALSE(Window(1, 40000, 100));
  EXPECT_EQ(Vantor.status, INITWINTEMP_FAILED);

  // A negative width of -2^30 doubles to -2^31, the lowest int: the main window's size is that,
  // computed without wrapping around, and the window system makes it with no size.
  vantor::sim::Install();
  // Installing the simulation again clears its call counts and registered class, and the reset
  // clears the engine's own state. Without both, InitClass would refuse the second registration.
  vantor::detail::ResetEngine();
  EXPECT_TRUE(Window(1, -(1 << 30), 100));
  EXPECT_EQ(Vantor.status, INITWINREAL_OK);
  EXPECT_EQ(vantor::sim::CallCount("CreateWindowExA"), 2);
  const vantor::platform::WindowInfo* lowest = vantor::platform::FindWindowInfo(Vantor.window);
  ASSERT_NE(lowest, nullptr);
  EXPECT_EQ(lowest->outerWidth, 0);

  // Below that the doubled width is no int at all; the main window is refused.
  vantor::sim::Install();
  vantor::detail::ResetEngine();
  // One less than -2^30 doubles to -2147483650, two below the lowest int.
  EXPECT_FALSE(Window(1, -(1 << 30) - 1, 100));
  EXPECT_EQ(Vantor.status, INITWINREAL_FAILED);
  // Only the temporary window was asked for; the main window's size is rejected before its
  // creation call.
  EXPECT_EQ(vantor::sim::CallCount("CreateWindowExA"), 1);

  vantor::sim::Install();
  vantor::detail::ResetEngine();
  EXPECT_FALSE(Window(1, INT_MIN, INT_MIN));
  EXPECT_EQ(Vantor.status, INITWINREAL_FAILED);
  // The right edge is normally width - 1, which would overflow for INT_MIN, so the expected edge
  // stops at that value.
  EXPECT_EQ(Vantor.clipRight, INT_MIN) << "the last column of a size that has none stays at the lowest value";
}

// Nothing here sets active directly: it becomes 1 through the activation message that showing the
// window causes.
TEST_F(WindowTest, ShowWinShowsWithTheEntrysCommand) {
  ASSERT_TRUE(Window(0, 320, 200));
  ASSERT_TRUE(Vantor.ShowWin());
  EXPECT_EQ(Vantor.status, SHOWWIN_OK);
  EXPECT_TRUE(vantor::platform::FindWindowInfo(Vantor.window)->visible);
  EXPECT_EQ(GetForegroundWindow(), Vantor.window);
  EXPECT_EQ(Vantor.active, 1) << "activation arrives while the window is shown";
}

TEST_F(WindowTest, ShowWinWithAHideCommandLeavesTheWindowHidden) {
  Vantor.SetInstance(nullptr, SW_HIDE);
  ASSERT_TRUE(Window(0, 320, 200));
  // ShowWin succeeds although the window stays hidden; without activation, active stays 0, and
  // ViewUpdate would present nothing.
  ASSERT_TRUE(Vantor.ShowWin());
  EXPECT_FALSE(vantor::platform::FindWindowInfo(Vantor.window)->visible);
  EXPECT_EQ(Vantor.active, 0);
}

// --- Closing -------------------------------------------------------------------------------------

TEST_F(WindowTest, CloseDestroysTheWindowAndPostsTheQuit) {
  ASSERT_TRUE(Window(0, 320, 200));
  // The handle is kept in a local so the test can still ask about the window after it has been
  // destroyed.
  HWND window = Vantor.window;
  // SendMessageA returns only after the window procedure has handled the close, so the window is
  // gone by the next check.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(vantor::platform::FindWindowInfo(window), nullptr);
  // The default handling of the same close finds the window gone and does nothing more.
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(DestroyWindow(window));
  MSG message{};
  // A quit message belongs to no window, so the null window filter is needed to find it.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 0u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "one quit for one destroyed window";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheMainLoopWithExitCodeZero) {
  HWND closed = nullptr;
  vantor::test::SetGame([] { Vantor.Initialize(0, 320, 200); },
                        [&closed] {
                          // The close is posted once, in the first frame, and the handle is saved
                          // for the checks after the loop. Posting leaves it to the message loop
                          // to deliver the close after this callback returns.
                          if (closed == nullptr) {
                            closed = Vantor.window;
                            PostMessageA(closed, WM_CLOSE, 0, 0);
                          }
                        });
  vantor::sim::EndLoopAfterFrames(50);  // only a safety net: the close must end the loop first
  // WinMain is called as an ordinary function, so start-up, the loop and the cleanup all run
  // inside the test and its return value is the exit code.
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(vantor::platform::FindWindowInfo(closed), nullptr);
  EXPECT_EQ(vantor::test::RunCalls(), 1) << "the close was handled before another frame ran";
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
  EXPECT_EQ(Vantor.backSurface, nullptr) << "the loop's end cleaned up";
}

}  // namespace

// The window's modes while the game runs go to the driver for a windowed game's main window; a
// game started full screen, or one with no window yet, is not switched.
TEST_F(WindowTest, WindowModesReachTheDriverOnlyForAWindowedGamesShownWindow) {
  using vantor::platform::WindowMode;
  Vantor.SetResizable(true);
  Vantor.SetAltEnterFullScreen(true);
  EXPECT_TRUE(vantor::sim::WindowModeAsked(WindowMode::kResizable)) << "a wish before the window is kept";
  EXPECT_TRUE(vantor::sim::WindowModeAsked(WindowMode::kAltEnter));
  // Unlike the two wishes above, this request is not kept for later: with no window it returns
  // false and the driver hears nothing.
  EXPECT_FALSE(Vantor.SetWindowFullScreen(true)) << "no window yet";
  EXPECT_FALSE(vantor::sim::WindowModeAsked(WindowMode::kFullScreen));

  // The main window made by InitWindow is enough for switching modes; ShowWin is not called in
  // this test.
  ASSERT_TRUE(Window(0, 320, 240));
  EXPECT_TRUE(Vantor.SetWindowFullScreen(true));
  EXPECT_TRUE(Vantor.IsWindowFullScreen());
  // The result is the mode now in effect, not success, so leaving full screen returns false.
  EXPECT_FALSE(Vantor.SetWindowFullScreen(false));
  EXPECT_FALSE(Vantor.IsWindowFullScreen());
  EXPECT_TRUE(Vantor.SetWindowMaximized(true));
  EXPECT_TRUE(vantor::sim::WindowModeAsked(WindowMode::kMaximized));

  vantor::sim::Install();
  vantor::detail::ResetEngine();
  // The window exists this time, so the refusals below come from the full-screen start alone.
  ASSERT_TRUE(Window(1, 640, 480));
  EXPECT_FALSE(Vantor.SetWindowFullScreen(true)) << "full screen from the start is another path";
  EXPECT_FALSE(Vantor.SetWindowMaximized(true));
  EXPECT_FALSE(vantor::sim::WindowModeAsked(WindowMode::kFullScreen));
  EXPECT_FALSE(Vantor.IsWindowFullScreen());
}
