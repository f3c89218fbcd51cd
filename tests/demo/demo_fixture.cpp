/*
 * Drives the circle benchmark one step at a time, with time, random numbers and input in the
 * test's hands. SetUp moves the process into a scratch directory and installs the hooks, StartDemo
 * initializes the benchmark, and each Frame first empties the message queue and then runs one
 * frame, so a posted key acts in the next Frame. The pixel helpers then read what was drawn from
 * the locked back buffer. The clock, the script and its position are process-wide, because the
 * hooks are plain functions, so SetUp must set them again for every test.
 */
#include "tests/demo/demo_fixture.h"

#include <unistd.h>

#include <fstream>
#include <new>
#include <sstream>

#include "demo/circle_benchmark.h"
#include "demo/demo_runtime.h"
#include "base/debugger.h"
#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"

namespace circle_demo::test {

std::int32_t DemoSimTest::now = 0;
std::vector<std::int32_t> DemoSimTest::randomScript;

namespace {

std::int32_t FakeClock() { return DemoSimTest::now; }

// Goes back to 0 in SetUp alone. A test that swaps the script after numbers were drawn continues
// at this position modulo the new size: after 5 draws, a script of 4 goes on with its second
// number.
std::size_t randomNext = 0;
std::int32_t ScriptedRandom() {
  const auto& script = DemoSimTest::randomScript;
  if (script.empty()) return 0;
  return script[randomNext++ % script.size()];
}

// The benchmark's globals as static construction leaves them.
void ResetDemoGlobals() {
  // Ends the old image and builds a new one in the same storage, so that the global keeps its
  // address and starts from its constructor's state.
  circles.image.~Image();
  new (&circles.image) Image();
  circles.count = 0;
  frameCount = 0;
  startTime = 0;
  endTime = 0;
  disp[0] = '\0';
}

}  // namespace

void DemoSimTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-demo-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, which is why pattern is a mutable string
  // and is read again afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  vantor::sim::Install();
  DebugLog.Close();
  vantor::detail::ResetEngine();
  ResetDemoGlobals();
  now = 0;
  // By default every circle sits at (400, 250), well away from the text, moving right and down
  // by one pixel a frame.
  randomScript = {16384, 16384, 32767, 32767};
  randomNext = 0;
  SetClock(FakeClock);
  SetRandom(ScriptedRandom);
}

void DemoSimTest::TearDown() {
  Vantor.CleanUp();
  DebugLog.Close();
  vantor::detail::ResetEngine();
  ResetDemoGlobals();
  vantor::sim::Reset();
  SetClock(nullptr);
  SetRandom(nullptr);
  // Leaves the scratch directory before removing it. The error_code overload keeps a failed
  // removal from throwing out of TearDown.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Keeps the scratch directory with its files, the clock and random hooks, `now` and the position
// in the script, so a second run can read what the first one wrote.
void DemoSimTest::StartAfresh() {
  Vantor.CleanUp();
  DebugLog.Close();
  vantor::detail::ResetEngine();
  ResetDemoGlobals();
  vantor::sim::Install();
}

void DemoSimTest::ProvideSprite() {
  std::filesystem::copy_file(VANTOR_CIRCLE_TIF, dir_ / "circle.tif");
}

void DemoSimTest::StartDemo() {
  Vantor.SetInstance(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1)), SW_SHOWDEFAULT);
  initialize();
}

bool DemoSimTest::Frame() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  run();
  return true;
}

void DemoSimTest::Frames(int n) {
  // A failed ASSERT returns from this helper, not from the test that called it; the test goes on
  // with its next statement.
  for (int i = 0; i < n; ++i) ASSERT_TRUE(Frame()) << "the loop ended at frame " << i;
}

void DemoSimTest::PressKey(int key) { PostMessageA(Vantor.window, WM_KEYDOWN, static_cast<WPARAM>(key), 0); }

void DemoSimTest::ReleaseKey(int key) { PostMessageA(Vantor.window, WM_KEYUP, static_cast<WPARAM>(key), 0); }

std::vector<std::uint16_t> DemoSimTest::BackBufferRegion(int x, int y, int w, int h) {
  std::vector<std::uint16_t> pixels;
  if (!Vantor.LockBackBuffer()) return pixels;
  const auto* base = reinterpret_cast<const std::uint8_t*>(Vantor.GetBackBuffer());
  for (int row = y; row < y + h; ++row) {
    // The pitch is in bytes, so the row is found on the byte pointer before the cast to 16-bit
    // pixels. Nothing is clipped here: the caller must keep the rectangle inside the buffer.
    const auto* line = reinterpret_cast<const std::uint16_t*>(base + static_cast<std::ptrdiff_t>(row) * Vantor.GetPitch());
    pixels.insert(pixels.end(), line + x, line + x + w);
  }
  Vantor.UnlockBackBuffer();
  return pixels;
}

int DemoSimTest::LitPixelsOutsideText() {
  // The width can exceed 800 when the pitch is padded; the cap keeps the padding out of the count.
  const int w = Vantor.GetWidth() < 800 ? Vantor.GetWidth() : 800;
  const std::vector<std::uint16_t> frame = BackBufferRegion(0, 0, w, 500);
  int lit = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x < 300 && y < 64) continue;
      if (frame[static_cast<std::size_t>(y) * w + x] != 0) ++lit;
    }
  }
  return lit;
}

std::vector<std::uint16_t> DemoSimTest::ReferenceText(const std::vector<std::pair<std::string, int>>& lines) {
  // Wipes the back buffer, so a test must copy the demo's own frame before it asks for the
  // reference.
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  Vantor.UnlockBackBuffer();
  for (const auto& [text, y] : lines) {
    Vantor.SetColor(255, 255, 255);
    Vantor.DrawText(10, y, text.c_str());
  }
  return BackBufferRegion(0, 0, 300, 64);
}

std::string DemoSimTest::DebugText() const {
  std::ifstream in(dir_ / "debug.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace circle_demo::test
