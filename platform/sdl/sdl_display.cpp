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
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/driver/settings.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace vantor::platform::sdl {
namespace {

bool surfacesLost = false;

bool Uses555() { return ChosenSetting("VANTOR_PIXEL_LAYOUT", {"565", "555"}, "a pixel layout", "565") == 1; }

void PixelLayout(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  if (Uses555()) {
    red = 0x7C00;
    green = 0x03E0;
  } else {
    red = 0xF800;
    green = 0x07E0;
  }
  blue = 0x001F;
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

// A plain rectangle intersection; false when nothing is left.
bool Intersect(SDL_Rect& rect, const SDL_Rect& with) {
  SDL_Rect result;
  if (SDL_IntersectRect(&rect, &with, &result) != SDL_TRUE) return false;
  rect = result;
  return true;
}

// Pixels to show on the screen: the pixel shown at screen point (x, y) is `pixels`' pixel
// (x - shiftX, y - shiftY). The screen itself has no shift; a surface shown directly has the
// shift of where it lands.
struct ScreenSource {
  const PixelBuffer& pixels;
  int shiftX = 0;
  int shiftY = 0;
  const std::uint16_t* At(int x, int y) const { return pixels.Row(y - shiftY) + (x - shiftX); }
};

// Copies `area` (screen coordinates) of what the screen shows into the surface at `area` minus
// `origin`.
void WriteToSurface(SDL_Surface* surface, const ScreenSource& screen, vantor::PixelLayout layout, const SDL_Rect& area,
                    int originX, int originY) {
  const std::uint32_t format = surface->format->format;
  const int targetX = area.x - originX, targetY = area.y - originY;
  auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(targetY) * surface->pitch;
  const std::uint16_t* source = screen.At(area.x, area.y);
  const int pitch = screen.pixels.pitch;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    ExpandRect(layout, source, pitch, reinterpret_cast<std::uint32_t*>(target) + targetX, surface->pitch, area.w,
               area.h);
    return;
  }
  const std::uint32_t same = layout == vantor::PixelLayout::k565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
  if (format == same) {
    // A plain copy. SDL's copy writes past the cache, which measured about half the cost of
    // memcpy into memory the X server reads next.
    SDL_Surface* from = SDL_MUSTLOCK(surface) ? nullptr
                                              : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint16_t*>(source),
                                                                                   area.w, area.h, 16, pitch, format);
    SDL_Rect to{targetX, targetY, area.w, area.h};
    const bool copied = from != nullptr && SDL_BlitSurface(from, nullptr, surface, &to) == 0;
    SDL_FreeSurface(from);
    for (int y = 0; !copied && y < area.h; ++y) {
      std::memcpy(reinterpret_cast<std::uint16_t*>(target + static_cast<std::ptrdiff_t>(y) * surface->pitch) + targetX,
                  screen.At(area.x, area.y + y), static_cast<std::size_t>(area.w) * 2);
    }
    return;
  }
  // Any other screen format: our exact 32-bit pixels, converted by SDL from there.
  static std::vector<std::uint32_t> expanded;
  expanded.resize(static_cast<std::size_t>(area.w) * area.h);
  ExpandRect(layout, source, pitch, expanded.data(), area.w * 4, area.w, area.h);
  SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, expanded.data(), area.w * 4, format,
                    target + static_cast<std::ptrdiff_t>(targetX) * surface->format->BytesPerPixel, surface->pitch);
}

// The same into an image in shared memory: 32-bit pixels, or 16-bit ones of the frame's layout.
void WriteToShared(const SharedPixels& target, const ScreenSource& screen, vantor::PixelLayout layout,
                   const SDL_Rect& area, int originX, int originY) {
  const int targetX = area.x - originX, targetY = area.y - originY;
  std::uint8_t* first = target.pixels + static_cast<std::ptrdiff_t>(targetY) * target.pitch;
  const int pitch = screen.pixels.pitch;
  if (target.wide) {
    ExpandRect(layout, screen.At(area.x, area.y), pitch, reinterpret_cast<std::uint32_t*>(first) + targetX,
               target.pitch, area.w, area.h);
    return;
  }
  for (int y = 0; y < area.h; ++y) {
    std::memcpy(reinterpret_cast<std::uint16_t*>(first + static_cast<std::ptrdiff_t>(y) * target.pitch) + targetX,
                screen.At(area.x, area.y + y), static_cast<std::size_t>(area.w) * 2);
  }
}

// Windowed through shared memory on X: `area` goes into the window's next image and is sent, and
// the server copies it while the game makes its next frame. False where shared memory is refused.
bool ShowShared(SdlWindow& record, const WindowInfo& info, const ScreenSource& screen, vantor::PixelLayout layout,
                SDL_Rect area) {
  if (record.sharedRefused) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(record.window, &width, &height);
  SharedPixels target;
  if (!TakeSharedImage(record, width, height, layout, target)) return false;
  record.usesSurface = true;
  const int originX = info.x + info.frameLeft, originY = info.y + info.frameTop;
  const SDL_Rect client{originX, originY, std::min(info.clientWidth, width), std::min(info.clientHeight, height)};
  if (!Intersect(area, client)) return true;
  WriteToShared(target, screen, layout, area, originX, originY);
  ShowSharedImage(record, SDL_Rect{area.x - originX, area.y - originY, area.w, area.h});
  return true;
}

// Shows `area` of the screen (screen coordinates, within what `screen` covers) where it lies under
// the window's client area.
void ShowOnScreen(HWND window, const ScreenSource& screen, SDL_Rect area) {
  SdlWindow* record = FindSdlWindow(window);
  const WindowInfo* info = FindWindowInfo(window);
  if (record == nullptr || info == nullptr || record->fullscreen || screen.pixels.pixels == nullptr) return;
  vantor::PixelLayout layout;
  if (!LayoutOfMasks(screen.pixels.redMask, screen.pixels.greenMask, screen.pixels.blueMask, layout)) return;
  const int originX = info->x + info->frameLeft, originY = info->y + info->frameTop;
  if (ShowShared(*record, *info, screen, layout, area)) return;

  SDL_Surface* surface = SDL_GetWindowSurface(record->window);
  if (surface == nullptr) return;
  record->usesSurface = true;
  const SDL_Rect client{originX, originY, std::min(info->clientWidth, surface->w),
                        std::min(info->clientHeight, surface->h)};
  if (!Intersect(area, client)) return;

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  WriteToSurface(surface, screen, layout, area, originX, originY);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect shown{area.x - originX, area.y - originY, area.w, area.h};
  SDL_UpdateWindowSurfaceRects(record->window, &shown, 1);
}

void PresentScreen(HWND window, const PixelBuffer& screen, const RECT& changed) {
  SDL_Rect area{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
  const SDL_Rect screenRect{0, 0, screen.width, screen.height};
  if (!Intersect(area, screenRect)) return;
  ShowOnScreen(window, ScreenSource{screen}, area);
}

// The screen is only ever seen through the windows on it, so a copy onto it is shown straight
// from the copied surface: the frame is read once, not copied and then read again.
bool PresentDirect(HWND window, const PixelBuffer& source, std::int32_t sourceX, std::int32_t sourceY,
                   const RECT& area) {
  const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  ShowOnScreen(window, ScreenSource{source, area.left - sourceX, area.top - sourceY}, rect);
  return true;
}

bool PrepareTexture(SdlWindow& record, int width, int height) {
  if (record.texture != nullptr && record.textureWidth == width && record.textureHeight == height) return true;
  if (record.texture != nullptr) SDL_DestroyTexture(record.texture);
  record.texture =
      SDL_CreateTexture(record.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  record.textureWidth = record.texture != nullptr ? width : 0;
  record.textureHeight = record.texture != nullptr ? height : 0;
  record.hasFrame = false;
  if (record.texture != nullptr) SDL_SetTextureBlendMode(record.texture, SDL_BLENDMODE_NONE);
  return record.texture != nullptr;
}

void ShowTexture(SdlWindow& record) {
  SDL_SetRenderDrawColor(record.renderer, 0, 0, 0, 255);
  SDL_RenderClear(record.renderer);
  const SDL_Rect source{0, 0, record.textureWidth, record.textureHeight};
  SDL_RenderCopy(record.renderer, record.texture, &source, &record.frameRect);
  SDL_RenderPresent(record.renderer);
}

void FlipThroughRenderer(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout) {
  if (!PrepareTexture(record, frame.width, frame.height)) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(record.texture, nullptr, &pixels, &pitch) != 0) return;
  ExpandRect(layout, frame.pixels, frame.pitch, static_cast<std::uint32_t*>(pixels), pitch, frame.width,
             frame.height);
  SDL_UnlockTexture(record.texture);
  record.hasFrame = true;
  ShowTexture(record);
}

// Full screen through shared memory on X: the frame scaled into the window's next image, the bars
// around it black. An image that has not held a frame since the frame moved is cleared and sent
// whole; otherwise only the frame's rectangle is sent. False where shared memory is refused.
bool FlipThroughShared(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout) {
  if (record.sharedRefused) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(record.window, &width, &height);
  SharedPixels target;
  if (!TakeSharedImage(record, width, height, layout, target)) return false;
  if (!record.usesSurface || record.frameRect.x + record.frameRect.w > width ||
      record.frameRect.y + record.frameRect.h > height) {
    PlaceFrame(record);
    record.usesSurface = true;
  }
  const SDL_Rect& shown = record.frameRect;
  if (shown.w <= 0 || shown.h <= 0) return true;
  if (!record.barsDrawn) {
    record.barsDrawn = true;
    record.wholeImages = 2;  // both images hold the old placement
  }
  const bool whole = target.fresh || record.wholeImages > 0;
  if (whole) {
    if (!target.fresh) std::memset(target.pixels, 0, static_cast<std::size_t>(target.pitch) * height);
    if (record.wholeImages > 0) --record.wholeImages;
  }
  record.scaler.Prepare(frame.width, frame.height, shown.w, shown.h);
  std::uint8_t* first = target.pixels + static_cast<std::ptrdiff_t>(shown.y) * target.pitch;
  if (target.wide) {
    record.scaler.Scale32(layout, frame.pixels, frame.pitch, reinterpret_cast<std::uint32_t*>(first) + shown.x,
                          target.pitch);
  } else {
    record.scaler.Scale16(frame.pixels, frame.pitch, reinterpret_cast<std::uint16_t*>(first) + shown.x,
                          target.pitch);
  }
  ShowSharedImage(record, whole ? SDL_Rect{0, 0, width, height} : shown);
  return true;
}

// The frame scaled into the window surface, with the bars around it black.
void FlipThroughSurface(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout) {
  SDL_Surface* surface = SDL_GetWindowSurface(record.window);
  if (surface == nullptr) return;
  if (!record.usesSurface || record.frameRect.x + record.frameRect.w > surface->w ||
      record.frameRect.y + record.frameRect.h > surface->h) {
    PlaceFrame(record);
    record.usesSurface = true;
  }
  const SDL_Rect& shown = record.frameRect;
  if (shown.w <= 0 || shown.h <= 0 || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return;
  const bool wholeWindow = !record.barsDrawn;
  if (!record.barsDrawn) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    record.barsDrawn = true;
  }
  const std::uint32_t format = surface->format->format;
  record.scaler.Prepare(frame.width, frame.height, shown.w, shown.h);
  std::uint8_t* first = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(shown.y) * surface->pitch +
                        static_cast<std::ptrdiff_t>(shown.x) * surface->format->BytesPerPixel;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    record.scaler.Scale32(layout, frame.pixels, frame.pitch, reinterpret_cast<std::uint32_t*>(first), surface->pitch);
  } else if (format == (layout == vantor::PixelLayout::k565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555)) {
    record.scaler.Scale16(frame.pixels, frame.pitch, reinterpret_cast<std::uint16_t*>(first), surface->pitch);
  } else {
    // Any other screen format: our exact 32-bit pixels, converted by SDL from there.
    static std::vector<std::uint32_t> scaled;
    scaled.resize(static_cast<std::size_t>(shown.w) * shown.h);
    record.scaler.Scale32(layout, frame.pixels, frame.pitch, scaled.data(), shown.w * 4);
    SDL_ConvertPixels(shown.w, shown.h, SDL_PIXELFORMAT_ARGB8888, scaled.data(), shown.w * 4, format, first,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (wholeWindow) SDL_UpdateWindowSurface(record.window);
  else SDL_UpdateWindowSurfaceRects(record.window, &shown, 1);
}

void PresentFlip(HWND window, const PixelBuffer& frame) {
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
  if (record->renderer != nullptr) FlipThroughRenderer(*record, frame, layout);
  else if (!FlipThroughShared(*record, frame, layout)) FlipThroughSurface(*record, frame, layout);
}

// Only a renderer can wait for the vertical blank; the window surface of a windowed game, and
// full screen without a graphics card, present at once.
bool SetVSync(HWND window, bool on) {
  SdlWindow* record = FindSdlWindow(window);
  if (record == nullptr || record->renderer == nullptr) return false;
  return SDL_RenderSetVSync(record->renderer, on ? 1 : 0) == 0 && on;
}

bool TakeSurfacesLost() {
  const bool lost = surfacesLost;
  surfacesLost = false;
  return lost;
}

}  // namespace

void NoteSurfacesLost() {
  surfacesLost = true;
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
  const int w = record.frameWidth, h = record.frameHeight;
  int shownWidth = 0, shownHeight = 0;
  if (w <= outWidth && h <= outHeight) {
    // Whole multiples keep every pixel the same size.
    const int scale = std::min(outWidth / w, outHeight / h);
    shownWidth = w * scale;
    shownHeight = h * scale;
  } else if (static_cast<long long>(w) * outHeight > static_cast<long long>(h) * outWidth) {
    shownWidth = outWidth;
    shownHeight = std::max(1, static_cast<int>(static_cast<long long>(h) * outWidth / w));
  } else {
    shownHeight = outHeight;
    shownWidth = std::max(1, static_cast<int>(static_cast<long long>(w) * outHeight / h));
  }
  record.frameRect = SDL_Rect{(outWidth - shownWidth) / 2, (outHeight - shownHeight) / 2, shownWidth, shownHeight};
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
