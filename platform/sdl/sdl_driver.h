#pragma once
// The pieces of the real driver, one per service, assembled into its table in sdl_driver.cpp.

#include "platform/driver.h"

namespace vantor::platform::sdl {

const WindowOps* WindowOperations();
const DisplayOps* DisplayOperations();
const SoundOps* SoundOperations();

// Starts SDL's video subsystem once; false when no video driver could be started.
bool EnsureVideo();

}  // namespace vantor::platform::sdl
