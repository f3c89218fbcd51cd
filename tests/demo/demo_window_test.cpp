// The circle benchmark as a user sees it: the demo program in a real window on an X server of its
// own (Xvfb), looked at through screenshots, typed at with xdotool, and closed the way a window
// manager closes a window (WM_DELETE_WINDOW).
#include <gtest/gtest.h>
// After the test framework: the X headers define macros (None, Bool, Status) that it uses as names.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kScreenW = 1024, kScreenH = 768;

pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status of `pid` once it has ended within `limit`; -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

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
    for (int n = 40; n < 100 && xvfb_ <= 0; ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        continue;
      }
      display_ = ":" + std::to_string(n);
      xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
      for (int i = 0; i < 250 && xvfb_ > 0; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) break;
        if (WaitFor(xvfb_, 20ms) >= 0) xvfb_ = -1;  // it lost a race for the number: try the next
      }
    }
    ASSERT_GT(xvfb_, 0) << "could not start Xvfb";
    for (int i = 0; i < 250 && x_ == nullptr; ++i) {
      x_ = XOpenDisplay(display_.c_str());
      if (x_ == nullptr) std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(x_, nullptr) << "Xvfb on " << display_ << " does not answer";
    char pattern[] = "/tmp/vantor-demo-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    if (demo_ > 0 && WaitFor(demo_, 0ms) < 0) {
      kill(demo_, SIGKILL);
      WaitFor(demo_, 5000ms);
    }
    if (x_ != nullptr) XCloseDisplay(x_);
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      if (WaitFor(xvfb_, 5000ms) < 0) {
        kill(xvfb_, SIGKILL);
        WaitFor(xvfb_, 5000ms);
      }
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void StartDemo() {
    // The demo finds its sprite beside itself; it writes debug.txt where it runs.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    demo_ = Spawn({"timeout", "-k", "5", "90", VANTOR_DEMO_PROGRAM},
                  {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    fs::current_path(previous);
    ASSERT_GT(demo_, 0);
  }

  // The demo's window: the viewable top-level window of the frame's size. Its client area is one
  // pixel narrower and shorter than the 800 × 500 frame, as the window stage sizes it.
  Window FindDemoWindow() {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      XSync(x_, False);
      if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
          XWindowAttributes attributes;
          if (XGetWindowAttributes(x_, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
              (attributes.width == 799 || attributes.width == 800) &&
              (attributes.height == 499 || attributes.height == 500)) {
            windowX_ = attributes.x;
            windowY_ = attributes.y;
            windowW_ = attributes.width;
            windowH_ = attributes.height;
            const Window found = children[i];
            XFree(children);
            return found;
          }
        }
        if (children != nullptr) XFree(children);
      }
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }

  // The screen as `import` sees it, in the demo window's client area.
  std::vector<Rgb> Screenshot() {
    const std::string file = (dir_ / "screen.rgb").string();
    const std::string command = "DISPLAY=" + display_ + " import -window root -depth 8 rgb:'" + file + "'";
    std::vector<Rgb> frame;
    if (std::system(command.c_str()) != 0) return frame;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != static_cast<std::size_t>(kScreenW) * kScreenH * 3) return frame;
    for (int y = windowY_; y < windowY_ + windowH_; ++y) {
      for (int x = windowX_; x < windowX_ + windowW_; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * kScreenW + x) * 3;
        frame.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
      }
    }
    return frame;
  }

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

  // Waits for the result screen: the elapsed time shown, and nothing moving any more.
  std::vector<Rgb> WaitForResultScreen() {
    const auto end = std::chrono::steady_clock::now() + 60s;
    std::vector<Rgb> previous;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<Rgb> frame = Screenshot();
      if (!frame.empty() && WhiteIn(frame, 10, 40, 250, 20) > 10 && frame == previous) return frame;
      previous = std::move(frame);
      std::this_thread::sleep_for(100ms);
    }
    return {};
  }

  void CloseWindow(Window window) {
    // What a window manager sends when the user clicks the close button.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, window, False, NoEventMask, &event);
    XFlush(x_);
  }

  std::string display_;
  pid_t xvfb_ = -1;
  pid_t demo_ = -1;
  Display* x_ = nullptr;
  fs::path dir_;
  int windowX_ = 0, windowY_ = 0, windowW_ = 0, windowH_ = 0;
};

TEST_F(DemoWindowTest, ShowsCirclesAndTextRestartsOnTheSpaceBarAndEndsWhenClosed) {
  const std::set<Rgb> ball = BallColours();
  ASSERT_GT(ball.size(), 100u);
  StartDemo();
  const Window window = FindDemoWindow();
  ASSERT_NE(window, 0u) << "no window of the frame's size appeared";

  // Running: circles and the frame number in white at (10, 10).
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
  EXPECT_EQ(Screenshot(), first) << "the result screen stands still until the space bar";

  // The space bar, held for a moment as fingers do; the run starts again and ends again.
  const std::string key = "DISPLAY=" + display_ + " xdotool keydown space sleep 0.05 keyup space";
  ASSERT_EQ(std::system(key.c_str()), 0);
  const std::vector<Rgb> second = WaitForResultScreen();
  ASSERT_FALSE(second.empty()) << "the second run never reached its result screen";
  EXPECT_NE(second, first) << "the circles moved in a second run";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Screenshot(), second) << "one press, one run";

  CloseWindow(window);
  EXPECT_EQ(WaitFor(demo_, 10000ms), 0) << "closing the window ends the program with exit code 0";
  demo_ = -1;
}

}  // namespace
