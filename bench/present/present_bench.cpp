// What it costs to show one 800 × 500 16-bit frame, ours against SDL's own ways, in one run.
//
//   limit            one pass of our 16-to-32-bit expansion from memory to memory
//   ours/windowed    the real driver's windowed present (expansion into the window surface + update)
//   ours/fullscreen  the real driver's full-screen present (the path it chooses: our scaling into
//                    the window surface, or a texture on a graphics card)
//   sdl/texture565   an RGB565 streaming texture: SDL_UpdateTexture, SDL_RenderCopy, present
//   sdl/surfaceblit  the window surface with SDL's own 565-to-888 blit, then the update
//   sdl/fullscreen565  an RGB565 texture in a full-screen window with SDL's logical size
//   floor/update     the window surface's update alone, pixels untouched: what the display server
//                    costs whatever anyone writes (our part of a present is the rest)
//
// The video driver is SDL_VIDEODRIVER's (run_present_bench.sh runs dummy and Xvfb). Presents
// never wait for the vertical blank here, so the figures are the work, not the refresh rate.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/pixel_expand.h"
#include "platform/window_system.h"

namespace {

using vantor::platform::PixelBuffer;
using vantor::PixelLayout;

constexpr int kWidth = 800, kHeight = 500;

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

struct Frame {
  std::vector<std::uint16_t> pixels;
  PixelBuffer buffer;
  Frame(int width, int height) : pixels(static_cast<std::size_t>(width) * height) {
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 9);
    buffer = PixelBuffer{pixels.data(), width, height, width * 2, 0xF800, 0x07E0, 0x001F};
  }
};

const vantor::platform::DisplayOps& Display() { return *vantor::platform::ActiveDriver().display; }

HWND OpenWindow(DWORD style, int x, int y, int width, int height) {
  HWND window = CreateWindowExA(WS_EX_APPWINDOW, "Bench", "bench", style, x, y, width, height, nullptr, nullptr,
                                nullptr, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

void Pump() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
  }
}

void Limit(benchmark::State& state) {
  Frame frame(kWidth, kHeight);
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    vantor::platform::ExpandRect(PixelLayout::k565, frame.pixels.data(), kWidth * 2, target.data(), kWidth * 4,
                                      kWidth, kHeight);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(vantor::platform::ExpandKernelName());
}

void OursWindowed(benchmark::State& state) {
  int screenWidth = 0, screenHeight = 0;
  vantor::platform::ActiveDriver().window->screenSize(screenWidth, screenHeight);
  Frame screen(screenWidth, screenHeight);
  HWND window = OpenWindow(WS_SYSMENU, 61, 40, kWidth + 6, kHeight + 27);  // client origin (64, 64)
  Pump();
  const RECT area{64, 64, 64 + kWidth, 64 + kHeight};
  for (auto _ : state) Display().presentScreen(window, screen.buffer, area);
  DestroyWindow(window);
  Pump();
}

// The renderer of the full-screen SDL window the driver made, found through SDL alone: the
// benchmark sees the driver only through its table.
SDL_Renderer* FullScreenRenderer() {
  for (Uint32 id = 1; id < 256; ++id) {
    SDL_Window* shown = SDL_GetWindowFromID(id);
    if (shown != nullptr && (SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN) != 0) return SDL_GetRenderer(shown);
  }
  return nullptr;
}

void OursFullScreen(benchmark::State& state) {
  Frame frame(kWidth, kHeight);
  HWND window = OpenWindow(WS_POPUP, 0, 0, kWidth - 1, kHeight - 1);
  if (!Display().setDisplayMode(window, kWidth, kHeight, 16)) {
    state.SkipWithError("no full-screen mode");
    return;
  }
  // Measure the work, not the refresh: the benchmark's renderer must not wait for the blank.
  SDL_Renderer* renderer = FullScreenRenderer();
  if (renderer != nullptr) SDL_RenderSetVSync(renderer, 0);
  state.SetLabel(renderer != nullptr ? "renderer" : "window surface");
  Pump();
  for (auto _ : state) Display().presentFlip(window, frame.buffer);
  DestroyWindow(window);
  Pump();
}

void SdlTexture565(benchmark::State& state) {
  Frame frame(kWidth, kHeight);
  SDL_Window* window = SDL_CreateWindow("sdl", 53, 64, kWidth, kHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  Pump();
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), kWidth * 2);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  Pump();
}

void SdlSurfaceBlit(benchmark::State& state) {
  Frame frame(kWidth, kHeight);
  SDL_Window* window = SDL_CreateWindow("sdl", 53, 64, kWidth, kHeight, SDL_WINDOW_SHOWN);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), kWidth, kHeight, 16, kWidth * 2,
                                                           SDL_PIXELFORMAT_RGB565);
  Pump();
  for (auto _ : state) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(source);
  SDL_DestroyWindow(window);
  Pump();
}

void SdlFullScreen565(benchmark::State& state) {
  Frame frame(kWidth, kHeight);
  SDL_DisplayMode desktop;
  SDL_GetDesktopDisplayMode(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("sdl", 0, 0, desktop.w, desktop.h, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  Pump();
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), kWidth * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  Pump();
}

void UpdateOnly(benchmark::State& state) {
  SDL_Window* window = SDL_CreateWindow("floor", 64, 64, kWidth, kHeight, SDL_WINDOW_SHOWN);
  SDL_GetWindowSurface(window);
  Pump();
  for (auto _ : state) SDL_UpdateWindowSurface(window);
  SDL_DestroyWindow(window);
  Pump();
}

// Keeps every run's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the median stands for the benchmark; without, its one run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if ((median || single) && !run.error_occurred) {
        microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();  // the unit is microseconds
      }
    }
  }
  std::map<std::string, double> microseconds;
};

void PrintRatio(const std::map<std::string, double>& us, const char* ours, const char* peer, const char* target) {
  auto a = us.find(ours), b = us.find(peer);
  if (a == us.end() || b == us.end() || b->second <= 0) return;
  std::printf("  %-16s / %-18s = %6.3f   (%8.1f us vs %8.1f us)  %s\n", ours, peer, a->second / b->second, a->second,
              b->second, target);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  vantor::platform::SetDriver(nullptr);
  int screenWidth = 0, screenHeight = 0;
  vantor::platform::ActiveDriver().window->screenSize(screenWidth, screenHeight);  // starts the driver's video
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 1;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = "Bench";
  RegisterClassA(&windowClass);
  std::printf("video driver: %s, expansion: %s\n", SDL_GetCurrentVideoDriver(),
              vantor::platform::ExpandKernelName());

  benchmark::RegisterBenchmark("limit", Limit)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ours/windowed", OursWindowed)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("sdl/texture565", SdlTexture565)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("sdl/surfaceblit", SdlSurfaceBlit)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ours/fullscreen", OursFullScreen)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("sdl/fullscreen565", SdlFullScreen565)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("floor/update", UpdateOnly)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const auto& us = reporter.microseconds;
  std::printf("ratios (targets: ours <= 0.25 x SDL's own present, ours <= 1.3 x the limit):\n");
  PrintRatio(us, "ours/windowed", "sdl/texture565", "<= 0.25");
  PrintRatio(us, "ours/windowed", "sdl/surfaceblit", "<= 0.25");
  PrintRatio(us, "ours/windowed", "limit", "<= 1.3");
  PrintRatio(us, "ours/fullscreen", "sdl/fullscreen565", "<= 0.25");
  PrintRatio(us, "ours/fullscreen", "limit", "<= 1.3");
  auto ours = us.find("ours/windowed"), floor = us.find("floor/update"), limit = us.find("limit");
  if (ours != us.end() && floor != us.end() && limit != us.end() && limit->second > 0) {
    std::printf("  ours/windowed minus floor/update / limit = %6.3f   (%8.1f us of ours is the display server's)\n",
                (ours->second - floor->second) / limit->second, floor->second);
  }
  benchmark::Shutdown();
  vantor::platform::ActiveDriver().shutdown();
  return 0;
}
