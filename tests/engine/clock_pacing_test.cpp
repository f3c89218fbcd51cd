// The game's clock, the frame time and frame pacing, on a clock the test moves by hand: the
// schedule's arithmetic is checked exactly, without sleeping.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/clock_internal.h"
#include "engine/frame_internal.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"
#include "tests/engine/extras_fixture.h"
#include "tests/support/game_hooks.h"

namespace {

using vantor::test::ExtrasTest;

constexpr std::int64_t kMs = 1'000'000;

class ClockTest : public ExtrasTest {};

TEST_F(ClockTest, TimeIsZeroBeforeInitializeAndCountsSecondsFromIt) {
  EXPECT_EQ(Vantor.GetTime(), 0.0);
  now += 700 * kMs;
  EXPECT_EQ(Vantor.GetTime(), 0.0) << "the clock starts with Initialize";
  StartWindowed(64, 40);
  EXPECT_DOUBLE_EQ(Vantor.GetTime(), 0.0);
  now += 1500 * kMs;
  EXPECT_DOUBLE_EQ(Vantor.GetTime(), 1.5);
  now += 250 * kMs;
  EXPECT_DOUBLE_EQ(Vantor.GetTime(), 1.75);
}

TEST_F(ClockTest, FrameTimeIsTheTimeFromOneViewUpdateToTheNext) {
  StartWindowed(64, 40);
  EXPECT_EQ(Vantor.GetFrameTime(), 0.0);
  Vantor.ViewUpdate();
  EXPECT_EQ(Vantor.GetFrameTime(), 0.0) << "one frame shown is no whole frame yet";
  now += 20 * kMs;
  Vantor.ViewUpdate();
  EXPECT_DOUBLE_EQ(Vantor.GetFrameTime(), 0.020);
  now += 50 * kMs;
  // Getting the focus shows the frame too, but ends no frame of the game's.
  SendMessageA(Vantor.window, WM_SETFOCUS, 0, 0);
  EXPECT_DOUBLE_EQ(Vantor.GetFrameTime(), 0.020);
  now += 5 * kMs;
  Vantor.ViewUpdate();
  EXPECT_DOUBLE_EQ(Vantor.GetFrameTime(), 0.055);
  // An inactive view presents nothing, and its frame still counts.
  Vantor.active = 0;
  now += 10 * kMs;
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_DOUBLE_EQ(Vantor.GetFrameTime(), 0.010);
  EXPECT_TRUE(waits.empty()) << "unpaced frames never wait";
}

TEST_F(ClockTest, TheRealClockNeverRunsBackwards) {
  vantor::detail::SetClockSource(nullptr);
  StartWindowed(64, 40);
  double last = Vantor.GetTime();
  EXPECT_GE(last, 0.0);
  for (int i = 0; i < 1000; ++i) {
    const double t = Vantor.GetTime();
    ASSERT_GE(t, last);
    last = t;
  }
}

class PacingTest : public ExtrasTest {};

// The schedule alone: each row is the clock at the end of a frame and the wait it must get,
// at 50 frames a second (20 ms a frame). The waits are not taken, so the clock in each row is
// where that frame really ended.
TEST_F(PacingTest, DeadlinesLieOnePeriodApartAndOnlyALongOverrunStartsANewSchedule) {
  struct Step {
    std::int64_t endMs;
    std::int64_t waitMs;
    const char* what;
  };
  const Step steps[] = {
      {0, 0, "the first paced frame starts the schedule"},
      {5, 15, "early: waits for 20"},
      {23, 17, "waits for 40: the lateness of the frame before does not shift the schedule"},
      {65, 0, "late by 5 ms (less than a period): at once, the schedule kept"},
      {70, 10, "waits for 80"},
      {130, 0, "30 ms late, more than a period: at once, and a new schedule from 130"},
      {135, 15, "waits for 150"},
      {170, 0, "exactly on its deadline, 170"},
      {191, 0, "1 ms past 190"},
      {201, 9, "waits for 210"},
  };
  Vantor.SetFrameRate(50);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(vantor::detail::FrameWaitNanoseconds(Vantor, step.endMs * kMs), step.waitMs * kMs);
  }
}

TEST_F(PacingTest, AnUnevenPeriodDoesNotDriftOverManyFrames) {
  Vantor.SetFrameRate(60);
  std::int64_t t = 0;
  vantor::detail::FrameWaitNanoseconds(Vantor, t);
  for (int frame = 1; frame <= 6000; ++frame) t += vantor::detail::FrameWaitNanoseconds(Vantor, t);
  EXPECT_EQ(t, 100'000'000'000) << "6000 frames at 60 a second end at exactly 100 s";
}

TEST_F(PacingTest, ViewUpdateEndsFramesOnTheScheduleAndReportsTheirLength) {
  StartWindowed(64, 40);
  Vantor.SetFrameRate(60);
  Vantor.ViewUpdate();
  const std::int64_t start = now;
  for (int frame = 0; frame < 120; ++frame) {
    now += 3 * kMs;  // the game's own work
    Vantor.ViewUpdate();
    EXPECT_NEAR(Vantor.GetFrameTime(), 1.0 / 60, 1e-8) << frame;
  }
  EXPECT_EQ(now - start, 2'000'000'000) << "120 frames at 60 a second take 2 s";
  ASSERT_EQ(waits.size(), 120u);
  for (const std::int64_t wait : waits) EXPECT_NEAR(static_cast<double>(wait), 1e9 / 60 - 3e6, 1.0);
}

TEST_F(PacingTest, ARateOfZeroOrLessIsUnpacedAndANewRateStartsAfresh) {
  StartWindowed(64, 40);
  for (const int rate : {0, -30}) {
    Vantor.SetFrameRate(rate);
    EXPECT_EQ(Vantor.library_.frameRate, 0);
    for (int i = 0; i < 5; ++i) {
      now += kMs;
      Vantor.ViewUpdate();
    }
  }
  EXPECT_TRUE(waits.empty());
  Vantor.SetFrameRate(100);
  Vantor.ViewUpdate();
  EXPECT_TRUE(waits.empty()) << "the first frame of a new rate starts its schedule";
  now += 2 * kMs;
  Vantor.ViewUpdate();
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0], 8 * kMs);
  // A focus change shows the frame without waiting.
  SendMessageA(Vantor.window, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(waits.size(), 1u);
}

TEST_F(PacingTest, TheMainLoopRunsPacedFramesOfTheGame) {
  std::vector<double> frameTimes;
  vantor::test::SetGame(
      [] {
        Vantor.Initialize(0, 64, 40);
        Vantor.SetFrameRate(30);
      },
      [&] {
        now += kMs;
        Vantor.ViewUpdate();
        frameTimes.push_back(Vantor.GetFrameTime());
      });
  EXPECT_EQ(RunFrames(31), 0);
  ASSERT_EQ(frameTimes.size(), 31u);
  for (std::size_t i = 1; i < frameTimes.size(); ++i) EXPECT_NEAR(frameTimes[i], 1.0 / 30, 1e-8) << i;
}

// The real wait, on the real clock: it may return late on a busy machine, never early.
TEST(SleepThenSpin, NeverReturnsBeforeTheTimeAsked) {
  for (const std::int64_t asked : {std::int64_t{0}, std::int64_t{100'000}, std::int64_t{2'000'000}}) {
    const std::int64_t before = vantor::detail::SystemClockNanoseconds();
    vantor::detail::SleepThenSpin(asked);
    EXPECT_GE(vantor::detail::SystemClockNanoseconds() - before, asked);
  }
}

}  // namespace
