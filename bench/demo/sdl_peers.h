#pragma once
// The same frame as the circle benchmark's, written as SDL2 programs would write it: what a user
// would pick instead of Vantor. Each peer owns its window for as long as it lives; Frame() draws
// and presents one frame of the scene and moves it on.

#include <memory>

#include "bench/demo/scene.h"

namespace circle_bench {

class SdlPeer {
 public:
  virtual ~SdlPeer() = default;
  // False when SDL could not give the peer its window, renderer or font.
  virtual bool Ready() const = 0;
  virtual void Frame() = 0;
};

// The plain way: RGB565 surfaces, SDL_FillRect, SDL_BlitSurface with colour key 0, the frame text
// rendered with TTF_RenderText_Solid every frame, presented through an RGB565 streaming texture.
std::unique_ptr<SdlPeer> MakePlainPeer(Scene scene, const char* fontFile);

// SDL at its best: RLE colour key, glyphs rendered once and reused, presented through the window
// surface. `drawInWindowFormat` draws straight into the window surface (sprites converted to its
// format); otherwise the frame is RGB565 and one blit converts it into the window surface.
std::unique_ptr<SdlPeer> MakeBestPeer(Scene scene, const char* fontFile, bool drawInWindowFormat);

}  // namespace circle_bench
