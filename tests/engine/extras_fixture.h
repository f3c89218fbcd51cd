#pragma once
// The fixture of the tests of pacing, the clock, key edges and screenshots: the simulated driver,
// a clock the test sets by hand, and waits that move that clock instead of sleeping.

#include <cstdint>
#include <vector>

#include "tests/support/sim_fixture.h"

namespace vantor::test {

class ExtrasTest : public SimTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The clock the library reads, in nanoseconds; tests move it.
  static std::int64_t now;
  // Every wait the pacing asked for, in nanoseconds; each one moves `now` on by its length.
  static std::vector<std::int64_t> waits;

  // Starts a windowed game of width × height (status 19 expected).
  void StartWindowed(int width, int height);
  // Runs the game's entry (initialize, then the main loop) for `frames` frames.
  int RunFrames(int frames);
};

}  // namespace vantor::test
