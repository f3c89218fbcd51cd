// The library in a real window on a real X display (a private Xvfb): the test game's frame must
// be on the screen pixel for pixel, as our 16-to-24-bit expansion makes it, in a window and full
// screen, in both pixel layouts; keys, typed characters and the mouse sent with xdotool must
// reach the engine's input state; and closing the window must end the program with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pixels/pixel_expand.h"
#include "tests/xvfb/x_session.h"

namespace vantor::test {
namespace {

using platform::ExpandPixel;
using vantor::PixelLayout;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kFrameWidth = 320, kFrameHeight = 240;

struct Case {
  const char* name;
  bool fullscreen;
  const char* layout;  // VANTOR_PIXEL_LAYOUT
  bool windowManager;
  const char* path;  // VANTOR_FULLSCREEN_PATH, "" for the driver's choice
  int depth = 24;    // of the X screen
  int frameWidth = kFrameWidth, frameHeight = kFrameHeight;
  const char* sharedMemory = "";  // VANTOR_X_SHARED_MEMORY, "" for the driver's choice
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Where the frame's pixel (0, 0) is on the screen, and how many screen pixels one frame pixel is.
// Where the frame lies on the screen and how large it is shown; each screen pixel shows the
// frame pixel under it by nearest neighbour.
struct Placement {
  int x, y, shownWidth, shownHeight, frameWidth, frameHeight;
  int SourceX(int screenX) const { return static_cast<int>(static_cast<long long>(screenX - x) * frameWidth / shownWidth); }
  int SourceY(int screenY) const {
    return static_cast<int>(static_cast<long long>(screenY - y) * frameHeight / shownHeight);
  }
  // The screen pixel in the middle of the frame pixel's share of the screen.
  int ScreenX(int frameX) const { return x + static_cast<int>((2LL * frameX + 1) * shownWidth / (2LL * frameWidth)); }
  int ScreenY(int frameY) const { return y + static_cast<int>((2LL * frameY + 1) * shownHeight / (2LL * frameHeight)); }
};

// Shared memory segments made by the process `pid`, as ipcs lists them (column cpid).
int SegmentsOf(const std::string& pid) {
  std::FILE* listing = popen("ipcs -m -p 2>/dev/null", "r");
  if (listing == nullptr) return -1;
  int count = 0;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    long id = 0, creator = 0;
    char owner[128];
    if (std::sscanf(line, "%ld %127s %ld", &id, owner, &creator) == 3 && std::to_string(creator) == pid) ++count;
  }
  pclose(listing);
  return count;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DesktopTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantor-desktop-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("--- log.txt\n%s--- output.txt\n%s", ReadFile(dir_ / "log.txt").c_str(),
                  ReadFile(dir_ / "output.txt").c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(dir_ / "log.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Waits until the log holds `line` after position `from`; its position, or -1.
  int WaitForLine(const std::string& line, int from = 0, double seconds = 10) const {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      const std::vector<std::string> lines = LogLines();
      for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i] == line) return i;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < until);
    return -1;
  }

  // Waits for each line in order, every one after the one before.
  void ExpectLines(const std::vector<std::string>& lines, int& position) {
    for (const std::string& line : lines) {
      const int found = WaitForLine(line, position);
      EXPECT_GE(found, 0) << "the game never logged \"" << line << "\"";
      if (found >= 0) position = found + 1;
    }
  }

  std::filesystem::path dir_;
};

// The precision a screen of this depth keeps: a 16-bit screen holds 5-6-5 fields, which the
// screenshot tool widens by its own rounding, so only the fields' own bits are compared there.
Rgb AsKept(Rgb c, int depth) { return depth == 16 ? Rgb{c.r & 0xF8, c.g & 0xFC, c.b & 0xF8} : c; }

Rgb ScreenAt(const std::vector<std::uint8_t>& shot, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3;
  return Rgb{shot[i], shot[i + 1], shot[i + 2]};
}

Rgb Expanded(PixelLayout layout, std::uint16_t pixel) {
  const std::uint32_t c = ExpandPixel(layout, pixel);
  return Rgb{static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// How many screen pixels differ from the frame as placed; the first difference in `first`.
int CountDifferences(const std::vector<std::uint8_t>& shot, const std::vector<std::uint16_t>& frame, int pitchPixels,
                     PixelLayout layout, const Placement& at, bool wholeScreen, int depth, std::string& first) {
  int differences = 0;
  const int x0 = wholeScreen ? 0 : at.x, y0 = wholeScreen ? 0 : at.y;
  const int x1 = wholeScreen ? kScreenWidth : at.x + at.shownWidth;
  const int y1 = wholeScreen ? kScreenHeight : at.y + at.shownHeight;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const bool inside = x >= at.x && x < at.x + at.shownWidth && y >= at.y && y < at.y + at.shownHeight;
      const Rgb expected =
          inside ? Expanded(layout, frame[static_cast<std::size_t>(at.SourceY(y)) * pitchPixels + at.SourceX(x)])
                 : Rgb{0, 0, 0};
      const Rgb seen = ScreenAt(shot, x, y);
      if (!(AsKept(seen, depth) == AsKept(expected, depth))) {
        if (differences++ == 0) {
          std::ostringstream text;
          text << "screen (" << x << ", " << y << ") shows " << seen << ", expected " << expected;
          first = text.str();
        }
      }
    }
  }
  return differences;
}

// The pixels of the frame region (x, y, w, h), as frame coordinates: only black and `colour`,
// with at least `least` of the latter (solid text: glyph pixels carry exactly the text colour).
void ExpectText(const std::vector<std::uint8_t>& shot, const Placement& at, int x, int y, int w, int h, Rgb colour,
                int least) {
  int coloured = 0;
  std::set<std::string> others;
  for (int fy = y; fy < y + h; ++fy) {
    for (int fx = x; fx < x + w; ++fx) {
      const Rgb seen = ScreenAt(shot, at.ScreenX(fx), at.ScreenY(fy));
      if (seen == colour) ++coloured;
      else if (!(seen == Rgb{0, 0, 0})) others.insert(std::to_string(seen.r) + "," + std::to_string(seen.g) + "," +
                                                      std::to_string(seen.b));
    }
  }
  EXPECT_GE(coloured, least) << "too few text pixels of " << colour;
  EXPECT_TRUE(others.empty()) << "text region holds other colours, e.g. " << *others.begin();
}

TEST_P(DesktopTest, ShowsTheFrameExactlyTakesInputAndEndsWhenClosed) {
  const Case& c = GetParam();
  XSession x(kScreenWidth, kScreenHeight, c.depth, c.windowManager);
  if (!x.Ok()) GTEST_SKIP() << x.Error();
  const PixelLayout layout = std::string(c.layout) == "555" ? PixelLayout::k555 : PixelLayout::k565;

  std::map<std::string, std::string> environment{{"SDL_VIDEODRIVER", "x11"},
                                                 {"SDL_AUDIODRIVER", "dummy"},
                                                 {"DISPLAY", x.Display()},
                                                 {"PROBE_DIR", dir_.string()},
                                                 {"PROBE_FULLSCREEN", c.fullscreen ? "1" : "0"},
                                                 {"PROBE_WIDTH", std::to_string(c.frameWidth)},
                                                 {"PROBE_HEIGHT", std::to_string(c.frameHeight)},
                                                 {"VANTOR_PIXEL_LAYOUT", c.layout}};
  if (c.path[0] != '\0') environment["VANTOR_FULLSCREEN_PATH"] = c.path;
  if (c.sharedMemory[0] != '\0') environment["VANTOR_X_SHARED_MEMORY"] = c.sharedMemory;
  // Full screen asks OpenGL once whether a graphics card renders; under the sanitizers the game's
  // leak check would then see allocations of the OpenGL libraries SDL unloads before the check
  // (their stacks name no module, so no suppression can match them). Those runs leave leak
  // checking to the windowed runs and the headless tests.
  if (c.fullscreen) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
  }
  Program game(VANTOR_PROBE_GAME, dir_.string(), environment, 60);
  ASSERT_GE(WaitForLine("ready", 0, 20), 0)
      << "the game did not start; where it is:\n"
      << x.Run("gdb -p $(pgrep -P " + std::to_string(game.Pid()) +
               ") -batch -ex 'thread apply all bt' 2>/dev/null | grep '^#'");
  ASSERT_EQ(LogLines()[0], "started 1 status 19");

  // The frame as the game drew it.
  const std::vector<std::string> lines = LogLines();
  int width = 0, height = 0, pitch = 0;
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "frame %d %d %d", &width, &height, &pitch), 3) << lines[1];
  ASSERT_EQ(width, c.frameWidth);
  ASSERT_EQ(height, c.frameHeight);
  const std::string raw = ReadFile(dir_ / "frame.raw");
  ASSERT_EQ(raw.size(), static_cast<std::size_t>(pitch) * height);
  std::vector<std::uint16_t> frame(raw.size() / 2);
  std::memcpy(frame.data(), raw.data(), raw.size());

  // The game's window: the one of its process that is on the screen.
  const std::string pid = std::to_string(game.Pid());
  std::string windowId;
  for (int attempt = 0; attempt < 50 && windowId.empty(); ++attempt) {
    std::istringstream found(x.Run("xdotool search --onlyvisible --pid $(pgrep -P " + pid + ") 2>/dev/null"));
    found >> windowId;
    if (windowId.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(windowId.empty()) << "no window of the game is visible";
  // Where the window's client area is on the screen (xwininfo, since xdotool's geometry counts
  // a window manager's frame twice).
  const std::string geometry = x.Run("xwininfo -id " + windowId);
  int wx = -1, wy = -1, ww = -1, wh = -1;
  std::istringstream geometryLines(geometry);
  for (std::string field; std::getline(geometryLines, field);) {
    std::sscanf(field.c_str(), " Absolute upper-left X: %d", &wx);
    std::sscanf(field.c_str(), " Absolute upper-left Y: %d", &wy);
    std::sscanf(field.c_str(), " Width: %d", &ww);
    std::sscanf(field.c_str(), " Height: %d", &wh);
  }

  Placement at{};
  if (c.fullscreen) {
    // The whole screen; 320 × 240 fits three times: 960 × 720, centred.
    EXPECT_EQ(ww, kScreenWidth);
    EXPECT_EQ(wh, kScreenHeight);
    at = c.frameWidth == kFrameWidth ? Placement{32, 24, 960, 720, kFrameWidth, kFrameHeight}
                                     // Too large for the screen: shrunk to its width, bars above and below.
                                     : Placement{0, 64, 1024, 640, c.frameWidth, c.frameHeight};
  } else if (c.windowManager) {
    // A window manager puts its own frame around the window and may move it; the game follows
    // the move (WM_MOVE), so the frame is wherever the client area ended up.
    EXPECT_EQ(ww, kFrameWidth);
    EXPECT_EQ(wh, kFrameHeight);
    at = Placement{wx, wy, ww, wh, ww, wh};
  } else {
    // Centred as the window stage places it: outer 326 × 267 at (349, 251), the client area
    // exactly the frame, 320 × 240 at (352, 275).
    EXPECT_EQ(wx, 352);
    EXPECT_EQ(wy, 275);
    EXPECT_EQ(ww, kFrameWidth);
    EXPECT_EQ(wh, kFrameHeight);
    at = Placement{wx, wy, ww, wh, ww, wh};
  }

  // The screen, until it shows the frame (the first presents race with the screenshot).
  std::vector<std::uint8_t> shot;
  std::string first;
  int differences = -1;
  for (int attempt = 0; attempt < 30 && differences != 0; ++attempt) {
    shot = x.Screenshot();
    ASSERT_FALSE(shot.empty()) << "no screenshot";
    differences = CountDifferences(shot, frame, pitch / 2, layout, at, c.fullscreen, c.depth, first);
    if (differences != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(differences, 0) << first;

  // What was drawn where, checked against the colours themselves, not only the dump.
  auto frameAt = [&](int fx, int fy) {
    return AsKept(ScreenAt(shot, at.ScreenX(fx), at.ScreenY(fy)), c.depth);
  };
  EXPECT_EQ(frameAt(10, 10), AsKept(Rgb{255, 0, 0}, c.depth));
  EXPECT_EQ(frameAt(70, 20), AsKept(Rgb{0, 255, 0}, c.depth));
  EXPECT_EQ(frameAt(120, 30), AsKept(Rgb{0, 0, 255}, c.depth));
  EXPECT_EQ(frameAt(200, 37), AsKept(Rgb{255, 255, 255}, c.depth));
  EXPECT_EQ(frameAt(9, 49), AsKept(Rgb{255, 255, 0}, c.depth)) << "plain sprite, yellow square";
  EXPECT_EQ(frameAt(13, 49), AsKept(Rgb{0, 0, 255}, c.depth)) << "plain sprite, blue square";
  // Grey 96 as 5 or 6 bits, replicated: 96 >> 3 = 12 → 99; 96 >> 2 = 24 → 97.
  const Rgb grey = layout == PixelLayout::k565 ? Rgb{99, 97, 99} : Rgb{99, 99, 99};
  EXPECT_EQ(frameAt(49, 49), AsKept(grey, c.depth)) << "masked sprite, a hole";
  EXPECT_EQ(frameAt(60, 60), AsKept(Rgb{0, 255, 255}, c.depth)) << "masked sprite, the disc";
  EXPECT_NE(frameAt(85, 60), frameAt(106, 60)) << "alpha sprite, a gradient";
  ExpectText(shot, at, 8, 100, 120, 20, Rgb{255, 255, 255}, 30);
  ExpectText(shot, at, 8, 124, 140, 20, Rgb{255, 255, 0}, 30);

  // A window shows its frames (full screen too, unless through a renderer) through two images in
  // shared memory of its own, unless that is refused (SDL's window surface then holds at most one segment of the game's).
  const std::string gamePid = x.Run("pgrep -P " + pid + " | head -n1");
  const std::string gameProcess = gamePid.substr(0, gamePid.find_first_of("\n"));
  ASSERT_FALSE(gameProcess.empty());
  if (std::string(c.path) != "renderer") {
    if (c.sharedMemory[0] == '0') EXPECT_LE(SegmentsOf(gameProcess), 1);
    else EXPECT_EQ(SegmentsOf(gameProcess), 2) << "the game's shared images";
  }

  // Input, as a person would give it.
  int position = 0;
  const int mx = 30, my = 40;
  if (c.fullscreen) {
    x.Run("xdotool mousemove " + std::to_string(at.ScreenX(mx)) + " " + std::to_string(at.ScreenY(my)));
  } else {
    x.Run("xdotool mousemove --window " + windowId + " " + std::to_string(mx) + " " + std::to_string(my));
  }
  ExpectLines({"mouse 30 40"}, position);
  x.Run("xdotool mousedown 1 sleep 0.2 mouseup 1 sleep 0.2 mousedown 3 sleep 0.2 mouseup 3");
  ExpectLines({"button 1", "button 0", "button 2", "button 0"}, position);
  x.Run("xdotool keydown a sleep 0.2 keyup a");
  ExpectLines({"key 65 1", "char 97", "key 65 0"}, position);
  x.Run("xdotool keydown Left sleep 0.2 keyup Left keydown F1 sleep 0.2 keyup F1");
  ExpectLines({"key 37 1", "key 37 0", "key 112 1", "key 112 0"}, position);
  x.Run("xdotool keydown semicolon sleep 0.2 keyup semicolon");
  ExpectLines({"key 186 1", "char 59", "key 186 0"}, position);
  x.Run("xdotool type --delay 80 'Hi!'");
  ExpectLines({"char 72", "char 105", "char 33"}, position);
  x.Run("xdotool key Return sleep 0.1 key BackSpace");
  ExpectLines({"char 13", "char 8"}, position);

  // Another client taking the keyboard makes the game inactive; focus back makes it active.
  if (!c.fullscreen && !c.windowManager) {
    ExpectLines({"active 1"}, position = 0);
    Program clock("xclock", dir_.string(), {{"DISPLAY", x.Display()}}, 60);
    std::string clockId;
    for (int attempt = 0; attempt < 50 && clockId.empty(); ++attempt) {
      std::istringstream found(x.Run("xdotool search --onlyvisible --class XClock 2>/dev/null"));
      found >> clockId;
      if (clockId.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(clockId.empty()) << "xclock did not appear";
    position = static_cast<int>(LogLines().size());
    x.Run("xdotool windowfocus --sync " + clockId);
    ExpectLines({"active 0"}, position);
    x.Run("xdotool windowfocus --sync " + windowId);
    ExpectLines({"active 1"}, position);
  }

  // Closing the window ends the game, with exit code 0.
  EXPECT_TRUE(x.CloseWindow(std::stoul(windowId)));
  EXPECT_EQ(game.Wait(15), 0) << "the game did not end cleanly after its window was closed";
  EXPECT_EQ(SegmentsOf(gameProcess), 0) << "shared memory left behind by the game";
}

// A message box is a real window that holds the game until someone closes it.
class DesktopMessageBoxTest : public DesktopTest {};

TEST_F(DesktopMessageBoxTest, WaitsUntilTheUserClosesIt) {
  XSession x(kScreenWidth, kScreenHeight, 24, false);
  if (!x.Ok()) GTEST_SKIP() << x.Error();
  Program game(VANTOR_PROBE_GAME, dir_.string(),
               {{"SDL_VIDEODRIVER", "x11"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"DISPLAY", x.Display()},
                {"PROBE_DIR", dir_.string()},
                {"PROBE_MESSAGEBOX", "1"}},
               60);
  int position = 0;
  ExpectLines({"ready", "box open"}, position);
  // The box is not found by name (it sets none that xdotool looks at), but the window tree has it.
  std::string boxId;
  for (int attempt = 0; attempt < 50 && boxId.empty(); ++attempt) {
    std::istringstream tree(x.Run("xwininfo -root -tree | grep '\"Probe\"' | awk '{print $1}'"));
    tree >> boxId;
    if (boxId.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(boxId.empty()) << "no message box on the screen";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(WaitForLine("box 1", position, 0.2), -1) << "the box returned before anyone closed it";
  x.Run("xdotool windowfocus --sync " + boxId + " key Return");
  ExpectLines({"box 1"}, position);

  std::string windowId;
  std::istringstream found(x.Run("xdotool search --onlyvisible --pid $(pgrep -P " + std::to_string(game.Pid()) +
                                 ") 2>/dev/null"));
  found >> windowId;
  ASSERT_FALSE(windowId.empty());
  EXPECT_TRUE(x.CloseWindow(std::stoul(windowId)));
  EXPECT_EQ(game.Wait(15), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DesktopTest,
    ::testing::Values(Case{"Windowed565", false, "565", false, ""}, Case{"Windowed555", false, "555", false, ""},
                      Case{"WindowedWindowManager", false, "565", true, ""},
                      Case{"FullScreen565", true, "565", true, ""}, Case{"FullScreen555", true, "555", true, ""},
                      Case{"FullScreenNoWindowManager", true, "565", false, ""},
                      Case{"FullScreenRenderer", true, "565", true, "renderer"},
                      // A 16-bit screen: the frame's own pixels go straight to it.
                      Case{"WindowedScreen16", false, "565", false, "", 16},
                      // Shared memory refused: the window surface shows the same pixels.
                      Case{"WindowedNoSharedMemory", false, "565", false, "", 24, kFrameWidth, kFrameHeight, "0"},
                      Case{"WindowedScreen16NoSharedMemory", false, "565", false, "", 16, kFrameWidth, kFrameHeight,
                           "0"},
                      Case{"FullScreenScreen16", true, "565", true, "", 16},
                      // A frame larger than the screen, letterboxed.
                      Case{"FullScreenLetterbox", true, "565", true, "", 24, 1280, 800}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vantor::test
