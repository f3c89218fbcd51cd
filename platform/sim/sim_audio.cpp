// The simulated audio device: mixed output pulled frame by frame by a test.
#include "platform/sim/sim_modules.h"

namespace vantor::sim::detail {

const platform::SoundOps* SoundOperations() { return nullptr; }
void ResetAudio() {}

}  // namespace vantor::sim::detail
