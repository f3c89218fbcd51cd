// The one file that names the drivers this build has. A new driver adds its registration here
// (platform/README.md); nothing else in the library knows a driver by name.
#include "platform/bootstrap/built_in_drivers.h"

#include "platform/driver/driver.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/web_driver.h"
#else
#include "platform/sdl/sdl_driver.h"
#endif

namespace vantor::platform {

void RegisterBuiltInDrivers() {
  static const bool registered = [] {
#if defined(__EMSCRIPTEN__)
    RegisterDriver(&web::DriverTable());
#else
    RegisterDriver(&sdl::DriverTable());
#endif
    return true;
  }();
  (void)registered;
}

}  // namespace vantor::platform
