// The circle benchmark as a user sees it: the demo program in a real window on a private X
// server (Xvfb), looked at through screenshots, typed at with xdotool, and closed the way a
// window manager's close button closes a window.
#include <gtest/gtest.h>
// After the test framework: the X headers define macros (None, Bool, Status) that it uses as names.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/xvfb/x_session.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kScreenW = 1024, kScreenH = 768;

struct Rgb {
  int r, g, b;
  bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
  bool operator==(const Rgb& o) const = default;
};

// The colours the sprite shows on a 16-bit frame expanded to 24 bits (bit replication): read
// from the committed file, whose one strip of red, green, blue and alpha starts at byte 154.
std::set<Rgb> BallColours() {
  std::ifstream in(VANTOR_CIRCLE_TIF, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<Rgb> colours;
  if (file.size() != 154u + 64u * 64u * 4u) return colours;
  for (std::size_t i = 154; i < file.size(); i += 4) {
    if (file[i + 3] == 0) continue;
    const int r = file[i] >> 3, g = file[i + 1] >> 2, b = file[i + 2] >> 3;
    colours.insert({r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2});
  }
  return colours;
}

class DemoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Ok()) << session_.Error();
    char pattern[] = "/tmp/vantor-demo-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The demo's window: the viewable top-level window of the frame's size. Its client area is one
  // pixel narrower and shorter than the 800 × 500 frame, as the window stage sizes it.
  unsigned long FindDemoWindow() {
    Display* x = XOpenDisplay(session_.Display().c_str());
    if (x == nullptr) return 0;
    unsigned long found = 0;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (found == 0 && std::chrono::steady_clock::now() < end) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
          XWindowAttributes a;
          if (XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable &&
              (a.width == 799 || a.width == 800) && (a.height == 499 || a.height == 500)) {
            found = children[i];
            windowX_ = a.x;
            windowY_ = a.y;
            windowW_ = a.width;
            windowH_ = a.height;
          }
        }
        if (children != nullptr) XFree(children);
      }
      if (found == 0) std::this_thread::sleep_for(50ms);
    }
    XCloseDisplay(x);
    return found;
  }

  // The demo window's client area on the screen as `import` sees it.
  std::vector<Rgb> Screenshot() const {
    const std::vector<std::uint8_t> bytes = session_.Screenshot();
    std::vector<Rgb> frame;
    if (bytes.empty()) return frame;
    for (int y = windowY_; y < windowY_ + windowH_; ++y) {
      for (int x = windowX_; x < windowX_ + windowW_; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * kScreenW + x) * 3;
        frame.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
      }
    }
    return frame;
  }

  // Pure white pixels in a box of the window: only text is drawn in white (the ball's brightest
  // blue stays below 248).
  int WhiteIn(const std::vector<Rgb>& frame, int x0, int y0, int w, int h) const {
    int white = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const Rgb& p = frame[static_cast<std::size_t>(y) * windowW_ + x];
        if (p.r == 255 && p.g == 255 && p.b == 255) ++white;
      }
    }
    return white;
  }

  static int BallPixels(const std::vector<Rgb>& frame, const std::set<Rgb>& colours) {
    int count = 0;
    for (const Rgb& p : frame) count += colours.count(p) != 0 ? 1 : 0;
    return count;
  }

  // Waits for a result screen other than `earlier`: the elapsed time shown, and nothing moving
  // any more.
  std::vector<Rgb> WaitForResultScreen(const std::vector<Rgb>& earlier = {}) const {
    const auto end = std::chrono::steady_clock::now() + 60s;
    std::vector<Rgb> previous;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<Rgb> frame = Screenshot();
      if (!frame.empty() && WhiteIn(frame, 10, 40, 250, 20) > 10 && frame == previous && !(frame == earlier)) {
        return frame;
      }
      previous = std::move(frame);
      std::this_thread::sleep_for(100ms);
    }
    return {};
  }

  vantor::test::XSession session_{kScreenW, kScreenH, 24, false};
  fs::path dir_;
  int windowX_ = 0, windowY_ = 0, windowW_ = 0, windowH_ = 0;
};

TEST_F(DemoWindowTest, ShowsCirclesAndTextRestartsOnTheSpaceBarAndEndsWhenClosed) {
  const std::set<Rgb> ball = BallColours();
  ASSERT_GT(ball.size(), 100u);
  // The demo finds its sprite beside itself and writes debug.txt where it runs.
  vantor::test::Program demo(VANTOR_DEMO_PROGRAM, dir_.string(),
                             {{"DISPLAY", session_.Display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
                             90);
  const unsigned long window = FindDemoWindow();
  ASSERT_NE(window, 0u) << "no window of the frame's size appeared";

  // Running: circles, and the frame number in white at (10, 10).
  std::vector<Rgb> running;
  for (int i = 0; i < 100 && (running.empty() || WhiteIn(running, 10, 10, 150, 20) <= 10); ++i) {
    running = Screenshot();
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_FALSE(running.empty()) << "import took no screenshot";
  EXPECT_GT(WhiteIn(running, 10, 10, 150, 20), 10) << "the frame text";
  EXPECT_GT(BallPixels(running, ball), 2000) << "ball-coloured pixels where the circles are";

  const std::vector<Rgb> first = WaitForResultScreen();
  ASSERT_FALSE(first.empty()) << "the first run never reached its result screen";
  EXPECT_GT(BallPixels(first, ball), 2000);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Screenshot() == first) << "the result screen stands still until the space bar";

  // The space bar, held for a moment as fingers do: the run starts again and ends again.
  int status = -1;
  session_.Run("xdotool keydown space sleep 0.05 keyup space", &status);
  ASSERT_EQ(status, 0) << "xdotool";
  const std::vector<Rgb> second = WaitForResultScreen(first);
  ASSERT_FALSE(second.empty()) << "no second run: the circles never stood still anywhere else";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Screenshot() == second) << "one press, one run";

  ASSERT_TRUE(session_.CloseWindow(window));
  EXPECT_EQ(demo.Wait(10), 0) << "closing the window ends the program with exit code 0";
}

}  // namespace
