// The bunnymark as a game on Vantor: the library's own program entry calls `initialize` and then
// `run` once a frame; every bunny is one masked draw into the 16-bit frame, presented unpaced
// (vertical-blank waits off). The frame times are the library's own (present to present). When the count is
// found, the last frame's pixel under the top bunny's eye is read back before the game quits.
#include <vantor.h>

#include <cstdio>
#include <string>

#include "bench/bunnymark/bunny_rule.h"

namespace {

Image bunny;
bunnymark::Run bunnies;

void MakeSprite() {
  bunny.CreateBlank(bunnymark::kSpriteWidth, bunnymark::kSpriteHeight, DRAW_MASKED);
  for (int y = 0; y < bunnymark::kSpriteHeight; ++y) {
    for (int x = 0; x < bunnymark::kSpriteWidth; ++x) {
      if (!bunnymark::SpriteOpaque(x, y)) continue;  // 0: a hole
      const bunnymark::Rgb c = bunnymark::SpriteColour(x, y);
      bunny.SetPixel(x, y, c.r >> 3, c.g >> 2, c.b >> 3);
    }
  }
}

// The frame's pixel under the top bunny's eye against the sprite's own pixel there.
bool CheckTopBunny(std::string& text) {
  const int x = bunnies.CheckX(), y = bunnies.CheckY();
  const std::uint16_t seen = Vantor.backBuffer[static_cast<std::size_t>(y) * (Vantor.GetPitch() / 2) + x];
  const std::uint16_t drawn =
      reinterpret_cast<const std::uint16_t*>(bunny.pixels)[bunnymark::kCheckY * bunnymark::kSpriteWidth + bunnymark::kCheckX];
  char line[96];
  std::snprintf(line, sizeof line, "pixel (%d, %d) is 0x%04X, the sprite's eye 0x%04X", x, y, seen, drawn);
  text = line;
  return seen == drawn && drawn != 0;
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, bunnymark::kWidth, bunnymark::kHeight);
  Vantor.SetVSync(false);
  MakeSprite();
}

void run() {
  // The last whole frame, from one present to the next.
  const bool last = !bunnies.StartFrame(Vantor.GetFrameTime());
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  for (const bunnymark::Bunny& b : bunnies.Bunnies()) {
    Vantor.DrawMasked(static_cast<std::int32_t>(b.x), static_cast<std::int32_t>(b.y), &bunny);
  }
  std::string check;
  const bool ok = last && CheckTopBunny(check);
  Vantor.UnlockBackBuffer();
  Vantor.ViewUpdate();
  if (last) {
    bunnymark::PrintResult("Vantor", bunnies.Result(), ok, check);
    Vantor.Quit();
  }
}
