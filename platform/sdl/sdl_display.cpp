// The emulated 16-bit display on SDL2.
//
// Windowed, the primary surface is a virtual screen in memory; each copy into it shows the part
// that lies under the window's client area, through the window surface: our own expansion of
// the 16-bit pixels writes straight into the memory SDL hands to the X server, which measured
// several times cheaper than a streaming texture and exact where SDL's conversions are not.
// Full screen, the frame goes through the renderer (an ARGB8888 streaming texture filled by the
// same expansion), scaled by whole multiples when it fits and letterboxed otherwise, with the
// present waiting for the vertical blank where the renderer can.
//
// The pixel layout of new surfaces is 5-6-5; setting the environment variable
// VANTOR_PIXEL_LAYOUT=555 before the program starts gives 5-5-5 instead (VANTOR_PIXEL_LAYOUT=565
// names the default).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/pixel_expand.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/window_system.h"

namespace vantor::platform::sdl {
namespace {

bool surfacesLost = false;

bool Uses555() {
  const char* chosen = std::getenv("VANTOR_PIXEL_LAYOUT");
  return chosen != nullptr && std::strcmp(chosen, "555") == 0;
}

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

const std::uint16_t* PixelAt(const PixelBuffer& buffer, int x, int y) { return buffer.Row(y) + x; }

// Copies `area` of the screen (screen coordinates) into the surface at `area` minus `origin`.
void WriteToSurface(SDL_Surface* surface, const PixelBuffer& screen, Layout16 layout, const SDL_Rect& area,
                    int originX, int originY) {
  const std::uint32_t format = surface->format->format;
  const int targetX = area.x - originX, targetY = area.y - originY;
  auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(targetY) * surface->pitch;
  const std::uint16_t* source = PixelAt(screen, area.x, area.y);
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    ExpandRect(layout, source, screen.pitch, reinterpret_cast<std::uint32_t*>(target) + targetX, surface->pitch,
               area.w, area.h);
    return;
  }
  const std::uint32_t same = layout == Layout16::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
  if (format == same) {
    for (int y = 0; y < area.h; ++y) {
      std::memcpy(reinterpret_cast<std::uint16_t*>(target + static_cast<std::ptrdiff_t>(y) * surface->pitch) + targetX,
                  PixelAt(screen, area.x, area.y + y), static_cast<std::size_t>(area.w) * 2);
    }
    return;
  }
  // Any other screen format: our exact 32-bit pixels, converted by SDL from there.
  static std::vector<std::uint32_t> expanded;
  expanded.resize(static_cast<std::size_t>(area.w) * area.h);
  ExpandRect(layout, source, screen.pitch, expanded.data(), area.w * 4, area.w, area.h);
  SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, expanded.data(), area.w * 4, format,
                    target + static_cast<std::ptrdiff_t>(targetX) * surface->format->BytesPerPixel, surface->pitch);
}

void PresentScreen(HWND window, const PixelBuffer& screen, const RECT& changed) {
  SdlWindow* record = FindSdlWindow(window);
  const WindowInfo* info = FindWindowInfo(window);
  if (record == nullptr || info == nullptr || record->renderer != nullptr || screen.pixels == nullptr) return;
  Layout16 layout;
  if (!LayoutOfMasks(screen.redMask, screen.greenMask, screen.blueMask, layout)) return;
  SDL_Surface* surface = SDL_GetWindowSurface(record->window);
  if (surface == nullptr) return;
  record->usesSurface = true;

  const int originX = info->x + info->frameLeft, originY = info->y + info->frameTop;
  SDL_Rect area{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
  const SDL_Rect screenRect{0, 0, screen.width, screen.height};
  const SDL_Rect client{originX, originY, std::min(info->clientWidth, surface->w),
                        std::min(info->clientHeight, surface->h)};
  if (!Intersect(area, screenRect) || !Intersect(area, client)) return;

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  WriteToSurface(surface, screen, layout, area, originX, originY);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect shown{area.x - originX, area.y - originY, area.w, area.h};
  SDL_UpdateWindowSurfaceRects(record->window, &shown, 1);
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

void PresentFlip(HWND window, const PixelBuffer& frame) {
  SdlWindow* record = FindSdlWindow(window);
  if (record == nullptr || record->renderer == nullptr || frame.pixels == nullptr || frame.width <= 0 ||
      frame.height <= 0) {
    return;
  }
  Layout16 layout;
  if (!LayoutOfMasks(frame.redMask, frame.greenMask, frame.blueMask, layout)) return;
  if (!PrepareTexture(*record, frame.width, frame.height)) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(record->texture, nullptr, &pixels, &pitch) != 0) return;
  ExpandRect(layout, frame.pixels, frame.pitch, static_cast<std::uint32_t*>(pixels), pitch, frame.width,
             frame.height);
  SDL_UnlockTexture(record->texture);
  record->hasFrame = true;
  if (record->frameWidth != frame.width || record->frameHeight != frame.height) {
    record->frameWidth = frame.width;
    record->frameHeight = frame.height;
    PlaceFrame(*record);
  }
  ShowTexture(*record);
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
  if (record.renderer != nullptr) {
    if (record.hasFrame) ShowTexture(record);
  } else if (record.usesSurface) {
    SDL_UpdateWindowSurface(record.window);
  }
}

void PlaceFrame(SdlWindow& record) {
  if (!record.fullscreen || record.renderer == nullptr || record.frameWidth <= 0 || record.frameHeight <= 0) return;
  int outWidth = 0, outHeight = 0;
  if (SDL_GetRendererOutputSize(record.renderer, &outWidth, &outHeight) != 0 || outWidth <= 0 || outHeight <= 0) {
    SDL_GetWindowSize(record.window, &outWidth, &outHeight);
  }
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
  static const DisplayOps ops{PixelLayout, SurfacePitch, VideoMemory, SetDisplayMode,
                              PresentScreen, PresentFlip, TakeSurfacesLost};
  return &ops;
}

}  // namespace vantor::platform::sdl
