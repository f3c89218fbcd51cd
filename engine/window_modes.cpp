// The main window's modes while the game runs: resizable, full screen and back, maximised, and
// Alt+Enter. The driver keeps them; the engine's window and frame do not change.
#include "engine/windx.h"
#include "platform/driver/driver.h"

namespace {

using vantor::platform::WindowMode;

bool Set(HWND window, WindowMode mode, bool on) {
  return vantor::platform::ActiveDriver().window->setWindowMode(window, mode, on);
}

}  // namespace

void WinDX::SetResizable(bool on) { Set(window, WindowMode::kResizable, on); }

bool WinDX::SetWindowFullScreen(bool on) {
  if (fullscreen == 1 || window == nullptr) return false;
  return Set(window, WindowMode::kFullScreen, on);
}

bool WinDX::IsWindowFullScreen() {
  return fullscreen != 1 && window != nullptr &&
         vantor::platform::ActiveDriver().window->windowModeOn(window, WindowMode::kFullScreen);
}

void WinDX::SetAltEnterFullScreen(bool on) { Set(window, WindowMode::kAltEnter, on); }

bool WinDX::SetWindowMaximized(bool on) {
  if (fullscreen == 1 || window == nullptr) return false;
  return Set(window, WindowMode::kMaximized, on);
}
