// Laid-out text beside SDL_ttf, the way a user of SDL2 draws text that changes every frame (a
// score): TTF_RenderUTF8_Blended (or its wrapped form) into a new surface, blitted onto a 16-bit
// 5-6-5 frame, against our layout of the same text in the same font at the same size (DejaVu
// Sans, 16 pixels to the em) blended into a frame of the same kind, as DrawString and
// DrawStringBox do. Two texts: a 40-character line and a 400-character paragraph wrapped in a
// box 300 pixels wide. The number in each text changes every iteration on both sides. Ours and
// the peer are sampled in turn in every round; each ratio (below 1: we are faster) is printed
// with its spread, the load average and the target it is held to.
//
//   bench_text [--rounds N] [google-benchmark flags]
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/interleaved.h"
#include "engine/text_draw_internal.h"
#include "platform/text/font_face.h"
#include "platform/text/text_layout.h"

namespace {

namespace platform = vantor::platform;

constexpr int kWidth = 640, kHeight = 480, kSize = 16, kBox = 300;

// The text of iteration n: a fixed text with the number n in it.
std::string LineOf(unsigned n) {
  char text[64];
  std::snprintf(text, sizeof text, "Score %08u  Lives 3  Level 12  Time 9:59", n % 100000000u);
  return text;  // 40 characters
}
std::string ParagraphOf(unsigned n) {
  std::string text =
      "The old keeper looks up from his lamp. Nobody has crossed the bridge since the storm, he says, "
      "and the river is still rising. Will you be the first to try? The planks are wet and the ropes "
      "are old, but the far bank holds the only road to the city. He counts out the coins you gave him "
      "and smiles: this is your ticket number ";
  char number[16];
  std::snprintf(number, sizeof number, "%08u.", n % 100000000u);
  text += number;
  text += " Keep it close, and mind the gap in the middle of the bridge, friend.";
  return text.substr(0, 400);
}

struct Ours {
  std::vector<std::uint16_t> frame = std::vector<std::uint16_t>(static_cast<std::size_t>(kWidth) * kHeight);
  vantor::FrameView view;
  std::unique_ptr<platform::SizedFont> font;
  Ours() {
    std::string why;
    auto face = platform::OpenFontFace(platform::DefaultFontFile(), why);
    if (face == nullptr) {
      std::fprintf(stderr, "bench_text: %s\n", why.c_str());
      std::exit(1);
    }
    font = std::make_unique<platform::SizedFont>(face, kSize);
    view.pixels = frame.data();
    view.pitch = kWidth * 2;
    view.width = kWidth;
    view.height = kHeight;
    view.clip = {0, 0, kWidth - 1, kHeight - 1};
    view.format = {0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
  }
};

struct Peer {
  SDL_Surface* frame = nullptr;
  TTF_Font* font = nullptr;
  Peer() {
    if (TTF_Init() != 0) std::exit(1);
    font = TTF_OpenFont(platform::DefaultFontFile(), kSize);
    frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
    if (font == nullptr || frame == nullptr) {
      std::fprintf(stderr, "bench_text: SDL_ttf could not start: %s\n", SDL_GetError());
      std::exit(1);
    }
    TTF_SetFontKerning(font, 1);
  }
};

Ours* ours = nullptr;
Peer* peer = nullptr;

void OursLine(benchmark::State& state, bool paragraph) {
  platform::TextLayout layout;
  unsigned n = 0;
  for (auto _ : state) {
    const std::string text = paragraph ? ParagraphOf(++n) : LineOf(++n);
    platform::LayOutText(*ours->font, text, paragraph ? kBox : 0, platform::LineAlignment::left, layout);
    vantor::detail::BlendLayout(ours->view, layout, 20, 20, 255, 255, 255, 255);
    benchmark::DoNotOptimize(ours->frame.data());
    benchmark::ClobberMemory();
  }
  if (layout.glyphs.empty()) state.SkipWithError("nothing was drawn");
}

void PeerLine(benchmark::State& state, bool paragraph) {
  const SDL_Color white{255, 255, 255, 255};
  unsigned n = 0;
  for (auto _ : state) {
    const std::string text = paragraph ? ParagraphOf(++n) : LineOf(++n);
    SDL_Surface* rendered = paragraph ? TTF_RenderUTF8_Blended_Wrapped(peer->font, text.c_str(), white, kBox)
                                      : TTF_RenderUTF8_Blended(peer->font, text.c_str(), white);
    if (rendered == nullptr) {
      state.SkipWithError("SDL_ttf rendered nothing");
      break;
    }
    SDL_Rect at{20, 20, 0, 0};
    SDL_BlitSurface(rendered, nullptr, peer->frame, &at);
    SDL_FreeSurface(rendered);
    benchmark::DoNotOptimize(peer->frame->pixels);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::InitializeWithRounds(argc, argv, 9);
  Ours o;
  Peer p;
  ours = &o;
  peer = &p;
  std::printf("Text drawn each frame into a 16-bit frame, DejaVu Sans at %d pixels, each group's members sampled in "
              "turn in each of %d rounds (load %s)\n",
              kSize, rounds, bench::LoadAverage().c_str());
  struct Group {
    const char* title;
    bool paragraph;
  };
  int met = 0;
  for (const Group& group : {Group{"a 40-character line", false}, Group{"a 400-character paragraph wrapped at 300 pixels", true}}) {
    bench::Interleaved g(group.title, rounds, 0.05);
    const int a = g.Add(std::string(group.title) + "/ours layout + blend (DrawString)",
                        [&](benchmark::State& s) { OursLine(s, group.paragraph); });
    const int b = g.Add(std::string(group.title) + (group.paragraph ? "/SDL_ttf TTF_RenderUTF8_Blended_Wrapped + SDL_BlitSurface"
                                                                     : "/SDL_ttf TTF_RenderUTF8_Blended + SDL_BlitSurface"),
                        [&](benchmark::State& s) { PeerLine(s, group.paragraph); });
    g.Run(true);
    std::printf("\n%s (load %s before, %s after)\n", group.title, g.LoadBefore().c_str(), g.LoadAfter().c_str());
    g.PrintFigures();
    met += g.PrintRatio(a, b, 0.5) ? 1 : 0;
    g.PrintRatioByOrder(a, b);
    std::fflush(stdout);
  }
  std::printf("\nTargets met: %d of 2; load average at end %s\n", met, bench::LoadAverage().c_str());
  TTF_CloseFont(p.font);
  SDL_FreeSurface(p.frame);
  TTF_Quit();
  benchmark::Shutdown();
  return 0;
}
