// Which driver answers the core's questions. Tests switch to the simulated driver; everything
// else runs on the real one.
#include "platform/driver.h"

namespace vantor::platform {
namespace {
const Driver* active = nullptr;
}

const Driver& ActiveDriver() { return active != nullptr ? *active : SdlDriver(); }

void SetDriver(const Driver* driver) { active = driver; }

}  // namespace vantor::platform
