// The asteroids game's pictures (drawing.h).
#include "drawing.h"

#include <vantor.h>

#include <cstdio>
#include <utility>

namespace asteroids {

namespace {

// Paints one frame of the game from a world it only reads. LoadPictures fills these shared
// pictures, fonts and stars once, and has to run before the first DrawWorld, which then calls the
// drawing helpers from back to front. Positions come in the world's fixed-point units and are cut
// to pixels here. Flicker, blinking and star flares follow the world's step count instead of a
// clock, so the same steps give the same frame hashes.
Image ship, shipIcon, rocks[2], shot, spark, flame;
Font titleFont, textFont;

struct Star {
  int x, y, brightness;
};
Star stars[90];

// The kind given here has to match the call that later draws the picture: DRAW_ALPHA for
// DrawAlphaEx, DRAW_MASKED for DrawMaskedEx, DRAW_ADDITIVE for DrawAdditiveEx.
bool LoadSprite(Image& image, const std::string& folder, const char* name, int kind) {
  ImageFile file;
  file.LoadPng((folder + name).c_str(), &image);
  if (file.done != 1) {
    std::fprintf(stderr, "asteroids: %s%s did not load\n", folder.c_str(), name);
    return false;
  }
  image.PrepareForKind(kind);
  return true;
}

// Degrees clockwise for a heading; 360/256 is exact in a float.
float Degrees(int heading) { return static_cast<float>(heading) * (360.0f / kTurn); }

int PixelX(const Body& body) { return body.x / kUnit; }
int PixelY(const Body& body) { return body.y / kUnit; }

// Calls draw(x, y) at the body's place and, near an edge, at its places across the edges, so
// that what leaves one side is seen coming in on the other.
template <typename Draw>
void Wrapped(const Body& body, int reach, Draw draw) {
  const int x = PixelX(body), y = PixelY(body);
  // With reach 20, a body at x = 5 is drawn at 5 and again at kWidth + 5, while 5 - kWidth is
  // skipped. In a corner both axes pass twice, which makes four draws.
  for (const int ox : {0, -kWidth, kWidth}) {
    if (x + ox < -reach || x + ox >= kWidth + reach) continue;
    for (const int oy : {0, -kHeight, kHeight}) {
      if (y + oy < -reach || y + oy >= kHeight + reach) continue;
      draw(x + ox, y + oy);
    }
  }
}

// Options that turn and scale a sprite about its centre, which goes to the drawing point.
DrawOptions Centred(const Image& image, float scale, int heading) {
  DrawOptions o;
  o.scaleX = o.scaleY = scale;
  o.angle = Degrees(heading);
  // The origin is measured in scaled pixels: a picture 64 wide at scale 0.5 gets 16. Code that
  // changes the scale afterwards has to look at the origin too.
  o.originX = static_cast<float>(image.width) * scale / 2;
  o.originY = static_cast<float>(image.height) * scale / 2;
  return o;
}

// Each star flares for 8 steps in every 240; the i * 37 shifts the moment from star to star so
// that they don't all flash together.
void DrawStars(int steps) {
  for (int i = 0; i < static_cast<int>(std::size(stars)); ++i) {
    const Star& s = stars[i];
    // Now and then a star flares for a moment.
    const int b = (steps + i * 37) % 240 < 8 ? 255 : s.brightness;
    // Blue stays within a byte: 255 gives 229 + 25 = 254, and a dim 60 gives 79, a bluish tint.
    Vantor.DrawPoint(s.x, s.y, b, b, b * 9 / 10 + 25);
  }
}

void DrawRocks(const World& world) {
  for (const Rock& rock : world.GetRocks()) {
    const float scale = rock.size == 3 ? 1.0f : (rock.size == 2 ? 0.5f : 0.25f);
    // look indexes the two rock pictures, so it has to be 0 or 1.
    Image& sprite = rocks[rock.look];
    const DrawOptions o = Centred(sprite, scale, rock.heading);
    Wrapped(rock.body, sprite.width / 2, [&](int x, int y) { Vantor.DrawAlphaEx(x, y, &sprite, o); });
  }
}

// The shield's blink has a cycle of 16 steps, hidden in steps 12 to 15; the early return hides the
// flame along with the ship.
void DrawShip(const World& world) {
  const Ship& s = world.GetShip();
  if (!s.alive) return;
  // Shielded after it appears: seen three frames in four, and half clear.
  if (s.shield > 0 && (world.GetSteps() / 4) % 4 == 3) return;
  DrawOptions o = Centred(ship, 1.0f, s.heading);
  if (s.shield > 0) o.opacity = 150;
  if (s.thrusting) {
    // The flame hangs from the ship's tail and flickers from frame to frame.
    DrawOptions f = Centred(flame, 1.25f, s.heading);
    // With the origin on its top edge the flame stays fixed to the tail, and the changing scaleY
    // only makes it longer or shorter.
    f.originY = 0;
    f.scaleY = (world.GetSteps() / 2) % 2 == 0 ? 1.5f : 1.0f;
    const int tail = 11;
    Body back = s.body;
    // The nose points along (Sine, -Cosine), so the tail lies the opposite way. At heading 0 only
    // y changes, by 11 pixels down the screen. Multiplying before dividing keeps the fraction.
    back.x -= Sine(s.heading) * tail * kUnit / kSineOne;
    back.y += Cosine(s.heading) * tail * kUnit / kSineOne;
    Wrapped(back, 24, [&](int x, int y) { Vantor.DrawAdditiveEx(x, y, &flame, f); });
  }
  Wrapped(s.body, 20, [&](int x, int y) { Vantor.DrawAlphaEx(x, y, &ship, o); });
}

void DrawShotsAndSparks(const World& world) {
  const DrawOptions dot = Centred(shot, 1.0f, 0);
  for (int i = 0; i < kShots; ++i) {
    const Shot& s = world.GetShots()[i];
    if (s.life > 0) Vantor.DrawMaskedEx(PixelX(s.body), PixelY(s.body), &shot, dot);
  }
  for (int i = 0; i < kParticles; ++i) {
    const Particle& p = world.GetParticles()[i];
    // Skipping spent slots also keeps an unused one's lifetime out of the divisions below.
    if (p.life == 0) continue;
    // Sparks fade and shrink as they die; the ship's are larger and redder than a rock's dust.
    const float left = static_cast<float>(p.life) / static_cast<float>(p.lifetime);
    DrawOptions o = Centred(spark, (p.kind == 1 ? 1.0f : 0.6f) * (0.5f + 0.5f * left), 0);
    // At life 10 of 40 this is 60 + 48 = 108. Life must not exceed lifetime, or the sum passes 255
    // and wraps in the cast.
    o.opacity = static_cast<std::uint8_t>(60 + 195 * p.life / p.lifetime);
    if (p.kind == 1) o.tintBlue = 90;
    Vantor.DrawAdditiveEx(PixelX(p.body), PixelY(p.body), &spark, o);
  }
}

void CentredText(const Font& font, int y, const char* text, int r, int g, int b) {
  Vantor.DrawString(font, (kWidth - font.Measure(text).width) / 2, y, text, r, g, b);
}

void DrawHud(const World& world) {
  const Vertex bar[4] = {{0, 0}, {kWidth - 1, 0}, {kWidth - 1, 27}, {0, 27}};
  Vantor.FillPolygon(bar, 4, 18, 26, 56, 190);
  Vantor.DrawLine(0, 28, kWidth - 1, 28, 70, 110, 200);
  char line[64];
  std::snprintf(line, sizeof line, "Score %d", world.GetScore());
  Vantor.DrawString(textFont, 10, 5, line, 255, 255, 255);
  if (world.GetScreen() != Screen::Title) {
    std::snprintf(line, sizeof line, "Wave %d", world.GetWave());
    CentredText(textFont, 5, line, 180, 200, 255);
  }
  // One small ship for each life left, right to left.
  DrawOptions icon = Centred(shipIcon, 0.5f, 0);
  for (int i = 0; i < world.GetLives(); ++i) Vantor.DrawMaskedEx(kWidth - 14 - 20 * i, 14, &shipIcon, icon);
  const int livesWidth = textFont.Measure("Lives").width;
  // Room is kept for kStartLives icons, not for those left, so the label stays put as lives are
  // lost.
  Vantor.DrawString(textFont, kWidth - 30 - 20 * kStartLives - livesWidth, 5, "Lives", 255, 255, 255);
}

void DrawScreens(const World& world) {
  char line[64];
  if (world.GetScreen() == Screen::Title) {
    Vantor.DrawRectangle(120, 130, kWidth - 121, 330, 70, 110, 200, 160);
    CentredText(titleFont, 150, "ASTEROIDS", 255, 220, 120);
    Vantor.DrawStringBox(textFont, 130, 220, kWidth - 260,
                         "Left and Right turn, Up thrusts, Space fires. On a gamepad: the left stick, "
                         "the south button fires, the east button thrusts.",
                         TextAlign::Centre, 220, 220, 220);
    CentredText(textFont, 290, "Space, Enter or Start begins; Escape quits", 255, 255, 255);
  } else if (world.GetScreen() == Screen::Over) {
    CentredText(titleFont, 170, "GAME OVER", 255, 120, 90);
    std::snprintf(line, sizeof line, "Final score %d, wave %d", world.GetScore(), world.GetWave());
    CentredText(textFont, 240, line, 230, 230, 230);
    // The last case below is a game still in play between two ships; with no lives left it shows
    // nothing.
    CentredText(textFont, 270, "Space, Enter or Start plays again", 200, 200, 200);
  } else if (!world.GetShip().alive && world.GetLives() > 0) {
    CentredText(textFont, 300, "Get ready", 255, 220, 120);
  }
}

}  // namespace

bool LoadPictures(const std::string& folder) {
  // Using &= rather than && lets every load run after a failure, so one start reports all the
  // missing files. ship.png is loaded twice because each copy is prepared for one kind of drawing.
  bool ok = LoadSprite(ship, folder, "ship.png", DRAW_ALPHA);
  ok &= LoadSprite(shipIcon, folder, "ship.png", DRAW_MASKED);
  ok &= LoadSprite(rocks[0], folder, "rock_a.png", DRAW_ALPHA);
  ok &= LoadSprite(rocks[1], folder, "rock_b.png", DRAW_ALPHA);
  ok &= LoadSprite(shot, folder, "shot.png", DRAW_MASKED);
  ok &= LoadSprite(spark, folder, "spark.png", DRAW_ADDITIVE);
  ok &= LoadSprite(flame, folder, "flame.png", DRAW_ADDITIVE);
  for (const auto& [font, size] : {std::pair{&titleFont, 48}, std::pair{&textFont, 16}}) {
    if (!font->LoadDefault(size)) {
      std::fprintf(stderr, "asteroids: %s\n", font->GetError());
      ok = false;
    }
  }
  // The same sky every run.
  Random random(0x5EED5u);
  for (Star& s : stars) {
    s.x = random.Between(0, kWidth - 1);
    // Stars start at 30, below the score bar and its line at 28. The order of these three draws
    // from the generator shapes the sky, so changing it changes the frame hashes.
    s.y = random.Between(30, kHeight - 1);
    s.brightness = random.Between(60, 200);
  }
  return ok;
}

// The caller holds the back buffer locked. Later calls cover earlier ones: the ship lies over
// rocks and sparks, and the score bar and messages over everything.
void DrawWorld(const World& world) {
  Vantor.ClearScreen();
  DrawStars(world.GetSteps());
  DrawRocks(world);
  DrawShotsAndSparks(world);
  DrawShip(world);
  DrawHud(world);
  DrawScreens(world);
}

}  // namespace asteroids
