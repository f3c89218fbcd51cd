#pragma once
// The present paths of the SDL display, one file per kind of target: the window surface
// (sdl_present_surface.cpp), an image in shared memory on X (sdl_present_shared.cpp) and the
// renderer's texture (sdl_present_renderer.cpp). sdl_display.cpp chooses among them.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "base/pixel_layout.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/types/pixel_buffer.h"

namespace vantor::platform {
struct WindowInfo;
}

namespace vantor::platform::sdl {

// Pixels to show on the screen: the pixel shown at screen point (x, y) is `pixels`' pixel
// (x - shiftX, y - shiftY). The screen itself has no shift; a surface shown directly has the
// shift of where it lands.
struct ScreenSource {
  const PixelBuffer& pixels;
  int shiftX = 0;
  int shiftY = 0;
  const std::uint16_t* At(int x, int y) const { return pixels.Row(y - shiftY) + (x - shiftX); }
};

// The display's own state, kept between presents.
struct DisplayState {
  bool surfacesLost = false;
  // Exact 32-bit pixels for a window surface of another format, which SDL converts from there.
  std::vector<std::uint32_t> converted;
};
DisplayState& SdlDisplay();

// A plain rectangle intersection; false when nothing is left.
bool Intersect(SDL_Rect& rect, const SDL_Rect& with);
// Full screen: places the frame again when the window's pixels are new to the frame or too small
// for where it lies (the window changed size), for a target `width` × `height`.
void KeepFramePlaced(SdlWindow& record, int width, int height);

// Windowed: `area` (screen coordinates, within what `screen` covers) into the window's surface,
// where it lies under the window's client area.
void ShowThroughSurface(SdlWindow& record, const WindowInfo& info, const ScreenSource& screen,
                        vantor::PixelLayout layout, SDL_Rect area, FrameHash* hash);
// Full screen: the frame scaled into the window surface, with the bars around it black.
void FlipThroughSurface(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout, FrameHash* hash);

// The same through the window's next image in shared memory on X; false where it is refused.
bool ShowThroughShared(SdlWindow& record, const WindowInfo& info, const ScreenSource& screen,
                       vantor::PixelLayout layout, SDL_Rect area, FrameHash* hash);
bool FlipThroughShared(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout, FrameHash* hash);

// Full screen on a graphics card: the frame into the renderer's texture, shown scaled.
void FlipThroughRenderer(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout, FrameHash* hash);
// Shows the texture's frame again.
void ShowTexture(SdlWindow& record);

}  // namespace vantor::platform::sdl
