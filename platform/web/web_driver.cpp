// The browser driver's table. Each service lives in its own file of this folder.
#include "platform/web/web_driver.h"

namespace vantor::platform {
namespace {

bool NeverFails(std::string_view, std::int32_t&) { return false; }

void Shutdown() {}

}  // namespace

const Driver& web::DriverTable() {
  static const Driver driver{"web", NeverFails, web::WindowOperations(), web::DisplayOperations(),
                             web::SoundOperations(), Shutdown};
  return driver;
}

}  // namespace vantor::platform
