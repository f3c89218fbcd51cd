// The game's window: the class, the depth and size checks, the frame measured with a temporary
// window, the main window and its showing, and the window procedure that turns messages into the
// engine's input state.
#include <cstdint>
#include <limits>

#include "base/debugger.h"
#include "engine/frame_internal.h"
#include "engine/gamepad_internal.h"
#include "engine/quit_internal.h"
#include "engine/windx.h"
#include "platform/api/window_info.h"
#include "platform/api/window_system.h"

namespace {

constexpr const char* kClassName = "Vantor";

// Window geometry is worked out in 64 bits: a full-screen request is taken unchecked, and
// doubling it must not wrap around.
bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

std::int32_t LastIndex(std::int32_t size) {
  const std::int64_t last = static_cast<std::int64_t>(size) - 1;
  return static_cast<std::int32_t>(last < std::numeric_limits<std::int32_t>::min()
                                       ? std::numeric_limits<std::int32_t>::min()
                                       : last);
}

// Coordinates in a message parameter are signed 16-bit values.
std::int32_t LowSigned(LPARAM value) { return static_cast<std::int16_t>(LOWORD(value)); }
std::int32_t HighSigned(LPARAM value) { return static_cast<std::int16_t>(HIWORD(value)); }

}  // namespace

bool WinDX::InitClass() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = nullptr;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = kClassName;
  if (RegisterClassA(&windowClass) == 0) {
    status = INITCLASS_FAILED;
    return false;
  }
  status = INITCLASS_OK;
  return true;
}

bool WinDX::InitWindow() {
  // `window` is still null here, so this is the whole screen's depth.
  HDC screen = GetDC(window);
  depth = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(window, screen);
  if (depth != 16) {
    status = BPP_FAILED;
    return false;
  }

  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  fullscreen = fullscreenRequest;

  DWORD style = WS_SYSMENU;
  if (fullscreen == 1) {
    width = requestedWidth;
    height = requestedHeight;
    style = WS_POPUP;
  } else {
    if (requestedWidth > screenWidth || requestedHeight > screenHeight) {
      status = REQSIZE_FAILED;
      return false;
    }
    width = requestedWidth > 0 ? requestedWidth : screenWidth;
    height = requestedHeight > 0 ? requestedHeight : screenHeight;
  }

  clipLeft = 0;
  clipTop = 0;
  clipRight = LastIndex(width);
  clipBottom = LastIndex(height);

  // A hidden window of the requested outer size tells how much of it the frame takes.
  HWND temporary =
      CreateWindowExA(WS_EX_APPWINDOW, kClassName, "", style, 0, 0, width, height, nullptr, nullptr, instance, nullptr);
  if (temporary == nullptr) {
    status = INITWINTEMP_FAILED;
    return false;
  }
  status = INITWINTEMP_OK;

  RECT client{};
  GetClientRect(temporary, &client);
  const std::int64_t outerWidth = 2 * static_cast<std::int64_t>(width) - client.right;
  const std::int64_t outerHeight = 2 * static_cast<std::int64_t>(height) - client.bottom;

  std::int64_t x = 0;
  std::int64_t y = 0;
  if (fullscreen != 1) {
    x = (screenWidth >> 1) - (outerWidth >> 1);
    y = (screenHeight >> 1) - (outerHeight >> 1);
  }

  // The measured outer size, so that the client area is exactly the frame: every column and row
  // of the frame reaches the screen.
  const std::int64_t mainWidth = outerWidth;
  const std::int64_t mainHeight = outerHeight;
  if (FitsInt(x) && FitsInt(y) && FitsInt(mainWidth) && FitsInt(mainHeight)) {
    window = CreateWindowExA(WS_EX_APPWINDOW, kClassName, "", style, static_cast<int>(x), static_cast<int>(y),
                             static_cast<int>(mainWidth), static_cast<int>(mainHeight), nullptr, nullptr, instance,
                             nullptr);
  }
  if (window == nullptr) {
    status = INITWINREAL_FAILED;
    return false;
  }
  RECT mainClient{};
  GetClientRect(window, &mainClient);
  status = INITWINREAL_OK;
  return true;
}

bool WinDX::ShowWin() {
  ShowWindow(window, showCommand);
  if (UpdateWindow(window) == 0) {
    status = SHOWWIN_FAILED;
    return false;
  }
  status = SHOWWIN_OK;
  return true;
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      vantor::detail::PostEngineQuit(0);
      break;
    case WM_MOVE:
      Vantor.windowX = LowSigned(lParam);
      Vantor.windowY = HighSigned(lParam);
      break;
    case WM_SETFOCUS:
      if (Vantor.status == INIT_COMPLETE) {
        Vantor.active = 1;
        vantor::detail::PresentView(Vantor);
      }
      break;
    case WM_KILLFOCUS:
      Vantor.active = 0;
      break;
    case WM_CLOSE:
      // The default handling below tries once more. A window the system will not destroy even
      // then would keep every close of the player's from ending the game: it ends without it.
      if (DestroyWindow(window) == FALSE) {
        DefWindowProcA(window, message, wParam, lParam);
        if (vantor::platform::FindWindowInfo(window) != nullptr) {
          DebugLog.Write("WinDX: The window system would not destroy the closed window; the game ends without it.\n",
                         "");
          vantor::detail::PostEngineQuit(0);
        }
        return 0;
      }
      break;
    case WM_ACTIVATEAPP:
      Vantor.active = static_cast<std::int32_t>(wParam);
      break;
    case WM_KEYDOWN:
      Vantor.KeyDown(static_cast<std::uint8_t>(wParam & 0xFF));
      // Bit 30 says the key was already down: a repeat, not a press.
      if ((lParam & (static_cast<LPARAM>(1) << 30)) == 0) Vantor.library_.keyPressSeen[wParam & 0xFF] = 1;
      break;
    case WM_KEYUP:
      Vantor.KeyUp(static_cast<std::uint8_t>(wParam & 0xFF));
      Vantor.library_.keyReleaseSeen[wParam & 0xFF] = 1;
      break;
    case WM_CHAR:
      Vantor.AddChar(static_cast<char>(wParam & 0xFF));
      break;
    case WM_MOUSEMOVE:
      Vantor.MouseMove(LowSigned(lParam), HighSigned(lParam));
      break;
    case WM_LBUTTONDOWN:
      Vantor.MouseDown(1);
      break;
    case WM_RBUTTONDOWN:
      Vantor.MouseDown(2);
      break;
    case WM_MBUTTONDOWN:
      Vantor.MouseDown(16);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Vantor.MouseUp();
      break;
    default:
      vantor::detail::HandlePadMessage(Vantor, message, wParam, lParam);
      break;
  }
  // Every message, handled or not, also gets the default handling.
  return DefWindowProcA(window, message, wParam, lParam);
}
