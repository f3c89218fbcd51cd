// The library owns the program's entry point: a game supplies only `initialize` and `run`.
//
// In a browser the page must get control back after every frame, so there the entry starts the
// game as WinMain does and then hands the main loop to the browser: one pass of it (every waiting
// message, then one frame) per displayed frame. The game's hooks are the same either way.
#include <string>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "engine/entry.h"
#include "engine/entry_internal.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"
#include "platform/driver/driver.h"
#include "platform/session/session.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdlib>

namespace {

MSG loopMessage{};

void BrowserFrame() {
  if (vantor::detail::RunLoopPass(loopMessage)) return;
  emscripten_cancel_main_loop();
  const int exitCode = vantor::detail::FinishProgram(loopMessage);
  vantor::platform::ActiveDriver().shutdown();
  std::exit(exitCode);
}

}  // namespace
#endif

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();
  vantor::detail::StartDebugLog();
  vantor::platform::session::StartFromEnvironment();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1));
#if defined(__EMSCRIPTEN__)
  vantor::detail::StartProgram(instance, SW_SHOWDEFAULT);
  // Frames at the display's rate; this call does not return.
  emscripten_set_main_loop(BrowserFrame, 0, 1);
  return 0;
#else
  const int exitCode = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
  vantor::platform::ActiveDriver().shutdown();
  return exitCode;
#endif
}
