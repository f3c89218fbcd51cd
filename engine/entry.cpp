// The message loop that alternates between delivering window messages and running frames.
#include "engine/entry.h"

#include "engine/frame_internal.h"
#include "engine/quit_internal.h"
#include "engine/windx.h"
#include "platform/window_system.h"

namespace {

// A start that left the game without a window or a display failed: the program says so with
// exit code 1 when it ends, so that scripts and CI see it. A failed sound start is not such a
// failure: the game runs as it should, only silent.
bool StartFailed(std::int32_t status) {
  return status != INIT_COMPLETE && status != SOUNDINIT_FAILED && status != SOUNDCOOP_FAILED;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, char* /*commandLine*/, int showCommand) {
  vantor::detail::ForgetNotedQuit();
  Vantor.SetInstance(instance, showCommand);
  initialize();
  const bool startFailed = StartFailed(Vantor.status);
  if (Vantor.status != INIT_COMPLETE) {
    Vantor.ReportStatus();
    // With no window there is nothing the user could close to end the program: end it here,
    // once the report has been seen.
    if (vantor::platform::FindWindowInfo(Vantor.window) == nullptr) Vantor.Quit();
  }

  MSG message{};
  for (;;) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      if (message.message == WM_QUIT) {
        vantor::detail::ForgetNotedQuit();
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      // An empty queue never hides a posted quit; a failed read of the queue may.
      int code = 0;
      if (vantor::detail::TakeNotedQuit(code)) {
        message.message = WM_QUIT;
        message.wParam = static_cast<WPARAM>(code);
        break;
      }
      vantor::detail::BeginFrame(Vantor);
      run();
    }
  }
  Vantor.CleanUp();
  return startFailed ? 1 : static_cast<int>(message.wParam);
}
