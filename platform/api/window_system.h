#pragma once
/// \file
/// The window system as the engine calls it: window classes, windows with an emulated frame, the
/// thread's message queue, message boxes and screen metrics. Driver-neutral; the active driver
/// (platform/driver.h) shows what needs showing and feeds device events into the queue.

#include <string>

#include "platform/types/win_types.h"

// Message queue.
/// Takes the first waiting message that matches into `message`, first asking the driver for new
/// input. `window` null matches every window's messages and the thread's own; `first` and `last`
/// 0 match every message number. With `PM_REMOVE` the message leaves the queue. A posted quit comes
/// as `WM_QUIT` once the queue holds nothing else that matches. Returns TRUE when a message was
/// stored, FALSE when none waits; it never waits itself.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
/// For a `WM_KEYDOWN` of Enter, Backspace, Tab or Escape, posts the matching `WM_CHAR` (13, 8, 9,
/// 27) and returns TRUE; other keys' characters arrive as typed text. FALSE for any other message.
BOOL TranslateMessage(const MSG* message);
/// Delivers the message to its window's procedure and returns what that returns; 0 for a message
/// of no live window.
LRESULT DispatchMessageA(const MSG* message);
/// Appends a message to the queue; FALSE when `window` is neither null nor a live window.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Asks the main loop to end: `PeekMessageA` then gives `WM_QUIT` with `exitCode` as its word parameter.
void PostQuitMessage(int exitCode);
/// Calls the window's procedure at once with the message and returns its result; 0 for no live window.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Message boxes.
/// Shows `text` in a box titled `caption` with an OK button and waits until the user closes it;
/// returns `IDOK`. `owner` may be null. With no display, the caption and text go to standard error
/// and it returns at once.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style);

// Classes and windows.
/// Registers a window class under its `lpszClassName`; returns its id, or 0 when the name is taken
/// or missing.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
/// Creates a window of a registered class with outer size `width` × `height` at screen point
/// (x, y); its client area is the outer size less the frame `style` gives (`WS_POPUP` has none).
/// Sends `WM_CREATE`, `WM_SIZE` and `WM_MOVE` to it. Returns null for an unknown class or an outer
/// size above 32767. `parent`, `menu`, `instance` and `param` are not used.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
/// Sends `WM_DESTROY` and removes the window and its waiting messages; FALSE for a window that is
/// not live (destroying twice is harmless).
BOOL DestroyWindow(HWND window);
/// The default handling of a message: `WM_CLOSE` destroys the window; everything else is ignored.
/// Returns 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Shows the window (`SW_SHOW`, `SW_SHOWNORMAL`, `SW_SHOWDEFAULT`) and gives it the focus, or hides
/// it (`SW_HIDE`). Returns TRUE when it was visible before.
BOOL ShowWindow(HWND window, int command);
/// TRUE for a live window, FALSE otherwise.
BOOL UpdateWindow(HWND window);
/// The window's client rectangle: left and top 0, right and bottom its width and height. FALSE for
/// no live window.
BOOL GetClientRect(HWND window, RECT* rect);
/// Turns a point of the window's client area into screen coordinates. FALSE for no live window.
BOOL ClientToScreen(HWND window, POINT* point);
/// Moves `rect` by (dx, dy).
BOOL OffsetRect(RECT* rect, int dx, int dy);
/// The window that has the keyboard focus; with a driver that has no focus (no display), the last
/// window shown.
HWND GetForegroundWindow();
/// The cursor named `name`: only `IDC_ARROW` is known; null for any other.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
/// The stock object `object`: only `BLACK_BRUSH` is known; null for any other.
HGDIOBJ GetStockObject(int object);

// Screen metrics and the screen's device context.
/// `SM_CXSCREEN` or `SM_CYSCREEN`: the screen's width or height in pixels; 0 for any other index.
int GetSystemMetrics(int index);
/// A device context of the whole screen (`window` null) or of a window; null for a window that is
/// not live. Release it with `ReleaseDC`.
HDC GetDC(HWND window);
/// Releases a context from `GetDC`: 1, or 0 when `dc` is no live context.
int ReleaseDC(HWND window, HDC dc);
/// `BITSPIXEL`: the screen's bits per pixel (16 on the emulated screen); 0 for any other index or
/// no live context.
int GetDeviceCaps(HDC dc, int index);
