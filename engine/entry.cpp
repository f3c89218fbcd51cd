// The message loop that alternates between delivering window messages and running frames.
#include "engine/entry.h"

#include "engine/entry_internal.h"
#include "engine/windx.h"
#include "platform/window_system.h"

namespace vantor::detail {

void StartProgram(HINSTANCE instance, int showCommand) {
  Vantor.SetInstance(instance, showCommand);
  initialize();
  if (Vantor.status != INIT_COMPLETE) {
    Vantor.ReportStatus();
    // With no window there is nothing the user could close to end the program: end it here,
    // once the report has been seen.
    if (vantor::platform::FindWindowInfo(Vantor.window) == nullptr) Vantor.Quit();
  }
}

bool RunLoopPass(MSG& message) {
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  run();
  return true;
}

int FinishProgram(const MSG& message) {
  Vantor.CleanUp();
  return static_cast<int>(message.wParam);
}

}  // namespace vantor::detail

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, char* /*commandLine*/, int showCommand) {
  vantor::detail::StartProgram(instance, showCommand);
  MSG message{};
  while (vantor::detail::RunLoopPass(message)) {
  }
  return vantor::detail::FinishProgram(message);
}
