// A scripted game for holding the browser build against the desktop: the same program, built
// for both, draws a fixed script of frames (fills, the circle sprite masked and blended, and
// rotated, scaled, tinted and cut from its sheet; lines, circles, polygons; a minimap drawn into
// an image; text with characters of the upper half of the code page), so both must end on the
// same pixels.
//
// After the last scripted frame it prints its debug log so far, each line as "log: LINE" (the
// start-up's stages leave their lines there), then
//   frame-hash FRAMES HASH16 shown WIDTHxHEIGHT HASHRGBA
// HASH16 is FNV-1a over the frame's 16-bit pixels; HASHRGBA over the pixels the window shows
// (its client area) expanded to 8-bit R, G, B, A bytes, as a canvas holds them. Then it stops
// drawing and reports what arrives: "key 0xNN down|up", "char 0xNN", "mouse X Y", "button N".
// Pads are reported as "pad N connected|gone", "pad N button B down|up" and "pad N axis A V.VV".
// Escape ends it; S plays a short tone it wrote itself. With VANTOR_SCRIPT_QUIT=1 in the
// environment it ends right after the hash line. Built with SCRIPT_FULLSCREEN=1 it asks for full
// screen, where the whole frame is shown; with SCRIPT_TOO_LARGE=1 it asks for a window larger than
// any screen, so its start fails and is reported. It also reports "active N" when its activation
// changes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/api/window_system.h"
#include "vantor.h"

namespace {

constexpr int kScriptFrames = 60;
#if defined(SCRIPT_TOO_LARGE) && SCRIPT_TOO_LARGE
constexpr int kWidth = 30000, kHeight = 20000;
#else
constexpr int kWidth = 320, kHeight = 240;
#endif
#if defined(SCRIPT_FULLSCREEN) && SCRIPT_FULLSCREEN
constexpr int kFullScreen = 1;
#else
constexpr int kFullScreen = 0;
#endif

Image masked, blended, added, minimap;
SoundX tone;
int frame = 0;
bool toneReady = false;
std::uint8_t lastKeys[256] = {};
int lastMouseX = -1, lastMouseY = -1, lastButton = 0, lastActive = -1;
float lastAxes[PAD_COUNT][PAD_AXIS_COUNT] = {};

std::uint32_t Fnv(std::uint32_t hash, std::uint8_t byte) { return (hash ^ byte) * 16777619u; }

// 5 or 6 bits to 8 by repeating the top bits below, as the display shows them.
std::uint8_t Widen(std::uint32_t field, int bits) {
  std::uint32_t value = field << (8 - bits);
  value |= value >> bits;
  return static_cast<std::uint8_t>(value & 0xFF);
}

void WriteTone() {
  constexpr int kRate = 22050, kFrames = kRate / 4;
  File out;
  out.Open("script_tone.wav", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM);
  const auto u32 = [&](std::int32_t v) { out.WriteLong(v); };
  const auto u16 = [&](std::int16_t v) { out.WriteShort(v); };
  out.Write(4, "RIFF");
  u32(36 + kFrames * 2);
  out.Write(8, "WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.Write(4, "data");
  u32(kFrames * 2);
  for (int i = 0; i < kFrames; ++i) {
    const double sample = 12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate);
    u16(static_cast<std::int16_t>(std::lround(sample)));
  }
  out.Close();
}

// The drawing calls with options, the shapes and an image target, moving with the frame.
void DrawOptionsAndShapes(int n) {
  DrawOptions turned;
  turned.angle = static_cast<float>(n) * 7.5f - 30.0f;
  turned.scaleX = 0.75f + static_cast<float>(n % 9) * 0.125f;
  turned.scaleY = turned.scaleX;
  turned.originX = static_cast<float>(masked.width) * turned.scaleX / 2;
  turned.originY = static_cast<float>(masked.height) * turned.scaleY / 2;
  turned.tintRed = static_cast<std::uint8_t>(255 - n * 3);
  Vantor.DrawMaskedEx(90, 120, &masked, turned);
  turned.angle = -turned.angle * 1.7f;
  turned.opacity = static_cast<std::uint8_t>(120 + n);
  Vantor.DrawAlphaEx(230, 60, &blended, turned);
  DrawOptions quarter;  // the sprite's top-left quarter, flipped and doubled
  quarter.sourceWidth = masked.width / 2;
  quarter.sourceHeight = masked.height / 2;
  quarter.flipX = (n / 10) % 2 == 1;
  quarter.scaleX = 2;
  quarter.scaleY = 2;
  Vantor.DrawMaskedEx(150 + n, 150, &masked, quarter);
  DrawOptions glow;
  glow.scaleX = 1.5f;
  glow.scaleY = 0.5f;
  glow.angle = 180.0f;
  Vantor.DrawAdditiveEx(60 + n, 220, &added, glow);
  for (int i = 0; i < 12; ++i) {
    Vantor.DrawLine(160, 120, 160 + (i * 37 + n * 5) % 300 - 150, (i * 53 + n * 3) % 260 - 10, 255, 255, 255,
                    60 + i * 15);
  }
  Vantor.FillCircle(40 + n, 60, 14, 255, 80, 0, 180);
  Vantor.DrawCircle(40 + n, 60, 18, 255, 255, 0);
  Vantor.DrawEllipse(200, 200, 30 + n % 10, 12, 0, 255, 255);
  Vantor.FillTriangle(10, 230, 60 + n, 150, 110, 235, 0, 0, 255, 140);
  const Vertex hexagon[6] = {{250, 150}, {280, 140}, {300, 160}, {290, 190}, {260, 195}, {245, 175}};
  Vantor.FillPolygon(hexagon, 6, 128, 255, 128, 100 + n);
  const Vertex path[5] = {{5, 5}, {60, 30 + n}, {100, 5}, {140, 40}, {-20, 300}};
  Vantor.DrawPolyline(path, 5, 255, 0, 255);
  Vantor.DrawRectangle(2, 2, kWidth - 3, kHeight - 3, 255, 255, 255, 128);

  // The minimap: drawn into its image, then drawn into the frame like any image.
  Vantor.SetDrawTarget(&minimap);
  Vantor.ClearScreen();
  Vantor.FillRectangle(0, 0, minimap.width - 1, minimap.height - 1, 0, 40, 0);
  for (int i = 0; i < 5; ++i) Vantor.FillCircle((n * 4 + i * 61) % 360 / 5, (20 + i * 40) / 5, 2, 255, 255, 255);
  Vantor.DrawRectangle(0, 0, minimap.width - 1, minimap.height - 1, 0, 255, 0);
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(2, 30, "Map");
  Vantor.ResetDrawTarget();
  Vantor.DrawPlain(kWidth - minimap.width - 4, 4, &minimap);
}

void DrawScriptFrame(int n) {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  for (int band = 0; band < 6; ++band) {
    const int top = band * 40;
    Vantor.FillRectangle(0, top, kWidth - 1, top + 19, (band * 50 + n * 3) & 255, (200 - band * 30) & 255,
                         (n * 7 + band * 20) & 255);
  }
  for (int i = 0; i < 5; ++i) {
    Vantor.DrawMasked((n * 4 + i * 61) % (kWidth + 40) - 40, 20 + i * 40 - (n % 13), &masked);
  }
  Vantor.DrawAlpha(kWidth - 80 - n, kHeight - 70 + (n % 7), &blended);
  DrawOptionsAndShapes(n);
  Vantor.UnlockBackBuffer();
  char line[64];
  std::snprintf(line, sizeof line, "Frame: %d", n);
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 10, line);
  Vantor.SetColor(255, 255, 0);
  // "Café € Äß ¿?" in the code page's own bytes.
  Vantor.DrawText(12 + n % 5, 200, "Caf\xE9 \x80 \xC4\xDF \xBF? {}[]|~");
  Vantor.ViewUpdate();
}

void ReportLog() {
  std::FILE* log = std::fopen("debug.txt", "r");
  if (log == nullptr) return;
  char line[512];
  while (std::fgets(line, sizeof line, log) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The vector level is the machine's (avx512 on this desktop, wasm128 in the page): the one
    // start-up line the two builds may not share. Its form is still held to.
    const std::string kernels = "  WindowsDX: Vector kernels ";
    for (const char* level : {"avx512", "avx2", "sse2", "wasm128", "plain"}) {
      if (text == kernels + level + ".") text = kernels + "LEVEL.";
    }
    std::printf("log: %s\n", text.c_str());
  }
  std::fclose(log);
}

void ReportHash() {
  ReportLog();
  if (!Vantor.LockBackBuffer()) return;
  const auto* base = reinterpret_cast<const std::uint8_t*>(Vantor.GetBackBuffer());
  const int pitch = Vantor.GetPitch();
  std::uint32_t hash16 = 2166136261u;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kWidth * 2; ++x) hash16 = Fnv(hash16, row[x]);
  }
  // What is shown: windowed, the window's client area of the frame just copied to the screen;
  // full screen, the whole of the frame just flipped to the front (the back buffer now holds the
  // one before it).
  RECT client{0, 0, kWidth, kHeight};
  const std::uint8_t* shownBase = base;
  int shownPitch = pitch;
  DDSURFACEDESC front{};
  front.dwSize = kSurfaceDescriptionSize;
  if (kFullScreen == 0) {
    GetClientRect(Vantor.GetMainWindow(), &client);
  } else if (Vantor.frontSurface != nullptr && Vantor.frontSurface->Lock(nullptr, &front, DDLOCK_WAIT, nullptr) == 0) {
    shownBase = static_cast<const std::uint8_t*>(front.lpSurface);
    shownPitch = front.lPitch;
  }
  const int shownWidth = client.right < kWidth ? client.right : kWidth;
  const int shownHeight = client.bottom < kHeight ? client.bottom : kHeight;
  std::uint32_t hashRgba = 2166136261u;
  for (int y = 0; y < shownHeight; ++y) {
    const std::uint8_t* row = shownBase + static_cast<std::ptrdiff_t>(y) * shownPitch;
    for (int x = 0; x < shownWidth; ++x) {
      const std::uint32_t p = static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
      const bool is565 = displayFormat.greenMask == 0x07E0;
      const std::uint8_t r = Widen(is565 ? p >> 11 : (p >> 10) & 31, 5);
      const std::uint8_t g = is565 ? Widen((p >> 5) & 63, 6) : Widen((p >> 5) & 31, 5);
      const std::uint8_t b = Widen(p & 31, 5);
      hashRgba = Fnv(Fnv(Fnv(Fnv(hashRgba, r), g), b), 255);
    }
  }
  if (front.lpSurface != nullptr) Vantor.frontSurface->Unlock(nullptr);
  Vantor.UnlockBackBuffer();
  std::printf("frame-hash %d %08x shown %dx%d %08x\n", kScriptFrames, hash16, shownWidth, shownHeight, hashRgba);
  std::fflush(stdout);
}

void ReportInput() {
  if (Vantor.active != lastActive) {
    lastActive = Vantor.active;
    std::printf("active %d\n", lastActive);
  }
  for (int code = 1; code < 256; ++code) {
    const std::uint8_t now = Vantor.GetKey(code);
    if (now != lastKeys[code]) {
      std::printf("key 0x%02x %s\n", code, now != 0 ? "down" : "up");
      lastKeys[code] = now;
    }
  }
  // Characters come out last typed first; report them in the order they were typed.
  unsigned char typed[64];
  int count = 0;
  for (unsigned char c = static_cast<unsigned char>(Vantor.GetChar()); c != 0 && count < 64;
       c = static_cast<unsigned char>(Vantor.GetChar())) {
    typed[count++] = c;
  }
  while (count > 0) std::printf("char 0x%02x\n", typed[--count]);
  if (Vantor.GetMouseX() != lastMouseX || Vantor.GetMouseY() != lastMouseY) {
    lastMouseX = Vantor.GetMouseX();
    lastMouseY = Vantor.GetMouseY();
    std::printf("mouse %d %d\n", lastMouseX, lastMouseY);
  }
  if (Vantor.GetMouseButton() != lastButton) {
    lastButton = Vantor.GetMouseButton();
    std::printf("button %d\n", lastButton);
  }
  for (int pad = 0; pad < PAD_COUNT; ++pad) {
    if (Vantor.GetPadConnectedNow(pad)) std::printf("pad %d connected\n", pad);
    if (Vantor.GetPadDisconnectedNow(pad)) std::printf("pad %d gone\n", pad);
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button) {
      if (Vantor.GetPadButtonPressed(pad, button)) std::printf("pad %d button %d down\n", pad, button);
      if (Vantor.GetPadButtonReleased(pad, button)) std::printf("pad %d button %d up\n", pad, button);
    }
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) {
      const float value = Vantor.GetPadAxis(pad, axis);
      if (value != lastAxes[pad][axis]) {
        lastAxes[pad][axis] = value;
        std::printf("pad %d axis %d %.2f\n", pad, axis, value);
      }
    }
  }
  std::fflush(stdout);
  if (Vantor.GetKey('S') == 1 && toneReady) Vantor.PlaySound(tone, false);
  if (Vantor.GetKey(0x1B) == 1) Vantor.Quit();
}

}  // namespace

void initialize() {
  Vantor.Initialize(kFullScreen, kWidth, kHeight);
  ImageFile file;
  file.Load("circle.tif", &masked, DRAW_MASKED);
  file.Load("circle.tif", &blended, DRAW_ALPHA);
  file.Load("circle.tif", &added, DRAW_ADDITIVE);
  minimap.CreateBlank(64, 48, DRAW_PLAIN);
  WriteTone();
  toneReady = tone.LoadWav("script_tone.wav");
  std::printf("started status %d\n", Vantor.status);
  std::fflush(stdout);
}

void run() {
  if (frame < kScriptFrames) {
    DrawScriptFrame(frame);
    if (++frame == kScriptFrames) {
      ReportHash();
      const char* quit = std::getenv("VANTOR_SCRIPT_QUIT");
      if (quit != nullptr && quit[0] == '1') Vantor.Quit();
    }
    return;
  }
  ReportInput();
}
