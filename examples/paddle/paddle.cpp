// Paddle: knock the bricks out of the wall with a ball, and keep the ball from falling past you.
//
//   Arrow keys or the mouse move the paddle; Space or a click starts and serves; P pauses;
//   F12 saves a screenshot (screenshot-000.png, ...); Escape quits.
//
// The game runs at 60 frames a second (SetFrameRate) and moves everything by the time the last
// frame took (GetFrameTime), so its speed is the same on every machine. Menu keys act once per
// press (GetKeyPressed), however long they are held.
//
// Every drawing kind has its part: the background tile, the bricks and the paddle are plain, the
// ball is masked, its trail is alpha-blended and the sparks of a broken brick are additive. The
// sprites and sounds are in assets/, made by tools/make_paddle_assets.cpp, and its tune (music/music.ogg,
// streamed and looped) by tools/make-paddle-music.sh.
//
// PADDLE_SCRIPT=1 plays by itself for tests, at the same 60 frames a second: a fixed time step of
// a sixtieth of a second, and keys pressed by a script that posts them to the window as the
// window system delivers a player's (a press, then repeats while held, then the release). It
// saves a screenshot on the title screen, starts the game, follows the ball for a while, pauses
// once, then lets the ball fall until the game is over, and quits. Escape ends every game with
// two lines of what happened on standard output.
#include <vantor.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#ifndef PADDLE_ASSETS
#define PADDLE_ASSETS "assets"
#endif

namespace {

constexpr int kWidth = 480, kHeight = 360;
constexpr int kColumns = 10, kRows = 4;
constexpr int kBrickW = 40, kBrickH = 16, kGap = 4, kWallLeft = 22, kWallTop = 56;
constexpr int kPaddleW = 64, kPaddleH = 12, kPaddleY = 326;
constexpr int kBall = 12, kGlow = 24, kSpark = 16;
constexpr int kTrail = 6, kSparks = 48;
constexpr float kPaddleSpeed = 380.0f;

enum class Screen { Title, Playing, Over };

struct Spark {
  float x, y, vx, vy, life;  // life in seconds; 0 is gone
};

Image tile, paddleImage, ballImage, glowImage, sparkImage;
Image brickImages[kRows];
SoundX bounceSound, brickSound, loseSound, startSound;
// The tune, streamed from its OGG file and looped while a game is on.
MusicStream music;

Screen screen = Screen::Title;
bool bricks[kRows][kColumns];
int bricksLeft = 0;
int score = 0, lives = 3;
float paddleX = (kWidth - kPaddleW) / 2.0f;
float ballX = 0, ballY = 0, ballVX = 0, ballVY = 0;
bool ballServed = false;
float trailX[kTrail], trailY[kTrail], trailClock = 0;
Spark sparks[kSparks];
int lastMouseX = -1;
bool buttonWasDown = false;
bool paused = false;
int pauses = 0;

// The scripted player, for tests.
bool scripted = false;
int frame = 0;
std::string screensSeen = "title";

std::string Asset(const char* name) { return std::string(PADDLE_ASSETS) + "/" + name; }

void LoadImage(Image& image, const char* name, int kind) {
  ImageFile file;
  file.Load(Asset(name).c_str(), &image, kind);
}

void LoadSound(SoundX& sound, const char* name) { sound.LoadWav(Asset(name).c_str()); }

float Pan(float x) { return std::clamp(2.0f * x / kWidth - 1.0f, -1.0f, 1.0f); }

void Play(SoundX& sound, float x) { Vantor.PlaySound(sound, false, 0.8f, Pan(x)); }

// Bricks can break in quick succession: each break is a play of its own, so the sounds overlap
// instead of cutting each other off. Level 0.32 is PlaySound's volume 0.8 (10 dB down) again.
void PlayOverlapping(SoundX& sound, float x) { Vantor.PlayVoice(sound, 0.32f, Pan(x)); }

void GameOver() {
  screen = Screen::Over;
  screensSeen += ">over";
  music.FadeOut(1.5f);
}

void ResetWall() {
  for (auto& row : bricks) std::fill(std::begin(row), std::end(row), true);
  bricksLeft = kRows * kColumns;
}

void PlaceBallOnPaddle() {
  ballServed = false;
  ballX = paddleX + kPaddleW / 2.0f;
  ballY = kPaddleY - kBall / 2.0f - 1;
  for (int i = 0; i < kTrail; ++i) {
    trailX[i] = ballX;
    trailY[i] = ballY;
  }
}

void StartGame() {
  ResetWall();
  score = 0;
  lives = 3;
  for (Spark& s : sparks) s.life = 0;
  PlaceBallOnPaddle();
  screen = Screen::Playing;
  screensSeen += ">play";
  Play(startSound, kWidth / 2.0f);
  if (!music.IsPlaying()) music.FadeIn(1.0f);
}

void Serve() {
  ballServed = true;
  const float speed = 240.0f + 4.0f * (kRows * kColumns - bricksLeft);
  ballVX = speed * 0.45f * (paddleX + kPaddleW / 2.0f < kWidth / 2.0f ? 1.0f : -1.0f);
  ballVY = -std::sqrt(speed * speed - ballVX * ballVX);
}

void Burst(float x, float y) {
  int made = 0;
  for (Spark& s : sparks) {
    if (s.life > 0) continue;
    const float angle = 0.7f * static_cast<float>(made) + 0.3f * static_cast<float>(score % 7);
    s = Spark{x, y, 90.0f * std::cos(angle), 90.0f * std::sin(angle) - 40.0f, 0.5f};
    if (++made == 8) break;
  }
}

// --- Input -------------------------------------------------------------------------------------

// Holds the key down or lets it go, as a keyboard would tell the window: WM_KEYDOWN when it goes
// down, again with bit 30 set (a repeat) each frame it stays down, WM_KEYUP when it is let go. The
// game sees each message from the next frame on.
void Hold(int key, bool down) {
  static bool held[256];
  constexpr LPARAM kRepeat = static_cast<LPARAM>(1) << 30;
  if (down) PostMessageA(Vantor.GetMainWindow(), WM_KEYDOWN, static_cast<WPARAM>(key), held[key] ? kRepeat : 0);
  else if (held[key]) PostMessageA(Vantor.GetMainWindow(), WM_KEYUP, static_cast<WPARAM>(key), 0);
  held[key] = down;
}

void Script() {
  static int overSince = -1;
  if (screen == Screen::Over && overSince < 0) overSince = frame;
  Hold(VK_F12, frame >= 5 && frame < 8);  // a screenshot of the title screen
  Hold(VK_SPACE, overSince < 0 && (frame == 10 || (frame > 10 && frame % 40 == 0)));
  // P held for 20 frames pauses once; pressed again it goes on.
  Hold('P', (frame >= 150 && frame < 170) || (frame >= 200 && frame < 203));
  const bool steering = frame < 300;
  const float centre = paddleX + kPaddleW / 2.0f;
  // Steering follows the ball; afterwards the paddle keeps out of its way.
  Hold(VK_LEFT, steering ? ballX < centre - 8 : ballX >= centre);
  Hold(VK_RIGHT, steering ? ballX > centre + 8 : ballX < centre);
  Hold(VK_ESCAPE, (overSince >= 0 && frame > overSince + 30) || frame > 3000);
}

// True once for each press of Space or the left button.
bool StartPressed() {
  const bool button = Vantor.GetMouseButton() == 1;
  const bool pressed = Vantor.GetKeyPressed(VK_SPACE) || (button && !buttonWasDown);
  buttonWasDown = button;
  return pressed;
}

void MovePaddle(float dt) {
  if (Vantor.GetKey(VK_LEFT)) paddleX -= kPaddleSpeed * dt;
  if (Vantor.GetKey(VK_RIGHT)) paddleX += kPaddleSpeed * dt;
  const int mouseX = Vantor.GetMouseX();
  if (!scripted && mouseX != lastMouseX) {
    if (lastMouseX >= 0) paddleX = static_cast<float>(mouseX) - kPaddleW / 2.0f;
    lastMouseX = mouseX;
  }
  paddleX = std::clamp(paddleX, 0.0f, static_cast<float>(kWidth - kPaddleW));
}

// --- The ball ----------------------------------------------------------------------------------

void HitBricks() {
  const int column = static_cast<int>(std::floor((ballX - kWallLeft) / (kBrickW + kGap)));
  const int row = static_cast<int>(std::floor((ballY - kWallTop) / (kBrickH + kGap)));
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows || !bricks[row][column]) return;
  bricks[row][column] = false;
  --bricksLeft;
  score += 10 * (kRows - row);
  ballVY = -ballVY;
  const float x = kWallLeft + column * (kBrickW + kGap) + kBrickW / 2.0f;
  const float y = kWallTop + row * (kBrickH + kGap) + kBrickH / 2.0f;
  Burst(x, y);
  PlayOverlapping(brickSound, x);
  if (bricksLeft == 0) GameOver();
}

void MoveBall(float dt) {
  if (!ballServed) {
    PlaceBallOnPaddle();
    return;
  }
  ballX += ballVX * dt;
  ballY += ballVY * dt;
  const float r = kBall / 2.0f;
  if (ballX < r) { ballX = r; ballVX = std::fabs(ballVX); Play(bounceSound, ballX); }
  if (ballX > kWidth - r) { ballX = kWidth - r; ballVX = -std::fabs(ballVX); Play(bounceSound, ballX); }
  if (ballY < r) { ballY = r; ballVY = std::fabs(ballVY); Play(bounceSound, ballX); }
  // The paddle sends the ball back at an angle that depends on where it struck.
  if (ballVY > 0 && ballY + r >= kPaddleY && ballY + r <= kPaddleY + kPaddleH && ballX >= paddleX - r &&
      ballX <= paddleX + kPaddleW + r) {
    const float speed = std::hypot(ballVX, ballVY);
    const float offset = std::clamp((ballX - (paddleX + kPaddleW / 2.0f)) / (kPaddleW / 2.0f), -1.0f, 1.0f);
    ballVX = speed * 0.75f * offset;
    ballVY = -std::sqrt(speed * speed - ballVX * ballVX);
    Play(bounceSound, ballX);
  }
  HitBricks();
  if (ballY > kHeight + kBall) {
    Play(loseSound, ballX);
    if (--lives == 0) GameOver();
    PlaceBallOnPaddle();
  }
  // The trail keeps the ball's places a sixtieth of a second apart.
  trailClock += dt;
  if (trailClock >= 1.0f / 60.0f) {
    trailClock = 0;
    for (int i = kTrail - 1; i > 0; --i) {
      trailX[i] = trailX[i - 1];
      trailY[i] = trailY[i - 1];
    }
    trailX[0] = ballX;
    trailY[0] = ballY;
  }
}

void MoveSparks(float dt) {
  for (Spark& s : sparks) {
    if (s.life <= 0) continue;
    s.x += s.vx * dt;
    s.y += s.vy * dt;
    s.vy += 240.0f * dt;
    s.life -= dt;
  }
}

// --- Drawing -----------------------------------------------------------------------------------

void DrawScene() {
  Vantor.LockBackBuffer();
  Vantor.DrawTiled(0, 0, &tile);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (bricks[row][column]) {
        Vantor.DrawPlain(kWallLeft + column * (kBrickW + kGap), kWallTop + row * (kBrickH + kGap),
                         &brickImages[row]);
      }
    }
  }
  if (screen == Screen::Playing) {
    for (int i = kTrail - 1; i > 0; --i) {
      Vantor.DrawAlpha(static_cast<int>(trailX[i]) - kGlow / 2, static_cast<int>(trailY[i]) - kGlow / 2, &glowImage);
    }
    Vantor.DrawMasked(static_cast<int>(ballX) - kBall / 2, static_cast<int>(ballY) - kBall / 2, &ballImage);
  }
  Vantor.DrawPlain(static_cast<int>(paddleX), kPaddleY, &paddleImage);
  for (const Spark& s : sparks) {
    if (s.life > 0) Vantor.DrawAdditive(static_cast<int>(s.x) - kSpark / 2, static_cast<int>(s.y) - kSpark / 2, &sparkImage);
  }
}

// Text in the library's default font at three sizes, placed by measuring it.
Font titleFont, textFont, hudFont;

void Centred(const Font& font, int y, const char* text, int red, int green, int blue) {
  Vantor.DrawString(font, (kWidth - font.Measure(text).width) / 2, y, text, red, green, blue);
}

// Drawn into the back buffer while the lock holds, like the sprites.
void DrawTexts() {
  char line[64];
  std::snprintf(line, sizeof line, "Score %d", score);
  Vantor.DrawString(hudFont, 10, 8, line, 255, 255, 255);
  std::snprintf(line, sizeof line, "Lives %d", lives);
  Vantor.DrawString(hudFont, kWidth - 10 - hudFont.Measure(line).width, 8, line, 255, 255, 255);
  if (screen == Screen::Title) {
    Centred(titleFont, 160, "PADDLE", 255, 220, 120);
    Centred(textFont, 200, "Arrow keys or the mouse move the paddle", 220, 220, 220);
    Centred(textFont, 220, "Space or a click starts; Escape quits", 220, 220, 220);
    Centred(textFont, 240, "P pauses; F12 saves a screenshot", 220, 220, 220);
  } else if (screen == Screen::Over) {
    Centred(titleFont, 160, bricksLeft == 0 ? "You cleared the wall!" : "Game over", 255, 220, 120);
    std::snprintf(line, sizeof line, "Final score %d", score);
    Centred(textFont, 200, line, 220, 220, 220);
    Centred(textFont, 220, "Space or a click plays again; Escape quits", 220, 220, 220);
  } else if (paused) {
    Centred(textFont, 250, "Paused: P goes on", 255, 220, 120);
  } else if (!ballServed) {
    Centred(textFont, 250, "Space or a click serves", 220, 220, 220);
  }
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, kWidth, kHeight);
  Vantor.SetFrameRate(60);
  Vantor.SetScreenshotKey(VK_F12);
  scripted = std::getenv("PADDLE_SCRIPT") != nullptr;
  LoadImage(tile, "tile.tif", DRAW_PLAIN);
  LoadImage(paddleImage, "paddle.tif", DRAW_PLAIN);
  const char* brickFiles[kRows] = {"brick_red.tif", "brick_orange.tif", "brick_green.tif", "brick_blue.tif"};
  for (int row = 0; row < kRows; ++row) LoadImage(brickImages[row], brickFiles[row], DRAW_PLAIN);
  LoadImage(ballImage, "ball.tif", DRAW_MASKED);
  LoadImage(glowImage, "glow.tif", DRAW_ALPHA);
  LoadImage(sparkImage, "spark.tif", DRAW_ADDITIVE);
  LoadSound(bounceSound, "bounce.wav");
  LoadSound(brickSound, "brick.wav");
  LoadSound(loseSound, "lose.wav");
  LoadSound(startSound, "start.wav");
  // The tune lies beside the made assets, in music/: a file of sox's, not of the assets' tool.
  if (music.Open(Asset("../music/music.ogg").c_str())) {
    music.SetLooping(true);
    music.SetLevel(0.35f);
  }
  for (const auto& [font, size] : {std::pair{&titleFont, 30}, std::pair{&textFont, 14}, std::pair{&hudFont, 15}}) {
    if (!font->LoadDefault(size)) std::fprintf(stderr, "paddle: %s\n", font->GetError());
  }
  ResetWall();
  PlaceBallOnPaddle();
}

void run() {
  // The last frame's time, at most a thirtieth of a second: after a stall (the window dragged,
  // the machine busy) the ball goes on from where it was instead of jumping through the paddle.
  float dt = std::min(static_cast<float>(Vantor.GetFrameTime()), 1.0f / 30.0f);
  if (scripted) {
    dt = 1.0f / 60.0f;
    Script();
  }
  ++frame;

  const bool start = StartPressed();
  if (screen == Screen::Playing && Vantor.GetKeyPressed('P')) {
    paused = !paused;
    if (paused) ++pauses;
  }
  if (screen == Screen::Playing && !paused) {
    MovePaddle(dt);
    if (start && !ballServed) Serve();
    MoveBall(dt);
  } else if (screen != Screen::Playing) {
    MovePaddle(dt);
    if (start) StartGame();
  }
  if (!paused) MoveSparks(dt);

  DrawScene();
  DrawTexts();
  Vantor.UnlockBackBuffer();
  Vantor.ViewUpdate();

  // A tap shorter than a frame is still a press, though GetKey may never see the key held.
  if (Vantor.GetKeyPressed(VK_ESCAPE)) {
    std::printf("paddle: %.2f seconds since the start, pauses %d\n", Vantor.GetTime(), pauses);
    std::printf("paddle: %d frames, score %d, lives %d, paddle at %d, screens %s\n", frame, score, lives,
                static_cast<int>(paddleX), screensSeen.c_str());
    Vantor.Quit();
  }
}
