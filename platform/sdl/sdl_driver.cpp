// The real driver's table. Each service lives in its own file of this folder.
#include "platform/sdl/sdl_driver.h"

#include <SDL.h>

namespace vantor::platform {
namespace {

// SDL can always run: with no display it has its dummy video and audio drivers, and a start that
// finds no window fails in the start-up's own way.
bool Available() { return SDL_GetNumVideoDrivers() > 0; }

void Shutdown() {
  sdl::CloseAllSdlWindows();
  sdl::ClosePads();
  SDL_Quit();
}

}  // namespace

const Driver& sdl::DriverTable() {
  static const Driver driver{
      .name = "sdl",
      .window = sdl::WindowOperations(),
      .display = sdl::DisplayOperations(),
      .sound = sdl::SoundOperations(),
      .shutdown = Shutdown,
      .available = Available,
  };
  return driver;
}

}  // namespace vantor::platform
