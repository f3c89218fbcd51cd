// A windowed game's window in other sizes than its frame: resized by the player, maximised, or
// covering the screen while the game runs (and back). The core's window keeps its client area,
// the frame's size, so the game sees no change: the present scales the client area into the SDL
// window (whole multiples while they fit, else the largest size with its aspect, centred, black
// bars), and mouse positions are turned back into frame points (sdl_events.cpp).
#include <SDL.h>

#include "platform/api/window_info.h"
#include "platform/pixels/frame_fit.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/sdl/sdl_present.h"

namespace vantor::platform::sdl {
namespace {

// Wishes for the main window, kept from before it is shown.
bool resizableWish = false;
bool altEnterWish = false;

SdlWindow* Windowed(HWND window) {
  SdlWindow* record = FindSdlWindow(window);
  return record != nullptr && !record->fullscreen ? record : nullptr;
}

bool CoverScreen(SdlWindow& record, bool on) {
  if (on == record.modes.coversScreen) return true;
  record.modes.mayScale = true;
  if (HasWindowManager() && !HeadlessVideo()) {
    if (SDL_SetWindowFullscreen(record.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  } else if (on) {
    // Nobody to ask: the window itself goes borderless over the whole desktop, and back.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    SDL_GetWindowPosition(record.window, &record.modes.restore.x, &record.modes.restore.y);
    SDL_GetWindowSize(record.window, &record.modes.restore.w, &record.modes.restore.h);
    SDL_SetWindowBordered(record.window, SDL_FALSE);
    SDL_SetWindowPosition(record.window, 0, 0);
    SDL_SetWindowSize(record.window, desktop.w, desktop.h);
  } else {
    const SDL_Rect& back = record.modes.restore;
    SDL_SetWindowBordered(record.window, SDL_TRUE);
    SDL_SetWindowSize(record.window, back.w, back.h);
    SDL_SetWindowPosition(record.window, back.x, back.y);
  }
  record.modes.coversScreen = on;
  PlaceClientArea(record);
  // The window made again over the screen (or back) may have lost the focus, and a game without
  // it shows no frames; nobody hands it back without a window manager, so ask, as when it was
  // first shown.
  SDL_RaiseWindow(record.window);
  return true;
}

}  // namespace

bool ResizableWished() { return resizableWish; }

int DisplayScale(int width, int height) {
  // A display of 1.5 times the usual 96 dots per inch or more counts as high-density; its scale is
  // the whole number nearest to its density over 96, as far as the window still fits the desktop.
  float dpi = 0;
  if (width <= 0 || height <= 0) return 1;
  // SDL knows the density from the screen's outputs where it can see them; an X screen without
  // them (a virtual one) still says its own.
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 && !QueryX11ScreenDpi(dpi)) return 1;
  if (dpi < 144.0f) return 1;
  int scale = static_cast<int>(dpi / 96.0f + 0.5f);
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return 1;
  while (scale > 1 && (static_cast<long long>(width) * scale > desktop.w ||
                       static_cast<long long>(height) * scale > desktop.h)) {
    --scale;
  }
  return scale;
}

bool SetWindowMode(HWND window, WindowMode mode, bool on) {
  SdlWindow* record = Windowed(window);
  switch (mode) {
    case WindowMode::kResizable:
      resizableWish = on;
      if (record != nullptr) {
        if (on) record->modes.mayScale = true;
        SDL_SetWindowResizable(record->window, on ? SDL_TRUE : SDL_FALSE);
      }
      return on;
    case WindowMode::kAltEnter:
      altEnterWish = on;
      return on;
    case WindowMode::kFullScreen:
      if (record == nullptr) return false;
      CoverScreen(*record, on);
      return record->modes.coversScreen;
    case WindowMode::kMaximized:
      if (record == nullptr) return false;
      record->modes.mayScale = true;
      if (on) SDL_MaximizeWindow(record->window);
      else SDL_RestoreWindow(record->window);
      PlaceClientArea(*record);
      return WindowModeOn(window, mode);
  }
  return false;
}

bool WindowModeOn(HWND window, WindowMode mode) {
  SdlWindow* record = Windowed(window);
  switch (mode) {
    case WindowMode::kResizable:
      return resizableWish;
    case WindowMode::kAltEnter:
      return altEnterWish;
    case WindowMode::kFullScreen:
      return record != nullptr && record->modes.coversScreen;
    case WindowMode::kMaximized:
      return record != nullptr && (SDL_GetWindowFlags(record->window) & SDL_WINDOW_MAXIMIZED) != 0;
  }
  return false;
}

void PlaceClientArea(SdlWindow& record) {
  const WindowInfo* info = FindWindowInfo(record.handle);
  if (record.fullscreen || info == nullptr) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(record.window, &width, &height);
  if (resizableWish) record.modes.mayScale = true;
  const bool scaled = record.modes.mayScale && (width != info->clientWidth || height != info->clientHeight);
  if (scaled != record.modes.scaled) record.usesSurface = false;
  // Scaled frames go through the window surface; shared-memory images of the window's 1:1
  // frames would be sent again over them when the window is exposed.
  if (scaled && record.shared != nullptr) ReleaseShared(record);
  record.modes.scaled = scaled;
  record.barsDrawn = false;
  if (!scaled) return;
  record.frameWidth = info->clientWidth;
  record.frameHeight = info->clientHeight;
  const FitRect fit = FitFrame(info->clientWidth, info->clientHeight, width, height);
  record.frameRect = SDL_Rect{fit.x, fit.y, fit.width, fit.height};
}

bool ShowScaledClient(SdlWindow& record, const PixelBuffer& client, FrameHash* hash) {
  if (!record.modes.scaled) return false;
  vantor::PixelLayout layout;
  if (!LayoutOfMasks(client.redMask, client.greenMask, client.blueMask, layout)) return true;
  // The window surface follows the window's size only once SDL has seen the size change: the
  // frame is placed in the surface as it is, so the scaling never writes outside it.
  SDL_Surface* surface = SDL_GetWindowSurface(record.window);
  if (surface == nullptr) return true;
  const FitRect fit = FitFrame(client.width, client.height, surface->w, surface->h);
  if (fit.width <= 0 || fit.height <= 0) return true;
  const SDL_Rect at{fit.x, fit.y, fit.width, fit.height};
  if (!SDL_RectEquals(&at, &record.frameRect) || record.frameWidth != client.width ||
      record.frameHeight != client.height) {
    record.frameRect = at;
    record.frameWidth = client.width;
    record.frameHeight = client.height;
    record.barsDrawn = false;
  }
  FlipThroughSurface(record, client, layout, hash);
  return true;
}

bool TakeAltEnter(const SDL_KeyboardEvent& key) {
  if (!altEnterWish || key.type != SDL_KEYDOWN || key.repeat != 0 || (key.keysym.mod & KMOD_ALT) == 0) return false;
  if (key.keysym.scancode != SDL_SCANCODE_RETURN && key.keysym.scancode != SDL_SCANCODE_KP_ENTER) return false;
  SdlWindow* record = FindSdlWindow(key.windowID);
  if (record == nullptr || record->fullscreen) return false;
  CoverScreen(*record, !record->modes.coversScreen);
  return true;
}

}  // namespace vantor::platform::sdl
