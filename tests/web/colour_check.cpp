// Every 16-bit colour on the canvas at once: a 256 × 256 frame whose pixel (x, y) is the 5-6-5
// value y × 256 + x. Before it come frames that change every pixel: the complement, then that
// frame, then eight frames of another pattern, which the page expands whole; from frame 10 on the
// frame stays, and after frame 22, when the page compares frames again, it prints
// "colours shown" and keeps showing them until Escape.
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
      const int flip = frames == 0 ? 0xFFFF : frames >= 2 && frames < 10 ? 0x5555 : 0;
      for (int x = 0; x < 256; ++x) row[x] = static_cast<std::uint16_t>((y * 256 + x) ^ flip);
    }
    Vantor.UnlockBackBuffer();
  }
  Vantor.ViewUpdate();
  if (++frames == 23) {
    std::printf("colours shown\n");
    std::fflush(stdout);
  }
  if (Vantor.GetKeyPressed(VK_ESCAPE)) Vantor.Quit();
}
