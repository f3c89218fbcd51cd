#pragma once
// The window system as the engine calls it: window classes, windows with an emulated frame, the
// thread's message queue, message boxes and screen metrics. Driver-neutral; the active driver
// (platform/driver.h) shows what needs showing and feeds device events into the queue.

#include <string>

#include "platform/win_types.h"

// Message queue.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Message boxes.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style);

// Classes and windows.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
HWND GetForegroundWindow();
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HGDIOBJ GetStockObject(int object);

// Screen metrics and the screen's device context.
int GetSystemMetrics(int index);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);

namespace vantor::platform {

// What the core knows of a window; drivers read it to show the window.
struct WindowInfo {
  HWND handle = nullptr;
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0;                  // outer top-left corner on the screen
  int outerWidth = 0, outerHeight = 0;
  int frameLeft = 0, frameTop = 0;   // client origin relative to the outer corner
  int clientWidth = 0, clientHeight = 0;
  bool visible = false;
  WNDPROC procedure = nullptr;
};

// The live window with this handle, or null for a destroyed or unknown one.
const WindowInfo* FindWindowInfo(HWND window);
// The frame a window of this style has around its client area: extra width and height, and
// where the client area starts inside the outer rectangle.
void FrameOf(DWORD style, int& extraWidth, int& extraHeight, int& clientLeft, int& clientTop);
// Moves a window on the screen (the user dragged it), sending WM_MOVE with its client origin.
void MoveWindowTo(HWND window, int x, int y);
// True when no message and no quit waits in the queue.
bool MessageQueueEmpty();

}  // namespace vantor::platform
