// The library owns the program's entry point: a game supplies only `initialize` and `run`.
#include <string>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "engine/entry.h"
#include "platform/driver.h"
#include "platform/session/session.h"

int main(int argc, char** argv) {
  vantor::detail::StartDebugLog();
  vantor::platform::session::StartFromEnvironment();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1));
  const int exitCode = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
  vantor::platform::ActiveDriver().shutdown();
  return exitCode;
}
