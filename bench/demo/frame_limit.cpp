#include "bench/demo/frame_limit.h"

#include <algorithm>
#include <cstring>

namespace circle_bench {

FrameLimit::FrameLimit(Scene scene)
    : scene_(std::move(scene)),
      frame_(static_cast<std::size_t>(scene_.width) * scene_.height, 1),
      screen_(frame_.size(), 0) {}

void FrameLimit::Clear() { std::memset(frame_.data(), 0, frame_.size() * sizeof frame_[0]); }

void FrameLimit::CopySpriteRows() {
  const int w = scene_.width, h = scene_.height;
  for (const SceneCircle& c : scene_.circles) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    const int left = std::max(x, 0), right = std::min(x + kSprite, w);
    const int top = std::max(y, 0), bottom = std::min(y + kSprite, h);
    if (left >= right || top >= bottom) continue;
    for (int row = top; row < bottom; ++row) {
      std::memcpy(&frame_[static_cast<std::size_t>(row) * w + left],
                  &scene_.sprite[static_cast<std::size_t>(row - y) * kSprite + (left - x)],
                  static_cast<std::size_t>(right - left) * sizeof frame_[0]);
    }
  }
}

void FrameLimit::Expand() {
  // Bit replication, written so that the compiler turns it into vector code: one read of the
  // 16-bit frame and one write of the 32-bit screen, at memory speed.
  const std::uint16_t* in = frame_.data();
  std::uint32_t* out = screen_.data();
  const std::size_t n = frame_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = in[i];
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    out[i] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
  }
}

void FrameLimit::Frame() {
  Clear();
  CopySpriteRows();
  Expand();
  scene_.Step();
}

}  // namespace circle_bench
