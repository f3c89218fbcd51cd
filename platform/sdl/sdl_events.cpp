// SDL's events as window messages, posted to the window they happened in.
//
// Keys become WM_KEYDOWN/WM_KEYUP with virtual-key codes, typed text WM_CHAR in the Windows-1252
// code page (the control characters come from TranslateMessage, as SDL sends no text for them),
// the mouse its messages in frame coordinates, focus WM_SETFOCUS/WM_KILLFOCUS with the matching
// WM_ACTIVATEAPP, and the close button WM_CLOSE. SDL's quit event (the last window closed, or
// the program was asked to end by a signal) closes the main window, so the game ends as if the
// user had closed it.
#include <SDL.h>

#include <cmath>

#include "platform/sdl/sdl_driver.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace vantor::platform::sdl {
namespace {

constexpr WPARAM kMkLeft = 0x0001, kMkRight = 0x0002, kMkShift = 0x0004, kMkControl = 0x0008,
                 kMkMiddle = 0x0010;

HWND TargetOf(Uint32 sdlWindowId) {
  if (SdlWindow* record = FindSdlWindow(sdlWindowId)) return record->handle;
  return MainWindow();
}

// Window coordinates to frame coordinates: the same in a window of the frame's size, undone
// scaling in full screen and in a window of another size.
void ToFrame(Uint32 sdlWindowId, int& x, int& y) {
  SdlWindow* record = FindSdlWindow(sdlWindowId);
  if (record == nullptr || !(record->fullscreen || record->modes.scaled) || record->frameRect.w <= 0 ||
      record->frameRect.h <= 0) {
    return;
  }
  x = static_cast<int>(std::floor(static_cast<double>(x - record->frameRect.x) * record->frameWidth /
                                  record->frameRect.w));
  y = static_cast<int>(std::floor(static_cast<double>(y - record->frameRect.y) * record->frameHeight /
                                  record->frameRect.h));
}

WPARAM KeyAndButtonFlags(Uint32 buttons) {
  WPARAM flags = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) flags |= kMkLeft;
  if ((buttons & SDL_BUTTON_RMASK) != 0) flags |= kMkRight;
  if ((buttons & SDL_BUTTON_MMASK) != 0) flags |= kMkMiddle;
  const SDL_Keymod mods = SDL_GetModState();
  if ((mods & KMOD_SHIFT) != 0) flags |= kMkShift;
  if ((mods & KMOD_CTRL) != 0) flags |= kMkControl;
  return flags;
}

void OnKey(const SDL_KeyboardEvent& key) {
  if (TakeAltEnter(key)) return;
  const int code = VirtualKeyOf(key.keysym.scancode, key.keysym.sym);
  if (code == 0) return;
  // The long parameter as a keyboard driver fills it: repeat count 1, the scan code, and the
  // previous-state and transition bits.
  LPARAM lParam = 1 | static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16;
  if (key.type == SDL_KEYUP) lParam |= static_cast<LPARAM>(3) << 30;
  else if (key.repeat != 0) lParam |= static_cast<LPARAM>(1) << 30;
  PostMessageA(TargetOf(key.windowID), key.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP,
               static_cast<WPARAM>(code), lParam);
}

void OnText(const SDL_TextInputEvent& text) {
  const HWND target = TargetOf(text.windowID);
  for (char c : ToWindows1252(text.text)) {
    PostMessageA(target, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
  }
}

void OnMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID) return;
  int x = motion.x, y = motion.y;
  ToFrame(motion.windowID, x, y);
  PostMessageA(TargetOf(motion.windowID), WM_MOUSEMOVE, KeyAndButtonFlags(motion.state), MAKELPARAM(x, y));
}

void OnButton(const SDL_MouseButtonEvent& button) {
  if (button.which == SDL_TOUCH_MOUSEID) return;
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  UINT message = 0;
  if (button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  else if (button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  else if (button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  else return;
  int x = button.x, y = button.y;
  ToFrame(button.windowID, x, y);
  PostMessageA(TargetOf(button.windowID), message, KeyAndButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
               MAKELPARAM(x, y));
}

void OnWheel(const SDL_MouseWheelEvent& wheel) {
  int steps = wheel.y;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  if (steps == 0) return;
  const HWND target = TargetOf(wheel.windowID);
  // The wheel message carries the position on the screen, not in the window.
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  ToFrame(wheel.windowID, x, y);
  if (const WindowInfo* info = FindWindowInfo(target)) {
    x += info->x + info->frameLeft;
    y += info->y + info->frameTop;
  }
  const WPARAM delta = static_cast<WPARAM>(static_cast<WORD>(steps * 120));
  PostMessageA(target, WM_MOUSEWHEEL, delta << 16 | KeyAndButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
               MAKELPARAM(x, y));
}

void OnMoved(Uint32 sdlWindowId, int clientX, int clientY) {
  SdlWindow* record = FindSdlWindow(sdlWindowId);
  if (record == nullptr || record->fullscreen) return;
  const WindowInfo* info = FindWindowInfo(record->handle);
  if (info == nullptr) return;
  const int x = clientX - info->frameLeft;
  const int y = clientY - info->frameTop;
  if (x != info->x || y != info->y) MoveWindowTo(record->handle, x, y);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
  const HWND target = TargetOf(event.windowID);
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      PostMessageA(target, WM_ACTIVATEAPP, 1, 0);
      PostMessageA(target, WM_SETFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      PostMessageA(target, WM_KILLFOCUS, 0, 0);
      PostMessageA(target, WM_ACTIVATEAPP, 0, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (FindSdlWindow(event.windowID) != nullptr) PostMessageA(target, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_MOVED:
      OnMoved(event.windowID, event.data1, event.data2);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (SdlWindow* record = FindSdlWindow(event.windowID)) {
        PlaceFrame(*record);
        PlaceClientArea(*record);
        Repaint(*record);
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (SdlWindow* record = FindSdlWindow(event.windowID)) Repaint(*record);
      break;
    default:
      break;
  }
}

void Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(event.key);
      break;
    case SDL_TEXTINPUT:
      OnText(event.text);
      break;
    case SDL_MOUSEMOTION:
      OnMotion(event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnButton(event.button);
      break;
    case SDL_MOUSEWHEEL:
      OnWheel(event.wheel);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      NoteSurfacesLost();
      break;
    case SDL_QUIT:
      if (const HWND main = MainWindow()) PostMessageA(main, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace

void PumpEvents() {
  if (!EnsureVideo()) return;
  EnsurePads();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (!OnPadEvent(event)) Translate(event);
  }
  AnnouncePads();
}

}  // namespace vantor::platform::sdl
