#pragma once
// The platform's and the tests' access to surfaces beyond what the display calls give a game.

#include "platform/api/ddraw.h"
#include "platform/types/pixel_buffer.h"

namespace vantor::platform {

// The pixels a surface currently holds (for the back buffer of a flip chain: the buffer drawn
// into now), or an empty view for null. Valid until the surface is flipped, restored or released.
PixelBuffer SurfacePixels(const IDirectDrawSurface* surface);
// Marks every live surface lost, as a device reset would.
void LoseAllSurfaces();
// How many surfaces are alive (made and not yet released to zero).
int LiveSurfaceCount();

struct SurfaceAccess {
  static PixelBuffer Pixels(const IDirectDrawSurface& surface) { return surface.Pixels(); }
  static void MarkLost(IDirectDrawSurface& surface) { surface.lost_ = true; }
};

}  // namespace vantor::platform
