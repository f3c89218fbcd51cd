// A platform call that starts failing in the middle of a game and never works again: the game
// keeps running its frames to its own quit (or the player's close), the failure is reported once
// (message boxes and debug log lines counted from the frame it began), and what can be worked
// around is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/status.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

constexpr int kFrames = 8;
constexpr int kFailingFrom = 3;  // the call fails from this frame on, every time
constexpr int kLastResortFrames = 200;

// kLostFullScreen, kLostWindowed: the surfaces lost in the frame the call starts failing.
// kRefilled: windowed, the sound loaded anew every frame, so that its buffer is filled again (a
// game that changes its sounds as it plays). kClosed: windowed, the player closes the window in the
// frame the call starts failing. kFromStart: windowed, the call fails from before the start on,
// for the calls the library makes only while it starts.
enum class Script { kWindowed, kFullScreen, kLostFullScreen, kLostWindowed, kRefilled, kClosed, kFromStart };

struct Seen {
  int frames = 0;
  int boxes = 0;     // message boxes shown from the first failing frame (or the start) on
  int logLines = 0;  // debug log lines written from the first failing frame (or the start) on
  bool presentedLast = false;
  bool textLast = false;
  int made = 0;      // calls made from the first failing frame on
  int exitCode = -1;
};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class RepeatedFailureTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::test::WavBuilder().Header().Format(1, 1, 22050, 8).Data(vantor::test::Counting(400)).Write("beep.wav");
  }

  Seen Play(Script script, const std::string& call, std::int32_t result, const char* alsoFailing = nullptr,
            std::int32_t alsoResult = 0) {
    SoundX sound;
    int frame = 0;
    std::size_t boxesBefore = 0;
    int linesBefore = 0;
    int madeBefore = 0;
    Seen seen;
    const bool fullScreen = script == Script::kFullScreen || script == Script::kLostFullScreen;
    const auto startFailing = [&] {
      vantor::sim::FailCall(call, result, vantor::sim::kAlways);
      if (alsoFailing != nullptr) vantor::sim::FailCall(alsoFailing, alsoResult, vantor::sim::kAlways);
    };
    if (script == Script::kFromStart) startFailing();
    vantor::test::SetGame(
        [&] {
          Vantor.Initialize(fullScreen ? 1 : 0, 160, 120);
          sound.LoadWav("beep.wav");
        },
        [&] {
          ++frame;
          if (frame == kFailingFrom && script != Script::kFromStart) {
            boxesBefore = vantor::sim::MessageBoxes().size();
            linesBefore = Lines(DebugText());
            madeBefore = vantor::sim::CallCount(call);
            startFailing();
            if (script == Script::kLostFullScreen || script == Script::kLostWindowed) vantor::sim::LoseSurfaces();
            if (script == Script::kClosed) SendMessageA(Vantor.window, WM_CLOSE, 0, 0);
          }
          if (script == Script::kRefilled) sound.LoadWav("beep.wav");
          Vantor.LockBackBuffer();
          Vantor.ClearScreen();
          Vantor.FillRectangle(10, 10, 40, 40, 255, 255, 255);
          Vantor.UnlockBackBuffer();
          Vantor.SetColor(255, 255, 0);
          seen.textLast = Vantor.DrawText(50, 50, "Frame") == 1;
          Vantor.PlaySound(sound, false, 0.5f, -0.25f);
          if (frame % 2 == 0) Vantor.StopSound(sound);
          Vantor.RewindSound(sound);
          vantor::sim::PullAudio(256);
          const std::size_t presentsBefore = vantor::sim::Presents().size();
          Vantor.ViewUpdate();
          seen.presentedLast = vantor::sim::Presents().size() > presentsBefore;
          if (frame == kFrames) Vantor.Quit();
        });
    vantor::sim::EndLoopAfterFrames(kLastResortFrames);
    seen.exitCode = WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW);
    seen.frames = frame;
    seen.boxes = static_cast<int>(vantor::sim::MessageBoxes().size() - boxesBefore);
    seen.logLines = Lines(DebugText()) - linesBefore;
    seen.made = vantor::sim::CallCount(call) - madeBefore;
    vantor::sim::ClearFailures();
    return seen;
  }
};

struct RepeatCase {
  const char* call;
  Script script;
  int boxes;           // message boxes for the whole run of failures: one per kind at most, never one a frame
  int logLines;        // debug log lines for it, likewise
  bool presentedLast;  // the last frame still reached the screen
  bool textLast;       // the last frame's text was drawn
  int frames = kFrames;  // frames run: the game's own quit, or the frame the player closed it
  const char* alsoFailing = nullptr;  // a failure that brings the call about, failing as long
  std::int32_t alsoResult = 0;
  int exitCode = 0;  // 1: the start failed
};

const Script W = Script::kWindowed;
const Script F = Script::kFullScreen;
const Script L = Script::kLostFullScreen;
const Script LW = Script::kLostWindowed;
const Script R = Script::kRefilled;
const Script C = Script::kClosed;
const Script S = Script::kFromStart;
constexpr std::int32_t kBufferLost = static_cast<std::int32_t>(0x88780096u);
constexpr std::int32_t kFailed = static_cast<std::int32_t>(0x80004005u);

// The calls a running game makes every frame. A lock that keeps failing is reported (a box and
// its log line) when it starts; a surface that cannot be unlocked stays busy, so no context for
// its text (logged once) and no copy to the screen; a context that cannot be handed back is
// dropped with its surface, so the next frames lock, draw and show again, without their text.
const RepeatCase kRepeatCases[] = {
    {"IDirectDrawSurface::Lock", W, 1, 1, true, true},
    {"IDirectDrawSurface::Lock", F, 1, 1, true, true},
    {"IDirectDrawSurface::Unlock", W, 0, 1, false, false},
    {"IDirectDrawSurface::GetDC", W, 0, 1, true, false},
    {"IDirectDrawSurface::ReleaseDC", W, 0, 1, true, false},
    {"IDirectDrawSurface::ReleaseDC", F, 0, 1, true, false},
    {"IDirectDrawSurface::BltFast", W, 0, 0, false, true},
    {"IDirectDrawSurface::Flip", F, 0, 0, false, true},
    {"IDirectDrawSurface::IsLost", F, 0, 0, true, true},
    // Surfaces that stay lost: the lock's report and the text's log line, each once.
    {"IDirectDrawSurface::Restore", L, 1, 2, false, false},
    {"SetBkMode", W, 0, 0, true, true},
    {"SetTextColor", W, 0, 0, true, true},
    {"TextOutA", W, 0, 0, true, true},
    {"PeekMessageA", W, 0, 0, true, true},
    {"IDirectSoundBuffer::Play", W, 0, 0, true, true},
    {"IDirectSoundBuffer::Stop", W, 0, 0, true, true},
    {"IDirectSoundBuffer::SetCurrentPosition", W, 0, 0, true, true},
    {"IDirectSoundBuffer::SetVolume", W, 0, 0, true, true},
    {"IDirectSoundBuffer::SetPan", W, 0, 0, true, true},
    // Surfaces that stay lost while windowed: the lock's report and the lost-surface box, each
    // once; the later copies that meet them are one log line, beside the lock's and the text's.
    {"IDirectDrawSurface::Restore", LW, 2, 3, false, false},
    // Neither box can be shown while the surfaces stay lost: the frames go on, logged as above.
    {"MessageBoxA", LW, 0, 3, false, false, kFrames, "IDirectDrawSurface::Restore", kFailed},
    // A sound loaded anew every frame whose buffer cannot be locked (or stays lost however often
    // it is restored): reported when it starts, not at every fill.
    {"IDirectSoundBuffer::Lock", R, 1, 1, true, true},
    {"IDirectSoundBuffer::Restore", R, 1, 1, true, true, kFrames, "IDirectSoundBuffer::Lock", kBufferLost},
    // A buffer that will not be unlocked is made again (logged once), so later locks still work.
    {"IDirectSoundBuffer::Unlock", R, 0, 1, true, true},
    // Made only at the start, so counted from there: the six lines of a start that worked, or its
    // report. A window that cannot be shown never has the foreground, so no frame is presented (the
    // call's result cannot tell a failure); one that cannot be updated fails the start.
    {"ShowWindow", S, 0, 6, false, true},
    {"UpdateWindow", S, 1, 2, false, false, kFrames, nullptr, 0, 1},
    // The player's close ends the game in its frame even when the window will not go: logged once.
    {"DestroyWindow", C, 0, 1, true, true, kFailingFrom},
};

std::int32_t FailureOf(std::string_view call) {
  const bool com = call.find("::") != std::string_view::npos;
  return com ? kFailed : 0;
}

// Test-name endings, in the order of Script.
const char* const kScriptNames[] = {"_Windowed", "_FullScreen", "_Lost", "_LostWindowed",
                                    "_Refilled", "_Closed",     "_FromStart"};

class RepeatedCallTest : public RepeatedFailureTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedCallTest, GameRunsOnAndTheFailureIsReportedOnce) {
  const RepeatCase& c = GetParam();
  const Seen seen = Play(c.script, c.call, FailureOf(c.call), c.alsoFailing, c.alsoResult);
  EXPECT_GT(seen.made, 0) << "the game never made the call once it failed, so failing it showed nothing";
  EXPECT_EQ(seen.frames, c.frames);
  EXPECT_EQ(seen.exitCode, c.exitCode);
  EXPECT_EQ(seen.boxes, c.boxes);
  EXPECT_EQ(seen.logLines, c.logLines) << DebugText();
  EXPECT_EQ(seen.presentedLast, c.presentedLast);
  EXPECT_EQ(seen.textLast, c.textLast);
}

INSTANTIATE_TEST_SUITE_P(Calls, RepeatedCallTest, ::testing::ValuesIn(kRepeatCases), [](const auto& param) {
  std::string name = param.param.call;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name + kScriptNames[static_cast<int>(param.param.script)];
});

// A lock that fails, works, and fails again is two runs of failures: each is reported. The
// back buffer's lock, and the lock of a sound buffer filled every frame.
class LockBetweenFailuresTest : public RepeatedFailureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LockBetweenFailuresTest, ALockThatWorksBetweenFailuresIsReportedAgain) {
  const std::string call = GetParam();
  SoundX sound;
  int frame = 0;
  vantor::test::SetGame([] { Vantor.Initialize(0, 160, 120); },
                        [&] {
                          ++frame;
                          if (frame == 2 || frame == 4) vantor::sim::FailCall(call, kFailed, 1);
                          Vantor.LockBackBuffer();
                          Vantor.UnlockBackBuffer();
                          sound.LoadWav("beep.wav");
                          Vantor.PlaySound(sound, false);
                          Vantor.ViewUpdate();
                          if (frame == 5) Vantor.Quit();
                        });
  vantor::sim::EndLoopAfterFrames(kLastResortFrames);
  ASSERT_EQ(WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW), 0);
  int reports = 0;
  for (const auto& box : vantor::sim::MessageBoxes()) reports += box.text.starts_with("Unable to start Vantor.");
  EXPECT_EQ(reports, 2);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockBetweenFailuresTest,
                         ::testing::Values("IDirectDrawSurface::Lock", "IDirectSoundBuffer::Lock"),
                         [](const auto& param) { return std::string(param.param).find("Sound") != std::string::npos
                                                            ? std::string("SoundBuffer")
                                                            : std::string("BackBuffer"); });

// Windowed losses: two that a working restore mends (a box each, as for any single loss), then
// one that the restore cannot mend for three frames (a box, then one log line), mended in the
// fourth (no box: the same loss), and a new loss after it (its own box).
TEST_F(RepeatedFailureTest, TheLostSurfaceBoxIsShownOncePerLossThatCannotBeRestored) {
  const std::string kLostBox = "<WinDX::ViewUpdate> Error: Surface Lost";
  int frame = 0;
  std::vector<int> boxFrames;
  vantor::test::SetGame([] { Vantor.Initialize(0, 160, 120); },
                        [&] {
                          ++frame;
                          if (frame == 2 || frame == 3 || frame == 4 || frame == 8) vantor::sim::LoseSurfaces();
                          if (frame == 4) vantor::sim::FailCall("IDirectDrawSurface::Restore", kFailed);
                          if (frame == 7) vantor::sim::ClearFailures();
                          const std::size_t before = vantor::sim::MessageBoxes().size();
                          Vantor.ViewUpdate();
                          for (std::size_t i = before; i < vantor::sim::MessageBoxes().size(); ++i) {
                            if (vantor::sim::MessageBoxes()[i].text == kLostBox) boxFrames.push_back(frame);
                          }
                          if (frame == 9) Vantor.Quit();
                        });
  vantor::sim::EndLoopAfterFrames(kLastResortFrames);
  ASSERT_EQ(WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW), 0);
  EXPECT_EQ(boxFrames, (std::vector<int>{2, 3, 4, 8}));
  const std::string log = DebugText();
  const std::string kAgain =
      "WinDX::ViewUpdate: Surface Lost again: the surfaces could not be restored, and are tried again every frame.\n";
  const std::size_t first = log.find(kAgain);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(kAgain, first + 1), std::string::npos) << log;
  EXPECT_EQ(Lines(log.substr(first)), 1) << "the log line is the last one: the restored frames write none";
}

// A buffer that refused to be unlocked at one fill takes the next fill: the sound is heard again.
TEST_F(RepeatedFailureTest, ASoundBufferThatStayedLockedIsMadeAgainAndFilledAtTheNextPlay) {
  SoundX sound;
  int frame = 0;
  std::vector<std::int16_t> heard;
  vantor::test::SetGame(
      [&] {
        Vantor.Initialize(0, 160, 120);
        sound.LoadWav("beep.wav");
      },
      [&] {
        ++frame;
        if (frame == 1) vantor::sim::FailCall("IDirectSoundBuffer::Unlock", kFailed, 2);
        if (frame == 3) {
          Vantor.PlaySound(sound, false);
          heard = vantor::sim::PullAudio(8);
        }
        if (frame == 1) Vantor.PlaySound(sound, false);
        Vantor.ViewUpdate();
        if (frame == 3) Vantor.Quit();
      });
  vantor::sim::EndLoopAfterFrames(kLastResortFrames);
  ASSERT_EQ(WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW), 0);
  // The sound's first bytes 1, 2, 3, ... are 8-bit samples around 128, so (n - 128) × 256 at full
  // volume, played at twice their rate: every other frame lies halfway between two of them. Left
  // and right alike.
  const std::vector<std::int16_t> kFirstFrames = {-32512, -32512, -32384, -32384, -32256, -32256, -32128, -32128,
                                                  -32000, -32000, -31872, -31872, -31744, -31744, -31616, -31616};
  EXPECT_EQ(heard, kFirstFrames) << "the buffer stayed silent, or was not filled with the sound";
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 0u);
  EXPECT_NE(DebugText().find("WinDX::FillSoundBuffer: A sound buffer could not be unlocked; it was made again.\n"),
            std::string::npos);
}

}  // namespace
