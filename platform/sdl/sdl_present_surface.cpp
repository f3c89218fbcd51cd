// Presents through SDL's window surface: windowed, the changed part of the screen; full screen,
// the frame scaled, with black bars around it. This is the path where shared memory is refused
// and where the video driver has no graphics card behind it (the dummy driver, Xvfb).
#include <algorithm>
#include <cstring>

#include "platform/api/window_info.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_present.h"

namespace vantor::platform::sdl {
namespace {

// Writes `width` × `height` pixels into `surface` from `first`, its pixel where the block's first
// goes: `expand(target, pitch)` writes our exact 32-bit pixels, `copy(target, pitch)` the frame's
// own 16-bit ones. A 32-bit screen takes the expansion straight and a screen of the frame's layout
// the copy; any other format takes the 32-bit pixels converted by SDL from there.
template <typename Expand, typename Copy>
void WriteInFormat(SDL_Surface* surface, vantor::PixelLayout layout, std::uint8_t* first, int width, int height,
                   Expand&& expand, Copy&& copy) {
  const std::uint32_t format = surface->format->format;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    expand(reinterpret_cast<std::uint32_t*>(first), surface->pitch);
  } else if (format == (layout == vantor::PixelLayout::k565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555)) {
    copy(reinterpret_cast<std::uint16_t*>(first), surface->pitch);
  } else {
    std::vector<std::uint32_t>& converted = SdlDisplay().converted;
    converted.resize(static_cast<std::size_t>(width) * height);
    expand(converted.data(), width * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, converted.data(), width * 4, format, first,
                      surface->pitch);
  }
}

std::uint8_t* PixelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
         static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel;
}

}  // namespace

void ShowThroughSurface(SdlWindow& record, const WindowInfo& info, const ScreenSource& screen,
                        vantor::PixelLayout layout, SDL_Rect area, FrameHash* hash) {
  SDL_Surface* surface = SDL_GetWindowSurface(record.window);
  if (surface == nullptr) return;
  record.usesSurface = true;
  const int originX = info.x + info.frameLeft, originY = info.y + info.frameTop;
  const SDL_Rect client{originX, originY, std::min(info.clientWidth, surface->w), std::min(info.clientHeight, surface->h)};
  if (!Intersect(area, client)) return;

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const SDL_Rect shown{area.x - originX, area.y - originY, area.w, area.h};
  const std::uint16_t* source = screen.At(area.x, area.y);
  const int pitch = screen.pixels.pitch;
  WriteInFormat(
      surface, layout, PixelAt(surface, shown.x, shown.y), area.w, area.h,
      [&](std::uint32_t* target, int targetPitch) {
        ExpandRect(layout, source, pitch, target, targetPitch, area.w, area.h, hash);
      },
      [&](std::uint16_t* target, int targetPitch) {
        // A plain copy. SDL's copy writes past the cache, which measured about half the cost of
        // memcpy into memory the X server reads next.
        SDL_Surface* from = SDL_MUSTLOCK(surface)
                                ? nullptr
                                : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint16_t*>(source), area.w,
                                                                     area.h, 16, pitch, surface->format->format);
        SDL_Rect to = shown;
        const bool copied = from != nullptr && SDL_BlitSurface(from, nullptr, surface, &to) == 0;
        SDL_FreeSurface(from);
        for (int y = 0; !copied && y < area.h; ++y) {
          std::memcpy(reinterpret_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * targetPitch,
                      screen.At(area.x, area.y + y), static_cast<std::size_t>(area.w) * 2);
        }
      });
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(record.window, &shown, 1);
}

void FlipThroughSurface(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout, FrameHash* hash) {
  SDL_Surface* surface = SDL_GetWindowSurface(record.window);
  if (surface == nullptr) return;
  KeepFramePlaced(record, surface->w, surface->h);
  const SDL_Rect& shown = record.frameRect;
  if (shown.w <= 0 || shown.h <= 0 || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return;
  const bool wholeWindow = !record.barsDrawn;
  if (!record.barsDrawn) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    record.barsDrawn = true;
  }
  record.scaler.Prepare(frame.width, frame.height, shown.w, shown.h);
  WriteInFormat(
      surface, layout, PixelAt(surface, shown.x, shown.y), shown.w, shown.h,
      [&](std::uint32_t* target, int pitch) {
        record.scaler.Scale32(layout, frame.pixels, frame.pitch, target, pitch, hash);
      },
      [&](std::uint16_t* target, int pitch) { record.scaler.Scale16(frame.pixels, frame.pitch, target, pitch); });
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (wholeWindow) SDL_UpdateWindowSurface(record.window);
  else SDL_UpdateWindowSurfaceRects(record.window, &shown, 1);
}

}  // namespace vantor::platform::sdl
