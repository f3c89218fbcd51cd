/*
 * Two SDL programs draw the same scene in different ways behind one interface. In both, a frame
 * drains events, clears, blits the circles, writes the frame number, steps the scene and presents.
 * The plain peer renders its text anew each time and uploads a 16-bit surface to a texture; the
 * other prepares sprite and glyphs in its constructor and presents through the window surface. A
 * constructor that fails leaves members null or a flag unset, so Ready must be true before Frame
 * is called.
 */
#include "bench/demo/sdl_peers.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>
#include <string_view>

namespace circle_bench {
namespace {

constexpr int kFontPoints = 13;
constexpr SDL_Color kWhite{255, 255, 255, 255};

// SDL and SDL_ttf are started by the first peer and kept for the rest of the run.
bool StartSdl() {
  // The result is remembered, so after a failed start later peers fail too, without another try.
  // TTF_Init runs only if SDL_Init succeeded.
  static const bool started = SDL_Init(SDL_INIT_VIDEO) == 0 && TTF_Init() == 0;
  return started;
}

// Copies the scene's sprite into a surface the caller must free; null if SDL cannot create it.
SDL_Surface* SpriteSurface(const Scene& scene) {
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 16, SDL_PIXELFORMAT_RGB565);
  if (sprite == nullptr) return nullptr;
  for (int y = 0; y < kSprite; ++y) {
    // The pitch is in bytes and may be larger than the pixels of a row, so the row address is
    // worked out in bytes before the cast.
    auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(sprite->pixels) + y * sprite->pitch);
    for (int x = 0; x < kSprite; ++x) row[x] = scene.sprite[static_cast<std::size_t>(y) * kSprite + x];
  }
  // Zero is the value the scene stores for transparent pixels, so blits leave those out.
  SDL_SetColorKey(sprite, SDL_TRUE, 0);
  return sprite;
}

// Empties the event queue and ignores what it held, which keeps the window responsive but means
// that closing it does nothing.
void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
  }
}

class PlainPeer final : public SdlPeer {
 public:
  PlainPeer(Scene scene, const char* fontFile) : scene_(std::move(scene)) {
    if (!StartSdl()) return;
    window_ = SDL_CreateWindow("SDL peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scene_.width,
                               scene_.height, 0);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, scene_.width,
                                   scene_.height);
    }
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, scene_.width, scene_.height, 16, SDL_PIXELFORMAT_RGB565);
    sprite_ = SpriteSurface(scene_);
    font_ = TTF_OpenFont(fontFile, kFontPoints);
  }
  // The texture goes before its renderer and the renderer before its window. SDL_FreeSurface
  // accepts null, so the surfaces need no check after a partial start.
  ~PlainPeer() override {
    if (font_ != nullptr) TTF_CloseFont(font_);
    SDL_FreeSurface(sprite_);
    SDL_FreeSurface(frame_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  bool Ready() const override { return texture_ != nullptr && frame_ != nullptr && sprite_ != nullptr && font_ != nullptr; }

  void Frame() override {
    PumpEvents();
    SDL_FillRect(frame_, nullptr, 0);
    for (const SceneCircle& c : scene_.circles) {
      // A new rectangle for each blit, because SDL_BlitSurface writes the clipped area back into
      // it.
      SDL_Rect to{static_cast<int>(c.x), static_cast<int>(c.y), kSprite, kSprite};
      SDL_BlitSurface(sprite_, nullptr, frame_, &to);
    }
    char text[50];
    std::snprintf(text, sizeof text, "Frame: %d", scene_.frame);
    // Solid text comes as a palette surface with a keyed background, so only the letters land on
    // the frame.
    if (SDL_Surface* rendered = TTF_RenderText_Solid(font_, text, kWhite)) {
      SDL_Rect to{10, 10, rendered->w, rendered->h};
      SDL_BlitSurface(rendered, nullptr, frame_, &to);
      SDL_FreeSurface(rendered);
    }
    // Stepping after the text is drawn keeps the number and the circle positions of one picture
    // together.
    scene_.Step();
    // Texture and surface are both RGB565, so the pixels are uploaded without a change of format.
    SDL_UpdateTexture(texture_, nullptr, frame_->pixels, frame_->pitch);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  Scene scene_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  SDL_Surface* sprite_ = nullptr;
  TTF_Font* font_ = nullptr;
};

class BestPeer final : public SdlPeer {
 public:
  BestPeer(Scene scene, const char* fontFile, bool drawInWindowFormat)
      : scene_(std::move(scene)), direct_(drawInWindowFormat) {
    if (!StartSdl()) return;
    window_ = SDL_CreateWindow("SDL best peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scene_.width,
                               scene_.height, 0);
    if (window_ == nullptr) return;
    // This surface belongs to the window, so the destructor does not free it.
    screen_ = SDL_GetWindowSurface(window_);
    if (screen_ == nullptr) return;
    SDL_Surface* sprite = SpriteSurface(scene_);
    if (sprite == nullptr) return;
    if (direct_) {
      // Converted once to the window's own format, keyed on what black became there.
      sprite_ = SDL_ConvertSurface(sprite, screen_->format, 0);
      SDL_FreeSurface(sprite);
      if (sprite_ == nullptr) return;
      SDL_SetColorKey(sprite_, SDL_TRUE, SDL_MapRGB(screen_->format, 0, 0, 0));
      // Drawing goes straight to the window's surface here; ownFrame_ stays false so that it is
      // not freed as if it were the peer's own.
      frame_ = screen_;
    } else {
      sprite_ = sprite;
      frame_ = SDL_CreateRGBSurfaceWithFormat(0, scene_.width, scene_.height, 16, SDL_PIXELFORMAT_RGB565);
      ownFrame_ = true;
    }
    // Run-length encoding lets a blit pass over runs of transparent pixels instead of testing each
    // one.
    SDL_SetSurfaceRLE(sprite_, 1);
    TTF_Font* font = TTF_OpenFont(fontFile, kFontPoints);
    if (font == nullptr) return;
    // Every glyph the frame text can hold, rendered once, in the frame's format.
    for (char ch : std::string_view("Frame: 0123456789")) {
      // The cast keeps the index within 0 to 255 even where char is signed.
      Glyph& glyph = glyphs_[static_cast<unsigned char>(ch)];
      if (glyph.surface != nullptr) continue;
      // The advance is kept apart from the surface, so the text position still moves on for a
      // character that gives no surface.
      TTF_GlyphMetrics(font, static_cast<Uint16>(ch), nullptr, nullptr, nullptr, nullptr, &glyph.advance);
      if (SDL_Surface* rendered = TTF_RenderGlyph_Solid(font, static_cast<Uint16>(ch), kWhite)) {
        glyph.surface = SDL_ConvertSurface(rendered, frame_->format, 0);
        SDL_FreeSurface(rendered);
        if (glyph.surface != nullptr) {
          SDL_SetColorKey(glyph.surface, SDL_TRUE, SDL_MapRGB(frame_->format, 0, 0, 0));
          SDL_SetSurfaceRLE(glyph.surface, 1);
        }
      }
    }
    TTF_CloseFont(font);
    ready_ = frame_ != nullptr;
  }
  ~BestPeer() override {
    // Most of the 256 entries have no surface, and freeing null does nothing.
    for (Glyph& glyph : glyphs_) SDL_FreeSurface(glyph.surface);
    SDL_FreeSurface(sprite_);
    if (ownFrame_) SDL_FreeSurface(frame_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  bool Ready() const override { return ready_; }

  void Frame() override {
    PumpEvents();
    SDL_FillRect(frame_, nullptr, 0);
    for (const SceneCircle& c : scene_.circles) {
      SDL_Rect to{static_cast<int>(c.x), static_cast<int>(c.y), kSprite, kSprite};
      SDL_BlitSurface(sprite_, nullptr, frame_, &to);
    }
    char text[50];
    std::snprintf(text, sizeof text, "Frame: %d", scene_.frame);
    int x = 10;
    for (const char* ch = text; *ch != '\0'; ++ch) {
      const Glyph& glyph = glyphs_[static_cast<unsigned char>(*ch)];
      if (glyph.surface != nullptr) {
        SDL_Rect to{x, 10, glyph.surface->w, glyph.surface->h};
        SDL_BlitSurface(glyph.surface, nullptr, frame_, &to);
      }
      // The next glyph starts one advance further on, whatever the width of the surface just
      // drawn.
      x += glyph.advance;
    }
    scene_.Step();
    // The one conversion from RGB565 to the window's format; in direct mode the pixels are already
    // there.
    if (!direct_) SDL_BlitSurface(frame_, nullptr, screen_, nullptr);
    SDL_UpdateWindowSurface(window_);
  }

 private:
  struct Glyph {
    SDL_Surface* surface = nullptr;
    int advance = 0;
  };
  Scene scene_;
  bool direct_;
  bool ready_ = false;
  bool ownFrame_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* screen_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  SDL_Surface* sprite_ = nullptr;
  std::array<Glyph, 256> glyphs_{};
};

}  // namespace

// The peer is returned even if its setup failed, so callers must test Ready, not the pointer.
std::unique_ptr<SdlPeer> MakePlainPeer(Scene scene, const char* fontFile) {
  return std::make_unique<PlainPeer>(std::move(scene), fontFile);
}

std::unique_ptr<SdlPeer> MakeBestPeer(Scene scene, const char* fontFile, bool drawInWindowFormat) {
  return std::make_unique<BestPeer>(std::move(scene), fontFile, drawInWindowFormat);
}

}  // namespace circle_bench
