/*
 * Fits a frame into a picture in 64-bit arithmetic, so products of two int sizes cannot overflow.
 */
#include "platform/pixels/frame_fit.h"

#include <algorithm>

namespace vantor::platform {

FitRect FitFrame(int frameWidth, int frameHeight, int outWidth, int outHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || outWidth <= 0 || outHeight <= 0) return {};
  const long long w = frameWidth, h = frameHeight;
  long long shownWidth = 0, shownHeight = 0;
  if (w <= outWidth && h <= outHeight) {
    // The tighter direction decides: 640 × 480 in 1920 × 1080 gives min(3, 2) = 2, so 1280 × 960
    // at (320, 60).
    const long long scale = std::min(outWidth / w, outHeight / h);
    shownWidth = w * scale;
    shownHeight = h * scale;
  } else if (w * outHeight > h * outWidth) {
    shownWidth = outWidth;
    // A very flat frame would otherwise round to height 0.
    shownHeight = std::max(1LL, h * outWidth / w);
  } else {
    shownHeight = outHeight;
    shownWidth = std::max(1LL, w * outHeight / h);
  }
  return FitRect{static_cast<int>((outWidth - shownWidth) / 2), static_cast<int>((outHeight - shownHeight) / 2),
                 static_cast<int>(shownWidth), static_cast<int>(shownHeight)};
}

}  // namespace vantor::platform
