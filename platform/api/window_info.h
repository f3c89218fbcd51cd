#pragma once
// What the window system keeps of each live window, for the drivers and the session that show,
// move and record windows. Not installed: a game reaches windows through the calls of
// window_system.h only.

#include <string>

#include "platform/types/win_types.h"

namespace vantor::platform {

// What the platform knows of a live window; the drivers read it to show the window.
struct WindowInfo {
  HWND handle = nullptr;
  std::string className;
  std::string title;
  DWORD style = 0;           // WS_*
  DWORD exStyle = 0;
  int x = 0;                 // outer top-left corner on the screen
  int y = 0;
  int outerWidth = 0;        // frame included
  int outerHeight = 0;
  int frameLeft = 0;         // client origin relative to the outer corner
  int frameTop = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  bool visible = false;
  WNDPROC procedure = nullptr;  // the window procedure of its class
};

// The live window with this handle, or null for a destroyed or unknown one.
const WindowInfo* FindWindowInfo(HWND window);
// The frame a window of this style has around its client area: extra width and height, and
// where the client area starts inside the outer rectangle.
void FrameOf(DWORD style, int& extraWidth, int& extraHeight, int& clientLeft, int& clientTop);
// Moves a window on the screen (the user dragged it), sending WM_MOVE with its client origin.
void MoveWindowTo(HWND window, int x, int y);
// Gives a live window another title and has the driver show it.
void SetWindowTitle(HWND window, const std::string& title);
// True when no message and no quit waits in the queue.
bool MessageQueueEmpty();

}  // namespace vantor::platform
