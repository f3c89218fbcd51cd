// The asteroids game's state and rules: the ship, the rocks, the shots, the sparks, the score and
// the lives, advanced one step (a sixtieth of a second) at a time.
//
// Everything is integer arithmetic: positions and speeds in 1/256 of a pixel, headings in 1/256
// of a turn, random numbers from a seeded generator of our own. So a game that gets the same
// controls step for step plays the same on every machine and in the browser, and a scripted run
// is reproducible.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace asteroids {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kUnit = 256;             // sub-pixel units in a pixel
constexpr int kTurn = 256;             // heading units in a full turn; 0 points up, clockwise
constexpr int kSineOne = 16384;        // Sine's value for 1
constexpr int kShots = 6, kParticles = 160;
constexpr int kStartLives = 3;

// sin(heading) and cos(heading) times kSineOne, for headings in kTurn units of a turn.
int Sine(int heading);
int Cosine(int heading);

// A 32-bit xorshift: the same numbers from the same seed everywhere.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : state_(seed != 0 ? seed : 1) {}
  std::uint32_t Next();
  int Between(int low, int high);  // low to high, both included
 private:
  std::uint32_t state_;
};

struct Body {
  std::int32_t x = 0, y = 0;    // position, sub-pixel units
  std::int32_t vx = 0, vy = 0;  // speed, sub-pixel units a step
};

struct Rock {
  Body body;
  int size = 3;     // 3 large, 2 medium, 1 small
  int look = 0;     // which of the two rock sprites
  int heading = 0;  // how far it has turned
  int spin = 0;     // heading units a step
};

struct Shot {
  Body body;
  int life = 0;  // steps left; 0 is gone
};

struct Particle {
  Body body;
  int life = 0, lifetime = 1;  // steps left of how many; 0 is gone
  int kind = 0;                // 0 a rock's dust, 1 the ship's fire
};

struct Ship {
  Body body;
  int heading = 0;
  bool alive = false;
  bool thrusting = false;
  int shield = 0;   // steps of safety left after it appears
  int respawn = 0;  // steps until it appears again after it was lost
};

// What a step's controls ask for.
struct Controls {
  int turn = 0;         // heading units this step, -kMaxTurn to kMaxTurn
  bool thrust = false;
  bool fire = false;    // held: fires as fast as the gun reloads
  bool start = false;   // pressed this frame: starts a game from the title or the end screen
};
constexpr int kMaxTurn = 5;

enum class Screen { Title, Playing, Over };

// What happened in a step, for the sounds.
enum class EventKind { Started, Fired, RockBroken, ShipLost, WaveCleared, Ended };
struct Event {
  EventKind kind;
  int x = 0;     // where, in pixels
  int size = 0;  // a rock's size
};

// Seconds are steps here: the rules are written for 60 steps a second.
constexpr int kStepsPerSecond = 60;

class World {
 public:
  explicit World(std::uint32_t seed);

  // Advances the game by a sixtieth of a second.
  void Step(const Controls& controls);
  // The events of the steps since the last call, oldest first; the list is emptied.
  std::vector<Event> TakeEvents();

  Screen GetScreen() const { return screen_; }
  const Ship& GetShip() const { return ship_; }
  const std::vector<Rock>& GetRocks() const { return rocks_; }
  const Shot* GetShots() const { return shots_; }
  const Particle* GetParticles() const { return particles_; }
  int GetScore() const { return score_; }
  int GetLives() const { return lives_; }
  int GetWave() const { return wave_; }
  int GetSteps() const { return steps_; }
  int GetRocksShot() const { return rocksShot_; }
  int GetShipsLost() const { return shipsLost_; }
  // The screens shown so far, as "title>play>over>...".
  const std::string& GetScreensSeen() const { return screensSeen_; }

  static int RockRadius(int size);  // pixels
  static constexpr int kShipRadius = 10;

 private:
  void StartGame();
  void StartWave();
  void AddRock(int size, std::int32_t x, std::int32_t y);
  void MoveShip(const Controls& controls);
  void Fire();
  void MoveBodies();
  void HitRocks();
  void HitShip();
  void Burst(std::int32_t x, std::int32_t y, int count, int speed, int kind);
  void PlaceShip();

  Screen screen_ = Screen::Title;
  std::uint32_t seed_;
  int gamesStarted_ = 0;
  Random random_;
  Ship ship_;
  std::vector<Rock> rocks_;
  Shot shots_[kShots];
  Particle particles_[kParticles];
  int score_ = 0, lives_ = kStartLives, wave_ = 0;
  int steps_ = 0, reload_ = 0, nextWave_ = 0, endIn_ = 0;
  int rocksShot_ = 0, shipsLost_ = 0;
  std::string screensSeen_ = "title";
  std::vector<Event> events_;
};

// The shortest way from a to b on the wrapping field, sub-pixel units, along one axis.
std::int32_t Toward(std::int32_t a, std::int32_t b, std::int32_t span);

}  // namespace asteroids
