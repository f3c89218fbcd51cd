// The message loop that alternates between delivering window messages and running frames.
#include "engine/entry.h"

#include "engine/entry_internal.h"
#include "engine/frame_internal.h"
#include "engine/quit_internal.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace {

// A start that left the game without a window or a display failed: the program says so with
// exit code 1 when it ends, so that scripts and CI see it. A failed sound start is not such a
// failure: the game runs as it should, only silent.
bool StartFailed(std::int32_t status) {
  return status != INIT_COMPLETE && status != SOUNDINIT_FAILED && status != SOUNDCOOP_FAILED;
}

bool startFailed = false;

}  // namespace

namespace vantor::detail {

void StartProgram(HINSTANCE instance, int showCommand) {
  ForgetNotedQuit();
  Vantor.SetInstance(instance, showCommand);
  initialize();
  startFailed = StartFailed(Vantor.status);
  if (Vantor.status != INIT_COMPLETE) {
    Vantor.ReportStatus();
    // With no window there is nothing the user could close to end the program: end it here,
    // once the report has been seen.
    if (vantor::platform::FindWindowInfo(Vantor.window) == nullptr) Vantor.Quit();
  }
}

bool RunLoopPass(MSG& message) {
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) {
      ForgetNotedQuit();
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // An empty queue never hides a posted quit; a failed read of the queue may.
  int code = 0;
  if (TakeNotedQuit(code)) {
    message.message = WM_QUIT;
    message.wParam = static_cast<WPARAM>(code);
    return false;
  }
  BeginFrame(Vantor);
  run();
  return true;
}

int FinishProgram(const MSG& message) {
  Vantor.CleanUp();
  return startFailed ? 1 : static_cast<int>(message.wParam);
}

}  // namespace vantor::detail

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, char* /*commandLine*/, int showCommand) {
  vantor::detail::StartProgram(instance, showCommand);
  MSG message{};
  while (vantor::detail::RunLoopPass(message)) {
  }
  return vantor::detail::FinishProgram(message);
}
