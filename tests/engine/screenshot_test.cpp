// Screenshots: the file holds the frame as the display showed it, loads back through our own
// readers, and a failed save names the file and leaves an existing file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "base/pixel_layout.h"
#include "engine/virtual_keys.h"
#include "engine/windx.h"
#include "images/image.h"
#include "images/image_file.h"
#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sim/sim.h"
#include "platform/api/window_system.h"
#include "tests/engine/extras_fixture.h"
#include "tests/support/game_hooks.h"

namespace {

namespace fs = std::filesystem;
namespace sim = vantor::sim;
using vantor::PixelLayout;
using vantor::platform::SurfacePixels;
using vantor::test::ExtrasTest;

// Drives SaveScreenshot on the simulated display and reads the saved files back to compare them
// pixel by pixel. Paint fills the back buffer with a pattern computed from position and seed,
// ViewUpdate shows it, and LoadShot and ExpectShows check the file against the same formula, so no
// reference picture is needed. Different seeds tell frames apart, which proves which frame was
// saved. Refused saves are checked for a log message, an untouched existing file and no leftover
// temporary file. The last tests cover the key that takes screenshots.
constexpr int kWidth = 64;
// 64 by 40 pixels at three bytes each are 7680 bytes, enough to run into the 4 KiB limit of the
// write failure test below.
constexpr int kHeight = 40;

// A frame with every corner of the colour space and many values between.
std::uint16_t PatternAt(int x, int y, unsigned seed) {
  // In 565 these four are white, full green, full blue and black. In 555 the value 0x07E0 means
  // full green plus one step of red, so a reader using the wrong layout gets a different colour.
  if (x == 0 && y == 0) return 0xFFFF;
  if (x == 1 && y == 0) return 0x07E0;
  if (x == 2 && y == 0) return 0x001F;
  if (x == 3 && y == 0) return 0x0000;
  // A hash, so that the frame does not compress much.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
  h *= 2654435761u;
  // In a product that wraps at 32 bits, a low bit depends only on input bits at or below it, so
  // the better mixed upper half is used.
  return static_cast<std::uint16_t>(h >> 16);
}

void Paint(IDirectDrawSurface* surface, unsigned seed) {
  const auto pixels = SurfacePixels(surface);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) pixels.Row(y)[x] = PatternAt(x, y, seed);
  }
}

// A file that cannot be opened gives an empty string, which then fails the comparison with the
// expected text.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads a screenshot back through the reader its name calls for.
bool LoadShot(const std::string& name, Image& image) {
  ImageFile file;
  // Only these two spellings mean PNG; any other name, such as "shot" without an extension, goes
  // to the TIFF reader.
  const bool png = name.size() > 4 && (name.ends_with(".png") || name.ends_with(".PNG"));
  if (png) {
    file.LoadPng(name.c_str(), &image);
  } else {
    file.LoadTiff(name.c_str(), &image);
  }
  return file.done == 1;
}

// Checks that `image` holds, pixel for pixel, the 16-bit pixels `shown(x, y)` expanded as the
// display expands them.
template <typename Shown>
void ExpectShows(const Image& image, PixelLayout layout, Shown shown) {
  // A wrong size has to stop the helper before the loop indexes the pixels by kWidth and kHeight.
  // ASSERT leaves only this function, and the calling test goes on.
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_EQ(image.flags, IMG_24BIT);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t argb = vantor::platform::ExpandPixel(layout, shown(x, y));
      // Rows are packed at three bytes a pixel, red first: pixel (2, 1) starts at byte (64 + 2) *
      // 3 = 198.
      const std::uint8_t* p = image.pixels + (static_cast<std::size_t>(y) * kWidth + x) * 3;
      const bool same = p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF);
      // Only the first three wrong pixels are listed; the check after the loops gives the full
      // count.
      if (!same && ++wrong <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The search relies on ".tmp-" being part of the temporary name, so it must be kept in step with
// the name the save uses.
void ExpectNoTemporaryFiles(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

struct ShotCase {
  const char* name;
  PixelLayout layout;
  bool fullscreen;
};

class ScreenshotTest : public ExtrasTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ScreenshotTest, TheFileHoldsTheShownFrameExpandedAsTheDisplayExpandsIt) {
  const ShotCase& c = GetParam();
  sim::SetPixelLayout(c.layout);
  Vantor.SetInstance(reinterpret_cast<HINSTANCE>(1), SW_SHOWNORMAL);
  ASSERT_TRUE(Vantor.Initialize(c.fullscreen ? 1 : 0, kWidth, kHeight));
  Paint(Vantor.backSurface, 1);
  Vantor.ViewUpdate();
  // Drawing of the next frame has begun (full screen: in the other buffer of the chain).
  if (c.fullscreen) Paint(Vantor.backSurface, 2);
  // In full screen the back surface now holds seed 2, so a save that read it instead of the shown
  // frame would fail the comparison with seed 1.
  ASSERT_TRUE(Vantor.SaveScreenshot(c.name));
  Image shot;
  ASSERT_TRUE(LoadShot(c.name, shot));
  ExpectShows(shot, c.layout, [](int x, int y) { return PatternAt(x, y, 1); });
  // And exactly what reached the screen.
  const sim::ScreenImage& screen = sim::Screen();
  // The simulated screen covers the whole display, so a windowed frame is looked up from the
  // window's position; a full-screen one starts at the origin.
  const int left = c.fullscreen ? 0 : Vantor.windowX, top = c.fullscreen ? 0 : Vantor.windowY;
  ExpectShows(shot, c.layout, [&](int x, int y) { return screen.At(left + x, top + y); });
  ExpectNoTemporaryFiles(Dir());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenshotTest,
                         ::testing::Values(ShotCase{"shot.png", PixelLayout::k565, false},
                                           ShotCase{"shot.tif", PixelLayout::k565, false},
                                           ShotCase{"shot.PNG", PixelLayout::k555, false},
                                           ShotCase{"shot", PixelLayout::k555, false},
                                           ShotCase{"full.png", PixelLayout::k565, true},
                                           ShotCase{"full.tif", PixelLayout::k555, true}),
                         [](const auto& shot) {
                           // Dots are not allowed in test names: "shot.PNG" in 555 becomes
                           // "shot_PNG_555".
                           std::string name = shot.param.name;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name + (shot.param.layout == PixelLayout::k565 ? "_565" : "_555");
                         });

class ScreenshotFailureTest : public ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    std::ofstream("keep.png", std::ios::binary) << "the picture before";
  }
  void ExpectRefusedAndKept(const std::string& name) {
    EXPECT_FALSE(Vantor.SaveScreenshot(name.c_str()));
    EXPECT_NE(DebugText().find("WinDX::SaveScreenshot: Unable to save \"" + name + "\""), std::string::npos)
        << DebugText();
    // Comparing inside EXPECT_TRUE keeps the binary contents of a replaced file out of the test
    // output.
    EXPECT_TRUE(Contents("keep.png") == "the picture before") << "the existing file was replaced";
    ExpectNoTemporaryFiles(Dir());
  }
};

TEST_F(ScreenshotFailureTest, WithoutADisplayThereIsNoFrameToSave) {
  DebugLog.Open("debug.txt");
  ExpectRefusedAndKept("keep.png");
}

TEST_F(ScreenshotFailureTest, AFolderThatDoesNotExistOrAnEmptyNameIsRefused) {
  StartWindowed(kWidth, kHeight);
  ExpectRefusedAndKept("no-such-folder/shot.png");
  ExpectRefusedAndKept("");
  // Null is tried directly because the helper takes a std::string, which must not be built from a
  // null pointer.
  EXPECT_FALSE(Vantor.SaveScreenshot(nullptr));
}

TEST_F(ScreenshotFailureTest, AFrameThatCannotBeReadIsRefused) {
  StartWindowed(kWidth, kHeight);
  sim::FailCall("IDirectDrawSurface::Lock", DDERR_SURFACELOST, 1);
  ExpectRefusedAndKept("keep.png");
}

// A real write failure part way through: the process may write no file larger than 4 KiB, so
// both writers fail part way through a frame of about 8 KiB (the debug log stays below it).
TEST_F(ScreenshotFailureTest, AWriteThatFailsPartWayLeavesTheExistingFileAsItWas) {
  StartWindowed(kWidth, kHeight);
  Paint(Vantor.backSurface, 1);
  Vantor.ViewUpdate();
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
  // write fail with an error that the writers can handle.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit before = limit;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // without special rights.
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The results are kept and checked only after the limit is lifted, so a failed check cannot
  // leave the limit on for later tests.
  const bool png = Vantor.SaveScreenshot("keep.png");
  const bool tiff = Vantor.SaveScreenshot("keep.tif");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(png);
  EXPECT_FALSE(tiff);
  EXPECT_FALSE(fs::exists("keep.tif"));
  // This name is refused for its missing folder; the call is here for the helper's checks on
  // keep.png and on temporary files.
  ExpectRefusedAndKept("no-such-folder/x.png");
  EXPECT_NE(DebugText().find("\"keep.png\""), std::string::npos);
  EXPECT_NE(DebugText().find("\"keep.tif\""), std::string::npos);
}

TEST_F(ScreenshotFailureTest, TheGamesLockOfTheBackBufferOutlastsAScreenshot) {
  StartWindowed(kWidth, kHeight);
  ASSERT_TRUE(Vantor.LockBackBuffer());
  Vantor.FillRectangle(0, 0, kWidth - 1, kHeight - 1, 255, 0, 0);
  ASSERT_TRUE(Vantor.SaveScreenshot("locked.png"));
  EXPECT_TRUE(Vantor.library_.backBufferLocked);
  HDC dc = nullptr;
  EXPECT_EQ(Vantor.backSurface->GetDC(&dc), DDERR_SURFACEBUSY) << "the surface is still locked";
  Vantor.UnlockBackBuffer();
  Image shot;
  ASSERT_TRUE(LoadShot("locked.png", shot));
  // The expected value is read from the surface, so the test does not depend on how FillRectangle
  // packs the colour.
  const std::uint16_t red = SurfacePixels(Vantor.backSurface).Row(0)[0];
  ExpectShows(shot, PixelLayout::k565, [&](int, int) { return red; });
}

class ScreenshotKeyTest : public ExtrasTest {};

TEST_F(ScreenshotKeyTest, EachPressSavesTheFrameUnderTheNextFreeNumber) {
  // Numbers 000 and 002 are taken beforehand, so the two saves must fill the gap at 001 and then
  // skip to 003.
  std::ofstream("screenshot-000.png", std::ios::binary) << "someone else's";
  std::ofstream("screenshot-002.png", std::ios::binary) << "and another";
  int frame = 0;
  const auto post = [](UINT message, LPARAM lParam) { PostMessageA(Vantor.window, message, VK_F12, lParam); };
  vantor::test::SetGame(
      [] {
        Vantor.Initialize(0, kWidth, kHeight);
        Vantor.SetScreenshotKey(VK_F12);
      },
      [&] {
        Paint(Vantor.backSurface, static_cast<unsigned>(frame));
        // A posted message is handled after the frame that posts it: the press from frame 0 saves
        // frame 1, and the one from frame 3 saves frame 4. The seeds checked below follow from
        // this.
        if (frame == 0) post(WM_KEYDOWN, 1);
        // Bit 30 of lParam says the key was already down, which is how Windows marks auto-repeat.
        if (frame == 1) post(WM_KEYDOWN, 1 | (LPARAM{1} << 30));  // held: a repeat
        if (frame == 2) post(WM_KEYUP, 1);
        if (frame == 3) post(WM_KEYDOWN, 1);
        if (frame == 4) post(WM_KEYUP, 1);
        if (frame == 5) post(WM_KEYDOWN, 1);
        Vantor.ViewUpdate();
        // The key is turned off only after frame 4 has been shown, so the second save still
        // happens and the press from frame 5 does nothing.
        if (frame == 4) Vantor.SetScreenshotKey(0);
        ++frame;
      });
  // Seven runs are frames 0 to 6, which leaves one frame after the last press in which an unwanted
  // save would show up.
  EXPECT_EQ(RunFrames(7), 0);
  EXPECT_EQ(Contents("screenshot-000.png"), "someone else's");
  EXPECT_EQ(Contents("screenshot-002.png"), "and another");
  Image first, second;
  ASSERT_TRUE(LoadShot("screenshot-001.png", first));
  ExpectShows(first, PixelLayout::k565, [](int x, int y) { return PatternAt(x, y, 1); });
  ASSERT_TRUE(LoadShot("screenshot-003.png", second));
  ExpectShows(second, PixelLayout::k565, [](int x, int y) { return PatternAt(x, y, 4); });
  EXPECT_FALSE(fs::exists("screenshot-004.png")) << "a repeat, and a press with the key turned off, save nothing";
  EXPECT_NE(DebugText().find("WinDX: Screenshot saved as screenshot-001.png.\n"), std::string::npos);
}

TEST(ScreenshotKey, CodesOutsideTheKeyTableTurnItOff) {
  for (const std::int32_t key : {0, -1, 256, 1000}) {
    // A valid key is set first, so each bad code must clear it; otherwise the 0 could be left over
    // from before.
    Vantor.SetScreenshotKey(VK_F12);
    Vantor.SetScreenshotKey(key);
    EXPECT_EQ(Vantor.library_.screenshotKey, 0) << key;
  }
  // 0xFF is the highest code accepted, right below the 256 refused above.
  Vantor.SetScreenshotKey(0xFF);
  EXPECT_EQ(Vantor.library_.screenshotKey, 0xFF);
  // Vantor outlives this test, so the key is turned off again.
  Vantor.SetScreenshotKey(0);
}

}  // namespace
