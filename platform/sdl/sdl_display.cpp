// The emulated 16-bit display on SDL2.
//
// Windowed, the primary surface is a virtual screen in memory; each copy into it shows the part
// that lies under the window's client area, through the window surface: our own expansion of
// the 16-bit pixels writes straight into the memory SDL hands to the X server, which measured
// several times cheaper than a streaming texture and exact where SDL's conversions are not.
// Full screen, the frame is scaled by whole multiples when it fits and letterboxed otherwise. On a
// graphics card it goes through the renderer (an ARGB8888 streaming texture filled by the same
// expansion, the present waiting for the vertical blank); where rendering would run in software
// (the dummy driver, Mesa's software OpenGL under Xvfb) our own nearest-neighbour scaling writes
// into the window surface instead, for a fraction of the cost and the same pixels.
//
// The pixel layout of new surfaces is 5-6-5; setting the environment variable
// VANTOR_PIXEL_LAYOUT=555 before the program starts gives 5-5-5 instead (VANTOR_PIXEL_LAYOUT=565
// names the default).
//
// This file chooses the present path; each kind of target has its own file (sdl_present.h).
#include <SDL.h>

#include <algorithm>

#include "platform/api/window_info.h"
#include "platform/api/window_system.h"
#include "platform/driver/settings.h"
#include "platform/pixels/frame_fit.h"
#include "platform/pixels/layout_masks.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/sdl/sdl_present.h"

namespace vantor::platform::sdl {
namespace {

void PixelLayout(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  const bool uses555 = ChosenSetting("VANTOR_PIXEL_LAYOUT", {"565", "555"}, "a pixel layout", "565") == 1;
  WriteLayoutMasks(uses555 ? vantor::PixelLayout::k555 : vantor::PixelLayout::k565, red, green, blue);
}

std::int32_t SurfacePitch(std::int32_t width) { return width > 0 ? width * 2 : 2; }

bool VideoMemory() {
  const SdlWindow* record = FindSdlWindow(MainWindow());
  return record != nullptr && record->renderer != nullptr && record->accelerated;
}

bool SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t bpp) {
  if (width <= 0 || height <= 0 || bpp != 16) return false;
  return MakeFullScreen(window, width, height);
}

// Shows `area` of the screen (screen coordinates, within what `screen` covers) where it lies under
// the window's client area: scaled into a window of another size, else through shared memory
// where it is not refused, else the window surface.
void ShowOnScreen(HWND window, const ScreenSource& screen, SDL_Rect area, FrameHash* hash) {
  SdlWindow* record = FindSdlWindow(window);
  const WindowInfo* info = FindWindowInfo(window);
  if (record == nullptr || info == nullptr || record->fullscreen || screen.pixels.pixels == nullptr) return;
  vantor::PixelLayout layout;
  if (!LayoutOfMasks(screen.pixels.redMask, screen.pixels.greenMask, screen.pixels.blueMask, layout)) return;
  if (record->modes.scaled) {
    // A present of a whole client area's worth of pixels (a frame) is scaled into the window,
    // wherever the window has just been moved to; a part (a window partly off the screen) waits
    // for a whole one.
    if (area.w != info->clientWidth || area.h != info->clientHeight) return;
    PixelBuffer client = screen.pixels;
    client.pixels = const_cast<std::uint16_t*>(screen.At(area.x, area.y));
    client.width = area.w;
    client.height = area.h;
    if (ShowScaledClient(*record, client, hash)) return;
  }
  if (ShowThroughShared(*record, *info, screen, layout, area, hash)) return;
  ShowThroughSurface(*record, *info, screen, layout, area, hash);
}

void PresentScreen(HWND window, const PixelBuffer& screen, const RECT& changed, FrameHash* hash) {
  SDL_Rect area{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
  const SDL_Rect screenRect{0, 0, screen.width, screen.height};
  if (!Intersect(area, screenRect)) return;
  ShowOnScreen(window, ScreenSource{screen}, area, hash);
}

// The screen is only ever seen through the windows on it, so a copy onto it is shown straight
// from the copied surface: the frame is read once, not copied and then read again.
bool PresentDirect(HWND window, const PixelBuffer& source, std::int32_t sourceX, std::int32_t sourceY,
                   const RECT& area, FrameHash* hash) {
  const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  ShowOnScreen(window, ScreenSource{source, area.left - sourceX, area.top - sourceY}, rect, hash);
  return true;
}

void PresentFlip(HWND window, const PixelBuffer& frame, FrameHash* hash) {
  SdlWindow* record = FindSdlWindow(window);
  if (record == nullptr || !record->fullscreen || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) {
    return;
  }
  vantor::PixelLayout layout;
  if (!LayoutOfMasks(frame.redMask, frame.greenMask, frame.blueMask, layout)) return;
  if (record->frameWidth != frame.width || record->frameHeight != frame.height) {
    record->frameWidth = frame.width;
    record->frameHeight = frame.height;
    PlaceFrame(*record);
  }
  if (record->renderer != nullptr) FlipThroughRenderer(*record, frame, layout, hash);
  else if (!FlipThroughShared(*record, frame, layout, hash)) FlipThroughSurface(*record, frame, layout, hash);
}

// Only a renderer can wait for the vertical blank; the window surface of a windowed game, and
// full screen without a graphics card, present at once.
bool SetVSync(HWND window, bool on) {
  SdlWindow* record = FindSdlWindow(window);
  if (record == nullptr || record->renderer == nullptr) return false;
  return SDL_RenderSetVSync(record->renderer, on ? 1 : 0) == 0 && on;
}

bool TakeSurfacesLost() {
  const bool lost = SdlDisplay().surfacesLost;
  SdlDisplay().surfacesLost = false;
  return lost;
}

}  // namespace

DisplayState& SdlDisplay() {
  static DisplayState state;
  return state;
}

bool Intersect(SDL_Rect& rect, const SDL_Rect& with) {
  SDL_Rect result;
  if (SDL_IntersectRect(&rect, &with, &result) != SDL_TRUE) return false;
  rect = result;
  return true;
}

void KeepFramePlaced(SdlWindow& record, int width, int height) {
  if (!record.usesSurface || record.frameRect.x + record.frameRect.w > width ||
      record.frameRect.y + record.frameRect.h > height) {
    PlaceFrame(record);
    record.usesSurface = true;
  }
}

void NoteSurfacesLost() {
  SdlDisplay().surfacesLost = true;
  // The renderer's textures are gone with its device; the next frame makes a new one.
  if (SdlWindow* record = FindSdlWindow(MainWindow())) {
    if (record->texture != nullptr) SDL_DestroyTexture(record->texture);
    record->texture = nullptr;
    record->textureWidth = record->textureHeight = 0;
    record->hasFrame = false;
  }
}

void Repaint(SdlWindow& record) {
  if (RepaintShared(record)) return;
  if (record.renderer != nullptr) {
    if (record.hasFrame) ShowTexture(record);
  } else if (record.usesSurface) {
    SDL_UpdateWindowSurface(record.window);
  }
}

void PlaceFrame(SdlWindow& record) {
  if (!record.fullscreen || record.frameWidth <= 0 || record.frameHeight <= 0) return;
  record.barsDrawn = false;
  int outWidth = 0, outHeight = 0;
  if (record.renderer == nullptr || SDL_GetRendererOutputSize(record.renderer, &outWidth, &outHeight) != 0 ||
      outWidth <= 0 || outHeight <= 0) {
    SDL_GetWindowSize(record.window, &outWidth, &outHeight);
  }
  if (outWidth <= 0 || outHeight <= 0) return;
  const FitRect fit = FitFrame(record.frameWidth, record.frameHeight, outWidth, outHeight);
  record.frameRect = SDL_Rect{fit.x, fit.y, fit.width, fit.height};
}

const DisplayOps* DisplayOperations() {
  static const DisplayOps ops{
      .pixelLayout = PixelLayout,
      .surfacePitch = SurfacePitch,
      .videoMemory = VideoMemory,
      .setDisplayMode = SetDisplayMode,
      .presentScreen = PresentScreen,
      .presentFlip = PresentFlip,
      .takeSurfacesLost = TakeSurfacesLost,
      .presentDirect = PresentDirect,
      .setVSync = SetVSync,
  };
  return &ops;
}

}  // namespace vantor::platform::sdl
