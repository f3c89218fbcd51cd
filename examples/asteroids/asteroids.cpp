// Asteroids: fly a ship among drifting rocks and shoot them to pieces before they hit you.
//
//   Left and Right (or A and D) turn, Up (or W) thrusts, Space or Ctrl fires; Space or Enter
//   starts; a gamepad's left stick or arrows turn, its south button fires, its east button, up
//   arrow or right trigger thrusts and Start starts. F12 saves a screenshot; Escape quits.
//
// Large rocks break in two medium ones, medium ones in two small ones, and small ones into dust:
// 20, 50 and 100 points. A rock that hits the ship costs a life; the ship comes back in the
// middle, shielded for a moment; after the third the game is over. A cleared field brings a
// wave with one rock more.
//
// The rules (world.cpp) run in steps of a sixtieth of a second in integer arithmetic; the game
// takes as many steps a frame as the clock says have passed, and the frames are paced to 60 a
// second (in the browser, to the display's frames). Drawing (drawing.cpp), sound (sounds.cpp)
// and input (controls.cpp) have files of their own. The sprites and sounds in assets/ are made by tools/make_asteroids_assets.cpp.
//
// It says on standard output when a game starts and ends. ASTEROIDS_SCRIPT=1 plays by itself,
// for tests: one step a frame, unpaced, with keys posted to the window by a script
// (controls.cpp). It also says every rock shot and ship lost, prints a hash of the frame on the
// title screen and every 100 frames, saves a screenshot at frame 200, and on Escape prints what
// happened and the hash of the pixels the window shows. Built with ASTEROIDS_SCRIPTED defined it always plays so (the
// browser has no environment to ask).
#include <vantor.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls.h"
#include "drawing.h"
#include "sounds.h"
#include "world.h"

namespace {

using namespace asteroids;

constexpr std::uint32_t kSeed = 0xA57E5u;
// The title screen's frame is hashed as well as every hundredth.
constexpr int kScreenshotFrame = 200, kTitleFrame = 5, kHashEvery = 100, kMostStepsAFrame = 4;

World world(kSeed);
bool scripted = false;
int frame = 0;
int stepsTaken = 0;
bool startWaiting = false;  // a start press not yet taken by a step

// Where the sprites and sounds are: in assets/ beside the program or beside it, where a build
// against the installed package copies them; else where this tree keeps them; else in the working
// folder, in assets/ or not (where a page's packed files are).
std::string FindAssets() {
  const std::string program = WinDX::GetProgramFolder();
  std::string candidates[] = {program + "assets/", program,
#ifdef ASTEROIDS_ASSETS
                              std::string(ASTEROIDS_ASSETS) + "/",
#endif
                              "assets/", ""};
  for (const std::string& folder : candidates) {
    if (std::FILE* probe = std::fopen((folder + "ship.png").c_str(), "rb")) {
      std::fclose(probe);
      return folder;
    }
  }
  return "";
}

std::uint32_t Fnv(std::uint32_t hash, std::uint8_t byte) { return (hash ^ byte) * 16777619u; }

// FNV-1a over the back buffer's 16-bit pixels, row by row (the buffer is locked).
std::uint32_t FrameHash() {
  const auto* base = reinterpret_cast<const std::uint8_t*>(Vantor.GetBackBuffer());
  std::uint32_t hash = 2166136261u;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * Vantor.GetPitch();
    for (int x = 0; x < kWidth * 2; ++x) hash = Fnv(hash, row[x]);
  }
  return hash;
}

// 5 or 6 bits to 8 by repeating the top bits below, as the display shows them.
std::uint8_t Widen(std::uint32_t field, int bits) {
  std::uint32_t value = field << (8 - bits);
  value |= value >> bits;
  return static_cast<std::uint8_t>(value & 0xFF);
}

// FNV-1a over the frame as a canvas holds it: 8-bit red, green, blue and alpha (the buffer is
// locked and the window shows the whole frame).
std::uint32_t ShownHash() {
  const auto* base = reinterpret_cast<const std::uint8_t*>(Vantor.GetBackBuffer());
  const bool is565 = displayFormat.greenMask == 0x07E0;
  std::uint32_t hash = 2166136261u;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * Vantor.GetPitch();
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
      const std::uint8_t r = Widen(is565 ? p >> 11 : (p >> 10) & 31, 5);
      const std::uint8_t g = is565 ? Widen((p >> 5) & 63, 6) : Widen((p >> 5) & 31, 5);
      hash = Fnv(Fnv(Fnv(Fnv(hash, r), g), Widen(p & 31, 5)), 255);
    }
  }
  return hash;
}

// How many steps this frame: one when scripted; else as many sixtieths of a second as the clock
// has passed since the first frame, at most a few (after a stall the game goes on from where it
// was instead of jumping ahead).
int StepsDue() {
  if (scripted) return 1;
  const int due = static_cast<int>(Vantor.GetTime() * kStepsPerSecond) - stepsTaken;
  if (due > kMostStepsAFrame) {
    stepsTaken += due - kMostStepsAFrame;
    return kMostStepsAFrame;
  }
  return std::max(due, 0);
}

// Games starting and ending are said on standard output; when scripted, every rock shot and
// ship lost too, with the score and lives after it, for the tests to check the rules by.
void SayEvents(const std::vector<Event>& events) {
  for (const Event& event : events) {
    if (event.kind == EventKind::Started) {
      std::printf("asteroids: game started\n");
    } else if (event.kind == EventKind::Ended) {
      std::printf("asteroids: game over, score %d\n", world.GetScore());
    } else if (scripted && event.kind == EventKind::RockBroken) {
      std::printf("asteroids: step %d rock of size %d shot, score %d\n", world.GetSteps(), event.size,
                  world.GetScore());
    } else if (scripted && event.kind == EventKind::ShipLost) {
      std::printf("asteroids: step %d ship lost, lives %d\n", world.GetSteps(), world.GetLives());
    }
  }
  std::fflush(stdout);
}

void Report(bool quitting) {
  std::printf("asteroids: %d frames, %d steps, score %d, lives %d, wave %d, rocks shot %d, ships lost %d, screens %s\n",
              frame, world.GetSteps(), world.GetScore(), world.GetLives(), world.GetWave(), world.GetRocksShot(),
              world.GetShipsLost(), world.GetScreensSeen().c_str());
  if (quitting && scripted) std::printf("asteroids: shown %dx%d %08x\n", kWidth, kHeight, ShownHash());
  std::fflush(stdout);
}

}  // namespace

void initialize() {
#ifdef ASTEROIDS_SCRIPTED
  scripted = true;
#else
  scripted = std::getenv("ASTEROIDS_SCRIPT") != nullptr;
#endif
  Vantor.Initialize(0, kWidth, kHeight);
#ifndef __EMSCRIPTEN__
  // In the browser the page's frames come at the display's rate already, and the steps follow
  // the clock either way.
  if (!scripted) Vantor.SetFrameRate(60);
#endif
  Vantor.SetScreenshotKey(VK_F12);
  const std::string folder = FindAssets();
  if (!LoadPictures(folder)) {
    std::fprintf(stderr, "asteroids: some pictures are missing; looked in \"%s\"\n", folder.c_str());
  }
  LoadSounds(folder);
}

void run() {
  ++frame;
  if (scripted) PlayScript(world, frame, kScreenshotFrame);
  Controls controls = ReadControls();
  // Frames can come faster than steps (a page's display frames are not paced by the game), so a
  // press seen in a frame that takes no step waits for the next step instead of being lost.
  startWaiting = startWaiting || controls.start;
  for (int due = StepsDue(); due > 0; --due) {
    controls.start = startWaiting;
    world.Step(controls);
    startWaiting = false;  // a press starts one game, not one a step
    ++stepsTaken;
  }
  const std::vector<Event> events = world.TakeEvents();
  PlayEvents(events);
  SayEvents(events);

  if (!Vantor.LockBackBuffer()) return;
  DrawWorld(world);
  if (scripted && (frame % kHashEvery == 0 || frame == kTitleFrame)) {
    std::printf("asteroids: frame %d hash %08x\n", frame, FrameHash());
    std::fflush(stdout);
  }
  // A tap shorter than a frame is still a press, though GetKey may never see the key held.
  const bool quitting = Vantor.GetKeyPressed(VK_ESCAPE);
  if (quitting) Report(true);
  Vantor.UnlockBackBuffer();
  Vantor.ViewUpdate();
  if (quitting) Vantor.Quit();
}
