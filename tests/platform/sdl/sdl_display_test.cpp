// The real driver's display: exact pixels in a window and full screen, scaling, layouts, loss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "platform/pixels/frame_hash.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_driver.h"
#include "tests/platform/pixels/hash_model.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace vantor::test {
namespace {

using platform::PixelBuffer;
using platform::ExpandPixel;
using platform::sdl::FindSdlWindow;
using vantor::PixelLayout;

// The hash of `width` × `height` pixels of `buffer` from (x, y), row by row, by the hash's rule
// written out in the test: what a present of that rectangle must leave in its frame hash,
// whatever the driver shows of it.
std::uint64_t WholeHash(const PixelBuffer& buffer, int x, int y, int width, int height) {
  // The pointer starts at column x inside row y while the step between rows stays the buffer's own
  // pitch, so the columns beside the rectangle are left out of the hash.
  return ModelHash(buffer.Row(y) + x, buffer.pitch, width, height);
}

// Runs in a window, once with 565 and once with 555 pixels, so each expected colour has to go
// through ExpandPixel with the layout under test.
class SdlDisplayTest : public SdlTest, public ::testing::WithParamInterface<PixelLayout> {};

// Full screen by each of the two paths (renderer, window surface), in each layout.
class SdlFullScreenTest : public SdlTest,
                          public ::testing::WithParamInterface<std::tuple<PixelLayout, const char*>> {
 protected:
  // The path is forced before a test opens its window, because setDisplayMode reads the variable
  // when it picks between renderer and surface.
  void SetUp() override {
    SdlTest::SetUp();
    setenv("VANTOR_FULLSCREEN_PATH", std::get<1>(GetParam()), 1);
  }
  // The environment belongs to the process, so a path left set here would override the driver's
  // own choice in tests that run later.
  void TearDown() override {
    unsetenv("VANTOR_FULLSCREEN_PATH");
    SdlTest::TearDown();
  }
  // Tells the paths apart by the window record: the renderer path leaves a renderer in it, the
  // surface path leaves null. It means something only after setDisplayMode has succeeded. The
  // parameter is turned into a std::string because comparing two const char* would compare
  // addresses.
  void ExpectPath(HWND window) {
    const bool renderer = std::string(std::get<1>(GetParam())) == "renderer";
    EXPECT_EQ(FindSdlWindow(window)->renderer != nullptr, renderer);
  }
};

TEST_P(SdlDisplayTest, TheWindowShowsThePartOfTheScreenUnderItsClientArea) {
  const PixelLayout layout = GetParam();
  HWND window = Open(WS_SYSMENU, 100, 50, 326, 227);  // client 320 × 200 at (103, 74)
  Picture screen(1024, 768, layout);
  Display().presentScreen(window, screen.buffer, RECT{0, 0, 1024, 768}, nullptr);
  Shot shot = WindowSurfaceShot(FindSdlWindow(window)->window);
  // The size is asserted before the loops so that they cannot read past the shot.
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(shot.At(x, y), ExpandPixel(layout, screen.At(103 + x, 74 + y))) << "at " << x << ", " << y;
    }
  }

  // Only the changed area is copied again.
  for (auto& pixel : screen.pixels) pixel = 0xFFFF;
  // The whole buffer is white by now, but only screen columns 110 to 119 and rows 80 to 89 are
  // presented; right and bottom are exclusive. In client coordinates, less (103, 74), that is (7,
  // 6) to (16, 15), the two corners checked for white below.
  Display().presentScreen(window, screen.buffer, RECT{110, 80, 120, 90}, nullptr);
  shot = WindowSurfaceShot(FindSdlWindow(window)->window);
  EXPECT_EQ(shot.At(7, 6), 0xFFFFFFFFu);
  EXPECT_EQ(shot.At(16, 15), 0xFFFFFFFFu);
  // One pixel right of the area the old picture must remain. Its buffer has been overwritten, so
  // the old value is worked out from the fill pattern: client (17, 15) is screen (120, 89), giving
  // 840 + 11659 = 12499.
  EXPECT_EQ(shot.At(17, 15), ExpandPixel(layout, static_cast<std::uint16_t>(120 * 7 + 89 * 131)));
  EXPECT_EQ(shot.At(6, 6), ExpandPixel(layout, static_cast<std::uint16_t>(109 * 7 + 80 * 131)));
}

TEST_P(SdlDisplayTest, ACopyOntoTheScreenIsShownStraightFromItsSource) {
  const PixelLayout layout = GetParam();
  HWND window = Open(WS_SYSMENU, 100, 50, 326, 227);  // client 320 × 200 at (103, 74)
  Picture white(1024, 768, layout);
  for (auto& pixel : white.pixels) pixel = 0xFFFF;
  // White goes over the whole client area first, so that pixels the copy does not reach have a
  // known value.
  Display().presentScreen(window, white.buffer, RECT{0, 0, 1024, 768}, nullptr);

  // Source pixel (5, 7) lands at screen point (90, 60): the copy covers the client area's
  // top-left part and runs past its left and top edges.
  Picture frame(400, 300, layout, 3);
  // The area is 300 × 200, and 287 × 186 of it falls in the client area, up to screen column 389
  // and row 259. Client pixel (0, 0) is screen (103, 74), which shows source pixel (5 + 13, 7 +
  // 14) = (18, 21).
  const RECT area{90, 60, 390, 260};
  Display().presentDirect(window, frame.buffer, 5, 7, area, nullptr);
  const Shot shot = WindowSurfaceShot(FindSdlWindow(window)->window);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int screenX = 103 + x, screenY = 74 + y;
      // Left and top need no test: the client area starts at (103, 74), already past the copy's
      // corner at (90, 60).
      const bool inside = screenX < area.right && screenY < area.bottom;
      const std::uint32_t expected =
          inside ? ExpandPixel(layout, frame.At(5 + screenX - 90, 7 + screenY - 60)) : 0xFFFFFFFFu;
      ASSERT_EQ(shot.At(x, y), expected) << "at " << x << ", " << y;
    }
  }
}

// A windowed present hashes the rectangle it was given, whole: the expansion folds the rows it
// expands whole, and what lies outside the client area is folded all the same.
TEST_P(SdlDisplayTest, APresentHashesTheWholeRectangleWhateverTheWindowShows) {
  const PixelLayout layout = GetParam();
  HWND window = Open(WS_SYSMENU, 100, 50, 326, 227);  // client 320 × 200 at (103, 74)
  Picture screen(1024, 768, layout);
  Picture frame(400, 300, layout, 3);
  // The buffer is held by reference, so the pictures must outlive the table of cases.
  struct Case {
    const char* name;
    const PixelBuffer& buffer;
    int x, y, width, height;  // the rectangle presented, in the buffer
    bool direct;
    RECT area;                // on the screen
    int foldedByExpansion;
  };
  // Rows count as folded by the expansion only when they are expanded from end to end. The first
  // case shows all 320 columns of its 200 rows. The other two show 320 of 1024 and 287 of 300
  // columns, so no row is complete and the count stays 0.
  const Case cases[] = {
      {"the client area exactly", screen.buffer, 103, 74, 320, 200, false, RECT{103, 74, 423, 274}, 200},
      {"the whole screen", screen.buffer, 0, 0, 1024, 768, false, RECT{0, 0, 1024, 768}, 0},
      {"a copy past the client's edges", frame.buffer, 5, 7, 300, 200, true, RECT{90, 60, 390, 260}, 0},
  };
  for (const Case& c : cases) {
    platform::FrameHash hash(c.buffer.Row(c.y) + c.x, c.buffer.pitch, c.width, c.height);
    if (c.direct) {
      EXPECT_TRUE(Display().presentDirect(window, c.buffer, c.x, c.y, c.area, &hash)) << c.name;
    } else {
      Display().presentScreen(window, c.buffer, c.area, &hash);
    }
    EXPECT_EQ(hash.folded, c.foldedByExpansion) << c.name;
    // Where the count is 0, the full hash must still come out of Finish, including pixels that
    // never reached the window.
    EXPECT_EQ(hash.Finish(), WholeHash(c.buffer, c.x, c.y, c.width, c.height)) << c.name;
  }
}

// Full screen, the hash is the frame's whatever the scale: a frame scaled up has every row folded
// by the expansion, one scaled down has the rows it skips folded without expanding.
TEST_P(SdlFullScreenTest, APresentHashesTheWholeFrameAtAnyScale) {
  const PixelLayout layout = std::get<0>(GetParam());
  // On the 1024 × 768 display the first size is scaled up three times and the second down to 1024
  // × 640, so both ways of scaling are hashed.
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{1280, 800}}) {
    HWND window = Open(WS_POPUP, 0, 0, width - 1, height - 1);
    ASSERT_TRUE(Display().setDisplayMode(window, width, height, 16));
    Picture frame(width, height, layout, 3);
    platform::FrameHash hash(frame.buffer.pixels, frame.buffer.pitch, width, height);
    Display().presentFlip(window, frame.buffer, &hash);
    // Scaled down, 800 rows go into 640 and some are never expanded, so the count is checked only
    // for the frame that fits. The hash below must match in both cases.
    if (width <= 1024) {
      EXPECT_EQ(hash.folded, height) << width << " x " << height;
    }
    EXPECT_EQ(hash.Finish(), WholeHash(frame.buffer, 0, 0, width, height)) << width << " x " << height;
    DestroyWindow(window);
  }
}

TEST_P(SdlFullScreenTest, ScalesByWholeMultiplesWhenTheFrameFits) {
  const PixelLayout layout = std::get<0>(GetParam());
  HWND window = Open(WS_POPUP, 0, 0, 319, 199);
  ASSERT_TRUE(Display().setDisplayMode(window, 320, 200, 16));
  const platform::sdl::SdlWindow* record = FindSdlWindow(window);
  ASSERT_NE(record, nullptr);
  ExpectPath(window);
  // The window takes the size of the display, not of the 320 × 200 mode; the driver does the
  // scaling inside it.
  int width = 0, height = 0;
  SDL_GetWindowSize(record->window, &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);

  Picture frame(320, 200, layout, 3);
  Display().presentFlip(window, frame.buffer, nullptr);
  // The shot is taken after this frame, so the black bars it shows must have survived from the
  // first one.
  Display().presentFlip(window, frame.buffer, nullptr);  // the second frame draws no bars
  const Shot shot = WindowShot(window);
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  // 3 × 320 = 960 by 3 × 200 = 600, centred at (32, 84).
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // The multiple is 3 because 1024 / 320 is 3.2 and 768 / 200 is 3.84, and the smaller is
      // rounded down. The bounds are half open: 32 + 960 = 992 and 84 + 600 = 684.
      const bool inside = x >= 32 && x < 992 && y >= 84 && y < 684;
      const std::uint32_t expected =
          inside ? ExpandPixel(layout, frame.At((x - 32) / 3, (y - 84) / 3)) : 0xFF000000u;
      ASSERT_EQ(shot.At(x, y), expected) << "at " << x << ", " << y;
    }
  }

  // The mouse arrives in frame coordinates.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(record->window);
  // The point is (64, 145), off the corner of its 3 × 3 block by 2 and 1. Mapping back must drop
  // that remainder: (64 - 32) / 3 gives 10 and (145 - 84) / 3 gives 20.
  motion.motion.x = 32 + 3 * 10 + 2;
  motion.motion.y = 84 + 3 * 20 + 1;
  SDL_PushEvent(&motion);
  std::vector<MSG> messages;
  // Opening the window and changing the mode may have queued other messages, so only mouse moves
  // are counted.
  for (const MSG& message : TakeMessages()) {
    if (message.message == WM_MOUSEMOVE) messages.push_back(message);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].lParam, MAKELPARAM(10, 20));
}

TEST_P(SdlFullScreenTest, LetterboxesAFrameLargerThanTheScreen) {
  const PixelLayout layout = std::get<0>(GetParam());
  HWND window = Open(WS_POPUP, 0, 0, 1279, 799);
  ASSERT_TRUE(Display().setDisplayMode(window, 1280, 800, 16));
  Picture frame(1280, 800, layout);
  // With a single colour it does not matter which source rows and columns the scaling picks, so
  // the test depends on the geometry alone.
  for (auto& pixel : frame.pixels) pixel = 0x001F;
  Display().presentFlip(window, frame.buffer, nullptr);
  ExpectPath(window);
  const Shot shot = WindowShot(window);
  // 1280 × 800 into 1024 × 768 keeps the aspect: 1024 × 640, bars of 64 rows above and below.
  for (int y = 0; y < 768; ++y) {
    const std::uint32_t expected = y >= 64 && y < 704 ? ExpandPixel(layout, 0x001F) : 0xFF000000u;
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(shot.At(x, y), expected) << "at " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SdlDisplayTest, ::testing::Values(PixelLayout::k565, PixelLayout::k555),
                         [](const auto& p) { return p.param == PixelLayout::k565 ? "565" : "555"; });
// Two layouts by two paths make four runs of each test.
INSTANTIATE_TEST_SUITE_P(LayoutsAndPaths, SdlFullScreenTest,
                         ::testing::Combine(::testing::Values(PixelLayout::k565, PixelLayout::k555),
                                            ::testing::Values("renderer", "surface")),
                         [](const auto& p) {
                           // Gives names such as 565_renderer; GoogleTest needs them unique and
                           // made of letters, digits and underscores.
                           return std::string(std::get<0>(p.param) == PixelLayout::k565 ? "565_" : "555_") +
                                  std::get<1>(p.param);
                         });

// These tests take no parameter: where layout or path matters, they set it themselves.
class SdlDisplayModeTest : public SdlTest {};

TEST_F(SdlDisplayModeTest, RefusesEmptyFramesAndOtherDepths) {
  HWND window = Open(WS_POPUP, 0, 0, 100, 100);
  // Each call breaks one rule: no width, a negative height, a depth other than 16.
  EXPECT_FALSE(Display().setDisplayMode(window, 0, 480, 16));
  EXPECT_FALSE(Display().setDisplayMode(window, 640, -1, 16));
  EXPECT_FALSE(Display().setDisplayMode(window, 640, 480, 8));
  EXPECT_EQ(FindSdlWindow(window)->renderer, nullptr) << "a refused mode changes nothing";
}

TEST_F(SdlDisplayModeTest, SoftwareSurfacesAreNotInVideoMemory) {
  HWND window = Open(WS_POPUP, 0, 0, 100, 100);
  // Asked before and after the mode is set, since the answer must be no in both states.
  EXPECT_FALSE(Display().videoMemory());
  ASSERT_TRUE(Display().setDisplayMode(window, 100, 100, 16));
  EXPECT_FALSE(Display().videoMemory()) << "the dummy driver renders in software";
}

TEST_F(SdlDisplayModeTest, ARendererResetLosesTheSurfacesOnce) {
  HWND window = Open(WS_POPUP, 0, 0, 100, 100);
  ASSERT_TRUE(Display().setDisplayMode(window, 100, 100, 16));
  EXPECT_FALSE(Display().takeSurfacesLost());
  // SDL reports a lost device and lost render targets as separate events, and either one must
  // raise the flag.
  for (Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
    SDL_Event reset{};
    reset.type = type;
    SDL_PushEvent(&reset);
    // The messages themselves are not needed: taking them makes the driver process the pushed
    // event. The first takeSurfacesLost then reads the flag and clears it, so the second finds
    // nothing.
    TakeMessages();
    EXPECT_TRUE(Display().takeSurfacesLost());
    EXPECT_FALSE(Display().takeSurfacesLost()) << "reported once";
  }
  // The next frame still shows.
  Picture frame(100, 100, PixelLayout::k565);
  Display().presentFlip(window, frame.buffer, nullptr);
  const Shot shot = WindowShot(window);
  // 7 × 100 = 700 squared, centred at (162, 34).
  EXPECT_EQ(shot.At(162 + 7 * 10, 34 + 7 * 20), ExpandPixel(PixelLayout::k565, frame.At(10, 20)));
}

TEST_F(SdlDisplayModeTest, TheLayoutIsChosenByTheEnvironment) {
  std::uint32_t red = 0, green = 0, blue = 0;
  // A value inherited from the shell would otherwise decide what counts as the default.
  unsetenv("VANTOR_PIXEL_LAYOUT");
  Display().pixelLayout(red, green, blue);
  EXPECT_EQ(red, 0xF800u);
  EXPECT_EQ(green, 0x07E0u);
  EXPECT_EQ(blue, 0x001Fu);
  // The second call must see the new value, so the layout cannot be remembered from the first.
  setenv("VANTOR_PIXEL_LAYOUT", "555", 1);
  Display().pixelLayout(red, green, blue);
  unsetenv("VANTOR_PIXEL_LAYOUT");
  EXPECT_EQ(red, 0x7C00u);
  EXPECT_EQ(green, 0x03E0u);
  EXPECT_EQ(blue, 0x001Fu);
  // 800 pixels of two bytes each, with no padding.
  EXPECT_EQ(Display().surfacePitch(800), 1600);
}

TEST_F(SdlDisplayModeTest, AnUnknownFullScreenPathIsNamedOnStderrAndTheDriversChoiceIsUsed) {
  setenv("VANTOR_FULLSCREEN_PATH", "gpu", 1);
  HWND window = Open(WS_POPUP, 0, 0, 319, 199);
  ::testing::internal::CaptureStderr();
  // The result is kept and asserted later: a failing ASSERT here would leave the test with stderr
  // still captured and the variable still set.
  const bool shown = Display().setDisplayMode(window, 320, 200, 16);
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("VANTOR_FULLSCREEN_PATH");
  ASSERT_TRUE(shown);
  EXPECT_EQ(FindSdlWindow(window)->renderer, nullptr) << "the dummy driver's choice: the window surface";
  // The whole captured text is compared, so a repeated or additional message fails too.
  EXPECT_EQ(said,
            "vantor: VANTOR_FULLSCREEN_PATH=gpu is not a full-screen path of this program (accepted: renderer, "
            "surface); using the driver's choice\n");
}

TEST_F(SdlDisplayModeTest, AnUnknownLayoutIsNamedOnStderrAndTheDefaultIsUsed) {
  std::uint32_t red = 0, green = 0, blue = 0;
  // The value contains 555 but is not equal to it, so it must be refused and the 565 masks
  // returned.
  setenv("VANTOR_PIXEL_LAYOUT", "rgb555", 1);
  ::testing::internal::CaptureStderr();
  Display().pixelLayout(red, green, blue);
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("VANTOR_PIXEL_LAYOUT");
  EXPECT_EQ(red, 0xF800u);
  EXPECT_EQ(green, 0x07E0u);
  EXPECT_EQ(said,
            "vantor: VANTOR_PIXEL_LAYOUT=rgb555 is not a pixel layout of this program (accepted: 565, 555); "
            "using 565\n");
}

}  // namespace
}  // namespace vantor::test
