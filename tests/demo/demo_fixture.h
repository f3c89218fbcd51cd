#pragma once
// The fixture of the circle benchmark's tests on the simulated driver. The benchmark brings its
// own game hooks, so these tests cannot use the shared fixture (whose executable supplies test
// hooks); this one resets the same things: a scratch directory, the simulated driver, the debug
// log and the engine, and also the benchmark's own globals, clock and random numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim.h"

namespace circle_demo::test {

class DemoSimTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies the committed sprite into the scratch directory, where the demo looks first.
  void ProvideSprite();
  // The program entry's first steps: the instance, then the game's `initialize`.
  void StartDemo();
  // One turn of the main loop: delivers every waiting message, then runs one frame. False when
  // the quit message was found instead.
  bool Frame();
  void Frames(int n);
  // A key as the window system delivers it to the main window.
  void PressKey(int key);
  void ReleaseKey(int key);

  // The back buffer's pixels in the rectangle (x, y, w, h), row by row.
  std::vector<std::uint16_t> BackBufferRegion(int x, int y, int w, int h);
  // Pixels outside the text area (x < 300 and y < 64) that are not 0.
  int LitPixelsOutsideText();
  // What the library's own text drawing makes of each text at (10, y) on an empty frame, in the
  // region (0, 0, 300, 64): what the demo's texts must look like there.
  std::vector<std::uint16_t> ReferenceText(const std::vector<std::pair<std::string, int>>& lines);

  // A second run of the program in the same test: the engine, the benchmark's globals and the
  // simulated driver afresh.
  void StartAfresh();

  const std::filesystem::path& Dir() const { return dir_; }
  std::string DebugText() const;


 public:
  // The clock the benchmark reads, in milliseconds.
  static std::int32_t now;
  // The numbers the benchmark draws, in order, repeated when they run out.
  static std::vector<std::int32_t> randomScript;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace circle_demo::test
