// Gamepads on the simulated driver: the driver's pad messages become per-frame answers, taken
// when a frame begins, with press and release edges as for keys. Each scripted test lists what
// the game sees of slot 0 in each frame, and what the pad does before the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "engine/gamepad.h"
#include "engine/gamepad_internal.h"
#include "engine/windx.h"
#include "platform/sim/sim.h"
#include "tests/engine/extras_fixture.h"
#include "tests/support/game_hooks.h"

namespace {

using vantor::test::ExtrasTest;

// Drives the engine's gamepad functions through the simulated driver. RunScript plays a table of
// frames: each row holds what the game must see, then an action on the pad whose effect belongs to
// the next row. Tests with several slots or with rumble install their own game hooks instead. The
// rest needs no running game: the dead zone arithmetic, the verdict on single mapping lines, and
// the loading of whole mapping files with their log messages.
struct PadFrame {
  bool connected, connectedNow, disconnectedNow;
  bool pressed, released, held;  // of the button under test
  float axis;                    // of the axis under test
  std::function<void()> before;  // what the pad does before the next frame
};

class GamepadTest : public ExtrasTest {
 protected:
  // Installs a game that checks one row per frame, and runs it for as many frames as there are
  // rows. The hooks capture locals by reference, which works because RunFrames is called before
  // this method returns.
  void RunScript(int button, int axis, const std::vector<PadFrame>& script) {
    std::size_t frame = 0;
    vantor::test::SetGame([] { Vantor.Initialize(0, 64, 40); },
                          [&] {
                            // Guards the index below, should the frame hook be called once more
                            // after the last row.
                            if (frame >= script.size()) return;
                            const PadFrame& row = script[frame];
                            SCOPED_TRACE("frame " + std::to_string(frame));
                            EXPECT_EQ(Vantor.IsPadConnected(0), row.connected);
                            EXPECT_EQ(Vantor.GetPadConnectedNow(0), row.connectedNow);
                            EXPECT_EQ(Vantor.GetPadDisconnectedNow(0), row.disconnectedNow);
                            EXPECT_EQ(Vantor.GetPadButtonPressed(0, button), row.pressed);
                            EXPECT_EQ(Vantor.GetPadButtonReleased(0, button), row.released);
                            EXPECT_EQ(Vantor.GetPadButton(0, button), row.held);
                            EXPECT_FLOAT_EQ(Vantor.GetPadAxis(0, axis), row.axis);
                            // Runs after the row's own checks, so an action in row n is expected
                            // in row n + 1. Moving it above them would shift the whole table by
                            // one frame.
                            if (row.before) row.before();
                            Vantor.ViewUpdate();
                            ++frame;
                          });
    EXPECT_EQ(RunFrames(static_cast<int>(script.size())), 0);
    // Without this a game that ended early would pass with its last rows unchecked.
    EXPECT_EQ(frame, script.size());
  }
};

using vantor::sim::ConnectPad;
using vantor::sim::DisconnectPad;
using vantor::sim::SetPadAxis;
using vantor::sim::SetPadButton;

// The edges are true for one frame, while held lasts from the press until the release.
TEST_F(GamepadTest, ButtonsGivePressAndReleaseEdgesOneFrameEach) {
  RunScript(PAD_SOUTH, PAD_LEFT_X,
            {
                {false, false, false, false, false, false, 0.0f, [] { ConnectPad(0); }},
                {true, true, false, false, false, false, 0.0f, [] { SetPadButton(0, PAD_SOUTH, true); }},
                {true, false, false, true, false, true, 0.0f, [] {}},
                {true, false, false, false, false, true, 0.0f, [] { SetPadButton(0, PAD_SOUTH, false); }},
                {true, false, false, false, true, false, 0.0f,
                 // A tap between two frames is still one press and one release.
                 [] {
                   // The next row expects pressed and released together with held false. Comparing
                   // only the held state at the two frame starts would see no change and lose the
                   // tap.
                   SetPadButton(0, PAD_SOUTH, true);
                   SetPadButton(0, PAD_SOUTH, false);
                 }},
                {true, false, false, true, true, false, 0.0f,
                 // A repeated down is no new press.
                 [] {
                   // The next row shows one press. A further down message while the button is
                   // held, sent from that row, gives no press in the last one.
                   SetPadButton(0, PAD_SOUTH, true);
                   SetPadButton(0, PAD_SOUTH, true);
                 }},
                {true, false, false, true, false, true, 0.0f, [] { SetPadButton(0, PAD_SOUTH, true); }},
                {true, false, false, false, false, true, 0.0f, [] {}},
            });
}

// The raw range is lopsided: 32767 / 32767 is 1, but -32768 / 32767 is slightly below -1 and has
// to be limited to -1. In between the value is the plain quotient, so 8192 reads as about 0.25.
TEST_F(GamepadTest, SticksReachBothEnds) {
  RunScript(PAD_EAST, PAD_LEFT_Y,
            {
                {false, false, false, false, false, false, 0.0f,
                 [] {
                   ConnectPad(0);
                   SetPadAxis(0, PAD_LEFT_Y, -32768);
                 }},
                {true, true, false, false, false, false, -1.0f, [] { SetPadAxis(0, PAD_LEFT_Y, 32767); }},
                {true, false, false, false, false, false, 1.0f, [] { SetPadAxis(0, PAD_LEFT_Y, 8192); }},
                {true, false, false, false, false, false, 8192 / 32767.0f, [] {}},
            });
}

// A trigger runs from 0 to 1, so a raw -200 reads as 0 and not as the small negative value a stick
// would give.
TEST_F(GamepadTest, ATriggerBelowRestReadsZero) {
  RunScript(PAD_EAST, PAD_RIGHT_TRIGGER,
            {
                {false, false, false, false, false, false, 0.0f,
                 [] {
                   ConnectPad(0);
                   SetPadAxis(0, PAD_RIGHT_TRIGGER, -200);
                 }},
                {true, true, false, false, false, false, 0.0f, [] { SetPadAxis(0, PAD_RIGHT_TRIGGER, 32767); }},
                {true, false, false, false, false, false, 1.0f, [] {}},
            });
}

TEST_F(GamepadTest, APadUnpluggedInTheMiddleOfAFrameIsThereUntilTheNextAndReleasesWhatItHeld) {
  bool rumbledAfter = true;
  RunScript(PAD_NORTH, PAD_RIGHT_X,
            {
                {false, false, false, false, false, false, 0.0f,
                 [] {
                   // All three messages come before the next frame, so the pad's first frame
                   // already shows the connection, the press and the full axis.
                   ConnectPad(0);
                   SetPadButton(0, PAD_NORTH, true);
                   SetPadAxis(0, PAD_RIGHT_X, 32767);
                 }},
                {true, true, false, true, false, true, 1.0f,
                 [] {
                   // The answers are a snapshot taken when the frame began. The next row then
                   // shows the disconnection, a release for the button still held, and the axis
                   // back at zero.
                   DisconnectPad(0);
                   // Later in the same frame the game still sees the pad as the frame began.
                   EXPECT_TRUE(Vantor.IsPadConnected(0));
                   EXPECT_TRUE(Vantor.GetPadButton(0, PAD_NORTH));
                 }},
                {false, false, true, false, true, false, 0.0f,
                 [&] { rumbledAfter = Vantor.RumblePad(0, 1.0f, 1.0f, 100); }},
                {false, false, false, false, false, false, 0.0f,
                 // Input for a slot with no pad is ignored.
                 [] { SetPadButton(0, PAD_NORTH, true); }},
                {false, false, false, false, false, false, 0.0f, [] { ConnectPad(0); }},
                {true, true, false, false, false, false, 0.0f, [] {}},
            });
  // The variable starts out true, so this also fails if the script never got as far as asking for
  // the rumble.
  EXPECT_FALSE(rumbledAfter) << "no rumble for a pad that went";
}

TEST_F(GamepadTest, FourSlotsAreCountedAndOutOfRangeQuestionsAnswerNothing) {
  std::vector<int> counts;
  vantor::test::SetGame(
      [] {
        Vantor.Initialize(0, 64, 40);
        for (int slot = 0; slot < 4; ++slot) ConnectPad(slot);
        // Slot 3 is the last valid one, so an engine that handled fewer slots would fail here.
        SetPadButton(3, PAD_RIGHT, true);
        SetPadAxis(3, PAD_LEFT_TRIGGER, 32767);
        // Slots past the fourth, and controls past the layout's, are not recorded.
        ConnectPad(4);
        SetPadButton(3, PAD_BUTTON_COUNT, true);
        SetPadAxis(3, PAD_AXIS_COUNT, 100);
      },
      [&] {
        counts.push_back(Vantor.GetPadCount());
        EXPECT_TRUE(Vantor.GetPadButton(3, PAD_RIGHT));
        EXPECT_FLOAT_EQ(Vantor.GetPadAxis(3, PAD_LEFT_TRIGGER), 1.0f);
        // The values sit just below the range, just above it and far outside it; a slot number
        // used as an index unchecked would read outside the engine's pads.
        for (int pad : {-1, 4, 1 << 20}) {
          EXPECT_FALSE(Vantor.IsPadConnected(pad));
          EXPECT_FALSE(Vantor.GetPadButton(pad, PAD_SOUTH));
          EXPECT_EQ(Vantor.GetPadAxis(pad, PAD_LEFT_X), 0.0f);
          EXPECT_FALSE(Vantor.RumblePad(pad, 1, 1, 10));
        }
        // Besides the two neighbours of the valid range, 31 and 32 lie on either side of the limit
        // of a 32-bit shift, where shifting by the button number stops being defined.
        for (int button : {-1, PAD_BUTTON_COUNT, 31, 32}) {
          EXPECT_FALSE(Vantor.GetPadButton(3, button));
          EXPECT_FALSE(Vantor.GetPadButtonPressed(3, button));
          EXPECT_FALSE(Vantor.GetPadButtonReleased(3, button));
        }
        for (int axis : {-1, PAD_AXIS_COUNT}) EXPECT_EQ(Vantor.GetPadAxis(3, axis), 0.0f);
        Vantor.ViewUpdate();
      });
  EXPECT_EQ(RunFrames(2), 0);
  // One entry per frame. Four in the first frame means the pads connected during the start are
  // already there, and that the fifth ConnectPad was not counted.
  EXPECT_EQ(counts, (std::vector<int>{4, 4}));
}

TEST_F(GamepadTest, RumbleReachesThePadWithItsStrengthsClamped) {
  std::vector<bool> answers;
  vantor::test::SetGame(
      [] {
        Vantor.Initialize(0, 64, 40);
        ConnectPad(1);
      },
      [&] {
        answers.push_back(Vantor.RumblePad(1, 0.5f, 2.0f, 250));
        // NaN fails every ordered comparison, so a simple limit check can let it through, and
        // converting it to an integer is undefined. It has to come out as strength 0.
        answers.push_back(Vantor.RumblePad(1, -1.0f, NAN, -5));
        answers.push_back(Vantor.RumblePad(0, 1.0f, 1.0f, 250));
        Vantor.ViewUpdate();
      });
  EXPECT_EQ(RunFrames(1), 0);
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
  const auto& rumbles = vantor::sim::PadRumbles();
  // Three calls but two records: the request for slot 0, which has no pad, answers false and does
  // not reach the driver.
  ASSERT_EQ(rumbles.size(), 2u);
  EXPECT_EQ(rumbles[0].slot, 1);
  // Strengths scale to 0 to 65535 and are rounded: 0.5 * 65535 is 32767.5, which gives 32768. The
  // 2.0 is limited to 1 and gives 65535.
  EXPECT_EQ(rumbles[0].low, 32768);
  EXPECT_EQ(rumbles[0].high, 65535);
  EXPECT_EQ(rumbles[0].milliseconds, 250u);
  EXPECT_EQ(rumbles[1].low, 0);
  EXPECT_EQ(rumbles[1].high, 0);
  EXPECT_EQ(rumbles[1].milliseconds, 0u) << "a negative length stops the rumble";
}

struct DeadZoneCase {
  float value, zone, expected;
};

// Outside the zone the rest is stretched to the full range with its sign kept: 0.6 in a zone of
// 0.2 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. A value on the edge of the zone gives 0, so there is no
// jump when the stick leaves it. Values beyond 1 are limited, a negative zone counts as none, a
// zone of 1 or more swallows everything, where the division would otherwise be by zero or less,
// and NaN on either side gives 0.
TEST(PadDeadZone, TakesOutTheZoneAndKeepsTheFullRange) {
  const DeadZoneCase cases[] = {
      {0.0f, 0.2f, 0.0f},   {0.2f, 0.2f, 0.0f},    {-0.19f, 0.2f, 0.0f}, {0.6f, 0.2f, 0.5f},
      {-0.6f, 0.2f, -0.5f}, {1.0f, 0.2f, 1.0f},    {-1.0f, 0.2f, -1.0f}, {1.5f, 0.2f, 1.0f},
      {-7.0f, 0.2f, -1.0f}, {0.3f, -0.5f, 0.3f},   {0.9f, 1.0f, 0.0f},   {1.0f, 2.0f, 0.0f},
      {0.5f, 0.0f, 0.5f},   {NAN, 0.2f, 0.0f},     {0.5f, NAN, 0.0f},
  };
  for (const DeadZoneCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in a zone of " + std::to_string(c.zone));
    // Fractions such as 0.2 have no exact float form, so the quotient is compared with a small
    // tolerance.
    EXPECT_NEAR(WinDX::PadDeadZone(c.value, c.zone), c.expected, 1e-6f);
  }
}

// --- Mapping files ---------------------------------------------------------------------------

constexpr const char* kGood = "03000000de280000ff11000001000000,Steam Virtual Gamepad,a:b0,b:b1,x:b2,y:b3,"
                              "leftx:a0,lefty:a1,lefttrigger:a2,+righty:+a4,dpup:h0.1,righttrigger:a5~,platform:Linux,";

struct MappingCase {
  const char* name;
  std::string line;
  vantor::detail::MappingLine verdict;
};

// A line is taken, skipped without complaint (blank, comment, another platform) or refused. A line
// that names no platform is taken, and so is one with a trailing carriage return.
TEST(PadMappingLine, IsTakenSkippedOrRefusedWithAReason) {
  using vantor::detail::MappingLine;
  // The case with a NUL passes an explicit length, because a std::string made from the bare
  // literal would end at that NUL and test something else.
  const MappingCase cases[] = {
      {"well formed", kGood, MappingLine::kTake},
      {"no platform named", "030000005e0400008e02000014010000,Pad,a:b0", MappingLine::kTake},
      {"the special id", "xinput,XInput Controller,a:b0,b:b1,", MappingLine::kTake},
      {"line end of another system", std::string(kGood) + "\r", MappingLine::kTake},
      {"blank", "   ", MappingLine::kSkip},
      {"comment", "# Linux", MappingLine::kSkip},
      {"another platform", "030000005e0400008e02000014010000,Pad,a:b0,platform:Windows,", MappingLine::kSkip},
      {"short id", "0300005e04,Pad,a:b0", MappingLine::kRefuse},
      {"id not hexadecimal", "03000000zz0400008e02000014010000,Pad,a:b0", MappingLine::kRefuse},
      {"no name", "030000005e0400008e02000014010000", MappingLine::kRefuse},
      {"empty name", "030000005e0400008e02000014010000, ,a:b0", MappingLine::kRefuse},
      {"field without a colon", "030000005e0400008e02000014010000,Pad,a:b0,b1", MappingLine::kRefuse},
      {"input of no kind", "030000005e0400008e02000014010000,Pad,a:q0", MappingLine::kRefuse},
      {"input without a number", "030000005e0400008e02000014010000,Pad,a:b", MappingLine::kRefuse},
      {"hat without a direction", "030000005e0400008e02000014010000,Pad,dpup:h0", MappingLine::kRefuse},
      {"empty control", "030000005e0400008e02000014010000,Pad,:b0", MappingLine::kRefuse},
      {"no control at all", "030000005e0400008e02000014010000,Pad,platform:Linux", MappingLine::kRefuse},
      {"a NUL in the name", std::string("030000005e0400008e02000014010000,P\0ad,a:b0", 43), MappingLine::kRefuse},
      {"an escape character", "030000005e0400008e02000014010000,Pad\x1b,a:b0", MappingLine::kRefuse},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    EXPECT_EQ(vantor::detail::CheckPadMapping(c.line, reason), c.verdict);
    // The reason is filled in exactly when the line is refused; a skipped line must leave it
    // empty, so a caller can log it as it stands.
    EXPECT_EQ(reason.empty(), c.verdict != MappingLine::kRefuse) << reason;
  }
}

// Opens the debug log before each test, since the refusals are checked through its text.
class PadMappingFileTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open("debug.txt");
  }
};

TEST_F(PadMappingFileTest, BrokenLinesAreRefusedWithTheirNumbersAndTheRestKept) {
  {
    std::ofstream file(Dir() / "pads.txt", std::ios::binary);
    file << "# Game controller mappings\n"                                             // 1
         << kGood << "\n"                                                               // 2
         << "\n"                                                                        // 3
         << "nonsense\n"                                                                // 4
         << "030000005e0400008e02000014010000,Other Pad,a:b0,platform:Mac OS X,\n"     // 5
         << "030000005e0400008e02000014010000,Broken Pad,a:b0,start\n"                 // 6
         << "030000005e0400008e02000014010000,Last Pad,a:b1,b:b0,platform:Linux,\r\n";  // 7
  }
  EXPECT_EQ(Vantor.LoadPadMappings((Dir() / "pads.txt").c_str()), 2);
  // The driver receives the text of the line without its carriage return and newline.
  const std::vector<std::string> expected{
      kGood, "030000005e0400008e02000014010000,Last Pad,a:b1,b:b0,platform:Linux,"};
  EXPECT_EQ(vantor::sim::PadMappings(), expected);
  const std::string log = DebugText();
  EXPECT_NE(log.find("pads.txt\" line 4 refused: it does not begin with a pad id"), std::string::npos) << log;
  // Fields count from one and include the id and the name: id, "Broken Pad", "a:b0", then "start"
  // as the fourth.
  EXPECT_NE(log.find("pads.txt\" line 6 refused: field 4 (\"start\") is not control:input"), std::string::npos)
      << log;
  for (const char* quiet : {"line 1 ", "line 2 ", "line 3 ", "line 5 ", "line 7 "}) {
    EXPECT_EQ(log.find(quiet), std::string::npos) << quiet << " was not refused";
  }
}

TEST_F(PadMappingFileTest, AMissingFileIsNamedAndALineTheDriverRefusesIsCounted) {
  // A file that cannot be opened answers -1, which sets it apart from one that was read but gave
  // no mapping, the 0 further down. A null path also answers -1.
  EXPECT_EQ(Vantor.LoadPadMappings("no-such-mappings.txt"), -1);
  EXPECT_NE(DebugText().find("LoadPadMappings: Unable to open \"no-such-mappings.txt\""), std::string::npos)
      << DebugText();
  EXPECT_EQ(Vantor.LoadPadMappings(nullptr), -1);

  {
    std::ofstream file(Dir() / "one.txt");
    file << kGood << "\n";
  }
  // The line itself is well formed, so this reaches the second place where a mapping can fail: the
  // driver's own refusal, which is logged with the line number and left out of the count.
  vantor::sim::RefusePadMappings(true);
  EXPECT_EQ(Vantor.LoadPadMappings((Dir() / "one.txt").c_str()), 0);
  EXPECT_NE(DebugText().find("one.txt\" line 1 refused: the pad layer did not take it"), std::string::npos)
      << DebugText();
}

}  // namespace
