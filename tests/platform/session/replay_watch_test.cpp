// Watching a replay at will on the simulated driver: the stepping keys pause it, run it a frame at
// a time and change its speed, the window title says where it stands, and the game's input stays
// the recorded one whatever keys the watcher presses. And what a replayed game writes: its
// screenshots go beside the recorded run's, never over them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/clock_internal.h"
#include "engine/entry.h"
#include "engine/session_control_internal.h"
#include "engine/engine_lifetime.h"
#include "engine/virtual_keys.h"
#include "engine/windx.h"
#include "platform/api/window_info.h"
#include "platform/api/window_system.h"
#include "platform/driver/driver.h"
#include "platform/session/replay_stepping.h"
#include "platform/session/session.h"
#include "platform/session/session_internal.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace platform = vantor::platform;
namespace session = vantor::platform::session;
using session::ReplayControl;
using session::StepKey;

// The keys' numbers as the drivers deliver them.
constexpr UINT kPeriod = 0xBE, kPadPeriod = 0x6E, kMinus = 0xBD, kPlus = 0xBB, kPadMinus = 0x6D, kPadPlus = 0x6B;

TEST(ReplayTitle, SaysTheFrameAndTheState) {
  struct Case {
    bool paused;
    int speedStep;
    const char* title;
    const char* expected;
  };
  const Case cases[] = {
      {false, 0, "Paddle", "Paddle - replay 123/698"},
      {true, 0, "Paddle", "Paddle - replay 123/698 paused"},
      {true, -1, "Paddle", "Paddle - replay 123/698 paused x0.5"},
      {false, -3, "Paddle", "Paddle - replay 123/698 x0.125"},
      {false, 3, "Paddle", "Paddle - replay 123/698 x8"},
      {true, session::kUnpacedStep, "Paddle", "Paddle - replay 123/698 paused unpaced"},
      {false, 1, "", "replay 123/698 x2"},
  };
  for (const Case& c : cases) {
    ReplayControl control;
    control.paused = c.paused;
    control.speedStep = c.speedStep;
    EXPECT_EQ(session::ReplayTitle(c.title, 123, 698, control), c.expected);
  }
}

TEST(ReplayControl, KeysPauseStepAndChangeTheSpeedWithinItsLimits) {
  EXPECT_EQ(session::StepKeyOf(VK_PAUSE), StepKey::kPauseResume);
  EXPECT_EQ(session::StepKeyOf('P'), StepKey::kPauseResume);
  EXPECT_EQ(session::StepKeyOf(kPeriod), StepKey::kStep);
  EXPECT_EQ(session::StepKeyOf(kPadPeriod), StepKey::kStep);
  EXPECT_EQ(session::StepKeyOf(kMinus), StepKey::kSlower);
  EXPECT_EQ(session::StepKeyOf(kPadMinus), StepKey::kSlower);
  EXPECT_EQ(session::StepKeyOf(kPlus), StepKey::kFaster);
  EXPECT_EQ(session::StepKeyOf(kPadPlus), StepKey::kFaster);
  // What games and scripted sessions press most.
  for (const UINT key : {UINT{VK_SPACE}, UINT{VK_LEFT}, UINT{VK_RIGHT}, UINT{VK_UP}, UINT{VK_DOWN}, UINT{'A'}}) {
    EXPECT_EQ(session::StepKeyOf(key), StepKey::kNone) << key;
  }

  ReplayControl control;
  EXPECT_TRUE(control.Press(StepKey::kStep)) << "a step pauses a running replay first";
  EXPECT_TRUE(control.paused);
  EXPECT_FALSE(control.stepAsked);
  EXPECT_FALSE(control.Press(StepKey::kStep));
  EXPECT_TRUE(control.stepAsked);
  EXPECT_TRUE(control.Press(StepKey::kPauseResume));
  EXPECT_FALSE(control.paused);
  EXPECT_FALSE(control.stepAsked) << "a step asked and then resumed is not kept";
  for (int i = 0; i < 10; ++i) control.Press(StepKey::kSlower);
  EXPECT_EQ(control.speedStep, session::kSlowestStep);
  EXPECT_DOUBLE_EQ(control.Speed(), 0.125);
  EXPECT_FALSE(control.Press(StepKey::kSlower));
  for (int i = 0; i < 10; ++i) control.Press(StepKey::kFaster);
  EXPECT_TRUE(control.Unpaced());
  EXPECT_FALSE(control.Press(StepKey::kFaster));
  EXPECT_TRUE(control.Press(StepKey::kSlower));
  EXPECT_DOUBLE_EQ(control.Speed(), 8.0);
}

TEST(ReplayPace, AFrameIsDueAfterItsRecordedDistanceOverTheSpeed) {
  const auto wall = std::chrono::steady_clock::time_point{} + std::chrono::seconds(100);
  const session::Pace pace{wall, 1'000'000'000};
  EXPECT_EQ(pace.Due(1'000'000'000, 1.0), wall);
  EXPECT_EQ(pace.Due(1'016'000'000, 1.0), wall + std::chrono::milliseconds(16));
  EXPECT_EQ(pace.Due(1'016'000'000, 0.5), wall + std::chrono::milliseconds(32));
  EXPECT_EQ(pace.Due(1'016'000'000, 4.0), wall + std::chrono::milliseconds(4));
}

// A key the watcher presses (and lets go) once the game has run `afterFrames` frames; `title` is
// the window's title the next time the device is asked for input (empty: not looked at). With a
// `message`, only that message is posted for the key.
struct Stroke {
  int afterFrames;
  UINT key;
  const char* title = "";
  UINT message = 0;
};

// In front of the simulated driver: posts the strokes one at a time, as a keyboard would, and
// notes the title before each (so the one after the stroke before).
struct Watcher {
  std::vector<Stroke> strokes;
  std::size_t next = 0;
  const int* gameFrames = nullptr;
  std::vector<std::string> titles;
  const platform::Driver* sim = nullptr;
  platform::Driver driver{};
  platform::WindowOps window{};

  static Watcher*& Current() {
    static Watcher* current = nullptr;
    return current;
  }

  static void Pump() {
    Watcher& self = *Current();
    if (platform::MessageQueueEmpty() && Vantor.window != nullptr) {
      if (self.next > 0 && self.next <= self.strokes.size()) {
        const platform::WindowInfo* info = platform::FindWindowInfo(Vantor.window);
        if (self.titles.size() < self.next) self.titles.push_back(info != nullptr ? info->title : "(no window)");
      }
      if (self.next < self.strokes.size() && *self.gameFrames >= self.strokes[self.next].afterFrames) {
        const Stroke& stroke = self.strokes[self.next];
        if (stroke.message != 0) {
          PostMessageA(Vantor.window, stroke.message, stroke.key, 0);
        } else {
          PostMessageA(Vantor.window, WM_KEYDOWN, stroke.key, 0);
          PostMessageA(Vantor.window, WM_KEYUP, stroke.key, 0);
        }
        ++self.next;
      }
    }
    self.sim->window->pumpEvents();
  }

  void Install() {
    Current() = this;
    sim = &platform::ActiveDriver();
    driver = *sim;
    window = *sim->window;
    window.pumpEvents = &Watcher::Pump;
    driver.window = &window;
    platform::SetDriver(&driver);
  }
};

class ReplayWatch : public vantor::test::SimTest {
 protected:
  int RunEntry() { return WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW); }

  // The game: its picture follows the clock and the space key, which it notes frame by frame, with
  // every key it sees go down.
  void HookGame() {
    vantor::test::SetGame(
        [this] {
          Vantor.Initialize(0, 64, 48);
          platform::SetWindowTitle(Vantor.window, "Game");
        },
        [this] {
          ++frames_;
          const std::int64_t time = vantor::detail::ClockNanoseconds();
          const bool space = Vantor.GetKey(VK_SPACE) != 0;
          if (space) spaceHeld_.push_back(frames_);
          for (std::int32_t key = 1; key < 256; ++key) {
            if (Vantor.GetKeyPressed(key)) keysPressed_.push_back({frames_, key});
          }
          if (Vantor.LockBackBuffer()) {
            Vantor.ClearScreen();
            Vantor.FillRectangle(2, 2, 20, 20, static_cast<int>((time >> 10) & 0xFF), space ? 255 : 0, 0);
            Vantor.UnlockBackBuffer();
          }
          Vantor.ViewUpdate();
        });
  }

  // Records `frames` frames of the game `hook` sets, the player pressing `strokes`.
  void Record(std::vector<Stroke> strokes, int frames, const std::function<void()>& hook) {
    player_.strokes = std::move(strokes);
    player_.gameFrames = &frames_;
    player_.Install();
    vantor::sim::EndLoopAfterFrames(frames);
    ASSERT_TRUE(session::StartRecording(Path()));
    hook();
    ASSERT_EQ(RunEntry(), 0);
    session::StopSession();
  }

  // A second run of the program: the engine and the simulated driver afresh.
  void StartAfresh() {
    Vantor.CleanUp();
    vantor::detail::ResetEngine();
    vantor::sim::Install();
    frames_ = 0;
  }

  std::string Path() const { return (Dir() / "session.vrec").string(); }
  int frames_ = 0;
  std::vector<int> spaceHeld_;
  std::vector<std::pair<int, std::int32_t>> keysPressed_;  // frame, key
  Watcher player_;
};

TEST_F(ReplayWatch, TheWatchersKeysPauseStepAndPaceTheReplayAndNeverReachTheGame) {
  // Recorded: the space key held in frames 3 to 5.
  Record({{2, VK_SPACE, "", WM_KEYDOWN}, {5, VK_SPACE, "", WM_KEYUP}}, 8, [this] { HookGame(); });
  ASSERT_EQ(spaceHeld_, (std::vector<int>{3, 4, 5}));
  const std::vector<std::pair<int, std::int32_t>> recordedPresses{{3, VK_SPACE}};
  ASSERT_EQ(keysPressed_, recordedPresses);

  StartAfresh();
  spaceHeld_.clear();
  keysPressed_.clear();
  Watcher watcher;
  watcher.gameFrames = &frames_;
  watcher.strokes = {
      {2, VK_PAUSE, "Game - replay 2/8 paused"},
      {2, kPeriod, "Game - replay 3/8 paused"},
      {3, kPeriod, "Game - replay 4/8 paused"},
      {4, kMinus, "Game - replay 4/8 paused x0.5"},
      {4, kPadMinus, "Game - replay 4/8 paused x0.25"},
      {4, kPlus, "Game - replay 4/8 paused x0.5"},
      {4, kPadPlus, "Game - replay 4/8 paused"},
      {4, kPlus, "Game - replay 4/8 paused x2"},
      {4, VK_SPACE, "Game - replay 4/8 paused x2"},  // the game's key, dropped
      {4, 'P', ""},  // resumed: the frames run on at twice the recorded pace
      {6, VK_PAUSE, "Game - replay 6/8 paused x2"},
      {6, kPlus, ""},
      {6, kPlus, ""},
      {6, kPlus, "Game - replay 6/8 paused unpaced"},
      {6, kPadPeriod, "Game - replay 7/8 paused unpaced"},
      {7, VK_PAUSE, ""},
  };
  watcher.Install();
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{}, error)) << error;
  EXPECT_FALSE(session::ReplayingUnpaced());
  HookGame();
  EXPECT_EQ(RunEntry(), 0);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  EXPECT_TRUE(outcome.finished) << outcome.message;
  EXPECT_EQ(frames_, 8);
  EXPECT_EQ(spaceHeld_, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(keysPressed_, recordedPresses) << "the watcher's keys must not reach the game";
  ASSERT_EQ(watcher.next, watcher.strokes.size());
  // The last stroke's title is seen only if the device is asked again before the end.
  ASSERT_GE(watcher.titles.size(), watcher.strokes.size() - 1);
  for (std::size_t i = 0; i + 1 < watcher.strokes.size(); ++i) {
    if (*watcher.strokes[i].title != '\0') {
      EXPECT_EQ(watcher.titles[i], watcher.strokes[i].title) << "after stroke " << i + 1;
    }
  }
  const platform::WindowInfo* info = platform::FindWindowInfo(Vantor.window);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->title, "Game") << "the window's own title comes back when the replay ends";
  session::StopSession();
}

// The game takes a screenshot of its own in frame 2 and one with its screenshot key in frame 4.
TEST_F(ReplayWatch, ScreenshotsOfAReplayGoBesideTheRecordedRunsPictures) {
  const char* const names[] = {"shot.png", "shots/shot", ".hidden", "a.b/c", "x.tar.png"};
  std::vector<std::string> renamed;
  const auto hook = [&] {
    vantor::test::SetGame(
        [] {
          Vantor.Initialize(0, 64, 48);
          Vantor.SetScreenshotKey(VK_F12);
        },
        [&] {
          ++frames_;
          if (Vantor.LockBackBuffer()) {
            Vantor.ClearScreen();
            Vantor.FillRectangle(frames_, 2, frames_ + 10, 20, 255, 128, 0);
            Vantor.UnlockBackBuffer();
          }
          Vantor.ViewUpdate();
          if (frames_ == 2) {
            EXPECT_TRUE(Vantor.SaveScreenshot("shot.png"));
          }
          if (frames_ == 3) {
            for (const char* name : names) renamed.push_back(vantor::detail::ScreenshotName(name));
          }
        });
  };
  Record({{3, VK_F12, "", WM_KEYDOWN}, {4, VK_F12, "", WM_KEYUP}}, 6, hook);
  EXPECT_EQ(renamed, (std::vector<std::string>(std::begin(names), std::end(names)))) << "not replayed: as asked";
  for (const char* original : {"shot.png", "screenshot-000.png"}) {
    ASSERT_TRUE(std::filesystem::exists(Dir() / original)) << original;
    std::ofstream(Dir() / original, std::ios::trunc) << "the recorded run's picture";
  }

  StartAfresh();
  renamed.clear();
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
  hook();
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_TRUE(session::CurrentReplay().finished) << session::CurrentReplay().message;
  session::StopSession();
  EXPECT_EQ(renamed, (std::vector<std::string>{"shot.replay.png", "shots/shot.replay", ".hidden.replay",
                                               "a.b/c.replay", "x.tar.replay.png"}));
  for (const char* original : {"shot.png", "screenshot-000.png"}) {
    EXPECT_EQ(ReadFile(original), "the recorded run's picture") << original << " was written over";
  }
  for (const char* shot : {"shot.replay.png", "screenshot-000.replay.png"}) {
    EXPECT_EQ(ReadFile(shot).substr(0, 8), "\x89PNG\r\n\x1a\n") << shot;
  }
  EXPECT_NE(DebugText().find("Screenshot saved as screenshot-000.replay.png"), std::string::npos) << DebugText();
}

}  // namespace
