// The browser driver's table. Each service lives in its own file of this folder.
#include "platform/web/web_driver.h"

namespace vantor::platform {
namespace {

void Shutdown() {}

}  // namespace

const Driver& web::DriverTable() {
  static const Driver driver{
      .name = "web",
      .window = web::WindowOperations(),
      .display = web::DisplayOperations(),
      .sound = web::SoundOperations(),
      .shutdown = Shutdown,
  };
  return driver;
}

}  // namespace vantor::platform
