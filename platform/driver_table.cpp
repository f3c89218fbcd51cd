// The drivers this program is built with, and which of them it starts on. This is the one file of
// the driver-neutral core that knows the drivers by name; a new driver adds its name and its
// table here.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/driver_table_internal.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/web_driver.h"
#else
#include "platform/sdl/sdl_driver.h"
#endif

namespace vantor::platform {
namespace {

constexpr std::array<std::string_view, 3> kNames = {"sdl", "sim", "web"};

}  // namespace

std::span<const std::string_view> DriverNames() { return kNames; }

std::span<const Driver* const> BuiltInDrivers() {
#if defined(__EMSCRIPTEN__)
  static const std::array<const Driver*, 1> builtIn = {&web::DriverTable()};
#else
  static const std::array<const Driver*, 1> builtIn = {&sdl::DriverTable()};
#endif
  return builtIn;
}

std::string_view DefaultDriverName() {
  static const std::string_view chosen = [] {
    const std::string_view first = BuiltInDrivers().front()->name;
    const char* setting = std::getenv("VANTOR_DRIVER");
    if (setting == nullptr || *setting == '\0') return first;
    for (const Driver* driver : BuiltInDrivers()) {
      if (driver->name == std::string_view(setting)) return std::string_view(driver->name);
    }
    std::string accepted;
    for (const Driver* driver : BuiltInDrivers()) {
      if (!accepted.empty()) accepted += ", ";
      accepted += driver->name;
    }
    std::fprintf(stderr, "vantor: VANTOR_DRIVER=%s is not a driver of this program (accepted: %s); using %.*s\n",
                 setting, accepted.c_str(), static_cast<int>(first.size()), first.data());
    return first;
  }();
  return chosen;
}

}  // namespace vantor::platform
