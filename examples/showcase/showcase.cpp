// Showcase: one screen that uses most of what Vantor offers a game.
//
//   - a tiled background, saved to a TIFF file and loaded back, scrolled with the arrow keys
//   - the same ball drawn plain, masked, alpha-blended and additively
//   - a ball rotated and scaled every frame
//   - a beep whose pan follows the mouse (hold the left button); Page Up / Page Down set its volume
//   - typed text collected in a TextBuffer and shown on screen
//   - the keys held, the mouse and the frame time
//
// Escape ends it. VANTOR_SHOWCASE_FRAMES=N ends it by itself after N frames (for tests), printing
// a line of what it saw.
#include <vantor.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBall = 48;

Image tile;
Image plainBall, maskedBall, alphaBall, addBall;
Image spinSource, spinFrame;
SoundX beep;
TextBuffer console;

int frame = 0;
int frameLimit = -1;
int scrollX = 0, scrollY = 0;
float volume = 0.8f;
double frameMs = 0.0;
std::chrono::steady_clock::time_point lastFrame;

// A 24-bit ball with a soft edge in its alpha, prepared for `kind`.
void MakeBall(Image& ball, int kind, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  ball.Create(kBall, kBall, IMG_24BIT | IMG_ALPHA);
  const float centre = (kBall - 1) / 2.0f;
  for (int y = 0; y < kBall; ++y) {
    for (int x = 0; x < kBall; ++x) {
      const float dx = x - centre, dy = y - centre;
      const float distance = std::sqrt(dx * dx + dy * dy) / centre;  // 0 at the centre, 1 at the edge
      const float light = std::fmax(0.0f, 1.0f - distance * 0.6f);
      std::uint8_t* pixel = ball.pixels + 3 * (y * kBall + x);
      pixel[0] = static_cast<std::uint8_t>(red * light);
      pixel[1] = static_cast<std::uint8_t>(green * light);
      pixel[2] = static_cast<std::uint8_t>(blue * light);
      const float edge = std::fmin(1.0f, std::fmax(0.0f, (1.0f - distance) * 6.0f));
      ball.alpha[y * kBall + x] = static_cast<std::uint8_t>(255 * edge);
    }
  }
  ball.PrepareForKind(kind);
}

// A 32 x 32 checker tile, written to a TIFF file and read back as a plain image.
void MakeTile() {
  Image source;
  source.Create(32, 32, IMG_24BIT);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool light = ((x / 16) + (y / 16)) % 2 == 0;
      std::uint8_t* pixel = source.pixels + 3 * (y * 32 + x);
      pixel[0] = light ? 40 : 20;
      pixel[1] = light ? 60 : 30;
      pixel[2] = light ? 110 : 70;
    }
  }
  ImageFile file;
  file.tiffMode = 2;  // RGB colour, 8 bits a sample: the writer takes both as the caller sets them
  file.bitDepth = 8;
  file.SaveTiff("showcase_tile.tif", &source);
  file.Load("showcase_tile.tif", &tile, DRAW_PLAIN);
}

// A short 16-bit stereo tone, written as a WAV file with the library's File and loaded back.
void MakeBeep() {
  constexpr int kRate = 22050, kFrames = kRate / 8;
  File out;
  out.Open("showcase_beep.wav", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM);
  auto tag = [&](const char* text) { out.Write(4, text); };
  tag("RIFF");
  out.WriteLong(36 + kFrames * 4);
  tag("WAVE");
  tag("fmt ");
  out.WriteLong(16);
  out.WriteShort(1);   // PCM
  out.WriteShort(2);   // stereo
  out.WriteLong(kRate);
  out.WriteLong(kRate * 4);
  out.WriteShort(4);   // bytes per frame
  out.WriteShort(16);  // bits per sample
  tag("data");
  out.WriteLong(kFrames * 4);
  for (int i = 0; i < kFrames; ++i) {
    const double fade = 1.0 - static_cast<double>(i) / kFrames;
    const auto sample = static_cast<std::int16_t>(9000.0 * fade * std::sin(i * 2.0 * 3.14159265 * 660.0 / kRate));
    out.WriteShort(sample);
    out.WriteShort(sample);
  }
  out.Close();
  beep.LoadWav("showcase_beep.wav");
}

void TypeCharacters() {
  // Characters come off the engine's buffer newest first; hand them to the console oldest first.
  char typed[1000];
  int count = 0;
  for (char c = Vantor.GetChar(); c != 0 && count < 1000; c = Vantor.GetChar()) typed[count++] = c;
  while (count > 0) {
    const char c = typed[--count];
    // Return and backspace edit the console; other control characters (escape, tab) are not text.
    if (c == 13 || c == 8 || static_cast<unsigned char>(c) >= 32) console.PutChar(c);
  }
}

void HandleKeys() {
  if (Vantor.GetKey(VK_LEFT)) scrollX -= 2;
  if (Vantor.GetKey(VK_RIGHT)) scrollX += 2;
  if (Vantor.GetKey(VK_UP)) scrollY -= 2;
  if (Vantor.GetKey(VK_DOWN)) scrollY += 2;
  if (Vantor.GetKey(VK_PRIOR)) volume = std::fmin(1.0f, volume + 0.01f);
  if (Vantor.GetKey(VK_NEXT)) volume = std::fmax(0.0f, volume - 0.01f);
  if (Vantor.GetMouseButton() == 1 && frame % 20 == 0) {
    const float pan = 2.0f * Vantor.GetMouseX() / kWidth - 1.0f;
    Vantor.PlaySound(beep, false, volume, pan);
  }
}

std::string HeldKeys() {
  std::string held;
  for (int key = 1; key < 256; ++key) {
    if (!Vantor.GetKey(key)) continue;
    char name[8];
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) std::snprintf(name, sizeof name, "%c ", key);
    else std::snprintf(name, sizeof name, "%d ", key);
    held += name;
  }
  return held.empty() ? "none" : held;
}

void DrawTexts() {
  char line[128];
  Vantor.SetColor(255, 255, 255);
  std::snprintf(line, sizeof line, "Frame %d   %.2f ms", frame, frameMs);
  Vantor.DrawText(10, 10, line);
  std::snprintf(line, sizeof line, "Mouse %d, %d  button %d   volume %.2f", Vantor.GetMouseX(), Vantor.GetMouseY(),
                Vantor.GetMouseButton(), volume);
  Vantor.DrawText(10, 30, line);
  std::snprintf(line, sizeof line, "Keys held: %s", HeldKeys().c_str());
  Vantor.DrawText(10, 50, line);
  Vantor.SetColor(255, 255, 0);
  Vantor.DrawText(10, 300, "Type here (Return starts a line):");
  for (int back = 3; back >= 0; --back) {
    if (const char* text = console.GetLine(back)) Vantor.DrawText(10, 320 + (3 - back) * 18, text);
  }
  Vantor.SetColor(160, 200, 255);
  const char* const labels[] = {"plain", "masked", "alpha", "additive", "rotated"};
  for (int i = 0; i < 5; ++i) Vantor.DrawText(20 + i * 110, 446, labels[i]);
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, kWidth, kHeight);
  if (const char* limit = std::getenv("VANTOR_SHOWCASE_FRAMES")) frameLimit = std::atoi(limit);
  MakeTile();
  MakeBall(plainBall, DRAW_PLAIN, 255, 80, 40);
  MakeBall(maskedBall, DRAW_MASKED, 80, 255, 80);
  MakeBall(alphaBall, DRAW_ALPHA, 80, 160, 255);
  MakeBall(addBall, DRAW_ADDITIVE, 255, 200, 60);
  MakeBall(spinSource, DRAW_ALPHA, 255, 255, 255);
  spinFrame.CreateBlank(64, 64, DRAW_ALPHA);
  MakeBeep();
  console.Create(0, 40);
  lastFrame = std::chrono::steady_clock::now();
}

void run() {
  const auto now = std::chrono::steady_clock::now();
  frameMs = std::chrono::duration<double, std::milli>(now - lastFrame).count();
  lastFrame = now;

  TypeCharacters();
  HandleKeys();
  if (!Vantor.GetKey(VK_LEFT) && !Vantor.GetKey(VK_RIGHT)) ++scrollX;
  spinSource.Rotate(&spinFrame, frame * 2.0f, 1.0f + 0.3f * std::sin(frame * 0.05f));

  Vantor.LockBackBuffer();
  Vantor.DrawTiled(scrollX, scrollY, &tile);
  Vantor.FillRectangle(0, 380, kWidth - 1, 470, 0, 0, 0);
  Vantor.DrawPlain(20, 390, &plainBall);
  Vantor.DrawMasked(130, 390, &maskedBall);
  Vantor.DrawAlpha(240, 390, &alphaBall);
  Vantor.DrawAdditive(350, 390, &addBall);
  Vantor.DrawAdditive(370, 400, &addBall);
  Vantor.DrawAlpha(460, 382, &spinFrame);
  Vantor.UnlockBackBuffer();
  DrawTexts();
  Vantor.ViewUpdate();

  ++frame;
  if (Vantor.GetKey(VK_ESCAPE) || frame == frameLimit) {
    std::printf("showcase: %d frames, status %d, typed \"%s\"\n", frame, Vantor.GetStatus(),
                console.GetCurrentLine());
    std::fflush(stdout);
    Vantor.Quit();
  }
}
