// A small game played by a script, for recording and replaying sessions: it pushes its own input
// into SDL's event queue at fixed frames (keys, typed text, mouse moves and clicks), so the input
// takes the real driver's path into window messages, as a player's would. A square follows the
// arrow keys, typed characters are shown, a mark follows the mouse, and sparks fall from random
// places. It ends itself after 200 frames.
//
// Built with REPLAY_GAME_CHANGED_FROM=N, it draws one pixel differently from frame N on: the
// "changed build" a replay must catch at frame N. Built with REPLAY_GAME_CLOCK_SEED, it seeds the
// random numbers from the library's clock, which a replay hands back as recorded.
#include <SDL.h>
#include <vantor.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#ifdef REPLAY_GAME_CLOCK_SEED
#include "base/clock_internal.h"
#endif

namespace {

constexpr int kFrames = 200;
int frame = 0;
int squareX = 40, squareY = 40;
std::string typed;
struct Spark {
  int x = 0, y = 0;
};
Spark sparks[24];

void PushKey(SDL_Scancode scancode, SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

void PushMouse(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void PushClick(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = 100;
  event.button.y = 80;
  SDL_PushEvent(&event);
}

// The player's part: what happens at each frame.
void Script(int at) {
  if (at == 10) PushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
  if (at == 40) PushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
  if (at == 45) PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
  if (at == 70) PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
  if (at == 80) PushText("h");
  if (at == 81) PushText("i");
  if (at >= 90 && at < 130) PushMouse(60 + (at - 90) * 4, 150 - (at - 90));
  if (at == 120) PushClick(true);
  if (at == 125) PushClick(false);
  if (at == 150) PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
  if (at == 175) PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, false);
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, 320, 200);
#ifdef REPLAY_GAME_CLOCK_SEED
  std::srand(static_cast<unsigned>(vantor::detail::ClockNanoseconds()));
#else
  std::srand(12345);
#endif
  for (Spark& spark : sparks) spark = Spark{std::rand() % 320, std::rand() % 200};
}

void run() {
  ++frame;
  Script(frame);
  if (Vantor.GetKey(VK_RIGHT) != 0) squareX += 3;
  if (Vantor.GetKey(VK_LEFT) != 0) squareX -= 3;
  if (Vantor.GetKey(VK_DOWN) != 0) squareY += 2;
  while (char c = Vantor.GetChar()) typed.insert(typed.begin(), c);
  for (Spark& spark : sparks) {
    spark.y += 1 + std::rand() % 3;
    if (spark.y >= 200) spark = Spark{std::rand() % 320, 0};
  }

  if (Vantor.LockBackBuffer()) {
    Vantor.ClearScreen();
    for (const Spark& spark : sparks) Vantor.FillRectangle(spark.x, spark.y, spark.x, spark.y, 255, 200, 0);
    const int x = squareX < 0 ? 0 : squareX > 300 ? 300 : squareX;
    const int y = squareY < 0 ? 0 : squareY > 180 ? 180 : squareY;
    Vantor.FillRectangle(x, y, x + 15, y + 15, 0, 128, 255);
    const int mouseX = Vantor.GetMouseX(), mouseY = Vantor.GetMouseY();
    if (mouseX > 2 && mouseX < 317 && mouseY > 2 && mouseY < 197) {
      const int shade = Vantor.GetMouseButton() != 0 ? 255 : 128;
      Vantor.FillRectangle(mouseX - 2, mouseY, mouseX + 2, mouseY, shade, shade, shade);
      Vantor.FillRectangle(mouseX, mouseY - 2, mouseX, mouseY + 2, shade, shade, shade);
    }
#ifdef REPLAY_GAME_CHANGED_FROM
    if (frame >= REPLAY_GAME_CHANGED_FROM) Vantor.FillRectangle(5, 5, 5, 5, 255, 0, 255);
#endif
    Vantor.UnlockBackBuffer();
  }
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(4, 180, ("frame " + std::to_string(frame) + " " + typed).c_str());
  Vantor.ViewUpdate();
  if (frame == kFrames) Vantor.Quit();
}
