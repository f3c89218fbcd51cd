// The asteroids game's rules (world.h).
#include "world.h"

#include <algorithm>
#include <cstdlib>

namespace asteroids {

namespace {

// sin of a quarter turn in 64 steps, times kSineOne, rounded: written out so that no two
// mathematics libraries can round it differently.
constexpr int kQuarterSine[65] = {
    0,     402,   804,   1205,  1606,  2006,  2404,  2801,  3196,  3590,  3981,  4370,  4756,
    5139,  5520,  5897,  6270,  6639,  7005,  7366,  7723,  8076,  8423,  8765,  9102,  9434,
    9760,  10080, 10394, 10702, 11003, 11297, 11585, 11866, 12140, 12406, 12665, 12916, 13160,
    13395, 13623, 13842, 14053, 14256, 14449, 14635, 14811, 14978, 15137, 15286, 15426, 15557,
    15679, 15791, 15893, 15986, 16069, 16143, 16207, 16261, 16305, 16340, 16364, 16379, 16384};

constexpr std::int32_t kFieldWidth = kWidth * kUnit, kFieldHeight = kHeight * kUnit;

// The ship's handling, in sub-pixel units a step (and a step squared).
constexpr int kThrust = 34, kMaxSpeed = 1500, kShotSpeed = 1800, kShotLife = 48, kReload = 8;
// At 60 steps a second these are 1.5, 2.5, 2 and 1.5 seconds.
constexpr int kRespawnSteps = 90, kShieldSteps = 150, kEndSteps = 120, kWavePause = 90;
constexpr int kNoseOffset = 14;  // pixels from the ship's centre to where its shots appear

// The remainder of a negative value is negative or zero in C++, so span is added back: the result
// is always from 0 to span - 1.
std::int32_t Wrap(std::int32_t value, std::int32_t span) {
  value %= span;
  return value < 0 ? value + span : value;
}

void Advance(Body& body) {
  body.x = Wrap(body.x + body.vx, kFieldWidth);
  body.y = Wrap(body.y + body.vy, kFieldHeight);
}

// The differences go the short way round, so bodies on either side of an edge are near each other.
// Half the field's width is 81920 units, whose square needs more than 32 bits.
std::int64_t DistanceSquared(const Body& a, const Body& b) {
  const std::int64_t dx = Toward(a.x, b.x, kFieldWidth), dy = Toward(a.y, b.y, kFieldHeight);
  return dx * dx + dy * dy;
}

bool Touching(const Body& a, const Body& b, int radius) {
  const std::int64_t reach = static_cast<std::int64_t>(radius) * kUnit;
  return DistanceSquared(a, b) < reach * reach;
}

// Finds the root, rounded down, one binary digit at a time without floating point. For 10, bit 4
// leaves value 6 and root 4, then bit 1 leaves value 1 and root 3. The value must be below 2 to
// the 42nd, since the first bit tried is 2 to the 40th.
std::int32_t IntegerSquareRoot(std::int64_t value) {
  std::int64_t root = 0;
  for (std::int64_t bit = std::int64_t{1} << 40; bit > 0; bit >>= 2) {
    if (value >= root + bit) {
      value -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return static_cast<std::int32_t>(root);
}

int Pixels(std::int32_t units) { return units / kUnit; }

}  // namespace

// The mask brings any heading, negative ones too, into 0 to 255; the one stored quarter is then
// mirrored and negated. Heading 100 reads entry 28, and heading 200 reads entry 56 with its sign
// turned.
int Sine(int heading) {
  const int h = heading & (kTurn - 1);
  if (h <= 64) return kQuarterSine[h];
  if (h <= 128) return kQuarterSine[128 - h];
  if (h <= 192) return -kQuarterSine[h - 128];
  return -kQuarterSine[256 - h];
}

int Cosine(int heading) { return Sine(heading + kTurn / 4); }

// The result is negative when the short way leads back over the edge or to a smaller coordinate.
// On a span of 163840, going from 163000 to 500 gives 1340, not -162500.
std::int32_t Toward(std::int32_t a, std::int32_t b, std::int32_t span) {
  std::int32_t d = Wrap(b - a, span);
  if (d > span / 2) d -= span;
  return d;
}

// A state of 0 would stay 0 for ever, which is why the constructor replaces a seed of 0 by 1.
std::uint32_t Random::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Needs low <= high. Between(-3, 3) is -3 plus a remainder of 0 to 6.
int Random::Between(int low, int high) {
  return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1));
}

int World::RockRadius(int size) { return size == 3 ? 27 : (size == 2 ? 14 : 7); }

World::World(std::uint32_t seed) : seed_(seed), random_(seed) {
  // The title screen has rocks drifting behind it.
  ship_.body.x = kFieldWidth / 2;
  ship_.body.y = kFieldHeight / 2;
  for (int i = 0; i < 5; ++i) {
    // x is drawn in a statement of its own because C++ leaves the order of a call's arguments
    // open; two draws in one call could come out swapped under another compiler.
    const std::int32_t x = random_.Between(0, kFieldWidth - 1);
    AddRock(3 - i % 3, x, random_.Between(0, kFieldHeight - 1));
  }
}

std::vector<Event> World::TakeEvents() {
  std::vector<Event> taken;
  taken.swap(events_);
  return taken;
}

void World::AddRock(int size, std::int32_t x, std::int32_t y) {
  Rock rock;
  rock.size = size;
  rock.look = random_.Between(0, 1);
  rock.heading = random_.Between(0, kTurn - 1);
  rock.spin = random_.Between(-3, 3);
  const int direction = random_.Between(0, kTurn - 1);
  const int slowest = size == 3 ? 90 : (size == 2 ? 160 : 260);
  // Smaller rocks are faster, and each wave up to the eighth adds 12. In wave 3 a large rock gets
  // 126 to 216 units a step.
  const int speed = random_.Between(slowest, slowest * 2) + 12 * std::min(wave_, 8);
  rock.body.x = x;
  rock.body.y = y;
  rock.body.vx = Sine(direction) * speed / kSineOne;
  // Heading 0 points up while y grows downward, hence the minus sign here and wherever a cosine
  // becomes a vertical speed.
  rock.body.vy = -Cosine(direction) * speed / kSineOne;
  rocks_.push_back(rock);
}

void World::PlaceShip() {
  ship_ = Ship{};
  ship_.body.x = kFieldWidth / 2;
  ship_.body.y = kFieldHeight / 2;
  ship_.alive = true;
  ship_.shield = kShieldSteps;
}

void World::StartGame() {
  ++gamesStarted_;
  // A fresh sequence from the seed and the game's number: how long the title ran, or what the last
  // game drew, has no effect on this one.
  random_ = Random(seed_ + static_cast<std::uint32_t>(gamesStarted_) * 0x9E3779B9u);
  score_ = 0;
  lives_ = kStartLives;
  wave_ = 0;
  reload_ = nextWave_ = endIn_ = 0;
  rocksShot_ = shipsLost_ = 0;
  rocks_.clear();
  for (Shot& shot : shots_) shot.life = 0;
  for (Particle& particle : particles_) particle.life = 0;
  // Must come before StartWave, which keeps the new rocks away from the ship's position.
  PlaceShip();
  StartWave();
  screen_ = Screen::Playing;
  screensSeen_ += ">play";
  events_.push_back({EventKind::Started, kWidth / 2, 0});
}

void World::StartWave() {
  ++wave_;
  const int count = std::min(3 + wave_, 11);
  for (int i = 0; i < count; ++i) {
    // Rocks start well away from the ship, so a new wave never lands on it.
    Body place;
    do {
      place.x = random_.Between(0, kFieldWidth - 1);
      place.y = random_.Between(0, kFieldHeight - 1);
    } while (Touching(place, ship_.body, 170));
    AddRock(3, place.x, place.y);
  }
}

void World::MoveShip(const Controls& controls) {
  if (!ship_.alive) return;
  ship_.heading = (ship_.heading + std::clamp(controls.turn, -kMaxTurn, kMaxTurn)) & (kTurn - 1);
  ship_.thrusting = controls.thrust;
  Body& b = ship_.body;
  if (controls.thrust) {
    b.vx += Sine(ship_.heading) * kThrust / kSineOne;
    b.vy -= Cosine(ship_.heading) * kThrust / kSineOne;
  }
  // Space is not quite empty: the ship drifts to a stop within a few seconds.
  b.vx -= b.vx / 64;
  b.vy -= b.vy / 64;
  const std::int64_t speedSquared = static_cast<std::int64_t>(b.vx) * b.vx + static_cast<std::int64_t>(b.vy) * b.vy;
  if (speedSquared > static_cast<std::int64_t>(kMaxSpeed) * kMaxSpeed) {
    // Both parts shrink by the same factor, so the direction holds. With 1080 each way the speed
    // is 1527, and each part becomes 1060.
    const std::int32_t speed = IntegerSquareRoot(speedSquared);
    b.vx = static_cast<std::int32_t>(static_cast<std::int64_t>(b.vx) * kMaxSpeed / speed);
    b.vy = static_cast<std::int32_t>(static_cast<std::int64_t>(b.vy) * kMaxSpeed / speed);
  }
  if (ship_.shield > 0) --ship_.shield;
}

// Step calls this while fire is held and otherwise counts reload_ down itself, so it falls by one
// a step either way. Held fire gives a shot every eighth step.
void World::Fire() {
  if (reload_ > 0) --reload_;
  if (reload_ > 0 || !ship_.alive) return;
  // Six slots are just enough: a shot fired in step 0 is gone after step 47, and the seventh comes
  // in step 48 at the earliest.
  for (Shot& shot : shots_) {
    if (shot.life > 0) continue;
    const int dx = Sine(ship_.heading), dy = -Cosine(ship_.heading);
    shot.body.x = Wrap(ship_.body.x + dx * kNoseOffset * kUnit / kSineOne, kFieldWidth);
    shot.body.y = Wrap(ship_.body.y + dy * kNoseOffset * kUnit / kSineOne, kFieldHeight);
    shot.body.vx = ship_.body.vx + dx * kShotSpeed / kSineOne;
    shot.body.vy = ship_.body.vy + dy * kShotSpeed / kSineOne;
    shot.life = kShotLife;
    reload_ = kReload;
    events_.push_back({EventKind::Fired, Pixels(shot.body.x), 0});
    return;
  }
}

void World::MoveBodies() {
  if (ship_.alive) Advance(ship_.body);
  for (Rock& rock : rocks_) {
    Advance(rock.body);
    rock.heading = (rock.heading + rock.spin) & (kTurn - 1);
  }
  for (Shot& shot : shots_) {
    // Skipping spent shots keeps life from going below 0, which HitRocks would take for a live
    // shot.
    if (shot.life == 0) continue;
    Advance(shot.body);
    --shot.life;
  }
  for (Particle& particle : particles_) {
    if (particle.life == 0) continue;
    Advance(particle.body);
    particle.body.vx -= particle.body.vx / 32;
    particle.body.vy -= particle.body.vy / 32;
    --particle.life;
  }
}

// Fills free slots only. When the pool runs out, the burst is simply smaller, and sparks still
// flying are left alone.
void World::Burst(std::int32_t x, std::int32_t y, int count, int speed, int kind) {
  for (Particle& particle : particles_) {
    if (count == 0) break;
    if (particle.life > 0) continue;
    const int direction = random_.Between(0, kTurn - 1);
    const int pace = random_.Between(speed / 4, speed);
    particle.body.x = x;
    particle.body.y = y;
    particle.body.vx = Sine(direction) * pace / kSineOne;
    particle.body.vy = -Cosine(direction) * pace / kSineOne;
    particle.lifetime = particle.life = random_.Between(20, 50);
    particle.kind = kind;
    --count;
  }
}

// Pieces are collected first and added after the loops, because AddRock grows rocks_ and could
// invalidate the references in use. A large rock with all its pieces takes 7 shots and scores 20 +
// 2 * 50 + 4 * 100 = 520.
void World::HitRocks() {
  std::vector<Rock> pieces;
  for (Rock& rock : rocks_) {
    for (Shot& shot : shots_) {
      // Testing life and size again for each pair lets one shot break one rock, and one rock be
      // broken once, within a step.
      if (shot.life == 0 || rock.size == 0 || !Touching(shot.body, rock.body, RockRadius(rock.size) + 2)) continue;
      shot.life = 0;
      score_ += rock.size == 3 ? 20 : (rock.size == 2 ? 50 : 100);
      ++rocksShot_;
      events_.push_back({EventKind::RockBroken, Pixels(rock.body.x), rock.size});
      Burst(rock.body.x, rock.body.y, 6 + 6 * rock.size, 300 + 80 * rock.size, 0);
      if (rock.size > 1) pieces.push_back(rock);
      rock.size = 0;  // gone once the loop is over
    }
  }
  rocks_.erase(std::remove_if(rocks_.begin(), rocks_.end(), [](const Rock& r) { return r.size == 0; }), rocks_.end());
  for (const Rock& broken : pieces) {
    for (int i = 0; i < 2; ++i) AddRock(broken.size - 1, broken.body.x, broken.body.y);
  }
}

void World::HitShip() {
  if (!ship_.alive || ship_.shield > 0) return;
  for (Rock& rock : rocks_) {
    // A little forgiving: the ship's wing tips may graze a rock's edge.
    if (!Touching(rock.body, ship_.body, RockRadius(rock.size) + kShipRadius - 3)) continue;
    ship_.alive = false;
    ship_.thrusting = false;
    ++shipsLost_;
    --lives_;
    events_.push_back({EventKind::ShipLost, Pixels(ship_.body.x), 0});
    Burst(ship_.body.x, ship_.body.y, 40, 520, 1);
    if (lives_ > 0) ship_.respawn = kRespawnSteps;
    else endIn_ = kEndSteps;
    // Leaving at the first contact costs one life even when several rocks touch the ship.
    return;
  }
}

// The order matters: the ship turns before it fires, everything moves before hits are tested, and
// shots break rocks before the ship is tested against what remains. A start press goes straight on
// into the new game's first step.
void World::Step(const Controls& controls) {
  ++steps_;
  if (screen_ != Screen::Playing) {
    if (controls.start) {
      StartGame();
    } else {
      MoveBodies();
      return;
    }
  }
  MoveShip(controls);
  if (controls.fire) Fire();
  else if (reload_ > 0) --reload_;
  MoveBodies();
  HitRocks();
  HitShip();
  // After the last life respawn stays 0, so no ship comes back while endIn_ runs.
  if (!ship_.alive && ship_.respawn > 0 && --ship_.respawn == 0) PlaceShip();
  // The nextWave_ test lets WaveCleared be sent once, not in every step of the pause.
  if (rocks_.empty() && nextWave_ == 0) {
    nextWave_ = kWavePause;
    events_.push_back({EventKind::WaveCleared, kWidth / 2, 0});
  }
  if (nextWave_ > 0 && --nextWave_ == 0) StartWave();
  // The screen stays Playing during this countdown, so rocks and sparks move on after the last
  // ship is lost.
  if (endIn_ > 0 && --endIn_ == 0) {
    screen_ = Screen::Over;
    screensSeen_ += ">over";
    events_.push_back({EventKind::Ended, kWidth / 2, 0});
  }
}

}  // namespace asteroids
