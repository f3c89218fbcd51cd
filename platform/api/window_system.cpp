// The driver-neutral window system: classes, windows with an emulated frame, the message queue.
//
// Handles are ids in a table, so a destroyed window's handle is simply not found again: calls on
// it fail harmlessly instead of touching freed state. The quit message is a flag, not a queue
// entry, and is retrieved only once the queue is empty, so that everything posted before it is
// still delivered.
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "platform/api/window_system_internal.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>

#include "platform/api/device_context.h"
#include "platform/driver/driver.h"

namespace vantor::platform {
namespace {

// Holds the registered classes, the live windows and the message queue in one shared state, and
// carries calls between the game's window procedures and the active driver. A class must be
// registered before CreateWindowExA can copy its procedure into a window's record. Posted messages
// wait in the queue until PeekMessageA returns them and DispatchMessageA passes them to Deliver,
// while SendMessageA and the window calls deliver at once. A procedure may destroy its own window,
// so the handle is looked up again after a delivery before the record is used.
struct ClassRecord {
  WNDCLASSA fields{};
  std::string name;
  std::string menuName;
};

// Window ids count up from 1, so no window has a null handle, and an id is not given out twice
// until the whole state is reset.
struct WindowSystem {
  std::map<std::string, ClassRecord> classes;
  std::map<std::uintptr_t, WindowInfo> windows;
  std::uintptr_t nextWindowId = 1;
  ATOM nextAtom = 0xC000;
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
  // Sees the device events a driver feeds in while a session is recorded or replayed; set only
  // around the driver's pumpEvents, and kept when the windows are forgotten.
  DeviceEventTap deviceEventTap = nullptr;
};

// Built on first use. A reset assigns into this same object, so references to it stay valid,
// though pointers to windows inside it do not.
WindowSystem& State() {
  static WindowSystem state;
  return state;
}

// The pointer leads into a std::map node: adding or removing other windows leaves it valid, but it
// dangles once its own window is erased or the state is reset.
WindowInfo* Live(HWND window) {
  auto& windows = State().windows;
  auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
  return found == windows.end() ? nullptr : &found->second;
}

bool Fails(CallName call, std::int32_t& result) { return CallFails(call, result); }

// A null window accepts messages for every window, and 0 to 0 means no range filter; otherwise
// both ends of the range are included.
bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
  if (window != nullptr && message.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return message.message >= first && message.message <= last;
}

// Takes a handle, not a record, so a window that an earlier message destroyed is simply skipped.
// The 0 returned then looks the same as a procedure's own 0.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowInfo* info = Live(window);
  if (info == nullptr || info->procedure == nullptr) return 0;
  WNDPROC procedure = info->procedure;  // the record may go away while the procedure runs
  return procedure(window, message, wParam, lParam);
}

// Whether a device event takes effect: true without a tap, else the tap's answer.
bool LetThrough(DeviceEventKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const DeviceEventTap tap = State().deviceEventTap;
  return tap == nullptr || tap(kind, window, message, wParam, lParam);
}

// Positions come from the game, the device and recordings, any of them up to the largest int:
// sums of them stop at the ends of int's range instead of overflowing.
int SaturatedSum(std::int64_t a, std::int64_t b) {
  return static_cast<int>(std::clamp<std::int64_t>(a + b, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// WM_MOVE carries the client corner, not the outer one: a captioned window at (100, 50) reports
// (103, 74), the x in the low half and the y in the high half.
LPARAM ClientOrigin(const WindowInfo& info) {
  return MAKELPARAM(SaturatedSum(info.x, info.frameLeft), SaturatedSum(info.y, info.frameTop));
}

}  // namespace

void FrameOf(DWORD style, int& extraWidth, int& extraHeight, int& clientLeft, int& clientTop) {
  // The popup bit wins over any caption bits in the same style, so such a window's client area is
  // its whole outer rectangle.
  if ((style & WS_POPUP) != 0) {
    extraWidth = extraHeight = clientLeft = clientTop = 0;
    return;
  }
  // A captioned window: a 3-pixel border on each side and a 21-pixel caption above the client area.
  extraWidth = 6;
  // The 24 pixels above the client area plus the 3-pixel border below it.
  extraHeight = 27;
  clientLeft = 3;
  clientTop = 24;
}

const WindowInfo* FindWindowInfo(HWND window) { return Live(window); }

void MoveWindowTo(HWND window, int x, int y) {
  WindowInfo* info = Live(window);
  if (info == nullptr) return;
  // The tap is asked before anything changes, so a refused move leaves the record alone and sends
  // no message. It gets the outer corner as two whole numbers, not the packed client origin that
  // the procedure receives.
  if (!LetThrough(DeviceEventKind::kMoved, window, WM_MOVE, static_cast<WPARAM>(x), static_cast<LPARAM>(y))) return;
  // The record is updated before WM_MOVE goes out, so a procedure that calls ClientToScreen while
  // handling it gets the new position.
  info->x = x;
  info->y = y;
  Deliver(window, WM_MOVE, 0, ClientOrigin(*info));
}

void SetWindowTitle(HWND window, const std::string& title) {
  WindowInfo* info = Live(window);
  if (info == nullptr || info->title == title) return;
  info->title = title;
  ActiveDriver().window->windowTitleChanged(window);
}

void ResetWindowSystem() {
  const DeviceEventTap tap = State().deviceEventTap;
  // Drops the windows without WM_DESTROY and without telling the driver. Ids start at 1 again, so
  // a handle kept from before may later name a new window.
  State() = WindowSystem{};
  State().deviceEventTap = tap;
  ResetDeviceContexts();
}

bool MessageQueueEmpty() { return State().queue.empty() && !State().quitPosted; }

void SetDeviceEventTap(DeviceEventTap tap) { State().deviceEventTap = tap; }

}  // namespace vantor::platform

using vantor::platform::ActiveDriver;
using vantor::platform::DeviceEventKind;
using vantor::platform::Deliver;
using vantor::platform::Fails;
using vantor::platform::LetThrough;
using vantor::platform::Live;
using vantor::platform::Matches;
using vantor::platform::State;
using vantor::platform::WindowInfo;

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  std::int32_t result = 0;
  if (message == nullptr || Fails("PeekMessageA", result)) return FALSE;
  // Pumped before the search, so that events the driver posts now can be returned by this same
  // call.
  ActiveDriver().window->pumpEvents();

  auto& state = State();
  // The oldest matching message is taken; those the filter passes over keep their place in the
  // queue.
  auto found = std::find_if(state.queue.begin(), state.queue.end(),
                            [&](const MSG& m) { return Matches(m, window, first, last); });
  if (found != state.queue.end()) {
    *message = *found;
    if ((remove & PM_REMOVE) != 0) state.queue.erase(found);
    return TRUE;
  }
  // Reached when no queued message passes the filter, which with a narrow filter may be while
  // others still wait. WM_QUIT belongs to no window, so only the message range is applied to it,
  // not the window.
  const bool wantsQuit = (first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last);
  if (state.quitPosted && wantsQuit) {
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0, 0, {0, 0}};
    // A peek without PM_REMOVE leaves the quit pending, and the next call reports it again.
    if ((remove & PM_REMOVE) != 0) state.quitPosted = false;
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
  // Text input arrives as characters on its own; the keys that type control characters are
  // turned into them here, as a keyboard layout would.
  const WPARAM key = message->wParam & 0xFF;
  // For these four keys (Enter, Backspace, Tab, Escape) the key code equals the character code, so
  // it goes into WM_CHAR unchanged.
  if (key != 13 && key != 8 && key != 9 && key != 27) return FALSE;
  // Put at the front, so the character comes right after its key press and before anything already
  // waiting, such as the key's release. It does not pass through PostMessageA, so the tap does not
  // see it.
  State().queue.push_front(MSG{message->hwnd, WM_CHAR, key, message->lParam, message->time, message->pt});
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  return Deliver(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::int32_t result = 0;
  if (Fails("PostMessageA", result)) return FALSE;
  // A null window is accepted: the message is queued for no window, PeekMessageA finds it only
  // without a window filter, and DispatchMessageA ignores it.
  if (window != nullptr && Live(window) == nullptr) return FALSE;
  // A message the tap holds back still counts as posted, so the caller cannot tell that it was not
  // queued.
  if (!LetThrough(DeviceEventKind::kPosted, window, message, wParam, lParam)) return TRUE;
  State().queue.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

// A second call before the quit is retrieved replaces the exit code, and still only one WM_QUIT is
// delivered.
void PostQuitMessage(int exitCode) {
  State().quitPosted = true;
  State().quitCode = exitCode;
}

// The procedure runs before this returns; neither the queue nor the tap is involved.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Deliver(window, message, wParam, lParam);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style) {
  std::int32_t result = 0;
  if (Fails("MessageBoxA", result)) return result;
  return ActiveDriver().window->messageBox(owner, text != nullptr ? text : "", caption != nullptr ? caption : "",
                                           style);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  std::int32_t result = 0;
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || Fails("RegisterClassA", result)) return 0;
  auto& state = State();
  // The first registration stays in force; a second one with the same name changes nothing.
  if (state.classes.count(windowClass->lpszClassName) != 0) return 0;  // already registered
  vantor::platform::ClassRecord record;
  record.fields = *windowClass;
  // The copied fields still hold the caller's pointers, so the names are kept as strings of the
  // record's own.
  record.name = windowClass->lpszClassName;
  record.menuName = windowClass->lpszMenuName != nullptr ? windowClass->lpszMenuName : "";
  state.classes[record.name] = record;
  return state.nextAtom++;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND /*parent*/, HMENU /*menu*/, HINSTANCE /*instance*/,
                     void* /*param*/) {
  std::int32_t result = 0;
  if (className == nullptr || Fails("CreateWindowExA", result)) return nullptr;
  auto& state = State();
  auto cls = state.classes.find(className);
  if (cls == state.classes.end()) return nullptr;
  // Outer sizes past what a window can have are refused rather than wrapped around.
  constexpr int kLargest = 32767;
  if (width > kLargest || height > kLargest) return nullptr;

  WindowInfo info;
  info.handle = reinterpret_cast<HWND>(state.nextWindowId++);
  info.className = className;
  info.title = title != nullptr ? title : "";
  info.style = style;
  info.exStyle = exStyle;
  info.x = x;
  info.y = y;
  // Negative sizes become 0 here, and the client size is held at 0 below. A captioned 640 x 480
  // window gets a 634 x 453 client area, while one 4 pixels wide gets a client width of 0.
  info.outerWidth = std::max(width, 0);
  info.outerHeight = std::max(height, 0);
  int extraWidth = 0, extraHeight = 0;
  vantor::platform::FrameOf(style, extraWidth, extraHeight, info.frameLeft, info.frameTop);
  info.clientWidth = std::max(info.outerWidth - extraWidth, 0);
  info.clientHeight = std::max(info.outerHeight - extraHeight, 0);
  info.procedure = cls->second.fields.lpfnWndProc;
  const HWND handle = info.handle;
  // Stored before the driver and the procedure hear of the window, since both reach its record
  // through the handle.
  state.windows[reinterpret_cast<std::uintptr_t>(handle)] = info;

  ActiveDriver().window->windowCreated(handle);
  Deliver(handle, WM_CREATE, 0, 0);
  // Each message may have destroyed the window, so the record is fetched afresh before its size or
  // position is read, and the caller gets null if the window did not survive.
  if (const WindowInfo* made = Live(handle)) {
    Deliver(handle, WM_SIZE, 0, MAKELPARAM(made->clientWidth, made->clientHeight));
  }
  if (const WindowInfo* made = Live(handle)) Deliver(handle, WM_MOVE, 0, vantor::platform::ClientOrigin(*made));
  return Live(handle) != nullptr ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  std::int32_t result = 0;
  if (Live(window) == nullptr || Fails("DestroyWindow", result)) return FALSE;
  // Sent while the window is still live, so the procedure can go on using the handle.
  Deliver(window, WM_DESTROY, 0, 0);
  if (Live(window) == nullptr) return TRUE;  // destroyed from inside its own WM_DESTROY
  // The driver is told before the record is erased and can still look the window up.
  ActiveDriver().window->windowDestroyed(window);
  auto& state = State();
  state.windows.erase(reinterpret_cast<std::uintptr_t>(window));
  // Messages still waiting for the window go with it; those for no window, and a pending quit,
  // remain.
  std::erase_if(state.queue, [window](const MSG& m) { return m.hwnd == window; });
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (Live(window) == nullptr) return 0;
  // WM_CLOSE is the one message with a default action: a procedure that passes it on here loses
  // its window, and one that handles it keeps the window open.
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

BOOL ShowWindow(HWND window, int command) {
  std::int32_t result = 0;
  WindowInfo* info = Live(window);
  if (info == nullptr || Fails("ShowWindow", result)) return FALSE;
  const bool wasVisible = info->visible;
  const bool visible = command != SW_HIDE;
  info->visible = visible;
  ActiveDriver().window->windowShown(window, visible);
  Deliver(window, WM_SHOWWINDOW, visible ? 1 : 0, 0);
  // Activation and focus are sent only when a hidden window appears and the driver names it as the
  // foreground one. Showing a visible window again sends WM_SHOWWINDOW alone.
  if (visible && !wasVisible && ActiveDriver().window->foregroundWindow() == window) {
    Deliver(window, WM_ACTIVATEAPP, 1, 0);
    Deliver(window, WM_SETFOCUS, 0, 0);
  }
  // Tells whether the window was visible before, not whether the call worked: showing a new window
  // for the first time returns FALSE.
  return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
  std::int32_t result = 0;
  if (Fails("UpdateWindow", result)) return static_cast<BOOL>(result);
  // Sends no paint message; the result only says whether the window is live.
  return Live(window) != nullptr ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  const WindowInfo* info = Live(window);
  if (info == nullptr || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, info->clientWidth, info->clientHeight};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  const WindowInfo* info = Live(window);
  if (info == nullptr || point == nullptr) return FALSE;
  // Adds the frame offset to the outer corner, then the point: (10, 10) in a captioned window at
  // (100, 50) becomes (113, 84).
  point->x = vantor::platform::SaturatedSum(point->x, vantor::platform::SaturatedSum(info->x, info->frameLeft));
  point->y = vantor::platform::SaturatedSum(point->y, vantor::platform::SaturatedSum(info->y, info->frameTop));
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  // Each edge stops at int's limits on its own, so a rectangle pushed against them shrinks: with
  // right already at the largest int, a dx of 1 moves only left.
  rect->left = vantor::platform::SaturatedSum(rect->left, dx);
  rect->right = vantor::platform::SaturatedSum(rect->right, dx);
  rect->top = vantor::platform::SaturatedSum(rect->top, dy);
  rect->bottom = vantor::platform::SaturatedSum(rect->bottom, dy);
  return TRUE;
}

HWND GetForegroundWindow() { return ActiveDriver().window->foregroundWindow(); }

HCURSOR LoadCursorA(HINSTANCE /*instance*/, const char* name) {
  return name == IDC_ARROW ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(32512)) : nullptr;
}

HGDIOBJ GetStockObject(int object) {
  // Adding 1 keeps the handle non-null even for an object index of 0.
  return object == BLACK_BRUSH ? reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(object + 1)) : nullptr;
}

int GetSystemMetrics(int index) {
  std::int32_t result = 0;
  if (Fails("GetSystemMetrics", result)) return result;
  int width = 0, height = 0;
  ActiveDriver().window->screenSize(width, height);
  if (index == SM_CXSCREEN) return width;
  if (index == SM_CYSCREEN) return height;
  return 0;
}

HDC GetDC(HWND window) {
  std::int32_t result = 0;
  if (Fails("GetDC", result)) return nullptr;
  if (window != nullptr && Live(window) == nullptr) return nullptr;
  vantor::platform::DeviceContext context;
  // A null window asks for the whole screen's context, which has no owner.
  context.screen = window == nullptr;
  context.owner = window;
  return vantor::platform::OpenDeviceContext(context);
}

int ReleaseDC(HWND /*window*/, HDC dc) {
  if (vantor::platform::FindDeviceContext(dc) == nullptr) return 0;
  vantor::platform::CloseDeviceContext(dc);
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  std::int32_t result = 0;
  if (Fails("GetDeviceCaps", result)) return result;
  if (vantor::platform::FindDeviceContext(dc) == nullptr) return 0;
  // The context only has to exist; the depth is the screen's, whichever window the context belongs
  // to.
  if (index == BITSPIXEL) return ActiveDriver().window->screenDepth();
  return 0;
}
