// Full screen on a graphics card: the frame goes into an ARGB8888 streaming texture through our
// own expansion, and the renderer scales it onto the screen, the present waiting for the vertical
// blank.
#include "platform/pixels/pixel_expand.h"
#include "platform/sdl/sdl_present.h"

namespace vantor::platform::sdl {
namespace {

bool PrepareTexture(SdlWindow& record, int width, int height) {
  if (record.texture != nullptr && record.textureWidth == width && record.textureHeight == height) return true;
  if (record.texture != nullptr) SDL_DestroyTexture(record.texture);
  record.texture =
      SDL_CreateTexture(record.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  record.textureWidth = record.texture != nullptr ? width : 0;
  record.textureHeight = record.texture != nullptr ? height : 0;
  record.hasFrame = false;
  if (record.texture != nullptr) SDL_SetTextureBlendMode(record.texture, SDL_BLENDMODE_NONE);
  return record.texture != nullptr;
}

}  // namespace

void ShowTexture(SdlWindow& record) {
  SDL_SetRenderDrawColor(record.renderer, 0, 0, 0, 255);
  SDL_RenderClear(record.renderer);
  const SDL_Rect source{0, 0, record.textureWidth, record.textureHeight};
  SDL_RenderCopy(record.renderer, record.texture, &source, &record.frameRect);
  SDL_RenderPresent(record.renderer);
}

void FlipThroughRenderer(SdlWindow& record, const PixelBuffer& frame, vantor::PixelLayout layout, FrameHash* hash) {
  if (!PrepareTexture(record, frame.width, frame.height)) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(record.texture, nullptr, &pixels, &pitch) != 0) return;
  ExpandRect(layout, frame.pixels, frame.pitch, static_cast<std::uint32_t*>(pixels), pitch, frame.width,
             frame.height, hash);
  SDL_UnlockTexture(record.texture);
  record.hasFrame = true;
  ShowTexture(record);
}

}  // namespace vantor::platform::sdl
