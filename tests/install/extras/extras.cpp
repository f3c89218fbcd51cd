// A game built against the installed package that uses the additions the library gives beside the
// engine's drawing, sound and file calls: it paces itself at 60 frames a second, reads the clock and the frame time,
// sees one press of a key it holds, saves screenshots that load back with the frame's pixels, and
// loads a PNG made by ImageMagick ("sprite.png", with its pixels and alpha as ImageMagick decodes
// them in "sprite.rgba"). It prints one line per check and ends by itself.
#include <vantor.h>

#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kFrames = 120;

int frame = 0;
int presses = 0;
int failures = 0;
double startTime = 0;
double cpuStart = 0;
double frameTimeSum = 0, frameTimeMin = 1e9, frameTimeMax = 0;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Check(bool ok, const char* what) {
  std::printf("extras: %s: %s\n", what, ok ? "ok" : "FAILED");
  if (!ok) ++failures;
}

std::uint16_t PatternAt(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h *= 2654435761u;
  return static_cast<std::uint16_t>(h >> 16);
}

void Paint() {
  if (!Vantor.LockBackBuffer()) return;
  std::uint8_t* rows = reinterpret_cast<std::uint8_t*>(Vantor.GetBackBuffer());
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(rows + static_cast<std::ptrdiff_t>(y) * Vantor.GetPitch());
    for (int x = 0; x < kWidth; ++x) row[x] = PatternAt(x, y);
  }
  Vantor.UnlockBackBuffer();
}

// A field of the display's format widened to 8 bits by repeating its bits, as the display shows it.
std::uint8_t Widen(std::uint32_t pixel, std::uint32_t mask, int shift, int bits) {
  std::uint32_t value = ((pixel & mask) >> shift) << (8 - bits);
  for (int filled = bits; filled < 8; filled *= 2) value |= value >> filled;
  return static_cast<std::uint8_t>(value);
}

bool ShotShowsTheFrame(const Image& shot) {
  if (shot.width != kWidth || shot.height != kHeight || shot.pixels == nullptr) return false;
  const PixelFormat& f = displayFormat;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint16_t p = PatternAt(x, y);
      const std::uint8_t* got = shot.pixels + (static_cast<std::size_t>(y) * kWidth + x) * 3;
      if (got[0] != Widen(p, f.redMask, f.redShift, f.redBits) ||
          got[1] != Widen(p, f.greenMask, f.greenShift, f.greenBits) ||
          got[2] != Widen(p, f.blueMask, f.blueShift, f.blueBits)) {
        return false;
      }
    }
  }
  return true;
}

void CheckScreenshots() {
  Check(Vantor.SaveScreenshot("shot.png"), "SaveScreenshot(\"shot.png\") wrote the file");
  Check(Vantor.SaveScreenshot("shot.tif"), "SaveScreenshot(\"shot.tif\") wrote the file");
  Image png, tiff;
  ImageFile pngFile, tiffFile;
  pngFile.LoadPng("shot.png", &png);
  tiffFile.LoadTiff("shot.tif", &tiff);
  Check(pngFile.done == 1 && ShotShowsTheFrame(png), "shot.png loads back with the frame's pixels");
  Check(tiffFile.done == 1 && ShotShowsTheFrame(tiff), "shot.tif loads back with the frame's pixels");
}

void CheckPng() {
  std::ifstream in("sprite.rgba", std::ios::binary);
  const std::vector<std::uint8_t> rgba{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Image sprite;
  ImageFile file;
  file.LoadPng("sprite.png", &sprite);
  bool same = file.done == 1 && sprite.flags == (IMG_24BIT | IMG_ALPHA) &&
              rgba.size() == static_cast<std::size_t>(sprite.width) * sprite.height * 4 && !rgba.empty();
  for (std::size_t i = 0; same && i < rgba.size() / 4; ++i) {
    same = sprite.pixels[i * 3] == rgba[i * 4] && sprite.pixels[i * 3 + 1] == rgba[i * 4 + 1] &&
           sprite.pixels[i * 3 + 2] == rgba[i * 4 + 2] && sprite.alpha[i] == rgba[i * 4 + 3];
  }
  std::printf("extras: sprite.png is %d x %d\n", sprite.width, sprite.height);
  Check(same, "sprite.png loads to ImageMagick's pixels and alpha");
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, kWidth, kHeight);
  Vantor.SetFrameRate(60);
  std::printf("extras: vertical blank in force: %s\n", Vantor.SetVSync(true) ? "yes" : "no (paced by SetFrameRate)");
}

void run() {
  Paint();
  // The space bar goes down before frame 6 and is held (repeats) until frame 9.
  if (frame == 5) PostMessageA(Vantor.GetMainWindow(), WM_KEYDOWN, VK_SPACE, 1);
  if (frame == 6 || frame == 7) PostMessageA(Vantor.GetMainWindow(), WM_KEYDOWN, VK_SPACE, 1 | (1L << 30));
  if (frame == 8) PostMessageA(Vantor.GetMainWindow(), WM_KEYUP, VK_SPACE, 1);
  if (Vantor.GetKeyPressed(VK_SPACE)) ++presses;
  Vantor.ViewUpdate();
  if (frame > 0) {
    const double t = Vantor.GetFrameTime();
    frameTimeSum += t;
    frameTimeMin = t < frameTimeMin ? t : frameTimeMin;
    frameTimeMax = t > frameTimeMax ? t : frameTimeMax;
  }
  if (frame == 0) {
    startTime = Vantor.GetTime();
    cpuStart = CpuSeconds();
  }
  if (frame == kFrames) {
    const double elapsed = Vantor.GetTime() - startTime;
    const double core = 100.0 * (CpuSeconds() - cpuStart) / elapsed;
    std::printf("extras: %d frames in %.4f s (%.2f frames a second), %.2f%% of a core; frame times %.5f to %.5f s\n",
                kFrames, elapsed, kFrames / elapsed, core, frameTimeMin, frameTimeMax);
    // The schedule never ends a frame before its deadline, so the frames cannot come faster than
    // 60 a second on any machine; how close to 60 and how little of a core they take depends on
    // the machine's load, and is measured by the pacing benchmark (bench/pacing), not here.
    Check(elapsed >= (kFrames - 1) / 60.0, "120 frames at 60 a second take at least 119 / 60 s");
    // The frame times run from frame end to frame end, GetTime's two readings from inside two
    // calls of run: they differ by how late those calls came after their frames ended, which a
    // busy machine can make more than a microsecond, never a whole frame.
    Check(std::fabs(frameTimeSum - elapsed) < 1.0 / 60, "the frame times add up to the time GetTime counted");
    Check(presses == 1, "a press held over several frames is seen once");
    CheckScreenshots();
    CheckPng();
    if (failures == 0) std::printf("extras: all checks passed, status %d\n", Vantor.GetStatus());
    else std::printf("extras: %d checks failed\n", failures);
    Vantor.Quit();
  }
  ++frame;
}
