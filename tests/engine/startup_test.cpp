// The start call on the simulated driver: the order of the stages and their status codes, where
// each failure stops the sequence, what the debug log holds afterwards, and a game that keeps
// running without sound.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "engine/engine_lifetime.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "platform/sim/sim.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "tests/engine/stage_trace.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"
#include "base/vector_level.h"
#include "engine/draw16.h"
#include "base/pixel_format.h"

namespace {

using vantor::sim::PixelLayout;
using vantor::test::StageTrace;

// Every debug line ends with a newline and two spaces, so the expected logs are plain
// concatenations and are compared as one whole string. An extra, missing or reordered line fails
// the test.
const std::string kStarted = "WindowsDX: Initialization started.\n  ";
// A complete start ends by naming the vector level in use; these tests hold it at SSE2, which
// every x86-64 processor runs, so the line is the same on every machine.
const std::string kFinished = "WindowsDX: Initialization finished OK.\n  WindowsDX: Vector kernels sse2.\n  ";
// The lines of a windowed start on a device without video memory. The back surface of a window is
// a separate surface and not part of a flip chain, hence the third line.
const std::string kWindowedLines =
    "WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n  "
    "WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n  "
    "WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n  ";
// The full-screen counterpart on a device with video memory; mixed cases spell out their own lines
// in the table of starts.
const std::string kFullScreenVideoLines =
    "WinDX:: Front Buffer is in video memory.\n  "
    "WinDX:: Back Buffer is in video memory.\n  "
    "WinDX:: Back Buffer is a valid flip (back) buffer.\n  ";

// Every test here starts with an engine that has an instance but has not been started, and with a
// trace that sees each platform call from then on.
class StartupTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Must be set before the start call, whose last log line names the level in use.
    vantor::detail::LimitVectorLevel(vantor::detail::VectorLevel::kSse2);
    Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
    // Installed last, because the trace copies whichever driver is active at that moment; platform
    // calls made earlier are not recorded.
    trace_.Install();
  }
  void TearDown() override {
    // The limit is set through a free function and not held by the fixture, so it is raised again
    // here; otherwise later tests in the same process would stay at SSE2.
    vantor::detail::LimitVectorLevel(vantor::detail::VectorLevel::kAvx512);
    SimTest::TearDown();
  }
  // GoogleTest builds a new fixture object for each test, so the recorded calls and the refusal
  // rules begin empty.
  StageTrace trace_;
};

// --- Complete starts ---------------------------------------------------------------------------

struct StartCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::int32_t fullscreen;
  PixelLayout layout;
  bool videoMemory;
  // The expected result of StatusSequence(): runs of equal statuses are folded into one, so calls
  // made at 0, 0, 2, 2, 4 give 0, 2, 4.
  std::vector<std::int32_t> statuses;
  std::string displayLines;
  // Blue has a mask here but no shift or bit count below, since both layouts keep it in the lowest
  // 5 bits.
  std::uint32_t red, green, blue;
  std::int32_t redShift, greenShift, redBits, greenBits;
};
// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of dumping the bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class CompleteStartTest : public StartupTest, public ::testing::WithParamInterface<StartCase> {};

// Sets up the simulated device first, then makes one start call and checks its three visible
// results: the path of statuses, the log and the engine's fields. The EXPECT checks let one run
// show every field that is off.
TEST_P(CompleteStartTest, RunsEveryStageInOrderAndEndsAtInitComplete) {
  const StartCase& c = GetParam();
  vantor::sim::SetPixelLayout(c.layout);
  vantor::sim::SetVideoMemory(c.videoMemory);

  EXPECT_TRUE(Vantor.Initialize(c.fullscreen, 640, 480));

  // The trace reads the status only when a platform call is made, and adds the final one itself. A
  // stage that makes no platform call would therefore be missing from the list, unless it is the
  // last.
  EXPECT_EQ(trace_.StatusSequence(), c.statuses);
  EXPECT_EQ(Vantor.status, INIT_COMPLETE);
  EXPECT_EQ(DebugText(), kStarted + c.displayLines + kFinished);
  EXPECT_TRUE(Vantor.soundReady);
  EXPECT_NE(Vantor.directSound, nullptr);
  EXPECT_NE(Vantor.frontSurface, nullptr);
  EXPECT_NE(Vantor.backSurface, nullptr);
  EXPECT_EQ(Vantor.active, 1);
  EXPECT_EQ(Vantor.fullscreen, c.fullscreen);
  EXPECT_EQ(Vantor.height, 480);
  EXPECT_EQ(Vantor.width, 640);
  // The engine keeps its masks as signed 32-bit values, while the table holds them unsigned. The
  // largest, 0xF800, fits either way, so the cast changes no value.
  EXPECT_EQ(displayFormat.redMask, static_cast<std::int32_t>(c.red));
  EXPECT_EQ(displayFormat.greenMask, static_cast<std::int32_t>(c.green));
  EXPECT_EQ(displayFormat.blueMask, static_cast<std::int32_t>(c.blue));
  EXPECT_EQ(displayFormat.redShift, c.redShift);
  EXPECT_EQ(displayFormat.greenShift, c.greenShift);
  EXPECT_EQ(displayFormat.blueShift, 0);
  EXPECT_EQ(displayFormat.redBits, c.redBits);
  EXPECT_EQ(displayFormat.greenBits, c.greenBits);
  EXPECT_EQ(displayFormat.blueBits, 5);
  // The routines are the 16-bit ones for both layouts; the difference between 565 and 555 lies in
  // displayFormat alone.
  EXPECT_EQ(Vantor.plotRoutine, &Plot16);
  EXPECT_EQ(Vantor.drawRoutine, &Draw16);
  EXPECT_EQ(Vantor.drawMaskedRoutine, &DrawMasked16);
  EXPECT_EQ(Vantor.drawAlphaRoutine, &DrawAlpha16);
  EXPECT_EQ(Vantor.drawAddRoutine, &DrawAdd16);
}

// The two sequences differ only in 14, which a full-screen start passes through and a windowed one
// skips.
const std::vector<std::int32_t> kWindowedSequence{0, 2, 4, 6, 8, 10, 12, 16, 18, 19};
const std::vector<std::int32_t> kFullScreenSequence{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19};

// The last two cases cross mode and memory: full screen without video memory, and a window with
// it. They show that the first two log lines follow the device and the third follows the mode,
// while the status sequence depends on the mode alone.
INSTANTIATE_TEST_SUITE_P(
    Modes, CompleteStartTest,
    ::testing::Values(
        StartCase{"Windowed565", 0, PixelLayout::k565, false, kWindowedSequence, kWindowedLines, 0xF800, 0x07E0,
                  0x001F, 11, 5, 5, 6},
        StartCase{"Windowed555", 0, PixelLayout::k555, false, kWindowedSequence, kWindowedLines, 0x7C00, 0x03E0,
                  0x001F, 10, 5, 5, 5},
        StartCase{"FullScreen565", 1, PixelLayout::k565, true, kFullScreenSequence, kFullScreenVideoLines, 0xF800,
                  0x07E0, 0x001F, 11, 5, 5, 6},
        StartCase{"FullScreen555", 1, PixelLayout::k555, true, kFullScreenSequence, kFullScreenVideoLines, 0x7C00,
                  0x03E0, 0x001F, 10, 5, 5, 5},
        StartCase{"FullScreenSystemMemory", 1, PixelLayout::k565, false, kFullScreenSequence,
                  "WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n  WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n  "
                  "WinDX:: Back Buffer is a valid flip (back) buffer.\n  ",
                  0xF800, 0x07E0, 0x001F, 11, 5, 5, 6},
        StartCase{"WindowedVideoMemory", 0, PixelLayout::k565, true, kWindowedSequence,
                  "WinDX:: Front Buffer is in video memory.\n  WinDX:: Back Buffer is in video memory.\n  "
                  "WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n  ",
                  0xF800, 0x07E0, 0x001F, 11, 5, 5, 6}),
    [](const auto& param) { return std::string(param.param.name); });

// The value 2 is stored as given, yet no display mode is set and the sequence is the windowed one.
// Code that tests the field must compare it with 1 and not with zero.
TEST_F(StartupTest, AnyFullscreenValueOtherThanOneAsksForAWindow) {
  EXPECT_TRUE(Vantor.Initialize(2, 640, 480));
  EXPECT_EQ(Vantor.fullscreen, 2);
  EXPECT_EQ(trace_.Count("IDirectDraw::SetDisplayMode"), 0);
  EXPECT_EQ(trace_.StatusSequence(), kWindowedSequence);
}

// Both characters are queued before the start call, so an empty queue afterwards shows that the
// call clears it. GetChar() then returns 0, its answer for an empty queue.
TEST_F(StartupTest, CharactersTypedDuringStartAreDropped) {
  Vantor.AddChar('x');
  Vantor.AddChar('y');
  ASSERT_TRUE(Vantor.Initialize(0, 320, 200));
  EXPECT_EQ(Vantor.charCount, 0);
  EXPECT_EQ(Vantor.GetChar(), 0);
}

// --- Failing stages ----------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  std::int32_t fullscreen;
  // The name under which the driver reports the call. It is matched as whole text, so a misspelt
  // name would refuse nothing and the start would succeed.
  const char* call;
  int skip;  // calls of that name that succeed first
  // Refusals in a row. Surface requests need two, because a refused first request may be followed
  // by a second one without video memory.
  int times;
  // What the refused call returns: 0 for the window system calls, a negative code for the DirectX
  // ones.
  std::int32_t result;
  std::int32_t expectedStatus;
  const char* firstCallNotMade;  // the next stage group's first call, which must not happen
  bool displayComplete;          // the display lines are in the log
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StageFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

// Refuses one stage and checks that the start returns false with that stage's code, goes no
// further and leaves sound off. Each case uses exactly one of the two ways to refuse a call.
TEST_P(StageFailureTest, StoresItsCodeAndStopsTheSequence) {
  const FailureCase& c = GetParam();
  // The simulated driver refuses the next calls of a name; the trace can let some through first.
  if (c.skip == 0) {
    // The trace holds no rule in this branch, so it records the call and passes the decision on to
    // the simulated driver. Count() therefore works the same in both branches.
    vantor::sim::FailCall(c.call, c.result, c.times);
  } else {
    // With skip 1 and times 1 the first CreateWindowExA succeeds and the second is refused, which
    // separates the main window from the temporary one.
    trace_.Refuse(c.call, c.skip, c.times, c.result);
  }

  EXPECT_FALSE(Vantor.Initialize(c.fullscreen, 640, 480));

  EXPECT_EQ(Vantor.status, c.expectedStatus);
  // Null for the last sound call, after which there is no later call to look for.
  if (c.firstCallNotMade != nullptr) {
    // This works only with a call that no earlier stage makes. The main window case therefore
    // names ShowWindow, as CreateWindowExA has already been called for the temporary window.
    EXPECT_EQ(trace_.Count(c.firstCallNotMade), 0) << c.firstCallNotMade;
  }
  // The test never gives the device video memory, so both modes log the two NOT IN VIDEO MEMORY
  // lines and differ only in the flip line.
  const std::string lines = c.fullscreen == 1 ? "WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n  "
                                                "WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n  "
                                                "WinDX:: Back Buffer is a valid flip (back) buffer.\n  "
                                              : kWindowedLines;
  // The display lines are written before the sound stages, so they are expected in the two sound
  // cases and in no other.
  EXPECT_EQ(DebugText(), kStarted + (c.displayComplete ? lines : std::string()))
      << "no line of its own on failure, and never the finished line";
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty()) << "the program entry reports, not the start call";
  EXPECT_FALSE(Vantor.soundReady);
}

// The top bit is set, so the value is negative as a signed 32-bit number, which is how DirectX
// results mark failure.
constexpr std::int32_t kRefused = static_cast<std::int32_t>(0x80004005u);

// The cases follow the order of the start. For WindowedBackSurface, requests 1 and 2 go to the
// simulated driver, which refuses the first and grants the second; requests 3 and 4 then meet the
// rule and are refused.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageFailureTest,
    ::testing::Values(
        FailureCase{"RegisterClass", 0, "RegisterClassA", 0, 1, 0, INITCLASS_FAILED, "CreateWindowExA", false},
        FailureCase{"TemporaryWindow", 0, "CreateWindowExA", 0, 1, 0, INITWINTEMP_FAILED, "ShowWindow", false},
        FailureCase{"MainWindow", 0, "CreateWindowExA", 1, 1, 0, INITWINREAL_FAILED, "ShowWindow", false},
        FailureCase{"UpdateWindow", 0, "UpdateWindow", 0, 1, 0, SHOWWIN_FAILED, "DirectDrawCreate", false},
        FailureCase{"DirectDrawCreate", 0, "DirectDrawCreate", 0, 1, kRefused, DDSTART_FAILED,
                    "IDirectDraw::SetCooperativeLevel", false},
        FailureCase{"CooperativeLevel", 1, "IDirectDraw::SetCooperativeLevel", 0, 1, kRefused, DDSETLEVEL_FAILED,
                    "IDirectDraw::SetDisplayMode", false},
        FailureCase{"DisplayMode", 1, "IDirectDraw::SetDisplayMode", 0, 1, kRefused, SETMODE_FAILED,
                    "IDirectDraw::CreateSurface", false},
        FailureCase{"FullScreenPrimary", 1, "IDirectDraw::CreateSurface", 0, 2, kRefused, FRONTSURFACE_FAILED,
                    "IDirectDrawSurface::GetAttachedSurface", false},
        FailureCase{"WindowedPrimary", 0, "IDirectDraw::CreateSurface", 0, 2, kRefused, FRONTSURFACE_FAILED,
                    "IDirectDrawSurface::GetSurfaceDesc", false},
        FailureCase{"AttachedBackBuffer", 1, "IDirectDrawSurface::GetAttachedSurface", 0, 1, kRefused,
                    BACKSURFACE_FAILED, "IDirectDrawSurface::GetSurfaceDesc", false},
        // Windowed without video memory, the primary takes two requests; the back surface comes third.
        FailureCase{"WindowedBackSurface", 0, "IDirectDraw::CreateSurface", 2, 2, kRefused, BACKSURFACE_FAILED,
                    "IDirectDrawSurface::GetSurfaceDesc", false},
        FailureCase{"SoundCreate", 0, "DirectSoundCreate", 0, 1, kRefused, SOUNDINIT_FAILED,
                    "IDirectSound::SetCooperativeLevel", true},
        FailureCase{"SoundCooperativeLevel", 1, "IDirectSound::SetCooperativeLevel", 0, 1, kRefused,
                    SOUNDCOOP_FAILED, nullptr, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Covers the cooperative level in a window, where the table above has it in full screen, and looks
// at what remains: the window and the DirectDraw object stay, so whoever handles the failure still
// has them to release.
TEST_F(StartupTest, DisplayStageFailureLeavesTheWindowAndStartsNoSound) {
  trace_.Refuse("IDirectDraw::SetCooperativeLevel", 0, 1, kRefused);
  EXPECT_FALSE(Vantor.Initialize(0, 640, 480));
  EXPECT_EQ(Vantor.status, DDSETLEVEL_FAILED);
  EXPECT_NE(vantor::platform::FindWindowInfo(Vantor.window), nullptr) << "nothing made before is undone";
  EXPECT_NE(Vantor.directDraw, nullptr);
  EXPECT_EQ(trace_.Count("DirectSoundCreate"), 0);
}

TEST_F(StartupTest, WindowedPrimaryRetriesWithoutVideoMemoryAndLogsNothingForIt) {
  // The device has no video memory: the first request is refused, the second is granted.
  ASSERT_TRUE(Vantor.Initialize(0, 640, 480));
  // Two requests for the primary, the refused one and the granted one, and one for the back
  // surface.
  EXPECT_EQ(trace_.Count("IDirectDraw::CreateSurface"), 3);
  EXPECT_EQ(DebugText(), kStarted + kWindowedLines + kFinished);
}

// A failure in the last stage undoes only the sound object. The surfaces and the active flag stay,
// which is what lets a game run on without sound.
TEST_F(StartupTest, RefusedCooperativeLevelForSoundReleasesTheSoundObject) {
  trace_.Refuse("IDirectSound::SetCooperativeLevel", 0, 1, kRefused);
  EXPECT_FALSE(Vantor.Initialize(0, 640, 480));
  EXPECT_EQ(Vantor.status, SOUNDCOOP_FAILED);
  EXPECT_EQ(trace_.Count("DirectSoundCreate"), 1);
  EXPECT_EQ(Vantor.directSound, nullptr) << "released, and not left dangling";
  EXPECT_FALSE(Vantor.soundReady);
  EXPECT_NE(Vantor.backSurface, nullptr) << "the display stays set up";
  EXPECT_EQ(Vantor.active, 1);
}

// Runs all six pairs of depth and mode in one test. The depth is checked so early that the log
// holds only the first line and no window, display or sound call has been made.
TEST_F(StartupTest, DepthOtherThanSixteenFailsBeforeAnyWindowInEitherMode) {
  for (const int depth : {24, 32, 8}) {
    for (const std::int32_t fullscreen : {0, 1}) {
      vantor::sim::Install();  // a fresh driver and window system for each case
      // Clears what the previous case left in the engine, such as its status and depth. The
      // instance has to be set again after it.
      vantor::detail::ResetEngine();
      Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
      // A trace of its own for each case, so that the counts below start at zero. It is installed
      // after the fresh driver, since it wraps the one active at that time.
      StageTrace trace;
      trace.Install();
      // Comes after the fresh window system is in place, since a depth set earlier would belong to
      // the one replaced.
      vantor::sim::SetScreen(1024, 768, depth);
      EXPECT_FALSE(Vantor.Initialize(fullscreen, 640, 480));
      EXPECT_EQ(Vantor.status, BPP_FAILED) << depth << " bits, fullscreen " << fullscreen;
      // The depth found is stored even though it is refused.
      EXPECT_EQ(Vantor.depth, depth);
      EXPECT_EQ(trace.Count("CreateWindowExA"), 0);
      EXPECT_EQ(trace.Count("DirectDrawCreate"), 0);
      EXPECT_EQ(trace.Count("DirectSoundCreate"), 0);
      EXPECT_EQ(Vantor.window, nullptr);
      EXPECT_EQ(DebugText(), kStarted);
    }
  }
}

// --- Through the program entry -----------------------------------------------------------------

struct SoundFailureCase {
  const char* name;
  const char* call;
  std::int32_t status;
  // Looked for in the message box and compared exactly in the log, where it follows the word
  // Vantor; its punctuation must match the engine's text.
  const char* codeLine;
};
void PrintTo(const SoundFailureCase& c, std::ostream* os) { *os << c.name; }

class SoundFailureTest : public StartupTest, public ::testing::WithParamInterface<SoundFailureCase> {};

// Runs the whole program: the first callback starts the engine and ignores the result, the second
// runs once per frame and counts the frames that could be drawn and shown.
TEST_P(SoundFailureTest, IsReportedOnceAndTheGameRunsWithTheDisplay) {
  const SoundFailureCase& c = GetParam();
  vantor::sim::FailCall(c.call, kRefused);
  int framesWithDisplay = 0;
  vantor::test::SetGame([] { Vantor.Initialize(0, 320, 200); },
                        [&framesWithDisplay, &c] {
                          // The lock comes last in the condition, so it is taken only when
                          // everything else holds, and each successful lock is matched by the
                          // unlock below.
                          if (Vantor.backSurface != nullptr && Vantor.frontSurface != nullptr &&
                              Vantor.status == c.status && !Vantor.soundReady && Vantor.LockBackBuffer()) {
                            Vantor.UnlockBackBuffer();
                            // Shown only after the unlock, because DirectDraw does not blit or
                            // flip a surface that is locked.
                            if (Vantor.ViewUpdate() == 1) ++framesWithDisplay;
                          }
                        });
  // Bounds the message loop so that WinMain returns; the same 3 is expected for drawn frames and
  // for presents.
  vantor::sim::EndLoopAfterFrames(3);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
  EXPECT_EQ(framesWithDisplay, 3);
  EXPECT_EQ(vantor::sim::Presents().size(), 3u) << "each frame reached the screen";
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_NE(vantor::sim::MessageBoxes()[0].text.find(c.codeLine), std::string::npos);
  EXPECT_EQ(DebugText(), kStarted + kWindowedLines + "Vantor " + c.codeLine + "\n  ");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SoundFailureTest,
    ::testing::Values(SoundFailureCase{"Create", "DirectSoundCreate", SOUNDINIT_FAILED,
                                       "Error: SOUNDINIT_FAILED (Unable to initialize Direct Sound)"},
                      SoundFailureCase{"CooperativeLevel", "IDirectSound::SetCooperativeLevel", SOUNDCOOP_FAILED,
                                       "Error: SOUNDCOOP_FAILED (Unable to set Direct Sound Cooperative Level"}),
    [](const auto& param) { return std::string(param.param.name); });

// There is no frame callback, and the limit of 100 frames only keeps the test from hanging should
// the loop start after all. Exit code 1 and a single message box show that the failure ended the
// program.
TEST_F(StartupTest, FailedDepthCheckIsReportedAndTheProgramEnds) {
  vantor::sim::SetScreen(1024, 768, 32);
  vantor::test::SetGame([] { Vantor.Initialize(0, 320, 200); }, nullptr);
  vantor::sim::EndLoopAfterFrames(100);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 1) << "a failed start ends with exit code 1";
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(DebugText(), kStarted + "Vantor Error: BPP_FAILED (Screen depth not supported)\n  ");
}

// --- Exit codes after the start ----------------------------------------------------------------

struct ExitCase {
  const char* name;
  std::int32_t fullscreen;
  const char* failingCall;  // null: nothing fails
  std::int32_t result;  // what the failing call returns
  // False gives the program a game that never makes the start call, which must end like a failed
  // start.
  bool callsInitialize;
  int exitCode;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitCodeTest : public StartupTest, public ::testing::WithParamInterface<ExitCase> {};

// Separates the two effects of a failure: the report, due after any failed or absent start, and
// the exit code, which is 1 only when window or display is missing.
TEST_P(ExitCodeTest, AStartWithoutWindowOrDisplayEndsWithOneAfterItsReport) {
  const ExitCase& c = GetParam();
  if (c.failingCall != nullptr) vantor::sim::FailCall(c.failingCall, c.result);
  // Static, so that the callback can read it without a capture. It is assigned on a line of its
  // own because a static initializer runs once, and later cases would keep the first case's value.
  static std::int32_t fullscreen;
  fullscreen = c.fullscreen;
  if (c.callsInitialize) {
    vantor::test::SetGame([] { Vantor.Initialize(fullscreen, 320, 200); }, nullptr);
  } else {
    vantor::test::SetGame([] {}, nullptr);
  }
  vantor::sim::EndLoopAfterFrames(5);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), c.exitCode) << "status " << Vantor.status;
  // The condition groups as (failing call or no start call) ? 1 : 0. NoSoundDevice thus expects
  // one message box together with exit code 0.
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), c.failingCall != nullptr || !c.callsInitialize ? 1u : 0u)
      << "a failed start is reported, whatever its exit code";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ExitCodeTest,
    ::testing::Values(ExitCase{"Complete", 0, nullptr, 0, true, 0},
                      ExitCase{"CompleteFullScreen", 1, nullptr, 0, true, 0},
                      ExitCase{"NeverInitialized", 0, nullptr, 0, false, 1},
                      ExitCase{"NoWindowClass", 0, "RegisterClassA", 0, true, 1},
                      ExitCase{"NoWindow", 0, "CreateWindowExA", 0, true, 1},
                      ExitCase{"NoDisplay", 0, "DirectDrawCreate", kRefused, true, 1},
                      ExitCase{"NoDisplayMode", 1, "IDirectDraw::SetDisplayMode", kRefused, true, 1},
                      ExitCase{"NoSurface", 0, "IDirectDraw::CreateSurface", kRefused, true, 1},
                      // A game without sound runs on: it ends as a complete start does.
                      ExitCase{"NoSoundDevice", 0, "DirectSoundCreate", kRefused, true, 0},
                      ExitCase{"NoSoundLevel", 0, "IDirectSound::SetCooperativeLevel", kRefused, true, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
