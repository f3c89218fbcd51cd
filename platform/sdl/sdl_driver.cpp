// The real driver's table. Each service lives in its own file of this folder.
#include "platform/sdl/sdl_driver.h"

#include <SDL.h>

namespace vantor::platform {
namespace {

bool NeverFails(std::string_view, std::int32_t&) { return false; }

void Shutdown() {
  sdl::CloseAllSdlWindows();
  SDL_Quit();
}

}  // namespace

const Driver& sdl::DriverTable() {
  static const Driver driver{"sdl", NeverFails, sdl::WindowOperations(), sdl::DisplayOperations(),
                             sdl::SoundOperations(), Shutdown};
  return driver;
}

}  // namespace vantor::platform
