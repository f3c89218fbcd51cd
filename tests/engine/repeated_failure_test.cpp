// A platform call that starts failing in the middle of a game and never works again: the game
// keeps running its frames to its own quit, the failure is reported once (message boxes and
// debug log lines counted from the frame it began), and what can be worked around is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/status.h"
#include "engine/windx.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

constexpr int kFrames = 8;
constexpr int kFailingFrom = 3;  // the call fails from this frame on, every time
constexpr int kLastResortFrames = 200;

// kLostFullScreen: full screen, its surfaces lost in the frame the call starts failing.
enum class Script { kWindowed, kFullScreen, kLostFullScreen };

struct Seen {
  int frames = 0;
  int boxes = 0;     // message boxes shown from the first failing frame on
  int logLines = 0;  // debug log lines written from the first failing frame on
  bool presentedLast = false;
  bool textLast = false;
  int made = 0;      // calls made from the first failing frame on
};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class RepeatedFailureTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::test::WavBuilder().Header().Format(1, 1, 22050, 8).Data(vantor::test::Counting(400)).Write("beep.wav");
  }

  Seen Play(Script script, const std::string& call, std::int32_t result) {
    SoundX sound;
    int frame = 0;
    std::size_t boxesBefore = 0;
    int linesBefore = 0;
    int madeBefore = 0;
    Seen seen;
    vantor::test::SetGame(
        [&] {
          Vantor.Initialize(script == Script::kWindowed ? 0 : 1, 160, 120);
          sound.LoadWav("beep.wav");
        },
        [&] {
          ++frame;
          if (frame == kFailingFrom) {
            boxesBefore = vantor::sim::MessageBoxes().size();
            linesBefore = Lines(DebugText());
            madeBefore = vantor::sim::CallCount(call);
            vantor::sim::FailCall(call, result, vantor::sim::kAlways);
            if (script == Script::kLostFullScreen) vantor::sim::LoseSurfaces();
          }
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
    EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW), 0);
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
  int boxes;           // message boxes for the whole run of failures: 0 or 1, never one a frame
  int logLines;        // debug log lines for it, likewise
  bool presentedLast;  // the last frame still reached the screen
  bool textLast;       // the last frame's text was drawn
};

const Script W = Script::kWindowed;
const Script F = Script::kFullScreen;
const Script L = Script::kLostFullScreen;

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
};

std::int32_t FailureOf(std::string_view call) {
  const bool com = call.find("::") != std::string_view::npos;
  return com ? static_cast<std::int32_t>(0x80004005u) : 0;
}

class RepeatedCallTest : public RepeatedFailureTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedCallTest, GameRunsOnAndTheFailureIsReportedOnce) {
  const RepeatCase& c = GetParam();
  const Seen seen = Play(c.script, c.call, FailureOf(c.call));
  EXPECT_GT(seen.made, 0) << "the game never made the call once it failed, so failing it showed nothing";
  EXPECT_EQ(seen.frames, kFrames) << "ended by the game's own quit";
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
  const Script script = param.param.script;
  return name + (script == Script::kWindowed ? "_Windowed" : script == Script::kFullScreen ? "_FullScreen" : "_Lost");
});

// A lock that fails, works, and fails again is two runs of failures: each is reported.
TEST_F(RepeatedFailureTest, ALockThatWorksBetweenFailuresIsReportedAgain) {
  int frame = 0;
  vantor::test::SetGame([] { Vantor.Initialize(0, 160, 120); },
                        [&] {
                          ++frame;
                          if (frame == 2 || frame == 4) vantor::sim::FailCall("IDirectDrawSurface::Lock",
                                                                             static_cast<std::int32_t>(0x80004005u), 1);
                          Vantor.LockBackBuffer();
                          Vantor.UnlockBackBuffer();
                          Vantor.ViewUpdate();
                          if (frame == 5) Vantor.Quit();
                        });
  vantor::sim::EndLoopAfterFrames(kLastResortFrames);
  ASSERT_EQ(WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW), 0);
  int reports = 0;
  for (const auto& box : vantor::sim::MessageBoxes()) reports += box.text.starts_with("Unable to start Vantor.");
  EXPECT_EQ(reports, 2);
}

}  // namespace
