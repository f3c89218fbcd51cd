// Recording and replaying a session on the simulated driver, with a scripted device in front of
// it: what a recording holds frame by frame, that a replay hands back the recorded input and
// clock in place of the device's, and that each kind of difference ends the replay at its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/clock_internal.h"
#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/gamepad.h"
#include "engine/session_control.h"
#include "engine/virtual_keys.h"
#include "engine/windx.h"
#include "platform/driver/driver.h"
#include "platform/session/recording_format.h"
#include "platform/session/session.h"
#include "platform/session/session_internal.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace platform = vantor::platform;
namespace session = vantor::platform::session;
using vantor::test::SetGame;

// A device in front of the simulated driver: at the start of a given frame it posts its
// messages to the main window, as a real driver posts what the player did.
struct Press {
  int frame;
  UINT message;
  std::int32_t wParam;
  bool done = false;
};

struct ScriptedDevice {
  std::vector<Press> presses;
  const platform::Driver* sim = nullptr;
  platform::Driver driver{};
  platform::WindowOps window{};
  int pumpsSeen = 0;

  static ScriptedDevice*& Current() {
    static ScriptedDevice* current = nullptr;
    return current;
  }

  static void Pump() {
    ScriptedDevice& self = *Current();
    const int frame = vantor::sim::FramesRun() + 1;  // the frame about to run
    if (platform::MessageQueueEmpty()) {
      for (Press& press : self.presses) {
        if (press.done || press.frame != frame || Vantor.window == nullptr) continue;
        PostMessageA(Vantor.window, press.message, static_cast<WPARAM>(press.wParam), 0);
        press.done = true;
      }
    }
    self.sim->window->pumpEvents();
  }

  void Install(std::vector<Press> script) {
    presses = std::move(script);
    Current() = this;
    sim = &platform::ActiveDriver();
    driver = *sim;
    window = *sim->window;
    window.pumpEvents = &ScriptedDevice::Pump;
    driver.window = &window;
    platform::SetDriver(&driver);
  }
};

// The game: a frame's colour comes from the keys held and from the clock, read `clockReads`
// times a frame; `extraPresentAt` presents a frame twice.
struct Game {
  int clockReads = 2;
  int extraPresentAt = -1;
  int changedFrom = -1;
  int quitAt = -1;
  bool present = true;
  int frames = 0;
  std::vector<int> spaceHeld;  // the frames in which the space key was held

  void Hook() {
    SetGame([this] { Vantor.Initialize(0, 64, 48); },
            [this] {
              ++frames;
              // The picture depends on the first reading only, so a count that differs is
              // caught as such.
              std::int64_t time = 0;
              for (int i = 0; i < clockReads; ++i) {
                const std::int64_t reading = vantor::detail::ClockNanoseconds();
                if (i == 0) time = reading;
              }
              if (Vantor.GetKey(VK_SPACE) != 0) spaceHeld.push_back(frames);
              if (Vantor.LockBackBuffer()) {
                Vantor.ClearScreen();
                const int shade = static_cast<int>((time >> 10) & 0xFF);
                Vantor.FillRectangle(2, 2, 20, 20, shade, Vantor.GetKey(VK_SPACE) != 0 ? 255 : 0, 0);
                if (changedFrom > 0 && frames >= changedFrom) Vantor.FillRectangle(30, 30, 30, 30, 255, 255, 255);
                Vantor.UnlockBackBuffer();
              }
              if (present) Vantor.ViewUpdate();
              if (frames == extraPresentAt) Vantor.ViewUpdate();
              if (frames == quitAt) Vantor.Quit();
            });
  }
};

class SessionTest : public vantor::test::SimTest {
 protected:
  std::string Path() const { return (Dir() / "session.vrec").string(); }
  int RunEntry() { return WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW); }

  // A second run of the program in the same test: the engine and the simulated driver afresh.
  void StartAfresh() {
    Vantor.CleanUp();
    vantor::detail::ResetEngine();
    vantor::sim::Install();
  }

  // Records `frames` frames of a game with the space key held in frames 3 to 5.
  session::Recording Record(Game& game, int frames) {
    device_.Install({{3, WM_KEYDOWN, VK_SPACE}, {6, WM_KEYUP, VK_SPACE}});
    vantor::sim::EndLoopAfterFrames(frames);
    EXPECT_TRUE(session::StartRecording(Path()));
    game.Hook();
    EXPECT_EQ(RunEntry(), 0);
    session::StopSession();
    session::Recording recording;
    std::string error;
    EXPECT_TRUE(session::ReadFile(Path(), recording, error)) << error;
    return recording;
  }

  // Starts afresh and replays the recording with `game`, the device now pressing other keys.
  int Replay(Game& game) {
    StartAfresh();
    device_.Install({{1, WM_KEYDOWN, VK_SPACE}, {2, WM_KEYUP, VK_SPACE}, {4, WM_KEYUP, VK_SPACE}});
    std::string error;
    EXPECT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
    game.Hook();
    const int code = RunEntry();
    outcome_ = session::CurrentReplay();
    session::StopSession();
    return code;
  }

  void TearDown() override {
    session::StopSession();
    SimTest::TearDown();
  }

  ScriptedDevice device_;
  session::ReplayOutcome outcome_;
};

TEST_F(SessionTest, ARecordingHoldsEachFramesEventsClockReadingsAndPresents) {
  Game game;
  const session::Recording recording = Record(game, 8);
  EXPECT_EQ(game.spaceHeld, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(recording.header.width, 64);
  EXPECT_EQ(recording.header.height, 48);
  EXPECT_EQ(recording.header.redMask, 0xF800u);
  EXPECT_EQ(recording.header.libraryVersion, session::LibraryVersion());
  ASSERT_EQ(recording.frames.size(), 8u);
  for (std::size_t i = 0; i < recording.frames.size(); ++i) {
    const session::Frame& frame = recording.frames[i];
    // The game's two readings, the one ViewUpdate takes for the frame time, and in the first
    // frame the start of the library's clock that Initialize takes.
    EXPECT_EQ(frame.clock.size(), i == 0 ? 4u : 3u) << "frame " << i + 1;
    EXPECT_EQ(frame.hashes.size(), 1u) << "frame " << i + 1;
    const std::size_t expectedEvents = i == 2 || i == 5 ? 1 : 0;
    ASSERT_EQ(frame.events.size(), expectedEvents) << "frame " << i + 1;
    if (i > 0) {
      EXPECT_GE(frame.startNanoseconds, recording.frames[i - 1].startNanoseconds);
    }
  }
  EXPECT_EQ(recording.frames[2].events[0].message, WM_KEYDOWN);
  EXPECT_EQ(recording.frames[2].events[0].wParam, static_cast<std::uint64_t>(VK_SPACE));
  EXPECT_EQ(recording.frames[5].events[0].message, WM_KEYUP);
  // Frames differ where the space key was held.
  EXPECT_NE(recording.frames[2].hashes[0], recording.frames[1].hashes[0]);
}

TEST_F(SessionTest, AReplayDeliversTheRecordedInputAndClockInPlaceOfTheDevices) {
  Game recorded;
  const session::Recording recording = Record(recorded, 8);
  Game replayed;
  EXPECT_EQ(Replay(replayed), 0);
  EXPECT_TRUE(outcome_.finished) << outcome_.message;
  EXPECT_FALSE(outcome_.failed);
  EXPECT_EQ(outcome_.replayed, 8u);
  EXPECT_EQ(outcome_.message, "8 frames replayed, all matched (8 presents)");
  EXPECT_EQ(replayed.frames, 8);
  EXPECT_EQ(replayed.spaceHeld, (std::vector<int>{3, 4, 5})) << "the device's own keys must be ignored";
}

// Replaying to frame 4 and recording meanwhile: the device's own keys are dropped up to there and
// delivered after, the game may draw otherwise from then on, and the new recording holds the four
// replayed frames as recorded and then the live ones, on a clock that runs on without a step back.
TEST_F(SessionTest, LiveInputTakesOverAfterTheChosenFrameAndOneRecordingHoldsBoth) {
  Game recorded;
  session::Recording original = Record(recorded, 8);
  // As if recorded long after this run's clock began (a session from a machine up for longer):
  // live readings taken as the system gives them would step back. The shift, a multiple of 2^18,
  // leaves the game's pictures as they were.
  for (session::Frame& frame : original.frames) {
    for (std::int64_t& reading : frame.clock) reading += std::int64_t{1} << 41;
  }
  {
    const std::vector<std::uint8_t> bytes = session::Encode(original);
    std::FILE* file = std::fopen(Path().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
  }
  StartAfresh();
  // Frame 2's press falls in the replay and is dropped; the key the replay left held is let go in
  // frame 5, pressed again in 7 and let go in 9, and the game runs 10 frames. The simulated driver
  // counts a frame at every empty queue, once more for the replayed key press of frame 3, so from
  // there on its count is the game's plus one.
  device_.Install({{2, WM_KEYDOWN, VK_SPACE}, {6, WM_KEYUP, VK_SPACE}, {8, WM_KEYDOWN, VK_SPACE},
                   {10, WM_KEYUP, VK_SPACE}});
  vantor::sim::EndLoopAfterFrames(11);
  std::string error;
  session::ReplayOptions options{false, ""};
  options.until = 4;
  ASSERT_TRUE(session::StartReplay(Path(), options, error)) << error;
  const std::string again = (Dir() / "again.vrec").string();
  ASSERT_TRUE(session::StartRecording(again, error)) << error;
  Game played;
  played.changedFrom = 6;  // no longer compared, so no difference is reported
  played.Hook();
  EXPECT_EQ(RunEntry(), 0);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  EXPECT_FALSE(session::ReplayingUnpaced()) << "live frames are paced again";
  session::StopSession();
  EXPECT_TRUE(outcome.tookOver);
  EXPECT_FALSE(outcome.failed) << outcome.message;
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(outcome.replayed, 4u);
  EXPECT_EQ(outcome.message, "4 frames replayed, all matched (4 presents); live input takes over from frame 5");
  EXPECT_EQ(played.frames, 10);
  EXPECT_EQ(played.spaceHeld, (std::vector<int>{3, 4, 7, 8}));

  session::Recording both;
  ASSERT_TRUE(session::ReadFile(again, both, error)) << error;
  EXPECT_EQ(both.header.width, original.header.width);
  EXPECT_EQ(both.header.redMask, original.header.redMask);
  ASSERT_EQ(both.frames.size(), 10u);
  for (std::size_t i = 0; i < 4; ++i) {
    const session::Frame& was = original.frames[i];
    const session::Frame& is = both.frames[i];
    EXPECT_EQ(is.startNanoseconds, was.startNanoseconds) << "frame " << i + 1;
    EXPECT_EQ(is.clock, was.clock) << "frame " << i + 1;
    EXPECT_EQ(is.hashes, was.hashes) << "frame " << i + 1;
    ASSERT_EQ(is.events.size(), was.events.size()) << "frame " << i + 1;
    for (std::size_t e = 0; e < is.events.size(); ++e) {
      EXPECT_EQ(is.events[e].message, was.events[e].message) << "frame " << i + 1;
      EXPECT_EQ(is.events[e].wParam, was.events[e].wParam) << "frame " << i + 1;
    }
  }
  const std::vector<std::pair<std::size_t, UINT>> liveEvents{{4, WM_KEYUP}, {6, WM_KEYDOWN}, {8, WM_KEYUP}};
  for (std::size_t i = 4; i < 10; ++i) {
    const session::Frame& frame = both.frames[i];
    const auto found = std::find_if(liveEvents.begin(), liveEvents.end(), [&](const auto& e) { return e.first == i; });
    ASSERT_EQ(frame.events.size(), found == liveEvents.end() ? 0u : 1u) << "frame " << i + 1;
    if (found != liveEvents.end()) {
      EXPECT_EQ(frame.events[0].message, found->second) << "frame " << i + 1;
    }
    EXPECT_GE(frame.startNanoseconds, both.frames[i - 1].startNanoseconds) << "frame " << i + 1;
    ASSERT_FALSE(frame.clock.empty());
    EXPECT_GE(frame.clock.front(), both.frames[i - 1].clock.back()) << "frame " << i + 1;
  }
  // The frames from 6 on are drawn otherwise than in the first recording.
  EXPECT_NE(both.frames[6].hashes, original.frames[6].hashes);

  // The new recording replays whole with the game as it was played.
  StartAfresh();
  vantor::sim::EndLoopAfterFrames(20);
  ASSERT_TRUE(session::StartReplay(again, session::ReplayOptions{false, ""}, error)) << error;
  Game replayed;
  replayed.changedFrom = 6;
  replayed.Hook();
  EXPECT_EQ(RunEntry(), 0);
  const session::ReplayOutcome second = session::CurrentReplay();
  session::StopSession();
  EXPECT_TRUE(second.finished) << second.message;
  EXPECT_EQ(second.replayed, 10u);
  EXPECT_EQ(replayed.spaceHeld, (std::vector<int>{3, 4, 7, 8}));
}

// A game that records itself: it starts a recording in `initialize` and stops it in frame 5, and
// notes in each frame what it is told about recording and replaying.
struct SelfRecordingGame {
  std::string path;
  bool started = false;
  bool stopped = false;
  int frames = 0;
  std::vector<bool> recording;     // IsRecording() in each frame
  std::vector<std::uint32_t> replayFrame;  // ReplayFrame() in each frame, 0 when not replayed
  std::vector<int> spaceHeld;

  void Hook() {
    SetGame(
        [this] {
          started = vantor::Session::StartRecording(path);
          Vantor.Initialize(0, 64, 48);
        },
        [this] {
          ++frames;
          recording.push_back(vantor::Session::IsRecording());
          replayFrame.push_back(vantor::Session::IsReplaying() ? vantor::Session::ReplayFrame() : 0);
          EXPECT_EQ(vantor::Session::IsReplaying(), vantor::Session::ReplayFrame() != 0);
          if (Vantor.GetKey(VK_SPACE) != 0) spaceHeld.push_back(frames);
          const std::int64_t time = vantor::detail::ClockNanoseconds();
          if (Vantor.LockBackBuffer()) {
            Vantor.ClearScreen();
            Vantor.FillRectangle(2, 2, 20, 20, static_cast<int>((time >> 10) & 0xFF),
                                 Vantor.GetKey(VK_SPACE) != 0 ? 255 : 0, 0);
            Vantor.UnlockBackBuffer();
          }
          Vantor.ViewUpdate();
          if (frames == 5) stopped = vantor::Session::StopRecording();
        });
  }
};

TEST_F(SessionTest, AGameRecordsItselfToAChosenFileAndTheRecordingReplays) {
  device_.Install({{3, WM_KEYDOWN, VK_SPACE}, {4, WM_KEYUP, VK_SPACE}, {6, WM_KEYDOWN, VK_SPACE}});
  vantor::sim::EndLoopAfterFrames(8);
  SelfRecordingGame recorded;
  recorded.path = (Dir() / "own.vrec").string();
  recorded.Hook();
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_TRUE(recorded.started);
  EXPECT_TRUE(recorded.stopped);
  EXPECT_EQ(recorded.frames, 8);
  // Still recording in frame 5, which is written whole; stopped from frame 6 on.
  EXPECT_EQ(recorded.recording, (std::vector<bool>{true, true, true, true, true, false, false, false}));
  EXPECT_EQ(recorded.replayFrame, std::vector<std::uint32_t>(8, 0));
  EXPECT_EQ(recorded.spaceHeld, (std::vector<int>{3, 6, 7, 8}));
  session::Recording made;
  std::string error;
  ASSERT_TRUE(session::ReadFile(recorded.path, made, error)) << error;
  ASSERT_EQ(made.frames.size(), 5u);
  EXPECT_EQ(made.frames[2].events.size(), 1u);
  EXPECT_EQ(made.frames[3].events.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(recorded.path + ".part"));
  session::StopSession();

  // Replayed, the same game starts its recording again: it is told so, and the file it replays
  // from is left as it is.
  std::ifstream before(recorded.path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(before), {}};
  StartAfresh();
  vantor::sim::EndLoopAfterFrames(20);
  ASSERT_TRUE(session::StartReplay(recorded.path, session::ReplayOptions{false, ""}, error)) << error;
  SelfRecordingGame replayed;
  replayed.path = recorded.path;
  replayed.Hook();
  EXPECT_EQ(RunEntry(), 0);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  session::StopSession();
  EXPECT_TRUE(outcome.finished) << outcome.message;
  EXPECT_EQ(outcome.replayed, 5u);
  EXPECT_TRUE(replayed.started);
  EXPECT_TRUE(replayed.stopped);
  EXPECT_EQ(replayed.recording, (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(replayed.replayFrame, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(replayed.spaceHeld, (std::vector<int>{3}));
  std::ifstream after(recorded.path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes);
  EXPECT_FALSE(vantor::Session::IsReplaying());
  EXPECT_EQ(vantor::Session::ReplayFrame(), 0u);
}

TEST_F(SessionTest, RecordingFromCodeSaysWhenItCannot) {
  EXPECT_FALSE(vantor::Session::StopRecording()) << "no recording runs";
  EXPECT_FALSE(vantor::Session::IsRecording());
  EXPECT_FALSE(vantor::Session::StartRecording((Dir() / "no such folder" / "a.vrec").string()));
  EXPECT_FALSE(vantor::Session::IsRecording());
  ASSERT_TRUE(vantor::Session::StartRecording(Path()));
  EXPECT_TRUE(vantor::Session::IsRecording());
  EXPECT_FALSE(vantor::Session::StartRecording((Dir() / "second.vrec").string())) << "one recording at a time";
  EXPECT_FALSE(std::filesystem::exists(Dir() / "second.vrec.part"));
  EXPECT_TRUE(vantor::Session::StopRecording());
  EXPECT_FALSE(vantor::Session::IsRecording());
  EXPECT_FALSE(vantor::Session::StopRecording()) << "already asked to stop";
  EXPECT_FALSE(vantor::Session::StartRecording((Dir() / "third.vrec").string()))
      << "the recording before has not finished its frame";
  // The program's end finishes the recording that was asked to stop.
  session::StopSession();
  EXPECT_TRUE(std::filesystem::exists(Path()));
}

// A game whose pad is scripted from inside it: in each frame listed, the pad does something
// that arrives before the next frame. It draws the south button and the left stick.
struct PadGame {
  std::map<int, std::function<void()>> script;
  int frames = 0;
  std::vector<int> southPressed;  // frames in which the south button went down
  std::vector<float> stick;       // the left stick across, in every frame

  void Hook() {
    SetGame([] { Vantor.Initialize(0, 64, 48); },
            [this] {
              ++frames;
              if (Vantor.GetPadButtonPressed(0, PAD_SOUTH)) southPressed.push_back(frames);
              stick.push_back(Vantor.GetPadAxis(0, PAD_LEFT_X));
              if (Vantor.LockBackBuffer()) {
                Vantor.ClearScreen();
                if (Vantor.GetPadButton(0, PAD_SOUTH)) Vantor.FillRectangle(2, 2, 10, 10, 255, 0, 0);
                const int x = 30 + static_cast<int>(Vantor.GetPadAxis(0, PAD_LEFT_X) * 20);
                Vantor.FillRectangle(x, 30, x + 3, 33, 0, 255, 0);
                Vantor.UnlockBackBuffer();
              }
              Vantor.ViewUpdate();
              if (auto found = script.find(frames); found != script.end()) found->second();
            });
  }
};

TEST_F(SessionTest, PadInputIsRecordedAndReplayedLikeKeys) {
  PadGame recorded;
  recorded.script = {{1, [] { vantor::sim::ConnectPad(0); }},
                     {2, [] { vantor::sim::SetPadButton(0, PAD_SOUTH, true); }},
                     {3, [] { vantor::sim::SetPadAxis(0, PAD_LEFT_X, -32768); }},
                     {4, [] { vantor::sim::SetPadButton(0, PAD_SOUTH, false); }},
                     {5, [] { vantor::sim::SetPadAxis(0, PAD_LEFT_X, 16384); }}};
  vantor::sim::EndLoopAfterFrames(7);
  ASSERT_TRUE(session::StartRecording(Path()));
  recorded.Hook();
  EXPECT_EQ(RunEntry(), 0);
  session::StopSession();
  EXPECT_EQ(recorded.southPressed, (std::vector<int>{3}));
  const std::vector<float> expectedStick{0.0f, 0.0f, 0.0f, -1.0f, -1.0f, 16384 / 32767.0f, 16384 / 32767.0f};
  EXPECT_EQ(recorded.stick, expectedStick);

  // The replayed game's own pad does something else; the recording's input wins.
  StartAfresh();
  PadGame replayed;
  replayed.script = {{1, [] {
                        vantor::sim::ConnectPad(0);
                        vantor::sim::SetPadButton(0, PAD_SOUTH, true);
                      }}};
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
  replayed.Hook();
  EXPECT_EQ(RunEntry(), 0);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  session::StopSession();
  EXPECT_TRUE(outcome.finished) << outcome.message;
  EXPECT_EQ(replayed.southPressed, recorded.southPressed);
  EXPECT_EQ(replayed.stick, expectedStick);
}

// The player's full screen (Alt+Enter) and maximise happen in the driver, outside the game's
// calls: the recording keeps them, and the replay puts the window the same way, so a game that
// draws by its window's mode replays. The game's own calls are made again by the replayed game.
TEST_F(SessionTest, PadsAndThePlayersWindowModesReplayToTheSameFrames) {
  const auto players = [](platform::WindowMode mode, bool on) {
    return [mode, on] { platform::FindDriver("sim")->window->setWindowMode(Vantor.window, mode, on); };
  };
  std::vector<bool> fullScreen;  // IsWindowFullScreen() in each frame
  // The game draws its pad's button, and its window's mode in a corner.
  const auto hook = [&fullScreen](PadGame& game) {
    SetGame([] { Vantor.Initialize(0, 64, 48); },
            [&game, &fullScreen] {
              ++game.frames;
              fullScreen.push_back(Vantor.IsWindowFullScreen());
              if (Vantor.LockBackBuffer()) {
                Vantor.ClearScreen();
                if (Vantor.GetPadButton(0, PAD_SOUTH)) Vantor.FillRectangle(2, 2, 10, 10, 255, 0, 0);
                if (Vantor.IsWindowFullScreen()) Vantor.FillRectangle(50, 2, 60, 10, 0, 0, 255);
                Vantor.UnlockBackBuffer();
              }
              Vantor.ViewUpdate();
              if (auto found = game.script.find(game.frames); found != game.script.end()) found->second();
            });
  };
  PadGame recorded;
  recorded.script = {{1, [] { vantor::sim::ConnectPad(0); }},
                     {2, [] { Vantor.SetResizable(true); }},
                     {3, [] { vantor::sim::SetPadButton(0, PAD_SOUTH, true); }},
                     {4, players(platform::WindowMode::kFullScreen, true)},
                     {5, [] { vantor::sim::SetPadButton(0, PAD_SOUTH, false); }},
                     {6, players(platform::WindowMode::kFullScreen, false)},
                     {7, [] { Vantor.SetWindowFullScreen(true); }}};
  vantor::sim::EndLoopAfterFrames(9);
  ASSERT_TRUE(session::StartRecording(Path()));
  hook(recorded);
  EXPECT_EQ(RunEntry(), 0);
  session::StopSession();
  const std::vector<bool> expected{false, false, false, false, true, true, false, true, true};
  ASSERT_EQ(fullScreen, expected);
  session::Recording recording;
  std::string error;
  ASSERT_TRUE(session::ReadFile(Path(), recording, error)) << error;
  std::vector<std::pair<std::size_t, std::int64_t>> modeEvents;  // frame, on
  for (std::size_t i = 0; i < recording.frames.size(); ++i) {
    for (const session::Event& event : recording.frames[i].events) {
      if (event.message != session::kWindowModeMessage) continue;
      EXPECT_EQ(event.wParam, static_cast<std::uint64_t>(platform::WindowMode::kFullScreen));
      modeEvents.emplace_back(i + 1, event.lParam);
    }
  }
  // The player's two changes only; the game's own calls are not the player's.
  EXPECT_EQ(modeEvents, (std::vector<std::pair<std::size_t, std::int64_t>>{{5, 1}, {7, 0}}));

  StartAfresh();
  fullScreen.clear();
  PadGame replayed;
  replayed.script = {{2, [] { Vantor.SetResizable(true); }}, {7, [] { Vantor.SetWindowFullScreen(true); }}};
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
  hook(replayed);
  EXPECT_EQ(RunEntry(), 0);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  session::StopSession();
  EXPECT_TRUE(outcome.finished) << outcome.message;
  EXPECT_EQ(outcome.message, "9 frames replayed, all matched (9 presents)");
  EXPECT_EQ(fullScreen, expected);
  EXPECT_TRUE(vantor::sim::WindowModeAsked(platform::WindowMode::kResizable));
}

TEST_F(SessionTest, ASessionThatPresentsNothingStillSaysWhatMadeItAndReplays) {
  Game recorded;
  recorded.present = false;
  const session::Recording recording = Record(recorded, 4);
  EXPECT_EQ(recording.header.libraryVersion, session::LibraryVersion());
  EXPECT_EQ(recording.header.width, 0);
  ASSERT_EQ(recording.frames.size(), 4u);
  EXPECT_TRUE(recording.frames[0].hashes.empty());
  Game replayed;
  replayed.present = false;
  EXPECT_EQ(Replay(replayed), 0);
  EXPECT_TRUE(outcome_.finished) << outcome_.message;
}

TEST_F(SessionTest, ClosingTheWindowStillWorksWhileReplaying) {
  Game recorded;
  Record(recorded, 8);
  StartAfresh();
  device_.Install({{4, WM_CLOSE, 0}});
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
  Game replayed;
  replayed.Hook();
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_GT(replayed.frames, 0);
  EXPECT_LT(replayed.frames, 8);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  EXPECT_FALSE(outcome.finished);
  EXPECT_FALSE(outcome.failed) << "the end is reported when the program ends";
  EXPECT_EQ(outcome.replayed, static_cast<std::size_t>(replayed.frames));
}

struct Divergence {
  const char* name;
  void (*change)(Game& game);
  const char* line;
};

const Divergence kDivergences[] = {
    {"a pixel from frame 5", [](Game& g) { g.changedFrom = 5; }, "frame 5 differs from the recording"},
    {"more clock readings", [](Game& g) { g.clockReads = 3; }, "frame 1 differs from the recording: the clock was "
                                                               "read more than the 4 times recorded"},
    {"fewer clock readings", [](Game& g) { g.clockReads = 1; }, "frame 1 differs from the recording: the clock was "
                                                                "read 3 times, the recording has 4"},
    {"an extra present in frame 6", [](Game& g) { g.extraPresentAt = 6; },
     "frame 6 differs from the recording: it presents more than the 1 times recorded"},
};

class SessionDivergence : public SessionTest, public ::testing::WithParamInterface<Divergence> {};

TEST_P(SessionDivergence, EndsTheReplayAtItsFrame) {
  Game recorded;
  Record(recorded, 8);
  Game changed;
  GetParam().change(changed);
  EXPECT_EQ(Replay(changed), session::kReplayFailed);
  EXPECT_TRUE(outcome_.failed);
  EXPECT_FALSE(outcome_.finished);
  EXPECT_EQ(outcome_.message.rfind(GetParam().line, 0), 0u) << outcome_.message;
}

INSTANTIATE_TEST_SUITE_P(Games, SessionDivergence, ::testing::ValuesIn(kDivergences), [](const auto& test) {
  std::string name = test.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST_F(SessionTest, TheFrameThatDiffersIsWrittenAsAPicture) {
  Game recorded;
  Record(recorded, 8);
  StartAfresh();
  const std::string picture = (Dir() / "diff.png").string();
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, picture}, error)) << error;
  Game changed;
  changed.changedFrom = 2;
  changed.Hook();
  EXPECT_EQ(RunEntry(), session::kReplayFailed);
  const std::string png = ReadFile("diff.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x40\0\0\0\x30", 8)) << "64 x 48";
  // 48 rows of a filter byte and 64 RGB pixels, stored in one block, after the zlib header.
  const std::size_t raw = 48 * (1 + 64 * 3);
  EXPECT_EQ(png.size(), 8 + (12 + 13) + (12 + 2 + 5 + raw + 4) + 12);
  EXPECT_NE(session::CurrentReplay().message.find(picture), std::string::npos);
}

struct Refused {
  const char* name;
  session::Header header;
  const char* reason;
};

class SessionRefusal : public SessionTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(SessionRefusal, SaysWhyBeforeTheGameStarts) {
  session::Recording recording;
  recording.header = GetParam().header;
  recording.frames.resize(1);
  const std::vector<std::uint8_t> bytes = session::Encode(recording);
  std::FILE* file = std::fopen(Path().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  const auto pumpBefore = platform::ActiveDriver().window->pumpEvents;
  std::string error;
  EXPECT_FALSE(session::StartReplay(Path(), session::ReplayOptions{}, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(platform::ActiveDriver().window->pumpEvents, pumpBefore) << "a refused replay wraps nothing";
}

const Refused kRefused[] = {
    {"another library version", session::Header{"0.0.1", 64, 48, 0xF800, 0x07E0, 0x001F},
     "recorded with Vantor 0.0.1, this is Vantor"},
    {"another layout", session::Header{session::LibraryVersion(), 64, 48, 0x7C00, 0x03E0, 0x001F},
     "recorded on a 5-5-5 display, this display is 5-6-5"},
};

INSTANTIATE_TEST_SUITE_P(Headers, SessionRefusal, ::testing::ValuesIn(kRefused), [](const auto& test) {
  std::string name = test.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST_F(SessionTest, AFrameOfAnotherSizeIsAMismatch) {
  Game recorded;
  Record(recorded, 3);
  StartAfresh();
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
  SetGame([] { Vantor.Initialize(0, 80, 48); }, [] { Vantor.ViewUpdate(); });
  EXPECT_EQ(RunEntry(), session::kReplayFailed);
  EXPECT_EQ(session::CurrentReplay().message,
            "the recording was made with a frame of 64 x 48, this run presents 80 x 48");
}

using SessionDeathTest = SessionTest;

// A game that ends before the recording's last frame fails the replay when the program ends.
TEST_F(SessionDeathTest, AGameThatEndsEarlyEndsTheReplayWithItsCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Game recorded;
  Record(recorded, 8);
  StartAfresh();
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error)) << error;
  Game early;
  early.quitAt = 3;
  early.Hook();
  EXPECT_EXIT(
      {
        RunEntry();
        platform::ActiveDriver().shutdown();
      },
      ::testing::ExitedWithCode(session::kReplayFailed), "replay: the game ended in frame 4 of the recording's 8");
}


// Writes `recording` where the session test reads it.
void WriteRecording(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
}

struct EmptyRecording {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  const char* reason;
};

const EmptyRecording kEmptyRecordings[] = {
    {"no frames",
     [] {
       session::Recording none;
       none.header.libraryVersion = session::LibraryVersion();
       return session::Encode(none);
     },
     "the recording holds no frames (the session that made it ended before its first frame)"},
    {"a header alone",
     [] {
       std::vector<std::uint8_t> bytes;
       session::EncodeHeader(session::Header{session::LibraryVersion(), 64, 48, 0xF800, 0x07E0, 0x001F}, bytes);
       return bytes;
     },
     "the recording holds no whole frame (the session that made it was cut off in its first frame)"},
};

class SessionWithoutFrames : public SessionTest, public ::testing::WithParamInterface<EmptyRecording> {};

// A replay of nothing would never reach an end: it is refused before the game starts.
TEST_P(SessionWithoutFrames, IsRefusedBeforeTheGameStarts) {
  WriteRecording(Path(), GetParam().make());
  std::string error;
  EXPECT_FALSE(session::StartReplay(Path(), session::ReplayOptions{false, ""}, error));
  EXPECT_EQ(error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Files, SessionWithoutFrames, ::testing::ValuesIn(kEmptyRecordings),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::vector<std::uint8_t> bytes;
  if (file == nullptr) return bytes;
  int c = 0;
  while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(file);
  return bytes;
}

// What a session killed in its eighth frame leaves: seven whole frames and part of the eighth.
TEST_F(SessionTest, AKilledSessionsFileReplaysToItsLastWholeFrameThenSaysWhereItWasCut) {
  Game recorded;
  Record(recorded, 8);
  std::vector<std::uint8_t> bytes = FileBytes(Path());
  session::FrameReader reader;
  std::string error;
  ASSERT_TRUE(reader.Start(bytes, false, error));
  session::Frame frame;
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(reader.Next(frame, error)) << error;
  const std::size_t seventhEnds = reader.Offset();
  bytes.resize(seventhEnds + 5);
  WriteRecording(Path(), bytes);
  Game replayed;
  EXPECT_EQ(Replay(replayed), session::kReplayFailed);
  EXPECT_EQ(replayed.frames, 7);
  EXPECT_EQ(outcome_.message, "the recording is cut short after frame 7, at byte " + std::to_string(seventhEnds) +
                                  " (the session that made it did not finish); the 7 frames before matched (7 "
                                  "presents)");
}

struct ClockDamage {
  const char* name;
  void (*damage)(session::Recording& recording);
  const char* reason;
};

const ClockDamage kClockDamage[] = {
    {"a start that goes back",
     [](session::Recording& r) {
       for (std::size_t i = 4; i < r.frames.size(); ++i) r.frames[i].startNanoseconds -= 2'000'000'000;
     },
     "the recording is damaged in frame 5: its start goes back"},
    {"a start years ahead",
     [](session::Recording& r) {
       for (std::size_t i = 4; i < r.frames.size(); ++i) r.frames[i].startNanoseconds += 3'000'000'000'000'000'000;
     },
     "the recording is damaged in frame 5: its start jumps ahead 34722 days"},
    {"a clock that goes back",
     [](session::Recording& r) {
       for (std::size_t i = 2; i < r.frames.size(); ++i) {
         for (std::int64_t& reading : r.frames[i].clock) reading -= 5'000'000'000;
       }
     },
     "the recording is damaged in frame 3: the clock goes back"},
};

class SessionClockDamage : public SessionTest, public ::testing::WithParamInterface<ClockDamage> {};

TEST_P(SessionClockDamage, IsRefusedBeforeTheGameStarts) {
  Game recorded;
  session::Recording recording = Record(recorded, 8);
  GetParam().damage(recording);
  WriteRecording(Path(), session::Encode(recording));
  std::string error;
  EXPECT_FALSE(session::StartReplay(Path(), session::ReplayOptions{}, error));
  EXPECT_EQ(error.rfind(GetParam().reason, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Recordings, SessionClockDamage, ::testing::ValuesIn(kClockDamage), [](const auto& test) {
  std::string name = test.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// A device whose window is closed while the replay waits for frame 3's recorded start. The
// simulated driver counts each pump of an empty queue as a frame: the pump before frame 3 is its
// third, and only the paced wait's own pumps come after it before frame 3 runs; the close comes
// at the second of those.
struct CloseDuringWait {
  const platform::Driver* inner = nullptr;
  platform::Driver driver{};
  platform::WindowOps window{};
  bool closed = false;
  const int* gameFrames = nullptr;  // the replayed game's count of its frames

  static CloseDuringWait*& Current() {
    static CloseDuringWait* current = nullptr;
    return current;
  }
  static void Pump() {
    CloseDuringWait& self = *Current();
    // Only once the game has run its two frames: the pumps of the short waits before frame 2
    // (the replay catching up with the recorded pace on a busy machine) must not close it.
    if (!self.closed && *self.gameFrames == 2 && Vantor.window != nullptr) {
      self.closed = true;
      PostMessageA(Vantor.window, WM_CLOSE, 0, 0);
    }
    self.inner->window->pumpEvents();
  }
  void Install() {
    Current() = this;
    inner = &platform::ActiveDriver();
    driver = *inner;
    window = *inner->window;
    window.pumpEvents = &CloseDuringWait::Pump;
    driver.window = &window;
    platform::SetDriver(&driver);
  }
};

// Frame 3 starts 50 minutes after frame 2: the close ends the wait at once (a wait that read no
// events would outlast the test's time limit).
TEST_F(SessionTest, AClosedWindowEndsAPacedWaitAtOnce) {
  Game recorded;
  session::Recording recording = Record(recorded, 8);
  for (std::size_t i = 2; i < recording.frames.size(); ++i) recording.frames[i].startNanoseconds += 3'000'000'000'000;
  WriteRecording(Path(), session::Encode(recording));
  StartAfresh();
  Game replayed;
  CloseDuringWait device;
  device.gameFrames = &replayed.frames;
  device.Install();
  std::string error;
  ASSERT_TRUE(session::StartReplay(Path(), session::ReplayOptions{true, ""}, error)) << error;
  replayed.Hook();
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_EQ(replayed.frames, 2);
  EXPECT_TRUE(device.closed);
  const session::ReplayOutcome outcome = session::CurrentReplay();
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(outcome.replayed, 2u);
}

}  // namespace
