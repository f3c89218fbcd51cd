// Every platform call the library can make, failed in turn during one scripted game: start-up,
// frames with drawing and text, sounds, and the quit. Each failure must give what the library
// promises for it (the status, the report, or nothing at all when the result is not looked at),
// and the game must still end by its own quit, without a crash or a leak.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/status.h"
#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/types/platform_calls.h"
#include "platform/api/window_system.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::platform::kFallibleCalls;

constexpr int kFrames = 6;
// Far beyond kFrames: reached only when the game's own quit did not end the loop.
constexpr int kLastResortFrames = 200;

// How the scripted game runs: windowed or full screen, with its surfaces lost once on the way,
// or ended by the user closing its window instead of by the game's own quit.
enum class Script { kWindowed, kFullScreen, kLostSurfaces, kClosed };

// The result a failing call gives: FALSE or no handle for the window system and GDI, a failure
// code for the DirectDraw and DirectSound calls.
std::int32_t FailureOf(std::string_view call) {
  const bool com = call.find("::") != std::string_view::npos || call.rfind("Direct", 0) == 0;
  return com ? static_cast<std::int32_t>(0x80004005u) : 0;
}

// What one run of the scripted game ended with.
struct Outcome {
  int returned = -1;
  int frames = 0;
  std::int32_t status = 0;
  std::vector<std::string> boxes;  // the texts of every message box, in order
  int presents = 0;
  bool textInLastFrame = false;
  bool presentedLastFrame = false;
  int made = 0;  // how often the failed call was made
};

std::string Join(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += "[" + t.substr(0, 60) + "]";
  return out;
}

class FailingCallsTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::test::WavBuilder().Header().Format(1, 1, 22050, 8).Data(vantor::test::Counting(400)).Write("beep.wav");
  }

  // The game: a windowed start, a sound, then frames that clear, fill, draw text, play and stop
  // the sound and present; after kFrames frames it quits.
  Outcome Play(Script script, const std::string& failing, std::int32_t result, int times,
               const char* alsoFailing = nullptr, std::int32_t alsoResult = 0) {
    Vantor.CleanUp();
    vantor::detail::ResetEngine();
    vantor::sim::Reset();
    SoundX sound;
    int frame = 0;
    bool textDrawn = false;
    bool presentedLast = false;
    vantor::test::SetGame(
        [&] {
          Vantor.Initialize(script == Script::kFullScreen ? 1 : 0, 160, 120);
          sound.LoadWav("beep.wav");
        },
        [&] {
          ++frame;
          if (script == Script::kLostSurfaces && frame == 3) vantor::sim::LoseSurfaces();
          Vantor.LockBackBuffer();
          Vantor.ClearScreen();
          Vantor.FillRectangle(10, 10, 40, 40, 255, 255, 255);
          Vantor.UnlockBackBuffer();
          Vantor.SetColor(255, 255, 0);
          textDrawn = Vantor.DrawText(50, 50, "Frame") == 1;
          Vantor.PlaySound(sound, false, 0.5f, -0.25f);
          if (frame % 2 == 0) Vantor.StopSound(sound);
          Vantor.RewindSound(sound);
          vantor::sim::PullAudio(256);
          const std::size_t presentsBefore = vantor::sim::Presents().size();
          Vantor.ViewUpdate();
          presentedLast = vantor::sim::Presents().size() > presentsBefore;
          if (frame == kFrames) {
            if (script == Script::kClosed) {
              SendMessageA(Vantor.window, WM_CLOSE, 0, 0);
            } else {
              Vantor.Quit();
            }
          }
        });
    vantor::sim::EndLoopAfterFrames(kLastResortFrames);
    if (!failing.empty()) vantor::sim::FailCall(failing, result, times);
    if (alsoFailing != nullptr) vantor::sim::FailCall(alsoFailing, alsoResult, times);
    Outcome out;
    out.returned = WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW);
    out.frames = frame;
    out.status = Vantor.status;
    for (const auto& box : vantor::sim::MessageBoxes()) out.boxes.push_back(box.text);
    out.presents = static_cast<int>(vantor::sim::Presents().size());
    out.textInLastFrame = textDrawn;
    out.presentedLastFrame = presentedLast;
    if (!failing.empty()) out.made = vantor::sim::CallCount(failing);
    vantor::sim::ClearFailures();
    return out;
  }
};

constexpr std::int32_t kNoReport = -1;  // no report box at all
constexpr std::int32_t kNoBox = -2;     // no message box of any kind
constexpr std::int32_t kBufferLost = static_cast<std::int32_t>(0x88780096u);

struct CallCase {
  const char* call;
  Script script;               // a game in which the library makes this call
  std::int32_t status;         // the status after the game, with the call failing every time
  std::int32_t report;         // the status whose report is the first box, or kNoReport / kNoBox
  int frames;                  // frames the game ran, with the call failing every time
  bool recovers;               // failing once, the game's last frame drew its text and presented
  bool made = true;            // whether the library makes the call at all
  const char* alsoFailing = nullptr;  // a failure that brings the call about
  std::int32_t alsoResult = 0;
};

const Script W = Script::kWindowed;
const Script F = Script::kFullScreen;
const Script L = Script::kLostSurfaces;
const Script C = Script::kClosed;

// What each failure gives. A failed start stage stores its code and shows its report; with no
// window the game ends right after it (no frames), with one it runs until it quits. Failures
// whose results the library does not look at change nothing the game sees, or only what the
// call itself would have done (a copy not made, a text not drawn). Failing once, every run-time
// call recovers by the last frame.
const CallCase kCases[] = {
    {"RegisterClassA", W, INITCLASS_FAILED, INITCLASS_FAILED, 0, false},
    {"CreateWindowExA", W, INITWINTEMP_FAILED, INITWINTEMP_FAILED, 0, false},
    // Its result is not looked at; the window stays hidden, so it never has the foreground.
    {"ShowWindow", W, INIT_COMPLETE, kNoReport, kFrames, false},
    {"UpdateWindow", W, SHOWWIN_FAILED, SHOWWIN_FAILED, kFrames, false},
    // A window that cannot be destroyed still ends the game when it is closed.
    {"DestroyWindow", C, INIT_COMPLETE, kNoReport, kFrames, true},
    {"PeekMessageA", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"PostMessageA", W, INIT_COMPLETE, kNoReport, kFrames, true, false},
    // The lost-surface box and the lock report cannot be shown; the game goes on without them.
    {"MessageBoxA", L, LOCK_FAILED, kNoBox, kFrames, true},
    {"GetSystemMetrics", W, REQSIZE_FAILED, REQSIZE_FAILED, 0, false},
    {"GetDC", W, BPP_FAILED, BPP_FAILED, 0, false},
    {"GetDeviceCaps", W, BPP_FAILED, BPP_FAILED, 0, false},
    {"SetBkMode", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"SetTextColor", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"TextOutA", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"DirectDrawCreate", W, DDSTART_FAILED, DDSTART_FAILED, kFrames, false},
    {"IDirectDraw::SetCooperativeLevel", W, DDSETLEVEL_FAILED, DDSETLEVEL_FAILED, kFrames, false},
    {"IDirectDraw::SetDisplayMode", F, SETMODE_FAILED, SETMODE_FAILED, kFrames, false},
    {"IDirectDraw::CreateSurface", W, FRONTSURFACE_FAILED, FRONTSURFACE_FAILED, kFrames, true},
    {"IDirectDrawSurface::GetAttachedSurface", F, BACKSURFACE_FAILED, BACKSURFACE_FAILED, kFrames, false},
    {"IDirectDrawSurface::GetSurfaceDesc", W, BACKSURFACE_FAILED, BACKSURFACE_FAILED, kFrames, true},
    // Every frame's lock fails and is reported; the status stays at the lock's code.
    {"IDirectDrawSurface::Lock", W, LOCK_FAILED, LOCK_FAILED, kFrames, true},
    {"IDirectDrawSurface::Unlock", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectDrawSurface::BltFast", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectDrawSurface::Flip", F, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectDrawSurface::IsLost", F, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectDrawSurface::Restore", L, LOCK_FAILED, LOCK_FAILED, kFrames, true},
    // No context, no text: DrawText answers 0 and writes its log line.
    {"IDirectDrawSurface::GetDC", W, INIT_COMPLETE, kNoReport, kFrames, true},
    // A context never handed back costs the surface: it is made again before the next lock, and
    // later texts are skipped, so the locks keep working.
    {"IDirectDrawSurface::ReleaseDC", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"DirectSoundCreate", W, SOUNDINIT_FAILED, SOUNDINIT_FAILED, kFrames, true},
    {"IDirectSound::SetCooperativeLevel", W, SOUNDCOOP_FAILED, SOUNDCOOP_FAILED, kFrames, true},
    {"IDirectSound::CreateSoundBuffer", W, SOUNDCREATE_FAILED, SOUNDCREATE_FAILED, kFrames, true},
    // The fill goes on with a size of 0, which the lock refuses as a bad parameter.
    {"IDirectSoundBuffer::GetCaps", W, SOUNDPARAM_FAIL, SOUNDCAPS_FAILED, kFrames, true},
    {"IDirectSoundBuffer::GetFormat", W, INIT_COMPLETE, kNoReport, kFrames, true, false},
    // A result the fill does not tell apart: the status is left, and its report shown.
    {"IDirectSoundBuffer::Lock", W, INIT_COMPLETE, INIT_COMPLETE, kFrames, true},
    {"IDirectSoundBuffer::Unlock", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectSoundBuffer::Restore", W, SOUNDLOST_FAIL, SOUNDLOST_FAIL, kFrames, true, true,
     "IDirectSoundBuffer::Lock", kBufferLost},
    {"IDirectSoundBuffer::SetCurrentPosition", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectSoundBuffer::GetCurrentPosition", W, INIT_COMPLETE, kNoReport, kFrames, true, false},
    {"IDirectSoundBuffer::SetVolume", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectSoundBuffer::GetVolume", W, INIT_COMPLETE, kNoReport, kFrames, true, false},
    {"IDirectSoundBuffer::SetPan", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectSoundBuffer::GetPan", W, INIT_COMPLETE, kNoReport, kFrames, true, false},
    {"IDirectSoundBuffer::Play", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectSoundBuffer::Stop", W, INIT_COMPLETE, kNoReport, kFrames, true},
    {"IDirectSoundBuffer::GetStatus", W, INIT_COMPLETE, kNoReport, kFrames, true, false},
};

TEST(FailingCallsTable, NamesEveryFallibleCallOnce) {
  std::map<std::string, int> named;
  for (const CallCase& c : kCases) ++named[c.call];
  for (std::string_view call : kFallibleCalls) {
    EXPECT_EQ(named[std::string(call)], 1) << call;
  }
  EXPECT_EQ(named.size(), kFallibleCalls.size());
}

class FailingCallTest : public FailingCallsTest, public ::testing::WithParamInterface<CallCase> {};

// A start that left the game without a window or a display ends the program with exit code 1;
// every other run, a silent one included, ends with the code of its quit (0 here).
int ExitCodeAfter(std::int32_t report) {
  const bool startFailed = report >= 0 && report < INIT_COMPLETE;
  return startFailed || report == REQSIZE_FAILED || report == BPP_FAILED ? 1 : 0;
}

TEST_P(FailingCallTest, GivesWhatTheLibraryPromisesAndTheGameEnds) {
  const CallCase& c = GetParam();
  const std::int32_t result = FailureOf(c.call);
  const Outcome always = Play(c.script, c.call, result, vantor::sim::kAlways, c.alsoFailing, c.alsoResult);
  EXPECT_EQ(always.returned, ExitCodeAfter(c.report));
  EXPECT_EQ(always.status, c.status);
  EXPECT_EQ(always.frames, c.frames);
  if (c.report == kNoBox) {
    EXPECT_TRUE(always.boxes.empty()) << Join(always.boxes);
  } else if (c.report == kNoReport) {
    for (const auto& box : always.boxes) EXPECT_EQ(box.find("Unable to start Vantor."), std::string::npos) << box;
  } else {
    ASSERT_FALSE(always.boxes.empty());
    EXPECT_EQ(always.boxes[0], std::string("Unable to start Vantor.\n\n") + StatusCodeLine(c.report) + "\n\n" +
                                   StatusAdvice(c.report));
  }
  if (c.made) {
    EXPECT_GT(always.made, 0) << "the game never made the call, so failing it showed nothing";
  } else {
    EXPECT_EQ(always.made, 0) << "the library makes this call after all: give it its own row";
  }

  const Outcome once = Play(c.script, c.call, result, 1, c.alsoFailing, c.alsoResult);
  // A start stage that fails once and recovers within the start leaves a game that started.
  EXPECT_EQ(once.returned, c.recovers ? 0 : ExitCodeAfter(c.report));
  if (c.recovers) {
    EXPECT_EQ(once.frames, kFrames) << "ended by the game's own quit";
    EXPECT_TRUE(once.textInLastFrame) << "the text of the last frame was drawn";
    EXPECT_TRUE(once.presentedLastFrame) << "the last frame was presented";
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest, ::testing::ValuesIn(kCases), [](const auto& param) {
  std::string name = param.param.call;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

// The getters no part of the library calls, failed directly: the failure comes back as the
// call's result, nothing is written, and the next call works.
TEST_F(FailingCallsTest, GettersTheLibraryNeverCallsFailAndRecover) {
  IDirectSound* sound = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  DSBUFFERDESC description{36, 0, 100, 0, &format, GUID{}};
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(sound->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
  const HRESULT failure = static_cast<HRESULT>(0x80004005u);
  for (const char* call : {"IDirectSoundBuffer::GetFormat", "IDirectSoundBuffer::GetCurrentPosition",
                           "IDirectSoundBuffer::GetVolume", "IDirectSoundBuffer::GetPan",
                           "IDirectSoundBuffer::GetStatus"}) {
    SCOPED_TRACE(call);
    vantor::sim::FailCall(call, failure, 1);
    WAVEFORMATEX got{};
    DWORD a = 7, b = 7, status = 7;
    LONG value = 7;
    const std::string name = call;
    const auto invoke = [&] {
      if (name.ends_with("GetFormat")) return buffer->GetFormat(&got, sizeof got, &a);
      if (name.ends_with("GetCurrentPosition")) return buffer->GetCurrentPosition(&a, &b);
      if (name.ends_with("GetVolume")) return buffer->GetVolume(&value);
      if (name.ends_with("GetPan")) return buffer->GetPan(&value);
      return buffer->GetStatus(&status);
    };
    EXPECT_EQ(invoke(), failure);
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(status, 7u);
    EXPECT_EQ(invoke(), DS_OK);
  }
  vantor::sim::FailCall("PostMessageA", 0, 1);
  EXPECT_EQ(PostMessageA(nullptr, 0x0400, 0, 0), FALSE);
  EXPECT_EQ(PostMessageA(nullptr, 0x0400, 0, 0), TRUE);
  buffer->Release();
  sound->Release();
}

}  // namespace
