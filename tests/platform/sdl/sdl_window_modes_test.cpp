// A windowed game's window in other sizes than its frame, on SDL's dummy video driver: resized,
// covering the screen and back, Alt+Enter; the client area shown scaled with black bars, and the
// mouse given in frame points.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/api/window_info.h"
#include "platform/pixels/frame_fit.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_driver.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace vantor::test {
namespace {

using platform::ExpandPixel;
using platform::WindowMode;
using platform::sdl::FindSdlWindow;

class SdlWindowModesTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    window_ = Open(WS_SYSMENU, 100, 50, 326, 267);  // client 320 × 240 at (103, 74)
    ASSERT_NE(window_, nullptr);
    const platform::WindowInfo* info = platform::FindWindowInfo(window_);
    ASSERT_EQ(info->clientWidth, 320);
    ASSERT_EQ(info->clientHeight, 240);
    record_ = FindSdlWindow(window_);
    TakeMessages();
  }
  void TearDown() override {
    ops().setWindowMode(nullptr, WindowMode::kResizable, false);
    ops().setWindowMode(nullptr, WindowMode::kAltEnter, false);
    SdlTest::TearDown();
  }
  const platform::WindowOps& ops() const { return *platform::ActiveDriver().window; }

  void Resize(int width, int height) {
    SDL_SetWindowSize(record_->window, width, height);
    TakeMessages();  // the size change is handled as the events are pumped
  }
  // The frame as ViewUpdate presents it: the back buffer copied to the client area.
  void Present() {
    Display().presentDirect(window_, frame_.buffer, 0, 0, RECT{103, 74, 103 + 320, 74 + 240}, nullptr);
  }
  // Checks that the window shows the frame scaled into `at`, black around it.
  void ExpectShown(const SDL_Rect& at) {
    const Shot shot = WindowShot(window_);
    ASSERT_GT(shot.width, 0);
    int wrong = 0;
    for (int y = 0; y < shot.height && wrong < 5; ++y) {
      for (int x = 0; x < shot.width && wrong < 5; ++x) {
        const bool inside = x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h;
        const std::uint32_t expected =
            inside ? ExpandPixel(PixelLayout::k565, frame_.At((x - at.x) * 320 / at.w, (y - at.y) * 240 / at.h))
                   : 0xFF000000u;
        if (shot.At(x, y) != expected) {
          ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << shot.At(x, y) << " for " << expected;
          ++wrong;
        }
      }
    }
  }
  LPARAM MouseAt(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(record_->window);
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    for (const MSG& message : TakeMessages()) {
      if (message.message == WM_MOUSEMOVE) return message.lParam;
    }
    ADD_FAILURE() << "no mouse move";
    return 0;
  }

  HWND window_ = nullptr;
  platform::sdl::SdlWindow* record_ = nullptr;
  Picture frame_{320, 240, PixelLayout::k565};
};

TEST_F(SdlWindowModesTest, AResizedWindowShowsTheFrameByWholeMultiplesAndTheMouseInFramePoints) {
  // (The dummy video driver keeps no resizable flag on a window made before; the wish stands.)
  EXPECT_TRUE(ops().setWindowMode(window_, WindowMode::kResizable, true));
  EXPECT_TRUE(ops().windowModeOn(window_, WindowMode::kResizable));

  Resize(700, 500);  // twice the frame fits: 640 × 480 at (30, 10)
  EXPECT_TRUE(record_->modes.scaled);
  Present();
  ExpectShown(SDL_Rect{30, 10, 640, 480});
  EXPECT_EQ(MouseAt(30 + 2 * 5 + 1, 10 + 2 * 7), MAKELPARAM(5, 7));
  EXPECT_EQ(MouseAt(700 - 1, 500 - 1), MAKELPARAM(334, 244)) << "a point on a bar lies outside the frame";

  Resize(320, 240);  // back to the frame's size: shown as it is
  EXPECT_FALSE(record_->modes.scaled);
  Present();
  ExpectShown(SDL_Rect{0, 0, 320, 240});
  EXPECT_EQ(MouseAt(5, 7), MAKELPARAM(5, 7));
}

TEST_F(SdlWindowModesTest, AWindowSmallerThanTheFrameShowsItShrunkAndOnePixelStillWorks) {
  ops().setWindowMode(window_, WindowMode::kResizable, true);
  Resize(200, 100);  // the height decides: 133 × 100 at (33, 0)
  Present();
  ExpectShown(SDL_Rect{33, 0, 133, 100});
  Resize(1, 1);
  Present();
  ExpectShown(SDL_Rect{0, 0, 1, 1});
  EXPECT_EQ(MouseAt(0, 0), MAKELPARAM(0, 0));
}

TEST_F(SdlWindowModesTest, AVeryLargeWindowIsPlacedWithoutOverflowing) {
  ops().setWindowMode(window_, WindowMode::kResizable, true);
  Resize(10000, 10000);
  int width = 0, height = 0;
  SDL_GetWindowSize(record_->window, &width, &height);
  const platform::FitRect fit = platform::FitFrame(320, 240, width, height);
  EXPECT_EQ(record_->frameRect.w, fit.width);
  EXPECT_EQ(record_->frameRect.h, fit.height);
  Present();
  EXPECT_EQ(MouseAt(fit.x + fit.width - 1, fit.y + fit.height - 1), MAKELPARAM(319, 239));
}

TEST_F(SdlWindowModesTest, FullScreenAndBackAndAltEnter) {
  EXPECT_TRUE(ops().setWindowMode(window_, WindowMode::kFullScreen, true));
  EXPECT_TRUE(ops().windowModeOn(window_, WindowMode::kFullScreen));
  int width = 0, height = 0;
  SDL_GetWindowSize(record_->window, &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  Present();
  ExpectShown(SDL_Rect{32, 24, 960, 720});

  EXPECT_FALSE(ops().setWindowMode(window_, WindowMode::kFullScreen, false));
  SDL_GetWindowSize(record_->window, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_FALSE(record_->modes.scaled);

  // Alt+Enter switches only once the game turns it on, and is no key of the game's then.
  auto altEnter = [&] {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(record_->window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
    int keys = 0;
    for (const MSG& message : TakeMessages()) keys += message.message == WM_KEYDOWN;
    return keys;
  };
  EXPECT_EQ(altEnter(), 1);
  EXPECT_FALSE(ops().windowModeOn(window_, WindowMode::kFullScreen));
  ops().setWindowMode(nullptr, WindowMode::kAltEnter, true);
  EXPECT_EQ(altEnter(), 0);
  EXPECT_TRUE(ops().windowModeOn(window_, WindowMode::kFullScreen));
  EXPECT_EQ(altEnter(), 0);
  EXPECT_FALSE(ops().windowModeOn(window_, WindowMode::kFullScreen));
}

TEST_F(SdlWindowModesTest, AResizableWishMadeBeforeTheWindowIsShownIsKept) {
  ops().setWindowMode(nullptr, WindowMode::kResizable, true);
  HWND later = Open(WS_SYSMENU, 0, 0, 200, 150);
  ASSERT_NE(FindSdlWindow(later), nullptr);
  EXPECT_NE(SDL_GetWindowFlags(FindSdlWindow(later)->window) & SDL_WINDOW_RESIZABLE, 0u);
}

}  // namespace
}  // namespace vantor::test
