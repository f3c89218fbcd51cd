// What a game pays to show its frame, against SDL2 programs that show the same frame, in one run.
//
// The program is a game on the library: its `initialize` starts the engine windowed at 800 × 500
// (--mode=windowed, the default) or full screen at the screen's size (--mode=fullscreen), and its
// first `run` measures. "ours" is the game's own ViewUpdate, the whole frame shown every time.
//
//   limit/expand       one pass of our 16-to-32-bit expansion of the frame, memory to memory
//   limit/expand2      the same into two targets in turn (out of the cache at full-screen sizes)
//   limit/servercopy   the display server's copy of one frame alone: a window surface of the frame's
//                      size sent again with its pixels untouched (SDL's update: a shared-memory put
//                      and a round trip)
//   limit/serverpipe   the server's copies alone, kept back to back: two images of the frame's size in
//                      shared memory on a connection of this program's own, each put as soon as the
//                      put before the last is done (as the present keeps them), the wait polling,
//                      nothing written into them between puts (the server copies from its cache)
//   limit/serverpipe/new  the same with every pixel of each image written anew before its put, past
//                      the cache as the present writes its frames (no expansion): the server reads a
//                      new frame from memory. No present of new frames can take less a frame here
//   limit/both         the two at once in this process, memory to memory: the expansion streamed
//                      into one image (as the present writes it) while a second thread copies another
//                      32-bit image row by row into a screen-sized buffer (as the server copies);
//                      the time of the slower. What a perfect overlap could reach where both share
//                      the memory's bandwidth
//   ours               Vantor.ViewUpdate()
//   ours/sleeping      the same with VANTOR_X_SPIN=0: the wait for the server's copy sleeps at
//                      once instead of first polling the connection for a while
//   sdl/surfaceblit    windowed: an RGB565 surface blitted into the window surface (SDL's own
//                      565-to-888 conversion), then the update (SDL_FRAMEBUFFER_ACCELERATION=0)
//   sdl/surface32      full screen: a 32-bit frame blitted into the window surface (a plain copy,
//                      the least a program that keeps its frame in 32 bits can write), then the update
//   sdl/texture32      full screen: the same frame through an ARGB8888 streaming texture
//
// --mode=resized: a 400 × 250 windowed game whose window covers the screen while it runs
// (SetWindowFullScreen), the frame shown twice its size between black bars. "ours" is its
// ViewUpdate; the peers show the same 16-bit frame at the same place and size:
//   sdl/blitscaled     SDL_BlitScaled of an RGB565 surface into the window surface, then the update
//   sdl/texturescaled  an RGB565 streaming texture copied to that rectangle by SDL's renderer
//
// Every repetition runs every case once, in this order (ABAB across repetitions, never all of one
// case and then the next); the summary takes medians over the repetitions and gives the spread of
// the per-repetition ratios, with the load average before and after. Presents never wait for the
// vertical blank here, so the figures are the work, not the refresh rate.
//
//   bench/present/run_present_bench.sh    (private Xvfb screens; see there)
//
// --paced: after the measurement the game runs on at SetFrameRate(60), presenting every frame, in
// blocks of kPacedFrames frames (the first kPacedSettle untimed) with the wait polling first and
// sleeping at once in turn, and prints the process's processor time (user and system) per frame
// for each: what the polling costs a game that is not running flat out.
//
// Built with VANTOR_PRESENT_OUTSIDE defined (bench/present/outside), the same program is a game
// built against the installed package alone: the library's own program entry runs it, its flags
// come from the environment variable VANTOR_PRESENT_ARGS, and the cases that call the library's
// internals (the limits of the expansion) are left out.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#if defined(VANTOR_PRESENT_OUTSIDE)
#include <vantor.h>

#include <sstream>
#else
#include "bench/present/server_pipe.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/driver/driver.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/api/window_system.h"
#include "engine/vector_setting_internal.h"
#include "platform/bootstrap/built_in_drivers.h"
#endif

namespace {

#if !defined(VANTOR_PRESENT_OUTSIDE)
using vantor::PixelLayout;
#endif

bool fullScreen = false;
bool resized = false;  // windowed, the window covering the screen and the frame shown scaled
int frameWidth = 800, frameHeight = 500;
int repetitions = 7;
bool measured = false;
bool paced = false;
constexpr int kPacedFrames = 160;
constexpr int kPacedSettle = 40;  // untimed at a block's start: the present reads the setting again by then
constexpr int kPacedBlocks = 6;  // polling, sleeping, polling, ...
// Google Benchmark's own arguments, for the measurement that runs inside the game's first frame.
int benchArgc = 0;
char** benchArgv = nullptr;

std::vector<std::uint16_t> Pattern(int width, int height, unsigned seed) {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint16_t>((i + seed) * 2654435761u >> 9);
  }
  return pixels;
}

// A 32-bit frame for the peers that keep theirs in 32 bits (what its pixels are does not change
// what showing them costs).
std::vector<std::uint32_t> Pattern32(int width, int height, unsigned seed) {
  const std::vector<std::uint16_t> low = Pattern(width, height, seed);
  std::vector<std::uint32_t> pixels(low.size());
  for (std::size_t i = 0; i < low.size(); ++i) pixels[i] = 0xFF000000u | low[i] << 8 | low[i] >> 8;
  return pixels;
}

void ScreenSize(int& width, int& height) {
#if defined(VANTOR_PRESENT_OUTSIDE)
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = mode.h = 0;
  width = mode.w;
  height = mode.h;
#else
  vantor::platform::ActiveDriver().window->screenSize(width, height);
#endif
}

// Draws a pattern into the game's back buffer (both of them in full screen, where they trade places).
void DrawGameFrame() {
  for (int buffer = 0; buffer < (fullScreen ? 2 : 1); ++buffer) {
    if (!Vantor.LockBackBuffer()) return;
    const std::vector<std::uint16_t> pattern = Pattern(Vantor.GetPitch() / 2, Vantor.GetHeight(), buffer);
    std::memcpy(Vantor.GetBackBuffer(), pattern.data(), pattern.size() * 2);
    Vantor.UnlockBackBuffer();
    if (fullScreen) Vantor.ViewUpdate();
  }
}

void Pump() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
}

// A window of SDL's own where the game's frame is: over its client area, or over the screen.
SDL_Window* PeerWindow() {
  SDL_Window* window =
      fullScreen ? SDL_CreateWindow("peer", 0, 0, frameWidth, frameHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS)
                 : SDL_CreateWindow("peer", Vantor.windowX, Vantor.windowY, frameWidth, frameHeight,
                                    SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  SDL_PumpEvents();
  return window;
}

void ClosePeer(SDL_Window* window) {
  SDL_DestroyWindow(window);
  SDL_PumpEvents();
  Pump();
}

#if !defined(VANTOR_PRESENT_OUTSIDE)
void LimitExpand(benchmark::State& state) {
  const std::vector<std::uint16_t> frame = Pattern(frameWidth, frameHeight, 1);
  std::vector<std::uint32_t> target(frame.size());
  for (auto _ : state) {
    vantor::platform::ExpandRect(PixelLayout::k565, frame.data(), frameWidth * 2, target.data(), frameWidth * 4,
                                 frameWidth, frameHeight);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(vantor::platform::ExpandKernelName());
}

// The same pass into two targets in turn, as a present through two images writes: at full-screen
// sizes the frame and its targets no longer stay in the cache between passes.
void LimitExpandTwo(benchmark::State& state) {
  const std::vector<std::uint16_t> frame = Pattern(frameWidth, frameHeight, 1);
  std::vector<std::uint32_t> targets[2] = {std::vector<std::uint32_t>(frame.size()),
                                           std::vector<std::uint32_t>(frame.size())};
  int next = 0;
  for (auto _ : state) {
    vantor::platform::ExpandRect(PixelLayout::k565, frame.data(), frameWidth * 2, targets[next].data(),
                                 frameWidth * 4, frameWidth, frameHeight);
    benchmark::DoNotOptimize(targets[next].data());
    benchmark::ClobberMemory();
    next ^= 1;
  }
}

void LimitBoth(benchmark::State& state) {
  const std::vector<std::uint16_t> frame = Pattern(frameWidth, frameHeight, 1);
  std::vector<std::uint32_t> image(frame.size()), shown(frame.size()), screen(frame.size());
  vantor::platform::ExpandRect(PixelLayout::k565, frame.data(), frameWidth * 2, shown.data(), frameWidth * 4,
                               frameWidth, frameHeight);
  std::barrier<> meet(2);
  std::atomic<bool> done{false};
  std::thread server([&] {
    for (;;) {
      meet.arrive_and_wait();
      if (done.load()) return;
      for (int y = 0; y < frameHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * frameWidth;
        std::memcpy(screen.data() + row, shown.data() + row, static_cast<std::size_t>(frameWidth) * 4);
      }
      benchmark::DoNotOptimize(screen.data());
      meet.arrive_and_wait();
    }
  });
  for (auto _ : state) {
    meet.arrive_and_wait();
    vantor::platform::ExpandRect(PixelLayout::k565, frame.data(), frameWidth * 2, image.data(), frameWidth * 4,
                                 frameWidth, frameHeight, nullptr, vantor::platform::ExpandStores::kStreaming);
    vantor::platform::FenceStreamedStores();
    benchmark::DoNotOptimize(image.data());
    meet.arrive_and_wait();
  }
  done.store(true);
  meet.arrive_and_wait();
  server.join();
}
#endif

void LimitServerCopy(benchmark::State& state) {
  SDL_Window* window = PeerWindow();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr) SDL_FillRect(surface, nullptr, 0x123456);
  for (auto _ : state) SDL_UpdateWindowSurface(window);
  ClosePeer(window);
}

#if !defined(VANTOR_PRESENT_OUTSIDE)
void ServerPipe(benchmark::State& state, bool fresh) {
  SDL_Window* window = PeerWindow();
  {
    bench::ServerPipe pipe(window, frameWidth, frameHeight);
    if (!pipe.Ready()) {
      state.SkipWithError("no shared memory on this display");
    } else {
      for (auto _ : state) pipe.Put(fresh);
    }
  }
  ClosePeer(window);
}
void LimitServerPipe(benchmark::State& state) { ServerPipe(state, false); }
void LimitServerPipeNew(benchmark::State& state) { ServerPipe(state, true); }
#endif

// The game's window in front with the keyboard again, as after a click on it: a peer's window
// took the focus, and a game shows nothing while it is not the active window.
bool GameInFront() {
  for (Uint32 id = 1; id < 1024; ++id) {
    SDL_Window* shown = SDL_GetWindowFromID(id);
    if (shown != nullptr && SDL_strcmp(SDL_GetWindowTitle(shown), "peer") != 0) {
      SDL_RaiseWindow(shown);
      SDL_SetWindowInputFocus(shown);
    }
  }
  for (int i = 0; i < 200 && Vantor.active != 1; ++i) {
    SDL_Delay(5);
    Pump();
  }
  return Vantor.active == 1;
}

void Ours(benchmark::State& state) {
  Pump();
  if (!GameInFront()) {
    state.SkipWithError("the game's window is not active");
    return;
  }
  DrawGameFrame();
  for (auto _ : state) Vantor.ViewUpdate();
}

#if !defined(VANTOR_PRESENT_OUTSIDE)
// The present reads the setting every few dozen frames, long before the timed iterations.
void OursSleeping(benchmark::State& state) {
  setenv("VANTOR_X_SPIN", "0", 1);
  Ours(state);
  unsetenv("VANTOR_X_SPIN");
}
#endif

void SdlSurfaceBlit(benchmark::State& state) {
  std::vector<std::uint16_t> frame = Pattern(frameWidth, frameHeight, 2);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), frameWidth, frameHeight, 16, frameWidth * 2,
                                                           SDL_PIXELFORMAT_RGB565);
  SDL_Window* window = PeerWindow();
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(source);
  ClosePeer(window);
}

// A window of SDL's own over the whole screen, and where the game's frame lies in it when scaled.
SDL_Window* ScreenPeer(SDL_Rect& shown) {
  int width = 0, height = 0;
  ScreenSize(width, height);
  const int scale = std::max(1, std::min(width / frameWidth, height / frameHeight));
  shown = SDL_Rect{(width - frameWidth * scale) / 2, (height - frameHeight * scale) / 2, frameWidth * scale,
                   frameHeight * scale};
  SDL_Window* window = SDL_CreateWindow("peer", 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  SDL_PumpEvents();
  return window;
}

void SdlBlitScaled(benchmark::State& state) {
  std::vector<std::uint16_t> frame = Pattern(frameWidth, frameHeight, 5);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), frameWidth, frameHeight, 16, frameWidth * 2,
                                                           SDL_PIXELFORMAT_RGB565);
  SDL_Rect shown{};
  SDL_Window* window = ScreenPeer(shown);
  SDL_FillRect(SDL_GetWindowSurface(window), nullptr, 0);
  for (auto _ : state) {
    SDL_Rect to = shown;
    SDL_BlitScaled(source, nullptr, SDL_GetWindowSurface(window), &to);
    SDL_UpdateWindowSurfaceRects(window, &shown, 1);
  }
  SDL_FreeSurface(source);
  ClosePeer(window);
}

void SdlTextureScaled(benchmark::State& state) {
  std::vector<std::uint16_t> frame = Pattern(frameWidth, frameHeight, 6);
  SDL_Rect shown{};
  SDL_Window* window = ScreenPeer(shown);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, frame.data(), frameWidth * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &shown);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  ClosePeer(window);
}

void SdlSurface32(benchmark::State& state) {
  std::vector<std::uint32_t> frame = Pattern32(frameWidth, frameHeight, 3);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), frameWidth, frameHeight, 32, frameWidth * 4,
                                                           SDL_PIXELFORMAT_XRGB8888);
  SDL_Window* window = PeerWindow();
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(source);
  ClosePeer(window);
}

void SdlTexture32(benchmark::State& state) {
  const std::vector<std::uint32_t> frame = Pattern32(frameWidth, frameHeight, 4);
  SDL_Window* window = PeerWindow();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, frame.data(), frameWidth * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  ClosePeer(window);
}

// Keeps every repetition's time per iteration, by case, in the order they ran.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        microseconds[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
  }
  std::map<std::string, std::vector<double>> microseconds;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string LoadAverage() {
  std::FILE* in = std::fopen("/proc/loadavg", "r");
  char text[128] = "?";
  if (in != nullptr) {
    if (std::fgets(text, sizeof text, in) == nullptr) std::strcpy(text, "?");
    std::fclose(in);
  }
  std::string line = text;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

using Series = std::map<std::string, std::vector<double>>;

// ours against a peer that is the sum (or the larger, or the smaller) of named cases, per
// repetition, with the median and the spread of the per-repetition ratios.
enum class Combine { Sum, Max, Min };

std::vector<double> Combined(const Series& us, const std::vector<std::string>& names, Combine how) {
  std::vector<double> result;
  for (const std::string& name : names) {
    auto found = us.find(name);
    if (found == us.end()) return {};
    const std::vector<double>& times = found->second;
    if (result.empty()) {
      result = times;
      continue;
    }
    for (std::size_t i = 0; i < result.size() && i < times.size(); ++i) {
      result[i] = how == Combine::Sum ? result[i] + times[i]
                  : how == Combine::Max ? std::max(result[i], times[i])
                                        : std::min(result[i], times[i]);
    }
  }
  return result;
}

void PrintRatio(const Series& us, const char* what, const std::vector<std::string>& peer, Combine how,
                double factor, const char* target) {
  auto ours = us.find("ours");
  const std::vector<double> peerTimes = Combined(us, peer, how);
  if (ours == us.end() || peerTimes.empty()) return;
  std::vector<double> ratios;
  for (std::size_t i = 0; i < ours->second.size() && i < peerTimes.size(); ++i) {
    if (peerTimes[i] > 0) ratios.push_back(ours->second[i] / (factor * peerTimes[i]));
  }
  if (ratios.empty()) return;
  const double ratio = Median(ratios);
  std::printf("  ours / %-40s = %6.3f  (per-repetition %5.3f .. %5.3f; %8.1f us vs %8.1f us)  target %s\n", what,
              ratio, *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
              Median(ours->second), factor * Median(peerTimes), target);
}

// One case against another, per repetition, by the median of the ratios.
void PrintRatioOf(const Series& us, const char* numerator, const char* denominator, const char* what) {
  const auto top = us.find(numerator);
  const auto bottom = us.find(denominator);
  if (top == us.end() || bottom == us.end()) return;
  std::vector<double> ratios;
  for (std::size_t i = 0; i < top->second.size() && i < bottom->second.size(); ++i) {
    if (bottom->second[i] > 0) ratios.push_back(top->second[i] / bottom->second[i]);
  }
  if (!ratios.empty()) std::printf("  %s / %s = %6.3f  (information: %s)\n", numerator, denominator, Median(ratios), what);
}

void Measure(int argc, char** argv) {
#if defined(VANTOR_PRESENT_OUTSIDE)
  const char* kernel = "the installed package's";
#else
  const char* kernel = vantor::platform::ExpandKernelName();
#endif
  std::printf("video driver: %s, expansion: %s, %s %d x %d, %d repetitions\n", SDL_GetCurrentVideoDriver(), kernel,
              resized ? "windowed over the screen, scaled" : fullScreen ? "full screen" : "windowed", frameWidth,
              frameHeight, repetitions);
  std::printf("game status %d\n", Vantor.GetStatus());
  const std::string loadBefore = LoadAverage();
#if defined(VANTOR_PRESENT_OUTSIDE)
  std::vector<std::pair<const char*, void (*)(benchmark::State&)>> cases{{"limit/servercopy", LimitServerCopy},
                                                                         {"ours", Ours}};
#else
  std::vector<std::pair<const char*, void (*)(benchmark::State&)>> cases{
      {"limit/expand", LimitExpand}, {"limit/expand2", LimitExpandTwo}, {"limit/servercopy", LimitServerCopy},
      {"limit/serverpipe", LimitServerPipe}, {"limit/serverpipe/new", LimitServerPipeNew},
      {"limit/both", LimitBoth}, {"ours", Ours}, {"ours/sleeping", OursSleeping}};
#endif
  if (resized) {
    cases.emplace_back("sdl/blitscaled", SdlBlitScaled);
    cases.emplace_back("sdl/texturescaled", SdlTextureScaled);
  } else if (fullScreen) {
    cases.emplace_back("sdl/surface32", SdlSurface32);
    cases.emplace_back("sdl/texture32", SdlTexture32);
  } else {
    cases.emplace_back("sdl/surfaceblit", SdlSurfaceBlit);
  }
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    for (const auto& [name, function] : cases) {
      benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond)->MinTime(0.1);
    }
  }
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const Series& us = collector.microseconds;

  std::printf("\nmedians of %d interleaved repetitions (min .. max):\n", repetitions);
  for (const auto& [name, function] : cases) {
    auto found = us.find(name);
    if (found == us.end()) continue;
    std::printf("  %-20s %9.1f us  (%.1f .. %.1f)\n", name, Median(found->second),
                *std::min_element(found->second.begin(), found->second.end()),
                *std::max_element(found->second.begin(), found->second.end()));
  }
  std::printf("ratios, per repetition (each one's cases ran back to back), their median and spread:\n");
  // The limits are of the frame at its own size; a scaled present writes more, so they bound it
  // only at 1:1.
  if (!resized) {
    PrintRatio(us, "(limit/expand + limit/servercopy)", {"limit/expand", "limit/servercopy"}, Combine::Sum, 1.0,
               "<= 0.8");
    PrintRatio(us, "max(limit/expand, limit/servercopy)", {"limit/expand", "limit/servercopy"}, Combine::Max, 1.0,
               fullScreen ? "<= 1.2 (1 would be the two overlapped perfectly)" : "(the two overlapped perfectly)");
    PrintRatio(us, "max(limit/both, limit/servercopy)", {"limit/both", "limit/servercopy"}, Combine::Max, 1.0,
               "(information: the two at once, sharing the memory)");
    PrintRatio(us, "(limit/expand2 + limit/servercopy)", {"limit/expand2", "limit/servercopy"}, Combine::Sum, 1.0,
               "(information: the pass into two targets in turn)");
    PrintRatio(us, "limit/serverpipe/new", {"limit/serverpipe/new"}, Combine::Sum, 1.0,
               "(information: 1 is the server's copies of new frames back to back, the floor)");
    PrintRatio(us, "limit/serverpipe", {"limit/serverpipe"}, Combine::Sum, 1.0,
               "(information: the same copies of pixels the server's cache holds)");
  }
  if (resized) {
    PrintRatio(us, "sdl/blitscaled", {"sdl/blitscaled"}, Combine::Sum, 1.0, "(information)");
    PrintRatio(us, "sdl/texturescaled", {"sdl/texturescaled"}, Combine::Sum, 1.0, "(information)");
    PrintRatio(us, "strongest SDL2 (min of blitscaled, texturescaled)", {"sdl/blitscaled", "sdl/texturescaled"},
               Combine::Min, 1.0, "(information: the frame shown twice its size)");
  } else if (fullScreen) {
    PrintRatio(us, "limit/expand", {"limit/expand"}, Combine::Sum, 1.0, "<= 1.3");
    PrintRatio(us, "limit/expand2", {"limit/expand2"}, Combine::Sum, 1.0, "(information)");
    PrintRatio(us, "strongest SDL2 (min of surface32, texture32)", {"sdl/surface32", "sdl/texture32"},
               Combine::Min, 1.0, "<= 0.5 (>= 2 x faster)");
  } else {
    PrintRatio(us, "sdl/surfaceblit", {"sdl/surfaceblit"}, Combine::Sum, 1.0, "<= 0.2");
    PrintRatioOf(us, "limit/serverpipe/new", "sdl/surfaceblit", "the least a present's ratio can be");
    PrintRatioOf(us, "ours/sleeping", "sdl/surfaceblit", "the wait sleeping at once");
  }
  std::printf("load average before: %s\nload average after:  %s\n", loadBefore.c_str(), LoadAverage().c_str());
  benchmark::Shutdown();
}

// Takes the benchmark's own flags out of `arguments` (the first is the program's name) and keeps
// the rest, for Google Benchmark, in `rest`.
void TakeFlags(const std::vector<char*>& arguments, std::vector<char*>& rest) {
  rest.assign(arguments.begin(), arguments.begin() + (arguments.empty() ? 0 : 1));
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const char* flag = arguments[i];
    if (std::strcmp(flag, "--mode=fullscreen") == 0) fullScreen = true;
    else if (std::strcmp(flag, "--mode=resized") == 0) {
      resized = true;
      frameWidth = 400;
      frameHeight = 250;
    }
    else if (std::strcmp(flag, "--mode=windowed") == 0) fullScreen = false;
    else if (std::strcmp(flag, "--paced") == 0) paced = true;
    else if (std::strncmp(flag, "--repetitions=", 14) == 0) repetitions = std::max(5, std::atoi(flag + 14));
    else rest.push_back(arguments[i]);
  }
  rest.push_back(nullptr);
  benchArgc = static_cast<int>(rest.size()) - 1;
  benchArgv = rest.data();
}

#if defined(VANTOR_PRESENT_OUTSIDE)
// The flags from VANTOR_PRESENT_ARGS, split at spaces; kept for the whole run.
std::vector<std::string> words;
std::vector<char*> wordPointers, rest;
void TakeFlagsFromEnvironment() {
  words = {"bench_present_outside"};
  std::istringstream text(std::getenv("VANTOR_PRESENT_ARGS") != nullptr ? std::getenv("VANTOR_PRESENT_ARGS") : "");
  for (std::string word; text >> word;) words.push_back(word);
  for (std::string& word : words) wordPointers.push_back(word.data());
  TakeFlags(wordPointers, rest);
}
#endif

}  // namespace

void initialize() {
#if defined(VANTOR_PRESENT_OUTSIDE)
  TakeFlagsFromEnvironment();
#endif
  if (fullScreen) {
    // The screen's own size: a frame shown at 1:1.
    int width = 0, height = 0;
    ScreenSize(width, height);
    frameWidth = width;
    frameHeight = height;
  }
  Vantor.Initialize(fullScreen ? 1 : 0, frameWidth, frameHeight);
  if (resized && !Vantor.SetWindowFullScreen(true)) std::printf("the window could not cover the screen\n");
}

#if !defined(VANTOR_PRESENT_OUTSIDE)
double ProcessorMicroseconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e6 + use.ru_utime.tv_usec + use.ru_stime.tv_usec;
}

double WallMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// One frame of the paced game; false once every block is done.
bool PacedFrame() {
  static int frame = -1;
  static double cpuStart = 0, wallStart = 0;
  static std::vector<double> cpu[2], wall[2];  // per frame, [0] polling first, [1] sleeping at once
  if (frame < 0) {
    Vantor.SetFrameRate(60);
    frame = 0;
  }
  const int block = frame / kPacedFrames;
  const int timed = kPacedFrames - kPacedSettle;
  if (frame % kPacedFrames == 0) {
    if (block > 0) {
      cpu[(block - 1) % 2].push_back((ProcessorMicroseconds() - cpuStart) / timed);
      wall[(block - 1) % 2].push_back((WallMicroseconds() - wallStart) / timed);
    }
    if (block == kPacedBlocks) {
      std::printf("paced at 60 frames a second, %d blocks of %d timed frames, processor time per frame (user + "
                  "system):\n",
                  kPacedBlocks, timed);
      const char* names[2] = {"polling first", "sleeping at once"};
      for (int k = 0; k < 2; ++k) {
        std::printf("  %-17s %8.1f us  (blocks %.1f .. %.1f), %8.1f us a frame of wall time\n", names[k],
                    Median(cpu[k]), *std::min_element(cpu[k].begin(), cpu[k].end()),
                    *std::max_element(cpu[k].begin(), cpu[k].end()), Median(wall[k]));
      }
      return false;
    }
    if (block % 2 == 0) unsetenv("VANTOR_X_SPIN");
    else setenv("VANTOR_X_SPIN", "0", 1);
  }
  if (frame % kPacedFrames == kPacedSettle) {
    cpuStart = ProcessorMicroseconds();
    wallStart = WallMicroseconds();
  }
  ++frame;
  Pump();
  Vantor.ViewUpdate();
  return true;
}
#endif

void run() {
  if (!measured) {
    measured = true;
    // Let the window appear and settle before anything is timed.
    for (int i = 0; i < 20; ++i) {
      SDL_Delay(10);
      Pump();
      Vantor.ViewUpdate();
    }
    Measure(benchArgc, benchArgv);
  }
#if !defined(VANTOR_PRESENT_OUTSIDE)
  if (paced && !fullScreen && !resized && PacedFrame()) return;
#endif
  Vantor.Quit();
}

#if !defined(VANTOR_PRESENT_OUTSIDE)
int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  vantor::detail::ApplyVectorSetting();  // VANTOR_KERNELS, as a game reads it
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::vector<char*> rest;
  TakeFlags(std::vector<char*>(argv, argv + argc), rest);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1));
  char commandLine[] = "";
  const int code = WinMain(instance, nullptr, commandLine, SW_SHOWDEFAULT);
  vantor::platform::ActiveDriver().shutdown();
  return code;
}
#endif
