#pragma once
// The drivers this build has, registered with the driver table. The program's entry calls this
// before anything asks for a driver; so do the entry points of tests and benchmarks that run on
// the real driver without the library's entry.

namespace vantor::platform {

// Registers the build's own drivers (the desktop's `sdl`, the browser's `web`), once; later calls
// do nothing.
void RegisterBuiltInDrivers();

}  // namespace vantor::platform
