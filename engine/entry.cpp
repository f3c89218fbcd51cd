// The message loop that alternates between delivering window messages and running frames.
#include "engine/entry.h"

#include "engine/quit_internal.h"
#include "engine/windx.h"
#include "platform/window_system.h"

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, char* /*commandLine*/, int showCommand) {
  vantor::detail::ForgetNotedQuit();
  Vantor.SetInstance(instance, showCommand);
  initialize();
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
      run();
    }
  }
  Vantor.CleanUp();
  return static_cast<int>(message.wParam);
}
