// The real driver on a private Xvfb, windowed frames through shared memory: every pixel the window
// shows, read back from the X server, is the frame's expansion, whichever of the two images it
// came through; a window that is covered and uncovered is drawn again; the segments live only as
// long as their window at its size (ipcs sees none left behind); and where shared memory is
// refused, by our setting or by a server that cannot attach the segment, the window surface shows
// the same pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/driver/driver.h"
#include "platform/pixels/frame_hash.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/api/window_system.h"
#include "tests/platform/pixels/hash_model.h"
#include "tests/support/sim_fixture.h"
#include "tests/xvfb/x_session.h"

// Last: X's names (None, Status, ...) would clash with the ones above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vantor::test {
namespace {

using platform::ExpandPixel;
using platform::PixelBuffer;
using platform::sdl::FindSdlWindow;
using vantor::PixelLayout;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A frame whose every pixel differs from its neighbours and from the frame of another `seed`.
struct Frame {
  std::vector<std::uint16_t> pixels;
  PixelBuffer buffer;
  Frame(int width, int height, PixelLayout layout, unsigned seed) : pixels(static_cast<std::size_t>(width) * height) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<std::uint16_t>((i + seed * 7919u) * 2654435761u >> 13);
    }
    const bool is565 = layout == PixelLayout::k565;
    buffer = PixelBuffer{pixels.data(), width, height, width * 2, is565 ? 0xF800u : 0x7C00u,
                         is565 ? 0x07E0u : 0x03E0u, 0x001F};
  }
  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * buffer.width + x]; }
};

// Shared memory segments made by this process, as ipcs lists them (column cpid).
int OurSegments() {
  std::FILE* listing = popen("ipcs -m -p 2>/dev/null", "r");
  if (listing == nullptr) return -1;
  int count = 0;
  char line[512];
  const long self = static_cast<long>(getpid());
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    long id = 0, creator = 0;
    char owner[128];
    if (std::sscanf(line, "%ld %127s %ld", &id, owner, &creator) == 3 && creator == self) ++count;
  }
  pclose(listing);
  return count;
}

class SharedMemoryTest : public SimTest {
 protected:
  static void SetUpTestSuite() {
    session_ = new XSession(kScreenWidth, kScreenHeight, 24, false);
    if (session_->Ok()) setenv("DISPLAY", session_->Display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    platform::sdl::CloseAllSdlWindows();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    delete session_;
    session_ = nullptr;
  }

  void SetUp() override {
    SimTest::SetUp();
    if (!session_->Ok()) GTEST_SKIP() << session_->Error();
    platform::SetDriver(nullptr);
    ASSERT_TRUE(platform::sdl::EnsureVideo());
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = "ShmTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    reader_ = XOpenDisplay(session_->Display().c_str());
    ASSERT_NE(reader_, nullptr);
    before_ = OurSegments();
    ASSERT_GE(before_, 0) << "ipcs did not run";
  }

  void TearDown() override {
    platform::sdl::CloseAllSdlWindows();
    platform::sdl::BreakSharedAttachForTests(false);
    unsetenv("VANTOR_X_SHARED_MEMORY");
    unsetenv("VANTOR_X_SPIN");
    if (reader_ != nullptr) XCloseDisplay(reader_);
    reader_ = nullptr;
    SimTest::TearDown();
  }

  // A shown window whose client area is 320 × 200 at (103, 74) on the screen.
  HWND OpenWindow() {
    HWND window = CreateWindowExA(WS_EX_APPWINDOW, "ShmTest", "shm", WS_SYSMENU, 100, 50, 326, 227, nullptr,
                                  nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    Pump();
    return window;
  }

  void Pump() {
    MSG message{};
    for (int i = 0; i < 5; ++i) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Shows the frame as a copy onto the screen at the client area's place does.
  void Present(HWND window, const Frame& frame, platform::FrameHash* hash = nullptr) {
    const platform::DisplayOps& display = *platform::ActiveDriver().display;
    const RECT area{103, 74, 103 + frame.buffer.width, 74 + frame.buffer.height};
    ASSERT_TRUE(display.presentDirect(window, frame.buffer, 0, 0, area, hash));
  }

  static Window XWindowOf(HWND window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    platform::sdl::SdlWindow* record = FindSdlWindow(window);
    if (record == nullptr || SDL_GetWindowWMInfo(record->window, &info) != SDL_TRUE) return 0;
    return info.info.x11.window;
  }

  // How many of the window's pixels differ from the frame's expansion, read from the server until
  // none does or a second has passed (the server copies after the present returns).
  int Differences(HWND window, const Frame& frame, PixelLayout layout, std::string& first) {
    const Window target = XWindowOf(window);
    int differences = -1;
    for (int attempt = 0; attempt < 50 && differences != 0; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      XImage* image = XGetImage(reader_, target, 0, 0, 320, 200, AllPlanes, ZPixmap);
      if (image == nullptr) continue;
      differences = 0;
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
          const std::uint32_t seen = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
          const std::uint32_t expected = ExpandPixel(layout, frame.At(x, y)) & 0xFFFFFF;
          if (seen != expected && differences++ == 0) {
            std::ostringstream text;
            text << "window (" << x << ", " << y << ") shows 0x" << std::hex << seen << ", expected 0x" << expected;
            first = text.str();
          }
        }
      }
      XDestroyImage(image);
    }
    return differences;
  }

  static XSession* session_;
  ::Display* reader_ = nullptr;
  int before_ = 0;
};

XSession* SharedMemoryTest::session_ = nullptr;

// How a window's frames may reach the screen.
struct PathCase {
  const char* name;
  PixelLayout layout;
  const char* setting;  // VANTOR_X_SHARED_MEMORY, or null
  bool brokenAttach;    // the server cannot find the segment it is asked to attach
  bool shared;          // frames go through our shared images
  const char* spin = nullptr;  // VANTOR_X_SPIN, or null
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class SharedMemoryPathTest : public SharedMemoryTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SharedMemoryPathTest, EveryPixelIsTheFramesExpansionFrameAfterFrame) {
  const PathCase& c = GetParam();
  if (c.setting != nullptr) setenv("VANTOR_X_SHARED_MEMORY", c.setting, 1);
  platform::sdl::BreakSharedAttachForTests(c.brokenAttach);
  if (c.spin != nullptr) setenv("VANTOR_X_SPIN", c.spin, 1);
  HWND window = OpenWindow();
  ASSERT_NE(FindSdlWindow(window), nullptr);

  // Three frames: the first two go through different images, the third reuses the first's.
  std::string first;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const Frame frame(320, 200, c.layout, seed);
    // The frame's hash is the whole frame's, whichever way it reaches the screen.
    platform::FrameHash hash(frame.buffer.pixels, frame.buffer.pitch, 320, 200);
    Present(window, frame, &hash);
    EXPECT_EQ(hash.Finish(), ModelHash(frame.buffer.pixels, frame.buffer.pitch, 320, 200)) << "frame " << seed;
    EXPECT_EQ(Differences(window, frame, c.layout, first), 0) << "frame " << seed << ": " << first;
  }
  platform::sdl::SdlWindow& record = *FindSdlWindow(window);
  EXPECT_EQ(platform::sdl::SharedMemoryInUse(record), c.shared);
  EXPECT_EQ(platform::sdl::SharedSegmentCount(record), c.shared ? 2 : 0);
  if (c.shared) {
    EXPECT_EQ(OurSegments(), before_ + 2) << "two images, one segment each";
  } else {
    // SDL's own window surface may hold a segment; ours hold none.
    EXPECT_LE(OurSegments(), before_ + 1);
  }

  // A part of the frame changed and sent alone lands where it belongs; the rest stays.
  Frame frame(320, 200, c.layout, 3);
  for (int y = 20; y < 60; ++y) {
    for (int x = 30; x < 90; ++x) frame.pixels[static_cast<std::size_t>(y) * 320 + x] ^= 0xFFFF;
  }
  const platform::DisplayOps& display = *platform::ActiveDriver().display;
  ASSERT_TRUE(display.presentDirect(window, frame.buffer, 30, 20, RECT{133, 94, 193, 134}, nullptr));
  EXPECT_EQ(Differences(window, frame, c.layout, first), 0) << first;

  DestroyWindow(window);
  Pump();
  EXPECT_EQ(OurSegments(), before_) << "segments left behind by a closed window";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SharedMemoryPathTest,
    ::testing::Values(PathCase{"Shared565", PixelLayout::k565, nullptr, false, true},
                      PathCase{"Shared555", PixelLayout::k555, nullptr, false, true},
                      PathCase{"SharedSleepingAtOnce", PixelLayout::k565, nullptr, false, true, "0"},
                      PathCase{"RefusedBySetting", PixelLayout::k565, "0", false, false},
                      PathCase{"RefusedByTheServer", PixelLayout::k565, nullptr, true, false},
                      PathCase{"RefusedByTheServer555", PixelLayout::k555, nullptr, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SharedMemoryTest, AnUncoveredWindowIsDrawnAgain) {
  HWND window = OpenWindow();
  const Frame frame(320, 200, PixelLayout::k565, 5);
  Present(window, frame);
  std::string first;
  ASSERT_EQ(Differences(window, frame, PixelLayout::k565, first), 0) << first;

  // Another client's window over ours, then gone: the server has nothing kept of what was under
  // it (Xvfb keeps no backing store), so the pixels come back only if we send them again.
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0x00FF00;
  attributes.override_redirect = True;
  const Window cover = XCreateWindow(reader_, DefaultRootWindow(reader_), 90, 60, 400, 300, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
  XMapRaised(reader_, cover);
  XSync(reader_, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XDestroyWindow(reader_, cover);
  XSync(reader_, False);
  for (int i = 0; i < 10; ++i) Pump();
  EXPECT_EQ(Differences(window, frame, PixelLayout::k565, first), 0) << first;
  EXPECT_TRUE(platform::sdl::SharedMemoryInUse(*FindSdlWindow(window)));
  EXPECT_EQ(OurSegments(), before_ + 2) << "a repaint reuses the window's two images";
}

// A repaint sends the last image again, maybe while the server still copies it from the frame's
// own put: that image is written again only after the completions of both puts, never while the
// server may still be reading it.
TEST_F(SharedMemoryTest, AnImageSentTwiceIsWrittenAgainOnlyAfterBothCopies) {
  HWND window = OpenWindow();
  platform::sdl::SdlWindow& record = *FindSdlWindow(window);
  Present(window, Frame(320, 200, PixelLayout::k565, 1));
  Present(window, Frame(320, 200, PixelLayout::k565, 2));
  // Completions are read only when an image is wanted again, so none of the puts so far (two
  // frames, and any repaint an exposure asked for) has been counted off yet, and the second
  // image is awaited again.
  const int before = platform::sdl::SharedPutsAwaited(record);
  ASSERT_TRUE(platform::sdl::RepaintShared(record));
  EXPECT_EQ(platform::sdl::SharedPutsAwaited(record), before + 1);

  std::string first;
  for (unsigned seed = 3; seed <= 6; ++seed) {
    const Frame frame(320, 200, PixelLayout::k565, seed);
    Present(window, frame);
    EXPECT_EQ(Differences(window, frame, PixelLayout::k565, first), 0) << "frame " << seed << ": " << first;
  }
}

TEST_F(SharedMemoryTest, ResizingTheWindowReplacesItsSegmentsAndClosingReleasesThem) {
  HWND window = OpenWindow();
  Present(window, Frame(320, 200, PixelLayout::k565, 1));
  ASSERT_EQ(OurSegments(), before_ + 2);

  // The window manager's part, done here by SDL: the window at another size.
  platform::sdl::SdlWindow& record = *FindSdlWindow(window);
  for (int size : {240, 400, 320}) {
    SDL_SetWindowSize(record.window, size, size * 5 / 8);
    Pump();
    Present(window, Frame(320, 200, PixelLayout::k565, static_cast<unsigned>(size)));
    EXPECT_EQ(OurSegments(), before_ + 2) << "at " << size << " pixels wide the old segments must be gone";
    EXPECT_EQ(platform::sdl::SharedSegmentCount(record), 2);
  }

  // The library's shutdown closes every window.
  platform::sdl::CloseAllSdlWindows();
  EXPECT_EQ(OurSegments(), before_);
}

}  // namespace
}  // namespace vantor::test
