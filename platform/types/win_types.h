#pragma once
/// \file
/// The window system's vocabulary as the engine uses it: handles, message records, rectangles and
/// the constants the engine passes. Only what the library calls is declared here; the values of
/// the constants are the ones games written for this API expect. A game needs little of it: `HWND`
/// (`WinDX::GetMainWindow`), `RECT` (`WinDX::windowRect`) and the message numbers a game's own
/// window procedure would see.

#include <cstdint>

/// A truth value of the window system: nonzero true, 0 false.
using BOOL = int;
/// An unsigned 8-bit value.
using BYTE = std::uint8_t;
/// An unsigned 16-bit value.
using WORD = std::uint16_t;
/// An unsigned 32-bit value.
using DWORD = std::uint32_t;
/// A signed 32-bit value.
using LONG = std::int32_t;
/// An unsigned int: message numbers, styles, flags.
using UINT = unsigned int;
/// A result code of the display and sound objects: 0 success, negative failure.
using HRESULT = std::int32_t;
/// The word parameter of a message (pointer-sized, unsigned).
using WPARAM = std::uintptr_t;
/// The long parameter of a message (pointer-sized, signed).
using LPARAM = std::intptr_t;
/// The result of a window procedure (pointer-sized, signed).
using LRESULT = std::intptr_t;
/// The 16-bit id of a registered window class; 0 means registration failed.
using ATOM = std::uint16_t;
/// A text colour: red in bits 0 to 7, green in 8 to 15, blue in 16 to 23, 8-bit components.
using COLORREF = std::uint32_t;

// Handles are small ids looked up in the platform's tables, never addresses of its records.
/// The incomplete type behind `HWND`.
struct HWND__;
/// The incomplete type behind `HINSTANCE`.
struct HINSTANCE__;
/// The incomplete type behind `HDC`.
struct HDC__;
/// The incomplete type behind `HCURSOR`.
struct HCURSOR__;
/// The incomplete type behind `HICON`.
struct HICON__;
/// The incomplete type behind `HGDIOBJ` and `HBRUSH`.
struct HGDIOBJ__;
/// The incomplete type behind `HMENU`.
struct HMENU__;
/// A window handle; null for none.
using HWND = HWND__*;
/// The program instance handle.
using HINSTANCE = HINSTANCE__*;
/// A device context handle: what text is drawn on.
using HDC = HDC__*;
/// A mouse cursor handle.
using HCURSOR = HCURSOR__*;
/// An icon handle (the window class has none).
using HICON = HICON__*;
/// A stock drawing object handle.
using HGDIOBJ = HGDIOBJ__*;
/// A background brush handle.
using HBRUSH = HGDIOBJ__*;
/// A menu handle (windows here have none).
using HMENU = HMENU__*;
/// A handle of no particular kind; only ever null here.
using HANDLE = void*;

/// A point in pixels.
struct POINT {
  /// Column.
  LONG x;
  /// Row.
  LONG y;
};

/// A rectangle in pixels: left and top inclusive, right and bottom exclusive.
struct RECT {
  /// Left edge, inclusive.
  LONG left;
  /// Top edge, inclusive.
  LONG top;
  /// Right edge, exclusive (the width when left is 0).
  LONG right;
  /// Bottom edge, exclusive (the height when top is 0).
  LONG bottom;
};

/// One window message as `PeekMessageA` takes it out of the queue.
struct MSG {
  /// The window the message is for; null for a message of the thread.
  HWND hwnd;
  /// The message number (`WM_*`).
  UINT message;
  /// The word parameter.
  WPARAM wParam;
  /// The long parameter.
  LPARAM lParam;
  /// When the message was posted, in milliseconds.
  DWORD time;
  /// The mouse position on the screen when it was posted.
  POINT pt;
};

/// A window procedure: (window, message, word parameter, long parameter) → result.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

/// What `RegisterClassA` registers: a window class.
struct WNDCLASSA {
  /// Class styles (`CS_*`).
  UINT style;
  /// The window procedure of the class's windows.
  WNDPROC lpfnWndProc;
  /// Extra bytes per class (0).
  int cbClsExtra;
  /// Extra bytes per window (0).
  int cbWndExtra;
  /// The program instance.
  HINSTANCE hInstance;
  /// The icon, or null.
  HICON hIcon;
  /// The mouse cursor over the windows.
  HCURSOR hCursor;
  /// The background brush.
  HBRUSH hbrBackground;
  /// The menu resource name (none exists here, so no menu bar is shown).
  const char* lpszMenuName;
  /// The class name, given to `CreateWindowExA`.
  const char* lpszClassName;
};

/// The window system's true.
constexpr BOOL TRUE = 1;
/// The window system's false.
constexpr BOOL FALSE = 0;

// Messages.
/// No message.
constexpr UINT WM_NULL = 0x0000;
/// Sent while a window is being created.
constexpr UINT WM_CREATE = 0x0001;
/// Sent when a window is destroyed; the engine then posts the quit message.
constexpr UINT WM_DESTROY = 0x0002;
/// The window moved: the long parameter holds the client area's screen x (low word) and y
/// (high word), signed.
constexpr UINT WM_MOVE = 0x0003;
/// The window's size changed.
constexpr UINT WM_SIZE = 0x0005;
/// The window was activated or deactivated.
constexpr UINT WM_ACTIVATE = 0x0006;
/// The window got the keyboard focus.
constexpr UINT WM_SETFOCUS = 0x0007;
/// The window lost the keyboard focus.
constexpr UINT WM_KILLFOCUS = 0x0008;
/// The window should be repainted.
constexpr UINT WM_PAINT = 0x000F;
/// The user asked to close the window (its close button); the engine destroys it.
constexpr UINT WM_CLOSE = 0x0010;
/// Ends the main loop; its word parameter is the exit code. Never dispatched to a window.
constexpr UINT WM_QUIT = 0x0012;
/// The window is being shown or hidden.
constexpr UINT WM_SHOWWINDOW = 0x0018;
/// The application was activated (word parameter 1) or deactivated (0).
constexpr UINT WM_ACTIVATEAPP = 0x001C;
/// A key went down: the word parameter's low byte is its virtual-key code.
constexpr UINT WM_KEYDOWN = 0x0100;
/// A key went up: the word parameter's low byte is its virtual-key code.
constexpr UINT WM_KEYUP = 0x0101;
/// A character was typed: the word parameter's low byte is the Windows-1252 character.
constexpr UINT WM_CHAR = 0x0102;
/// The mouse moved: client x in the long parameter's low word, y in its high word, signed.
constexpr UINT WM_MOUSEMOVE = 0x0200;
/// The left mouse button went down.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
/// The left mouse button went up.
constexpr UINT WM_LBUTTONUP = 0x0202;
/// The right mouse button went down.
constexpr UINT WM_RBUTTONDOWN = 0x0204;
/// The right mouse button went up.
constexpr UINT WM_RBUTTONUP = 0x0205;
/// The middle mouse button went down.
constexpr UINT WM_MBUTTONDOWN = 0x0207;
/// The middle mouse button went up.
constexpr UINT WM_MBUTTONUP = 0x0208;
/// The mouse wheel turned (the engine ignores it).
constexpr UINT WM_MOUSEWHEEL = 0x020A;

// PeekMessageA
/// `PeekMessageA`: leave the message in the queue.
constexpr UINT PM_NOREMOVE = 0x0000;
/// `PeekMessageA`: take the message out of the queue.
constexpr UINT PM_REMOVE = 0x0001;

// MessageBoxA styles and results.
/// `MessageBoxA` style: one OK button, no icon.
constexpr UINT MB_OK = 0x00000000;
/// `MessageBoxA` result: the OK button was pressed.
constexpr int IDOK = 1;

// Class and window styles.
/// Class style: redraw the whole window when its height changes.
constexpr UINT CS_VREDRAW = 0x0001;
/// Class style: redraw the whole window when its width changes.
constexpr UINT CS_HREDRAW = 0x0002;
/// Class style: deliver double clicks (the engine's class does not ask for them).
constexpr UINT CS_DBLCLKS = 0x0008;
/// Window style: no frame at all (full screen).
constexpr DWORD WS_POPUP = 0x80000000u;
/// Window style: a title bar with a close button (windowed).
constexpr DWORD WS_SYSMENU = 0x00080000u;
/// Extended window style: the window appears in the task bar.
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

// ShowWindow commands.
/// `ShowWindow`: hide the window.
constexpr int SW_HIDE = 0;
/// `ShowWindow`: show and activate the window at its normal size.
constexpr int SW_SHOWNORMAL = 1;
/// `ShowWindow`: show and activate the window.
constexpr int SW_SHOW = 5;
/// `ShowWindow`: show the window as the program was started; the library's `main` passes this.
constexpr int SW_SHOWDEFAULT = 10;

// GetSystemMetrics, GetDeviceCaps, stock objects, cursors, background modes.
/// `GetSystemMetrics`: the screen's width in pixels.
constexpr int SM_CXSCREEN = 0;
/// `GetSystemMetrics`: the screen's height in pixels.
constexpr int SM_CYSCREEN = 1;
/// `GetDeviceCaps`: the screen's bits per pixel (16 here).
constexpr int BITSPIXEL = 12;
/// `GetStockObject`: the black background brush.
constexpr int BLACK_BRUSH = 4;
/// `SetBkMode`: text leaves the pixels between glyphs alone.
constexpr int TRANSPARENT = 1;
/// `SetBkMode`: text fills its box with the background first.
constexpr int OPAQUE = 2;
/// `LoadCursorA`: the standard arrow cursor.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(32512));

// Parts of a message parameter.
/// The low 16 bits of a message parameter.
constexpr WORD LOWORD(LPARAM value) { return static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFF); }
/// Bits 16 to 31 of a message parameter.
constexpr WORD HIWORD(LPARAM value) { return static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFF); }
/// A long parameter from a low and a high 16-bit word, as `WM_MOVE` and `WM_MOUSEMOVE` carry them.
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                             ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
