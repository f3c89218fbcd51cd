// The Gamepad API's standard layout onto the library's one layout of pad controls.
#include <cmath>

#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

// The standard layout's button for each of ours, in our order: south, east, west, north, back,
// guide, start, the stick presses, the shoulders, the d-pad up, down, left and right.
constexpr int kStandardButton[kPadButtons] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15};
// The standard layout's triggers are buttons 6 and 7, with an analogue value.
constexpr int kLeftTrigger = 6, kRightTrigger = 7;

std::int16_t AxisValue(double value) {
  if (!std::isfinite(value)) return 0;
  // Both ends reach the ends of the range: the negative side has one step more.
  const double scaled = value < 0 ? value * 32768.0 : value * 32767.0;
  return static_cast<std::int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, scaled))));
}

}  // namespace

PadReading ReadStandardPad(const bool* digital, const double* analog, int buttons, const double* axes, int axisCount) {
  PadReading reading;
  for (int i = 0; i < kPadButtons; ++i) {
    const int standard = kStandardButton[i];
    if (standard < buttons && digital[standard]) reading.buttons |= 1u << i;
  }
  for (int i = 0; i < 4 && i < axisCount; ++i) reading.axes[i] = AxisValue(axes[i]);
  if (kLeftTrigger < buttons) reading.axes[4] = AxisValue(std::fmax(0.0, analog[kLeftTrigger]));
  if (kRightTrigger < buttons) reading.axes[5] = AxisValue(std::fmax(0.0, analog[kRightTrigger]));
  return reading;
}

}  // namespace vantor::platform::web
