/*
 * Replaces the library's clock and frame wait with hooks over shared static state, so a requested
 * wait takes no real time and the test can inspect it afterwards.
 */
#include "tests/engine/extras_fixture.h"

#include "base/clock_internal.h"
#include "engine/entry.h"
#include "engine/frame_internal.h"
#include "engine/windx.h"
#include "platform/sim/sim.h"

namespace vantor::test {

// Static because the captureless lambdas in SetUp have no object to reach.
std::int64_t ExtrasTest::now = 0;
std::vector<std::int64_t> ExtrasTest::waits;

void ExtrasTest::SetUp() {
  SimTest::SetUp();
  // Statics outlive a test, so both are reset here before the hooks can use them.
  now = 1'000'000'000;
  waits.clear();
  vantor::detail::SetClockSource([] { return now; });
  vantor::detail::SetFrameWait([](std::int64_t nanoseconds) {
    waits.push_back(nanoseconds);
    now += nanoseconds;
  });
}

void ExtrasTest::TearDown() {
  vantor::detail::SetClockSource(nullptr);
  vantor::detail::SetFrameWait(nullptr);
  SimTest::TearDown();
}

void ExtrasTest::StartWindowed(int width, int height) {
  Vantor.SetInstance(reinterpret_cast<HINSTANCE>(1), SW_SHOWNORMAL);
  ASSERT_TRUE(Vantor.Initialize(0, width, height));
  ASSERT_EQ(Vantor.status, INIT_COMPLETE);
}

int ExtrasTest::RunFrames(int frames) {
  // Must precede WinMain, which blocks until the loop ends.
  sim::EndLoopAfterFrames(frames);
  return WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace vantor::test
