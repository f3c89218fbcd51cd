// Every 16-bit colour on the canvas at once: a 256 × 256 frame whose pixel (x, y) is the 5-6-5
// value y × 256 + x, shown for a few frames; then it prints "colours shown" and keeps showing
// them until Escape.
#include <cstdint>
#include <cstdio>

#include "vantor.h"

namespace {

int frames = 0;

}  // namespace

void initialize() { Vantor.Initialize(0, 256, 256); }

void run() {
  if (Vantor.LockBackBuffer()) {
    auto* base = reinterpret_cast<std::uint8_t*>(Vantor.GetBackBuffer());
    for (int y = 0; y < 256; ++y) {
      auto* row = reinterpret_cast<std::uint16_t*>(base + static_cast<std::ptrdiff_t>(y) * Vantor.GetPitch());
      for (int x = 0; x < 256; ++x) row[x] = static_cast<std::uint16_t>(y * 256 + x);
    }
    Vantor.UnlockBackBuffer();
  }
  Vantor.ViewUpdate();
  if (++frames == 3) {
    std::printf("colours shown\n");
    std::fflush(stdout);
  }
  if (Vantor.GetKeyPressed(VK_ESCAPE)) Vantor.Quit();
}
