// The circle benchmark from start to end on the simulated driver, with a clock and random
// numbers of the test's choosing: its frame counter and texts, its timing, the space bar, the
// motion, clipping at the frame's edge, and a missing sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "demo/circle_benchmark.h"
#include "demo/demo_runtime.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "images/image.h"
#include "platform/sim/sim.h"
#include "tests/demo/demo_fixture.h"

namespace circle_demo::test {
namespace {

// Counts every pixel that is not 0, whatever its colour, so it serves for the sprite as well as
// for the white text.
int WhitePixels(const std::vector<std::uint16_t>& pixels) {
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint16_t p) { return p != 0; }));
}

class CircleBenchmarkTest : public DemoSimTest {};

// The sprite must be in the directory before the start, because loading happens during
// `StartDemo`. A masked sprite marks its holes with pixel value 0 and needs no alpha data, hence
// the null `alpha`.
TEST_F(CircleBenchmarkTest, StartsAWindowedFrameAndLoadsTheSpriteMasked) {
  ProvideSprite();
  StartDemo();
  EXPECT_EQ(Vantor.status, INIT_COMPLETE);
  EXPECT_EQ(Vantor.fullscreen, 0);
  EXPECT_EQ(Vantor.clipRight, 799);
  EXPECT_EQ(Vantor.clipBottom, 499);
  EXPECT_NE(DebugText().find("WindowsDX: Initialization finished OK.\n"), std::string::npos);

  ASSERT_EQ(circles.count, 100);
  const Image& sprite = circles.image;
  ASSERT_NE(sprite.pixels, nullptr);
  EXPECT_EQ(sprite.width, 64);
  EXPECT_EQ(sprite.height, 64);
  EXPECT_EQ(sprite.kind, DRAW_MASKED);
  EXPECT_EQ(sprite.flags, IMG_16BIT | IMG_MASKED);
  EXPECT_EQ(sprite.alpha, nullptr);
  const auto* pixels = reinterpret_cast<const std::uint16_t*>(sprite.pixels);
  // Pixels are indexed as row * 64 + column: 0 is the top left corner, 63 the top right, 63 * 64
  // the bottom left, and 32 * 64 + 32 the middle.
  EXPECT_EQ(pixels[0], 0) << "the corner around the ball is a hole";
  EXPECT_EQ(pixels[63], 0);
  EXPECT_EQ(pixels[63 * 64], 0);
  EXPECT_NE(pixels[32 * 64 + 32], 0) << "the ball's middle is drawn";
  EXPECT_EQ(frameCount, 0);
  EXPECT_EQ(startTime, 0);
}

// Each circle takes four numbers in the order x, y, dx, dy, so the script's twelve values set the
// first three circles and then repeat. Positions are cut to whole pixels, while velocities keep
// their fraction and run from -1 for 0 to 1 for 32767.
TEST_F(CircleBenchmarkTest, LoadTurnsTheRandomNumbersIntoPositionsAndVelocities) {
  randomScript = {0, 0, 0, 0, 32767, 32767, 32767, 32767, 16384, 10000, 1, 32766};
  ProvideSprite();
  StartDemo();
  ASSERT_EQ(circles.count, 100);
  const Circle& low = circles.circle[0];
  EXPECT_EQ(low.x, 0.0f);
  EXPECT_EQ(low.y, 0.0f);
  EXPECT_EQ(low.dx, -1.0f);
  EXPECT_EQ(low.dy, -1.0f);
  const Circle& high = circles.circle[1];
  EXPECT_EQ(high.x, 800.0f);
  EXPECT_EQ(high.y, 500.0f);
  EXPECT_EQ(high.dx, 1.0f);
  EXPECT_EQ(high.dy, 1.0f);
  const Circle& middle = circles.circle[2];
  EXPECT_EQ(middle.x, 400.0f);                          // 16384 × 800 / 32767 = 400.01
  EXPECT_EQ(middle.y, 152.0f);                          // 10000 × 500 / 32767 = 152.59
  EXPECT_EQ(middle.dx, static_cast<float>(2 * 1 / 32767.0 - 1.0));
  EXPECT_EQ(middle.dy, static_cast<float>(2 * 32766 / 32767.0 - 1.0));
}

// Runs without `StartDemo`, so the list begins empty from the fixture's reset. The last five of
// the 1005 calls must be dropped: entry 999 still holds the value of its own call.
TEST_F(CircleBenchmarkTest, AddStopsAtTheCapacity) {
  for (int i = 0; i < 1005; ++i) circles.Add(static_cast<float>(i), 0, 0, 0);
  EXPECT_EQ(circles.count, 1000);
  EXPECT_EQ(circles.circle[999].x, 999.0f);
}

// The text shows the count before the frame raises it, so after the first frame `disp` says 0
// while `frameCount` is 1. The 600th frame shows 599 and leaves 600; the next one raises the count
// to 601, where it stays. The clock never leaves 1000, so the elapsed time is 0.000.
TEST_F(CircleBenchmarkTest, FrameTextCountsFrom0To599ThenShows601) {
  ProvideSprite();
  now = 1000;
  StartDemo();

  ASSERT_TRUE(Frame());
  EXPECT_STREQ(disp, "Frame: 0");
  EXPECT_EQ(frameCount, 1);
  // The region is copied before `ReferenceText` is called, because that call clears and redraws
  // the same back buffer.
  const std::vector<std::uint16_t> first = BackBufferRegion(0, 0, 300, 64);
  // Without this check two blank regions would also compare equal and the test would pass with no
  // text drawn.
  EXPECT_GT(WhitePixels(first), 20);
  EXPECT_EQ(first, ReferenceText({{"Frame: 0", 10}}));

  Frames(598);
  EXPECT_STREQ(disp, "Frame: 598");
  ASSERT_TRUE(Frame());
  EXPECT_STREQ(disp, "Frame: 599") << "the last moving frame";
  EXPECT_EQ(frameCount, 600);
  const std::vector<std::uint16_t> last = BackBufferRegion(0, 0, 300, 64);
  EXPECT_EQ(last, ReferenceText({{"Frame: 599", 10}}));

  for (int later = 0; later < 3; ++later) {
    ASSERT_TRUE(Frame());
    EXPECT_EQ(frameCount, 601);
    const std::vector<std::uint16_t> result = BackBufferRegion(0, 0, 300, 64);
    EXPECT_EQ(result, ReferenceText({{"Frame: 601", 10}, {"Elapsed Time: 0.000 secs", 40}})) << "frame " << 601 + later;
  }
}

// The end time is read in the 601st frame, the first one after the moving frames. Moving the clock
// just before it gives 5532 - 1000 = 4532 ms, shown as 4.532 secs.
TEST_F(CircleBenchmarkTest, ElapsedTimeIsReadAfterTheLastMovingFrame) {
  ProvideSprite();
  now = 1000;
  StartDemo();
  EXPECT_EQ(startTime, 1000);
  Frames(600);
  EXPECT_EQ(endTime, 0) << "not read while running";
  now = 5532;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(endTime, 5532);
  EXPECT_STREQ(disp, "Elapsed Time: 4.532 secs");
  const std::vector<std::uint16_t> shown = BackBufferRegion(0, 0, 300, 64);
  EXPECT_GT(WhitePixels(shown), 100);
  EXPECT_EQ(shown, ReferenceText({{"Frame: 601", 10}, {"Elapsed Time: 4.532 secs", 40}}));

  // The time stays as it was read, however long the result screen is shown.
  now = 90000;
  Frames(5);
  EXPECT_EQ(endTime, 5532);
  EXPECT_STREQ(disp, "Elapsed Time: 4.532 secs");
}

// Follows one run with the space bar pressed in its middle, then a restart from the result screen.
// The first run's frames add up as 10 + 200 + 390 = 600, so a restart by the early key press would
// show in both `frameCount` and `startTime`.
TEST_F(CircleBenchmarkTest, SpaceBarIsIgnoredWhileRunningAndRestartsOnceOnTheResultScreen) {
  ProvideSprite();
  now = 100;
  StartDemo();
  Frames(10);
  PressKey(32);
  now = 200;
  Frames(200);
  // Shows that the key press did reach the engine; otherwise the unchanged count would prove
  // nothing.
  ASSERT_EQ(Vantor.GetKey(32), 1) << "the key is held";
  EXPECT_EQ(frameCount, 210);
  EXPECT_EQ(startTime, 100);
  ReleaseKey(32);
  Frames(390);
  EXPECT_EQ(frameCount, 600);
  now = 3100;
  Frames(4);
  EXPECT_EQ(frameCount, 601) << "no key, no restart";
  EXPECT_EQ(endTime, 3100);

  // Held for ten frames: the first of them restarts, the next nine are a new run.
  PressKey(32);
  now = 4000;
  // The restart frame only sets the count to 0 and takes the new start time. The nine frames after
  // it therefore end at count 9 with "Frame: 8" as the last text, and 591 more complete the 600.
  ASSERT_TRUE(Frame());
  EXPECT_EQ(frameCount, 0);
  EXPECT_EQ(startTime, 4000);
  now = 4100;
  Frames(9);
  EXPECT_EQ(frameCount, 9);
  EXPECT_EQ(startTime, 4000);
  EXPECT_STREQ(disp, "Frame: 8");
  ReleaseKey(32);
  Frames(591);
  EXPECT_EQ(frameCount, 600);
  now = 6500;
  // 6500 - 4000 = 2500 ms, measured from the restart and not from the first start at 100.
  ASSERT_TRUE(Frame());
  EXPECT_EQ(frameCount, 601);
  EXPECT_STREQ(disp, "Elapsed Time: 2.500 secs");
}

TEST_F(CircleBenchmarkTest, CirclesMoveOnlyWhileRunning) {
  randomScript = {16384, 16384, 32767, 0};  // at (400, 250), moving right and up by one
  ProvideSprite();
  StartDemo();
  Frames(1);
  EXPECT_EQ(circles.circle[0].x, 401.0f);
  EXPECT_EQ(circles.circle[0].y, 249.0f);
  // 600 moving frames in all: 400 + 600 = 1000 and 250 - 600 = -350. Nothing stops or turns a
  // circle at the frame's edge.
  Frames(599);
  EXPECT_EQ(circles.circle[0].x, 1000.0f);
  EXPECT_EQ(circles.circle[0].y, -350.0f);
  Frames(20);
  EXPECT_EQ(circles.circle[0].x, 1000.0f) << "the result screen holds them still";
  EXPECT_EQ(circles.circle[99].y, -350.0f);

  // A restart goes on from where they stopped, with the same velocities.
  PressKey(32);
  // The restart frame moves nothing, so these four frames add only three pixels to each
  // coordinate.
  Frames(1);
  ReleaseKey(32);
  Frames(3);
  EXPECT_EQ(circles.circle[0].x, 1003.0f);
  EXPECT_EQ(circles.circle[0].y, -353.0f);
}

TEST_F(CircleBenchmarkTest, DrawsTheCirclesWhereTheyAreEveryFrame) {
  // 16384 gives a velocity of 2 * 16384 / 32767 - 1, about 0.00003 pixels a frame. Over 600 moving
  // frames that is under 0.02, so the circles stay on the same pixel.
  randomScript = {16384, 16384, 16384, 16384};  // at (400, 250), nearly still
  ProvideSprite();
  StartDemo();
  Frames(1);
  const std::vector<std::uint16_t> ball = BackBufferRegion(400, 250, 64, 64);
  const auto* sprite = reinterpret_cast<const std::uint16_t*>(circles.image.pixels);
  // All 100 circles lie on top of each other, and the sprite's holes leave the black background at
  // 0, so the region equals the sprite pixel for pixel.
  EXPECT_TRUE(std::equal(ball.begin(), ball.end(), sprite)) << "every circle shows the sprite at (400, 250)";
  EXPECT_EQ(LitPixelsOutsideText(), WhitePixels(ball)) << "and nothing else is drawn";
  Frames(650);
  EXPECT_EQ(BackBufferRegion(400, 250, 64, 64), ball) << "also on the result screen";
}

TEST_F(CircleBenchmarkTest, ACircleAtTheRightEdgeDrawsNothingUntilItMovesIn) {
  // 16383 makes dy about -0.00003, too little to shift the row by the second frame.
  randomScript = {32767, 0, 0, 16383};  // x = 800, y = 0, moving left by one pixel a frame
  ProvideSprite();
  StartDemo();
  EXPECT_EQ(circles.circle[0].x, 800.0f);
  // A frame draws first and moves afterwards: this one draws at x = 800 and leaves 799 for the
  // next.
  Frames(1);
  EXPECT_EQ(LitPixelsOutsideText(), 0) << "at x = 800 it lies just outside the frame";
  Frames(1);
  const std::vector<std::uint16_t> column = BackBufferRegion(799, 0, 1, 64);
  EXPECT_GT(WhitePixels(column), 0) << "at x = 799 its first column shows";
  EXPECT_EQ(LitPixelsOutsideText(), WhitePixels(column));
}

TEST_F(CircleBenchmarkTest, MissingSpriteShowsTheLoadersMessageAndTheBenchmarkStillRuns) {
  StartDemo();
  const auto& boxes = vantor::sim::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Vantor Error");
  // `rfind` with position 0 can match only at the start, so this compares the beginning of the
  // message and leaves the rest open.
  EXPECT_EQ(boxes[0].text.rfind(".TIF File Not Found: circle.tif\n\n", 0), 0u) << boxes[0].text;
  EXPECT_EQ(circles.image.pixels, nullptr);
  EXPECT_EQ(circles.count, 100);

  // The start was taken at clock 0, so the 601st frame reads 1250 ms.
  now = 1250;
  Frames(601);
  EXPECT_EQ(frameCount, 601);
  EXPECT_STREQ(disp, "Elapsed Time: 1.250 secs");
  EXPECT_EQ(LitPixelsOutsideText(), 0) << "the circles draw as nothing";
  EXPECT_EQ(boxes.size(), 1u) << "drawing an empty sprite reports nothing";
}

TEST_F(CircleBenchmarkTest, RunsThroughTheProgramEntryUntilTheWindowIsClosed) {
  ProvideSprite();
  // Set before the call because `WinMain` runs the whole loop and returns only when it ends. 700
  // frames cover the 600 moving ones and 100 of the result screen, where the count rests at 601.
  vantor::sim::EndLoopAfterFrames(700);
  const int exitCode = WinMain(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1)), nullptr, nullptr,
                               SW_SHOWDEFAULT);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(vantor::sim::FramesRun(), 700);
  EXPECT_EQ(frameCount, 601);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty()) << "a complete start reports nothing";
}

}  // namespace
}  // namespace circle_demo::test
