#pragma once
// Where a frame is shown inside a larger or smaller picture (a full screen, a resized window):
// as large as whole multiples of its size allow while one fits, so every pixel stays the same
// size; otherwise (the picture is smaller than the frame) the largest size with the frame's
// aspect. Centred, the rest left for black bars.

namespace vantor::platform {

struct FitRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const FitRect&, const FitRect&) = default;
};

// Empty (all zero) when either size is not positive. Never smaller than 1 × 1 otherwise.
FitRect FitFrame(int frameWidth, int frameHeight, int outWidth, int outHeight);

}  // namespace vantor::platform
