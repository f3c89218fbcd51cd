// The asteroids game's input (controls.h).
#include "controls.h"

#include <vantor.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace asteroids {

namespace {

bool Key(std::int32_t key) { return Vantor.GetKey(key) != 0; }

// The stick's turn: nothing inside the dead zone, then in proportion, so a pad can aim finely.
int StickTurn(float axis) {
  return static_cast<int>(std::lround(WinDX::PadDeadZone(axis, 0.2f) * static_cast<float>(kMaxTurn)));
}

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

struct Aim {
  bool found = false;
  bool turnRight = false, turnLeft = false;
  bool aligned = false;    // within about 6 degrees
  bool roughly = false;    // within about 18 degrees
  std::int64_t distance = 0;  // pixels
};

// Where the nearest rock is from the ship's nose, in integers only, so that the script decides
// the same on every machine. With `lead` steps the aim is taken from where the ship's own drift
// will have carried it by then, so that thrusting at a rock does not circle it. `largest` takes
// the nearest of the largest rocks, the easiest to fly into.
Aim AimAtNearestRock(const World& world, int lead, bool largest) {
  Aim aim;
  const Ship& ship = world.GetShip();
  std::int64_t best = -1, bestX = 0, bestY = 0;
  int size = 0;
  for (const Rock& rock : world.GetRocks()) size = std::max(size, rock.size);
  for (const Rock& rock : world.GetRocks()) {
    if (largest && rock.size != size) continue;
    const std::int64_t dx = Toward(ship.body.x, rock.body.x, kWidth * kUnit) / kUnit;
    const std::int64_t dy = Toward(ship.body.y, rock.body.y, kHeight * kUnit) / kUnit;
    const std::int64_t d = dx * dx + dy * dy;
    if (best < 0 || d < best) {
      best = d;
      bestX = dx;
      bestY = dy;
    }
  }
  if (best < 0) return aim;
  aim.found = true;
  bestX -= static_cast<std::int64_t>(ship.body.vx) * lead / kUnit;
  bestY -= static_cast<std::int64_t>(ship.body.vy) * lead / kUnit;
  const std::int64_t hx = Sine(ship.heading), hy = -Cosine(ship.heading);
  const std::int64_t cross = hx * bestY - hy * bestX, dot = hx * bestX + hy * bestY;
  aim.aligned = dot > 0 && std::llabs(cross) * 10 < dot;
  aim.roughly = dot > 0 && std::llabs(cross) * 3 < dot;
  aim.turnRight = !aim.aligned && cross >= 0;
  aim.turnLeft = !aim.aligned && cross < 0;
  std::int64_t root = 0;
  while ((root + 1) * (root + 1) <= best) ++root;
  aim.distance = root;
  return aim;
}

}  // namespace

Controls ReadControls() {
  Controls c;
  int turn = 0;
  if (Key(VK_LEFT) || Key('A')) turn -= kMaxTurn;
  if (Key(VK_RIGHT) || Key('D')) turn += kMaxTurn;
  c.thrust = Key(VK_UP) || Key('W');
  c.fire = Key(VK_SPACE) || Key(VK_CONTROL);
  c.start = Vantor.GetKeyPressed(VK_SPACE) || Vantor.GetKeyPressed(VK_RETURN);
  for (int pad = 0; pad < PAD_COUNT; ++pad) {
    if (!Vantor.IsPadConnected(pad)) continue;
    turn += StickTurn(Vantor.GetPadAxis(pad, PAD_LEFT_X));
    if (Vantor.GetPadButton(pad, PAD_LEFT)) turn -= kMaxTurn;
    if (Vantor.GetPadButton(pad, PAD_RIGHT)) turn += kMaxTurn;
    c.thrust = c.thrust || Vantor.GetPadButton(pad, PAD_EAST) || Vantor.GetPadButton(pad, PAD_UP) ||
               Vantor.GetPadAxis(pad, PAD_RIGHT_TRIGGER) > 0.3f;
    c.fire = c.fire || Vantor.GetPadButton(pad, PAD_SOUTH);
    c.start = c.start || Vantor.GetPadButtonPressed(pad, PAD_START) || Vantor.GetPadButtonPressed(pad, PAD_SOUTH);
  }
  c.turn = std::clamp(turn, -kMaxTurn, kMaxTurn);
  return c;
}

void PlayScript(const World& world, int frame, int screenshotFrame) {
  // Hunting first: turn to the nearest rock and fire when it is ahead and near. Then fly into
  // the rocks until every ship is lost.
  constexpr int kStart = 10, kHuntUntil = 600, kEscapeAfter = 40, kGiveUpAt = 5000, kLead = 16;
  constexpr std::int64_t kSlow = 4 * kUnit;
  static int overSince = -1;
  if (world.GetScreen() == Screen::Over && overSince < 0) overSince = frame;
  Hold(VK_F12, frame >= screenshotFrame && frame < screenshotFrame + 3);
  Hold(VK_SPACE, frame == kStart);
  const bool playing = world.GetScreen() == Screen::Playing && world.GetShip().alive;
  const bool hunting = frame < kHuntUntil;
  const Aim aim = playing ? AimAtNearestRock(world, hunting ? 0 : kLead, !hunting) : Aim{};
  Hold(VK_RIGHT, aim.found && aim.turnRight);
  Hold(VK_LEFT, aim.found && aim.turnLeft);
  Hold(VK_CONTROL, hunting && aim.aligned && aim.distance < 300);
  // Slowly, so that it flies into the rock instead of past it.
  const Body& ship = world.GetShip().body;
  const std::int64_t vx = ship.vx, vy = ship.vy;
  const bool slow = vx * vx + vy * vy < kSlow * kSlow;
  Hold(VK_UP, !hunting && aim.roughly && slow);
  Hold(VK_ESCAPE, (overSince >= 0 && frame > overSince + kEscapeAfter) || frame > kGiveUpAt);
}

}  // namespace asteroids
