// A small game for the desktop tests: it draws a known frame (filled rectangles, a sprite of each
// drawing kind, text) and writes what it received (keys, characters, mouse) to a log, so that a
// test on a real X display can compare the screen with the frame and the input with what it
// sent. It runs on the library's own main.
//
//   PROBE_DIR         where it writes frame.raw (the back buffer as it was presented) and log.txt
//   PROBE_FULLSCREEN  1 for full screen; PROBE_WIDTH, PROBE_HEIGHT the frame size (320 × 240)
//   PROBE_MESSAGEBOX  1 to show a message box once the game runs, and log when it returns
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/entry.h"
#include "engine/windx.h"
#include "images/image.h"
#include "platform/api/window_system.h"
#include "base/pixel_format.h"

namespace {

std::FILE* logFile = nullptr;
Image plain, masked, alpha, additive;
std::uint8_t keys[256] = {};
std::int32_t lastX = -1, lastY = -1, lastButton = 0, lastActive = -1;
int frames = 0;

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

std::string Path(const char* file) {
  const char* dir = std::getenv("PROBE_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/" + file;
}

void Log(const std::string& line) {
  if (logFile == nullptr) return;
  std::fprintf(logFile, "%s\n", line.c_str());
  std::fflush(logFile);
}

// Field values at full scale for the display's layout.
int MaxRed() { return (1 << displayFormat.redBits) - 1; }
int MaxGreen() { return (1 << displayFormat.greenBits) - 1; }
int MaxBlue() { return (1 << displayFormat.blueBits) - 1; }

void MakeSprites() {
  constexpr int kSize = 24;
  plain.CreateBlank(kSize, kSize, DRAW_PLAIN);
  masked.CreateBlank(kSize, kSize, DRAW_MASKED);
  alpha.CreateBlank(kSize, kSize, DRAW_ALPHA);
  additive.CreateBlank(kSize, kSize, DRAW_ADDITIVE);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // A checkerboard of 4-pixel squares, yellow and blue.
      if (((x / 4) + (y / 4)) % 2 == 0) plain.SetPixel(x, y, MaxRed(), MaxGreen(), 0);
      else plain.SetPixel(x, y, 0, 0, MaxBlue());
      // A disc; outside it the pixels stay 0, which makes holes.
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      if (dx * dx + dy * dy < 10 * 10) masked.SetPixel(x, y, 0, MaxGreen(), MaxBlue());
      alpha.SetPixel(x, y, MaxRed(), MaxGreen() / 2, MaxBlue() / 4);
      alpha.alpha[y * kSize + x] = static_cast<std::uint8_t>(x * 255 / (kSize - 1));
      additive.SetPixel(x, y, MaxRed() / 2, MaxGreen() / 3, (y * MaxBlue()) / (kSize - 1));
      additive.alpha[y * kSize + x] = 255;
    }
  }
  alpha.PrepareAlpha();
  additive.PrepareAlpha();
}

void DrawFrame() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  Vantor.FillRectangle(8, 8, 57, 37, 255, 0, 0);
  Vantor.FillRectangle(60, 8, 109, 37, 0, 255, 0);
  Vantor.FillRectangle(112, 8, 161, 37, 0, 0, 255);
  Vantor.FillRectangle(164, 8, 213, 37, 255, 255, 255);
  Vantor.FillRectangle(44, 44, 147, 79, 96, 96, 96);  // what the sprites are drawn over
  Vantor.DrawPlain(8, 48, &plain);
  Vantor.DrawMasked(48, 48, &masked);
  Vantor.DrawAlpha(84, 48, &alpha);
  Vantor.DrawAdditive(120, 48, &additive);
  Vantor.UnlockBackBuffer();
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(8, 100, "Vantor 123");
  Vantor.SetColor(255, 255, 0);
  Vantor.DrawText(8, 124, "Keys & mouse");
}

// The back buffer as it is about to be shown, for the test to compare the screen with.
void DumpFrame() {
  if (!Vantor.LockBackBuffer()) return;
  const std::int32_t width = Vantor.GetWidth(), height = Vantor.GetHeight(), pitch = Vantor.GetPitch();
  if (std::FILE* out = std::fopen(Path("frame.raw").c_str(), "wb")) {
    std::fwrite(Vantor.GetBackBuffer(), static_cast<std::size_t>(pitch), static_cast<std::size_t>(height), out);
    std::fclose(out);
  }
  Vantor.UnlockBackBuffer();
  Log("frame " + std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(pitch) + " " +
      std::to_string(displayFormat.redMask) + " " + std::to_string(displayFormat.greenMask) + " " +
      std::to_string(displayFormat.blueMask));
}

void LogInput() {
  for (int key = 0; key < 256; ++key) {
    const std::uint8_t state = Vantor.GetKey(key);
    if (state != keys[key]) Log("key " + std::to_string(key) + " " + std::to_string(state));
    keys[key] = state;
  }
  // The buffer hands out the latest character first; the log keeps the order of typing.
  std::string typed;
  while (const char c = Vantor.GetChar()) typed.insert(typed.begin(), c);
  for (unsigned char c : typed) Log("char " + std::to_string(c));
  if (Vantor.GetMouseX() != lastX || Vantor.GetMouseY() != lastY) {
    lastX = Vantor.GetMouseX();
    lastY = Vantor.GetMouseY();
    Log("mouse " + std::to_string(lastX) + " " + std::to_string(lastY));
  }
  if (Vantor.active != lastActive) {
    lastActive = Vantor.active;
    Log("active " + std::to_string(lastActive));
  }
  if (Vantor.GetMouseButton() != lastButton) {
    lastButton = Vantor.GetMouseButton();
    Log("button " + std::to_string(lastButton));
  }
}

}  // namespace

void initialize() {
  logFile = std::fopen(Path("log.txt").c_str(), "w");
  const bool started =
      Vantor.Initialize(Setting("PROBE_FULLSCREEN", 0), Setting("PROBE_WIDTH", 320), Setting("PROBE_HEIGHT", 240));
  Log(std::string("started ") + (started ? "1" : "0") + " status " + std::to_string(Vantor.GetStatus()));
  MakeSprites();
}

void run() {
  DrawFrame();
  if (++frames == 1) DumpFrame();
  Vantor.ViewUpdate();
  LogInput();
  if (frames == 3) Log("ready");
  if (frames == 5 && Setting("PROBE_MESSAGEBOX", 0) == 1) {
    Log("box open");
    const int result = MessageBoxA(Vantor.GetMainWindow(), "A box from the probe game", "Probe", MB_OK);
    Log("box " + std::to_string(result));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
