// Windows in a page: the page is the screen, and the window shown last is the one its canvas
// shows (a game has one main window; the start-up's temporary window is never shown). The canvas
// takes the client area's size when the window is shown.
//
// The foreground window is that main window: the page is the only thing its program can be in
// front of. Whether the page has the user's attention arrives as activation messages instead
// (focus and blur, web_events.cpp), as on the desktop.
//
// Message boxes are shown over the page in an overlay of its own, with an OK button, and the
// text goes to the console too. A page cannot wait for a click without stopping itself, so the
// box returns at once and the program goes on while it is shown.
#include <emscripten.h>

#include <string>

#include "base/debugger.h"

#include "platform/web/web_driver.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace vantor::platform::web {
namespace {

HWND lastShown = nullptr;
bool listening = false;

// clang-format off
EM_JS(int, PageScreenWidth, (), { return (window.screen && screen.width) || window.innerWidth || 1024; });
EM_JS(int, PageScreenHeight, (), { return (window.screen && screen.height) || window.innerHeight || 768; });

EM_JS(void, ShowOverlay, (const char* text, const char* caption), {
  const captionText = UTF8ToString(caption);
  const bodyText = UTF8ToString(text);
  console.log("message box: " + (captionText ? captionText + ": " : "") + bodyText);
  const box = document.createElement("div");
  box.className = "vantor-message-box";
  box.setAttribute("role", "alertdialog");
  box.style.cssText = "position:fixed;left:50%;top:30%;transform:translateX(-50%);background:#f0f0f0;" +
      "color:#000;border:1px solid #444;padding:12px 16px;font:14px sans-serif;min-width:240px;z-index:10";
  const title = document.createElement("div");
  title.style.fontWeight = "bold";
  title.textContent = captionText;
  const body = document.createElement("pre");
  body.style.cssText = "white-space:pre-wrap;font:inherit;margin:8px 0";
  body.textContent = bodyText;
  const ok = document.createElement("button");
  ok.textContent = "OK";
  ok.onclick = () => box.remove();
  box.append(title, body, ok);
  document.body.appendChild(box);
});
// clang-format on

int MessageBox(HWND /*owner*/, const char* text, const char* caption, UINT /*style*/) {
  ShowOverlay(text != nullptr ? text : "", caption != nullptr ? caption : "");
  return IDOK;
}

void ScreenSize(int& width, int& height) {
  width = PageScreenWidth();
  height = PageScreenHeight();
}

// The emulated display is 16 bits per pixel, as on the desktop.
int ScreenDepth() { return 16; }

void WindowCreated(HWND) {}

void WindowShown(HWND window, bool visible) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  if (!visible) {
    if (lastShown == window) lastShown = nullptr;
    return;
  }
  lastShown = window;
  SizeCanvas(info->clientWidth, info->clientHeight);
  if (!listening) {
    listening = true;
    ListenToPage();
    // The first window shown, in the game's start: its log says how the page runs it.
    const std::string line = std::string("WindowsDX: The page shows frames through ") + ShowPath() + " and " +
                             SavesPlace() + ".\n";
    DebugLog.Write(line.c_str(), "");
  }
}

void WindowDestroyed(HWND window) {
  if (lastShown == window) lastShown = nullptr;
}

HWND ForegroundWindow() { return MainWindow(); }

}  // namespace

HWND MainWindow() {
  const WindowInfo* info = FindWindowInfo(lastShown);
  return info != nullptr && info->visible ? lastShown : nullptr;
}

const WindowOps* WindowOperations() {
  static const WindowOps ops{
      .pumpEvents = PumpPads,
      .messageBox = MessageBox,
      .screenSize = ScreenSize,
      .screenDepth = ScreenDepth,
      .windowCreated = WindowCreated,
      .windowShown = WindowShown,
      .windowDestroyed = WindowDestroyed,
      .foregroundWindow = ForegroundWindow,
  };
  return &ops;
}

}  // namespace vantor::platform::web
