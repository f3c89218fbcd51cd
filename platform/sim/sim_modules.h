#pragma once
// How the simulated driver's services find each other: each file of this folder owns one
// service and resets its own state.

#include "platform/driver/driver.h"

namespace vantor::sim::detail {

const platform::DisplayOps* DisplayOperations();
void ResetDisplay();

const platform::SoundOps* SoundOperations();
void ResetAudio();

}  // namespace vantor::sim::detail
