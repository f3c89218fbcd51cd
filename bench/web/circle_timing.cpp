// The circle benchmark's frame, timed from inside the program, the same code on the desktop and
// in the browser:
//
//   draw   the frame's own work: lock, clear, 100 masked circles, unlock, the frame text
//   show   presenting it (ViewUpdate: on the page, our expansion and putImageData), each frame a
//          new one: frames drawn and shown, less the same frames only drawn
//   bare   (browser only) a bare putImageData of an image of the canvas' size, in the same page:
//          the least any page must pay to show such a frame
//   full   showing a frame of which every pixel changed (the whole window filled, in one of two
//          colours by turns), the case where no pixel is as it was
//
// Several frames are timed per call of the program's loop (per displayed frame in the browser),
// and the medians over many calls are printed as one line:
//   timing draw-us D show-us S bare-us B full-us F frames N kernel K
//   kernels show-us table T byte-pair P simd128 V     (the show with each expansion routine)
// In the browser it then runs the plain demo frame once per displayed frame for 10 seconds and
// prints how regular the frames came:
//   rate frames F seconds T median-interval-ms M dropped X
// and ends. A benchmark, not a test: nothing here passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "demo/circle.h"
#include "platform/pixels/pixel_expand.h"
#include "vantor.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

constexpr int kWarmupCalls = 30;
constexpr int kTimedCalls = 60;
constexpr int kFramesPerCall = 20;
constexpr double kRateSeconds = 10.0;

CircleList circles;
int calls = 0, frameNumber = 0;
std::vector<double> drawTimes, showTimes, bareTimes, fullTimes, intervals;
// The show time with each expansion routine in turn, in the same calls.
#if defined(__EMSCRIPTEN__)
constexpr const char* kKernels[] = {"table", "byte-pair", "simd128"};
#else
constexpr const char* kKernels[] = {"table", "sse2", "avx2"};
#endif
std::vector<double> kernelShowTimes[3];
double rateStart = 0, lastCall = 0;

double NowMicroseconds() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void DrawFrame() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  circles.Draw();
  Vantor.UnlockBackBuffer();
  char text[50];
  std::snprintf(text, sizeof text, "Frame: %d", frameNumber++);
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 10, text);
  circles.Move();
}

#if defined(__EMSCRIPTEN__)
// clang-format off
// On the page's canvas; when that one draws through WebGL, on a canvas of its size beside it.
EM_JS(void, BarePut, (const void* pixels, int width, int height, int times), {
  let canvas = document.getElementById("canvas");
  if (!Module.barePut || Module.barePut.buffer !== HEAPU8.buffer) {
    if (canvas.getContext("webgl")) {
      canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      document.body.appendChild(canvas);
    }
    Module.barePut = { buffer: HEAPU8.buffer, context: canvas.getContext("2d", { alpha: false }),
                       image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height) };
  }
  for (let i = 0; i < times; ++i) Module.barePut.context.putImageData(Module.barePut.image, 0, 0);
});
// clang-format on
std::vector<std::uint32_t> bareImage;
#endif

double TimeBare() {
#if defined(__EMSCRIPTEN__)
  RECT client{};
  GetClientRect(Vantor.GetMainWindow(), &client);
  bareImage.resize(static_cast<std::size_t>(client.right) * client.bottom, 0xFF204060u);
  const double start = NowMicroseconds();
  BarePut(bareImage.data(), client.right, client.bottom, kFramesPerCall);
  return (NowMicroseconds() - start) / kFramesPerCall;
#else
  return 0;
#endif
}

int fills = 0;

void FillWindow() {
  Vantor.LockBackBuffer();
  const bool first = (fills++ & 1) == 0;
  Vantor.FillRectangle(0, 0, Vantor.GetWidth() - 1, Vantor.GetHeight() - 1, first ? 200 : 40, 90, first ? 30 : 160);
  Vantor.UnlockBackBuffer();
}

// Microseconds per frame of `draw` alone, and of `draw` then ViewUpdate.
template <typename Draw>
void TimeFrames(Draw draw, double& drawOnly, double& drawAndShow) {
  double start = NowMicroseconds();
  for (int i = 0; i < kFramesPerCall; ++i) draw();
  drawOnly = (NowMicroseconds() - start) / kFramesPerCall;
  start = NowMicroseconds();
  for (int i = 0; i < kFramesPerCall; ++i) {
    draw();
    Vantor.ViewUpdate();
  }
  drawAndShow = (NowMicroseconds() - start) / kFramesPerCall;
}

void TimedCall() {
  double draw = 0, drawAndShow = 0, fill = 0, fillAndShow = 0;
  TimeFrames(DrawFrame, draw, drawAndShow);
  TimeFrames(FillWindow, fill, fillAndShow);
  const double bare = TimeBare();
  const int k = calls % 3;
  vantor::platform::ForceExpandKernel(kKernels[k]);
  double kernelDraw = 0, kernelDrawAndShow = 0;
  TimeFrames(DrawFrame, kernelDraw, kernelDrawAndShow);
  vantor::platform::ForceExpandKernel(nullptr);
  if (calls >= kWarmupCalls) {
    drawTimes.push_back(draw);
    showTimes.push_back(drawAndShow - draw);
    bareTimes.push_back(bare);
    fullTimes.push_back(fillAndShow - fill);
    kernelShowTimes[k].push_back(kernelDrawAndShow - kernelDraw);
  }
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, 800, 500);
  circles.Load(100);
}

void run() {
  if (calls < kWarmupCalls + kTimedCalls) {
    TimedCall();
    if (++calls == kWarmupCalls + kTimedCalls) {
      std::printf("timing draw-us %.1f show-us %.1f bare-us %.1f full-us %.1f frames %d kernel %s\n", Median(drawTimes),
                  Median(showTimes), Median(bareTimes), Median(fullTimes), kTimedCalls * kFramesPerCall,
                  vantor::platform::ExpandKernelName());
      std::printf("kernels show-us");
      for (int i = 0; i < 3; ++i) std::printf(" %s %.1f", kKernels[i], Median(kernelShowTimes[i]));
      std::printf("\n");
      std::fflush(stdout);
#if !defined(__EMSCRIPTEN__)
      Vantor.Quit();
#endif
    }
    return;
  }
  // The plain demo frame, once per displayed frame, and how evenly the frames came.
  const double now = NowMicroseconds();
  if (rateStart == 0) rateStart = now;
  else intervals.push_back((now - lastCall) / 1000.0);
  lastCall = now;
  DrawFrame();
  Vantor.ViewUpdate();
  if ((now - rateStart) / 1e6 >= kRateSeconds) {
    const double median = Median(intervals);
    int dropped = 0;
    for (double interval : intervals) dropped += interval > 1.5 * median ? 1 : 0;
    std::printf("rate frames %zu seconds %.2f median-interval-ms %.2f dropped %d\n", intervals.size() + 1,
                (now - rateStart) / 1e6, median, dropped);
    std::fflush(stdout);
    Vantor.Quit();
  }
}
