// Windows on SDL2: each window of ours gets a real SDL window the first time it is shown, with
// its client area exactly the emulated client area (the temporary window the start-up measures
// and never shows so never appears on the screen). The emulated frame around it stays ours: a
// window manager may draw its own, but the library's geometry must not depend on whether one runs.
//
// The foreground window is the one with SDL's keyboard focus. Where nothing gives focus (the dummy
// driver, or an X display without a window manager, where a window may have to wait for focus
// or never get it), the shown main window counts as the foreground, so that frames are presented.
#include <SDL.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <map>

#include "platform/sdl/sdl_driver.h"
#include "platform/driver/settings.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace vantor::platform::sdl {
namespace {

std::map<HWND, SdlWindow>& Records() {
  static std::map<HWND, SdlWindow> records;
  return records;
}

HWND lastShown = nullptr;

void ReleaseRenderer(SdlWindow& record) {
  if (record.texture != nullptr) SDL_DestroyTexture(record.texture);
  if (record.renderer != nullptr) SDL_DestroyRenderer(record.renderer);
  record.texture = nullptr;
  record.renderer = nullptr;
  record.textureWidth = record.textureHeight = 0;
  record.hasFrame = false;
}

void Close(SdlWindow& record) {
  // Our images go first: the server must not be copying into a window that is gone.
  ReleaseShared(record);
  record.sharedRefused = false;
  ReleaseRenderer(record);
  if (record.window != nullptr) SDL_DestroyWindow(record.window);
  record.window = nullptr;
}

// What the title bar and the task list show: the window's title, or the program's name when the
// title is empty (the engine's own windows have none), so that a game's window is never nameless.
const char* ShownTitle(const WindowInfo& info) {
  if (!info.title.empty()) return info.title.c_str();
  return program_invocation_short_name != nullptr ? program_invocation_short_name : "";
}

// The SDL window of a shown window of ours, at its client area's place and size.
SDL_Window* OpenWindowFor(const WindowInfo& info) {
  Uint32 flags = SDL_WINDOW_SHOWN;
  if ((info.style & WS_POPUP) != 0) flags |= SDL_WINDOW_BORDERLESS;
  else if (ResizableWished()) flags |= SDL_WINDOW_RESIZABLE;
  const int width = info.clientWidth > 0 ? info.clientWidth : 1;
  const int height = info.clientHeight > 0 ? info.clientHeight : 1;
  // On a high-density display a windowed game's window is made its scale larger, about the same
  // middle, and shows the frame scaled (sdl_window_modes.cpp).
  const int scale = (info.style & WS_POPUP) != 0 ? 1 : DisplayScale(width, height);
  const int x = info.x + info.frameLeft - width * (scale - 1) / 2;
  const int y = info.y + info.frameTop - height * (scale - 1) / 2;
  return SDL_CreateWindow(ShownTitle(info), scale > 1 ? std::max(0, x) : x, scale > 1 ? std::max(0, y) : y,
                          width * scale, height * scale, flags);
}

// How full screen is shown: through a renderer (a graphics card scales the frame and the present
// waits for the vertical blank), or through the window surface with our own scaling. By default
// the renderer is used only when it runs on a graphics card; VANTOR_FULLSCREEN_PATH=renderer or
// =surface forces one of the two.
enum class FullScreenPath { Choose, Renderer, Surface };

FullScreenPath ChosenFullScreenPath() {
  switch (ChosenSetting("VANTOR_FULLSCREEN_PATH", {"renderer", "surface"}, "a full-screen path", "the driver's choice")) {
    case 0: return FullScreenPath::Renderer;
    case 1: return FullScreenPath::Surface;
    default: return FullScreenPath::Choose;
  }
}

// SDL counts every OpenGL renderer as accelerated, also Mesa's software rasterizers.
bool SoftwareOpenGl(const SDL_RendererInfo& info) {
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  return name != nullptr && (SDL_strstr(name, "llvmpipe") != nullptr || SDL_strstr(name, "softpipe") != nullptr ||
                             SDL_strstr(name, "swrast") != nullptr || SDL_strstr(name, "Software") != nullptr);
}

// Whether SDL's renderer would run on a graphics card, asked once of a window never shown (so no
// window manager is involved) and remembered.
bool GraphicsCardRenderer() {
  static const bool answer = [] {
    if (HeadlessVideo()) return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return false;
    bool card = false;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, 0)) {
      SDL_RendererInfo info;
      card = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
             !SoftwareOpenGl(info);
      SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return card;
  }();
  return answer;
}

// Turns the window into one that covers the screen. A window manager makes a window full screen
// on request; without one, asking for full screen changes nothing on the X side, and a borderless
// window over the whole screen is the way.
bool CoverScreen(SDL_Window* window, int width, int height) {
  if (HasWindowManager() && !HeadlessVideo()) {
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, width, height);
  return true;
}

void WindowCreated(HWND) {}

void WindowTitleChanged(HWND window) {
  const WindowInfo* info = FindWindowInfo(window);
  SdlWindow* record = FindSdlWindow(window);
  if (info != nullptr && record != nullptr && record->window != nullptr) SDL_SetWindowTitle(record->window, ShownTitle(*info));
}

void WindowShown(HWND window, bool visible) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  if (!visible) {
    if (SdlWindow* record = FindSdlWindow(window)) SDL_HideWindow(record->window);
    if (lastShown == window) lastShown = nullptr;
    return;
  }
  lastShown = window;
  if (!EnsureVideo()) return;
  SdlWindow* record = FindSdlWindow(window);
  if (record == nullptr) {
    SDL_Window* opened = OpenWindowFor(*info);
    if (opened == nullptr) {
      std::fprintf(stderr, "Vantor: cannot open a window: %s\n", SDL_GetError());
      return;
    }
    record = &Records()[window];
    record->handle = window;
    record->window = opened;
    int openedWidth = 0;
    SDL_GetWindowSize(opened, &openedWidth, nullptr);
    record->modes.mayScale = openedWidth != info->clientWidth;  // made larger for a dense display
    PlaceClientArea(*record);
  } else {
    SDL_ShowWindow(record->window);
  }
  // Without a window manager nobody else hands out focus; raising asks for it.
  SDL_RaiseWindow(record->window);
}

void WindowDestroyed(HWND window) {
  if (lastShown == window) lastShown = nullptr;
  auto found = Records().find(window);
  if (found == Records().end()) return;
  Close(found->second);
  Records().erase(found);
}

HWND ForegroundWindow() {
  if (!EnsureVideo() || HeadlessVideo() || !HasWindowManager()) return MainWindow();
  SDL_Window* focus = SDL_GetKeyboardFocus();
  if (focus == nullptr) return nullptr;
  SdlWindow* record = FindSdlWindow(SDL_GetWindowID(focus));
  return record != nullptr && FindWindowInfo(record->handle) != nullptr ? record->handle : nullptr;
}

void ScreenSize(int& width, int& height) {
  width = 1024;
  height = 768;
  SDL_DisplayMode mode;
  if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
}

// The emulated display is 16 bits per pixel whatever the desktop runs at: that is the screen
// games of this library ask for, and what the surfaces hold.
int ScreenDepth() { return 16; }

}  // namespace

bool EnsureVideo() {
  static const bool started = [] {
    // The window surface goes straight to the X server; SDL's default would route it through an
    // OpenGL texture, which costs several times more per frame here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "Vantor: no video: %s\n", SDL_GetError());
      return false;
    }
    SDL_StartTextInput();
    return true;
  }();
  return started;
}

bool HeadlessVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  return SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0;
}

SdlWindow* FindSdlWindow(HWND window) {
  auto found = Records().find(window);
  return found == Records().end() || found->second.window == nullptr ? nullptr : &found->second;
}

SdlWindow* FindSdlWindow(Uint32 sdlWindowId) {
  for (auto& [handle, record] : Records()) {
    if (record.window != nullptr && SDL_GetWindowID(record.window) == sdlWindowId) return &record;
  }
  return nullptr;
}

HWND MainWindow() {
  const WindowInfo* info = FindWindowInfo(lastShown);
  return info != nullptr && info->visible ? lastShown : nullptr;
}

bool MakeFullScreen(HWND window, int frameWidth, int frameHeight) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || !EnsureVideo()) return false;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;

  // The window keeps its SDL window: closing and reopening it races with a window manager that
  // is still busy with the first. Only one that showed frames through its surface, which cannot
  // take a renderer, or one not shown yet, gets a new one.
  auto& record = Records()[window];
  if (record.window != nullptr && (record.usesSurface || record.renderer != nullptr)) Close(record);
  if (record.window == nullptr) {
    record = SdlWindow{};
    record.window = SDL_CreateWindow(ShownTitle(*info), 0, 0, desktop.w, desktop.h,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  }
  record.handle = window;
  if (record.window == nullptr || !CoverScreen(record.window, desktop.w, desktop.h)) {
    Close(record);
    Records().erase(window);
    return false;
  }
  const FullScreenPath path = ChosenFullScreenPath();
  if (path == FullScreenPath::Renderer || (path == FullScreenPath::Choose && GraphicsCardRenderer())) {
    record.renderer = SDL_CreateRenderer(record.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (record.renderer == nullptr) record.renderer = SDL_CreateRenderer(record.window, -1, 0);
    SDL_RendererInfo rendererInfo;
    record.accelerated = record.renderer != nullptr && SDL_GetRendererInfo(record.renderer, &rendererInfo) == 0 &&
                         (rendererInfo.flags & SDL_RENDERER_ACCELERATED) != 0 && !SoftwareOpenGl(rendererInfo);
  }
  record.fullscreen = true;
  record.frameWidth = frameWidth;
  record.frameHeight = frameHeight;
  PlaceFrame(record);
  SDL_RaiseWindow(record.window);
  if (info->visible) lastShown = window;
  return true;
}

void CloseAllSdlWindows() {
  for (auto& [handle, record] : Records()) Close(record);
  Records().clear();
  lastShown = nullptr;
}

const WindowOps* WindowOperations() {
  static const WindowOps ops{
      .pumpEvents = PumpEvents,
      .messageBox = ShowMessageBox,
      .screenSize = ScreenSize,
      .screenDepth = ScreenDepth,
      .windowCreated = WindowCreated,
      .windowShown = WindowShown,
      .windowDestroyed = WindowDestroyed,
      .foregroundWindow = ForegroundWindow,
      .padRumble = RumblePad,
      .addPadMapping = AddPadMapping,
      .setWindowMode = SetWindowMode,
      .windowModeOn = WindowModeOn,
      .windowTitleChanged = WindowTitleChanged,
  };
  return &ops;
}

}  // namespace vantor::platform::sdl
