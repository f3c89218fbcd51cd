// Where the frame lies in a picture of another size: whole multiples while one fits, else the
// largest size with its aspect, centred.
#include <gtest/gtest.h>

#include "platform/pixels/frame_fit.h"

namespace {

using vantor::platform::FitFrame;
using vantor::platform::FitRect;

// Runs a table of frame and picture sizes through FitFrame and compares position and size with
// values worked out by hand. The cases cover whole multiples, shrinking, one-pixel pictures and
// sizes that leave nothing to show.
struct FitCase {
  const char* name;
  int frameWidth, frameHeight, outWidth, outHeight;
  FitRect expected;
};

TEST(FrameFit, WholeMultiplesWhileTheyFitElseTheAspectCentred) {
  // For 1024 by 768 the multiples are 3 and 3, giving 960 by 720 with bars of 32 and 24. For 200
  // by 100 none fits, so the width is 320 * 100 / 240 = 133 and x is (200 - 133) / 2 = 33, both
  // rounded down. In the one-pixel picture the height would round to 0 but is kept at 1.
  const FitCase cases[] = {
      {"same size", 320, 240, 320, 240, {0, 0, 320, 240}},
      {"a little larger: still 1:1, bars round it", 320, 240, 400, 260, {40, 10, 320, 240}},
      {"twice, bars at the sides", 320, 240, 700, 480, {30, 0, 640, 480}},
      {"three times, the tighter side decides", 320, 240, 1024, 768, {32, 24, 960, 720}},
      {"smaller and wider: shrunk to the height", 320, 240, 200, 100, {33, 0, 133, 100}},
      {"smaller and taller: shrunk to the width", 320, 240, 160, 400, {0, 140, 160, 120}},
      {"one pixel", 320, 240, 1, 1, {0, 0, 1, 1}},
      {"one pixel tall", 320, 240, 1000, 1, {499, 0, 1, 1}},
      {"ten thousand a side", 320, 240, 10000, 10000, {40, 1280, 9920, 7440}},
      {"a frame larger than any picture", 30000, 20000, 10000, 10000, {0, 1667, 10000, 6666}},
      {"no picture", 320, 240, 0, 0, {}},
      {"no frame", 0, 240, 640, 480, {}},
      {"negative picture", 320, 240, -5, 480, {}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FitRect fit = FitFrame(c.frameWidth, c.frameHeight, c.outWidth, c.outHeight);
    EXPECT_EQ(fit.x, c.expected.x);
    EXPECT_EQ(fit.y, c.expected.y);
    EXPECT_EQ(fit.width, c.expected.width);
    EXPECT_EQ(fit.height, c.expected.height);
  }
}

}  // namespace
