// The Gamepad API's standard layout read into the library's layout: each standard button lands
// on the control of the same place, the sticks and triggers on the axes, both ends reached.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gamepad.h"
#include "platform/web/web_driver.h"

namespace {

using vantor::platform::web::PadReading;
using vantor::platform::web::ReadStandardPad;

constexpr int kStandardButtons = 17;

TEST(WebPadLayout, EachStandardButtonIsTheControlInItsPlace) {
  // Standard button index → our button.
  const int expected[kStandardButtons] = {PAD_SOUTH,         PAD_EAST,        PAD_WEST,      PAD_NORTH,
                                          PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, -1,          -1,
                                          PAD_BACK,          PAD_START,       PAD_LEFT_STICK, PAD_RIGHT_STICK,
                                          PAD_UP,            PAD_DOWN,        PAD_LEFT,      PAD_RIGHT,
                                          PAD_GUIDE};
  const double analog[kStandardButtons] = {};
  const double axes[4] = {};
  for (int standard = 0; standard < kStandardButtons; ++standard) {
    SCOPED_TRACE("standard button " + std::to_string(standard));
    bool digital[kStandardButtons] = {};
    digital[standard] = true;
    const PadReading reading = ReadStandardPad(digital, analog, kStandardButtons, axes, 4);
    // The triggers (6 and 7) are axes, not buttons.
    EXPECT_EQ(reading.buttons, expected[standard] < 0 ? 0u : 1u << expected[standard]);
  }
}

TEST(WebPadLayout, SticksAndTriggersReachBothEndsAndBadValuesRest) {
  const bool digital[kStandardButtons] = {};
  double analog[kStandardButtons] = {};
  analog[6] = 1.0;
  analog[7] = -0.5;  // below rest
  const double axes[4] = {-1.0, 1.0, 0.5, NAN};
  const PadReading reading = ReadStandardPad(digital, analog, kStandardButtons, axes, 4);
  EXPECT_EQ(reading.axes[PAD_LEFT_X], -32768);
  EXPECT_EQ(reading.axes[PAD_LEFT_Y], 32767);
  EXPECT_EQ(reading.axes[PAD_RIGHT_X], 16384);
  EXPECT_EQ(reading.axes[PAD_RIGHT_Y], 0);
  EXPECT_EQ(reading.axes[PAD_LEFT_TRIGGER], 32767);
  EXPECT_EQ(reading.axes[PAD_RIGHT_TRIGGER], 0);

  // A pad with fewer buttons and axes than the standard reads the rest as at rest.
  const bool few[4] = {true, true, true, true};
  const double oneAxis[1] = {2.0};
  const PadReading small = ReadStandardPad(few, analog, 4, oneAxis, 1);
  EXPECT_EQ(small.buttons, 0b1111u);
  EXPECT_EQ(small.axes[PAD_LEFT_X], 32767) << "beyond the end, clamped";
  EXPECT_EQ(small.axes[PAD_LEFT_Y], 0);
  EXPECT_EQ(small.axes[PAD_LEFT_TRIGGER], 0);
}

}  // namespace
