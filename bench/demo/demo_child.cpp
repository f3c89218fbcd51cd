// The in-tree runner's child: the timing hooks (demo_timing_hooks.cpp) wrap the demo's own, and
// this starts the game as the library's own program entry does. The runner has read the vector
// setting and registered the drivers already, as that entry does first.
#include "bench/demo/demo_child.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/debugger_internal.h"
#include "bench/demo/demo_process.h"
#include "engine/entry.h"
#include "platform/driver/driver.h"
#include "platform/session/session.h"

namespace circle_bench {

bool IsDemoChild() {
  bool named = false;
  DemoConfigFromEnvironment(&named);
  return named;
}

int RunDemoChild() {
  vantor::detail::StartDebugLog();
  vantor::platform::session::StartFromEnvironment();
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1));
  const int exitCode = WinMain(instance, nullptr, nullptr, SW_SHOWDEFAULT);
  vantor::platform::ActiveDriver().shutdown();
  std::printf("demo-end %d\n", exitCode);
  return exitCode;
}

}  // namespace circle_bench
