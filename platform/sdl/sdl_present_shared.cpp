// Presents through the window's images in shared memory on X (x11/shared_memory_present.cpp
// hands them out and sends them): windowed, the changed part of the screen; full screen, the
// frame scaled, with black bars around it. The images hold 32-bit pixels, or 16-bit ones of the
// frame's own layout. The 32-bit pixels are streamed into the images (pixel_expand.h says why)
// unless the server runs on the game's processor.
#include <algorithm>
#include <cstring>

#include "platform/api/window_info.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_present.h"

namespace vantor::platform::sdl {

bool ShowThroughShared(SdlWindow& record, const WindowInfo& info, const ScreenSource& screen,
                       vantor::PixelLayout layout, SDL_Rect area, FrameHash* hash) {
  if (record.sharedRefused) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(record.window, &width, &height);
  SharedPixels target;
  if (!TakeSharedImage(record, width, height, layout, target)) return false;
  record.usesSurface = true;
  const int originX = info.x + info.frameLeft, originY = info.y + info.frameTop;
  const SDL_Rect client{originX, originY, std::min(info.clientWidth, width), std::min(info.clientHeight, height)};
  if (!Intersect(area, client)) return true;
  const int targetX = area.x - originX, targetY = area.y - originY;
  std::uint8_t* first = target.pixels + static_cast<std::ptrdiff_t>(targetY) * target.pitch;
  if (target.wide) {
    ExpandRect(layout, screen.At(area.x, area.y), screen.pixels.pitch,
               reinterpret_cast<std::uint32_t*>(first) + targetX, target.pitch, area.w, area.h, hash, target.stores);
    FenceStreamedStores();
  } else {
    for (int y = 0; y < area.h; ++y) {
      std::memcpy(reinterpret_cast<std::uint16_t*>(first + static_cast<std::ptrdiff_t>(y) * target.pitch) + targetX,
                  screen.At(area.x, area.y + y), static_cast<std::size_t>(area.w) * 2);
    }
  }
  ShowSharedImage(record, SDL_Rect{targetX, targetY, area.w, area.h});
  return true;
}

// An image that has not held a frame since the frame moved is cleared and sent whole; otherwise
// only the frame's rectangle is sent.
bool FlipThroughShared(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout, FrameHash* hash) {
  if (record.sharedRefused) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(record.window, &width, &height);
  SharedPixels target;
  if (!TakeSharedImage(record, width, height, layout, target)) return false;
  KeepFramePlaced(record, width, height);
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
                          target.pitch, hash, target.stores);
    FenceStreamedStores();
  } else {
    record.scaler.Scale16(frame.pixels, frame.pitch, reinterpret_cast<std::uint16_t*>(first) + shown.x,
                          target.pitch);
  }
  ShowSharedImage(record, whole ? SDL_Rect{0, 0, width, height} : shown);
  return true;
}

}  // namespace vantor::platform::sdl
