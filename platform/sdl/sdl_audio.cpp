// The SDL audio device that plays the mixer's output.
#include "platform/sdl/sdl_driver.h"

namespace vantor::platform::sdl {

const SoundOps* SoundOperations() { return nullptr; }

}  // namespace vantor::platform::sdl
