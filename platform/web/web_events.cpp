// The page's events as window messages, posted to the main window as they arrive (the page runs
// its event handlers between frames, so the game sees them at its next pass through the loop,
// as a desktop program sees the events of its last frame).
//
// Keys become WM_KEYDOWN/WM_KEYUP with the desktop's virtual-key codes and scan codes, typed
// characters WM_CHAR in Windows-1252 (the control characters come from TranslateMessage, as on
// the desktop), the mouse its messages in frame coordinates (the canvas may be shown scaled),
// the page gaining and losing focus WM_SETFOCUS/WM_KILLFOCUS with the matching WM_ACTIVATEAPP,
// and the page being closed WM_CLOSE.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/web/web_driver.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace vantor::platform::web {
namespace {

constexpr WPARAM kMkLeft = 0x0001, kMkRight = 0x0002, kMkShift = 0x0004, kMkControl = 0x0008,
                 kMkMiddle = 0x0010;
constexpr const char* kCanvas = "#canvas";

bool shiftHeld = false, controlHeld = false;

struct PageEvent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<PageEvent>& Pending() {
  static std::vector<PageEvent> pending;
  return pending;
}

// The page's handlers run between frames, outside the driver's pump: what they see waits for it.
void Post(UINT message, WPARAM wParam, LPARAM lParam) { Pending().push_back(PageEvent{message, wParam, lParam}); }

// The key whose press the start screen took: its release is not the game's either.
char keyTaken[32] = "";
bool buttonTaken = false;

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* key, void*) {
  ResumeSoundOnGesture();
  if (eventType == EMSCRIPTEN_EVENT_KEYDOWN && key->ctrlKey == 0 && key->metaKey == 0 && StartScreenTakesGesture()) {
    std::strncpy(keyTaken, key->code, sizeof keyTaken - 1);
    return EM_TRUE;
  }
  if (eventType == EMSCRIPTEN_EVENT_KEYUP && keyTaken[0] != '\0' && std::strcmp(keyTaken, key->code) == 0) {
    keyTaken[0] = '\0';
    return EM_TRUE;
  }
  shiftHeld = key->shiftKey != 0;
  controlHeld = key->ctrlKey != 0;
  const int code = VirtualKeyOf(key->code, key->key);
  const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  if (code != 0) {
    LPARAM lParam = 1 | static_cast<LPARAM>(ScanCodeOf(key->code) & 0xFF) << 16;
    if (!down) lParam |= static_cast<LPARAM>(3) << 30;
    else if (key->repeat != 0) lParam |= static_cast<LPARAM>(1) << 30;
    Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(code), lParam);
  }
  if (down && key->ctrlKey == 0 && key->metaKey == 0 && key->altKey == 0) {
    const int character = CharacterOf(key->key);
    if (character >= 0) Post(WM_CHAR, static_cast<WPARAM>(character), 1);
  }
  // The page keeps the keys the browser itself needs (reloading, closing, its tools); every
  // other key is the game's and must not scroll the page or move the focus.
  if (key->ctrlKey != 0 || key->metaKey != 0) return EM_FALSE;
  return code != 0 && !(code >= 0x70 && code <= 0x87) ? EM_TRUE : EM_FALSE;
}

WPARAM ButtonFlags(unsigned short buttons) {
  WPARAM flags = 0;
  if ((buttons & 1) != 0) flags |= kMkLeft;
  if ((buttons & 2) != 0) flags |= kMkRight;
  if ((buttons & 4) != 0) flags |= kMkMiddle;
  if (shiftHeld) flags |= kMkShift;
  if (controlHeld) flags |= kMkControl;
  return flags;
}

// A point on the canvas (CSS pixels) in frame pixels: the canvas may be shown larger or smaller.
void ToFrame(long targetX, long targetY, int& x, int& y) {
  int width = 0, height = 0;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  x = static_cast<int>(targetX);
  y = static_cast<int>(targetY);
  if (cssWidth > 0 && cssHeight > 0 && width > 0 && height > 0) {
    x = static_cast<int>(std::floor(static_cast<double>(targetX) * width / cssWidth));
    y = static_cast<int>(std::floor(static_cast<double>(targetY) * height / cssHeight));
  }
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* mouse, void*) {
  int x = 0, y = 0;
  ToFrame(mouse->targetX, mouse->targetY, x, y);
  const WPARAM flags = ButtonFlags(mouse->buttons);
  if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    Post(WM_MOUSEMOVE, flags, MAKELPARAM(x, y));
    return EM_FALSE;
  }
  ResumeSoundOnGesture();
  const bool down = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
  if (down && StartScreenTakesGesture()) {
    buttonTaken = true;
    return EM_TRUE;
  }
  if (!down && buttonTaken) {
    buttonTaken = false;
    return EM_TRUE;
  }
  UINT message = 0;
  if (mouse->button == 0) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  else if (mouse->button == 2) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  else if (mouse->button == 1) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  else return EM_FALSE;
  Post(message, flags, MAKELPARAM(x, y));
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* wheel, void*) {
  if (wheel->deltaY == 0) return EM_FALSE;
  int x = 0, y = 0;
  ToFrame(wheel->mouse.targetX, wheel->mouse.targetY, x, y);
  const HWND target = MainWindow();
  // The wheel message carries the position on the screen, not in the window.
  if (const WindowInfo* info = FindWindowInfo(target)) {
    x += info->x + info->frameLeft;
    y += info->y + info->frameTop;
  }
  const int steps = wheel->deltaY < 0 ? 1 : -1;
  const WPARAM delta = static_cast<WPARAM>(static_cast<WORD>(steps * 120));
  Post(WM_MOUSEWHEEL, delta << 16 | ButtonFlags(wheel->mouse.buttons), MAKELPARAM(x, y));
  return EM_TRUE;
}

EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent*, void*) {
  if (eventType == EMSCRIPTEN_EVENT_FOCUS) {
    Post(WM_ACTIVATEAPP, 1, 0);
    Post(WM_SETFOCUS, 0, 0);
  } else {
    Post(WM_KILLFOCUS, 0, 0);
    Post(WM_ACTIVATEAPP, 0, 0);
  }
  return EM_FALSE;
}

const char* OnClosing(int, const void*, void*) {
  Post(WM_CLOSE, 0, 0);
  return nullptr;  // no question to the user
}

EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

}  // namespace

void PostPageEvents() {
  std::vector<PageEvent> events;
  events.swap(Pending());
  const HWND target = MainWindow();
  if (target == nullptr) return;
  for (const PageEvent& event : events) PostMessageA(target, event.message, event.wParam, event.lParam);
}

void ListenToPage() {
  const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(page, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(page, nullptr, EM_TRUE, OnKey);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
  emscripten_set_focus_callback(page, nullptr, EM_TRUE, OnFocus);
  emscripten_set_blur_callback(page, nullptr, EM_TRUE, OnFocus);
  emscripten_set_beforeunload_callback(nullptr, OnClosing);
  // A window shown on a desktop gets the focus as it appears; a page that already has it says so
  // the same way.
  if (PageHasFocus() != 0) {
    Post(WM_ACTIVATEAPP, 1, 0);
    Post(WM_SETFOCUS, 0, 0);
  }
}

}  // namespace vantor::platform::web
