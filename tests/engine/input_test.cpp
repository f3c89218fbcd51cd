// The window procedure's message table and the input operations a game reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/debugger.h"
#include "engine/windx.h"
#include "platform/sim/sim.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "tests/support/sim_fixture.h"

namespace {

// Sends window messages straight to the engine's window and then reads back what a game would
// read: position, active flag, keys, typed characters, mouse and buttons. SetUp opens the log and
// starts only the window, so a test that needs a finished start calls StartDisplay itself.
// SendMessageA runs the window procedure before it returns, so each check can directly follow its
// Send. The tests read and write the fields of the global Vantor, often clearing one first so that
// a change shows.
class InputTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open("debug.txt");
    Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
    Vantor.fullscreenRequest = 0;
    Vantor.requestedWidth = 320;
    Vantor.requestedHeight = 200;
    ASSERT_TRUE(Vantor.StartWindow());
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(Vantor.window, message, wParam, lParam);
  }
};

TEST_F(InputTest, MoveStoresTheClientOriginAsSignedValues) {
  // Both coordinates travel as 16-bit halves of lParam: -5 is sent as 0xFFFB and has to be
  // sign-extended, or it would read as 65531.
  Send(WM_MOVE, 0, MAKELPARAM(-5, 300));
  EXPECT_EQ(Vantor.windowX, -5);
  EXPECT_EQ(Vantor.windowY, 300);
  Send(WM_MOVE, 0, MAKELPARAM(0x7FFF, 0x8000));
  EXPECT_EQ(Vantor.windowX, 32767);
  EXPECT_EQ(Vantor.windowY, -32768);
  // This call places the outer corner of the window, while WM_MOVE gives the client area's origin:
  // 40 + 3 = 43 and 50 + 24 = 74.
  vantor::platform::MoveWindowTo(Vantor.window, 40, 50);
  EXPECT_EQ(Vantor.windowX, 43) << "the client area starts inside the frame";
  EXPECT_EQ(Vantor.windowY, 74);
}

TEST_F(InputTest, ActivationAndFocusLossSetTheActiveFlag) {
  Send(WM_KILLFOCUS);
  EXPECT_EQ(Vantor.active, 0);
  Send(WM_ACTIVATEAPP, 1);
  EXPECT_EQ(Vantor.active, 1);
  Send(WM_ACTIVATEAPP, 0);
  EXPECT_EQ(Vantor.active, 0);
  Vantor.SetActive(1);
  EXPECT_EQ(Vantor.active, 1);
}

TEST_F(InputTest, KeysAreHeldAtTheirOwnEntryIncludingHighCodes) {
  // 0xBA and 0xFF would turn negative if the index went through a signed char; 0 and 0xFF are the
  // two ends of the table.
  for (const WPARAM key : {WPARAM{0x41}, WPARAM{0xBA}, WPARAM{0xFF}, WPARAM{0}}) {
    Send(WM_KEYDOWN, key);
    EXPECT_EQ(Vantor.GetKey(static_cast<std::int32_t>(key)), 1) << key;
    EXPECT_EQ(Vantor.keyState[key], 1);
    Send(WM_KEYUP, key);
    EXPECT_EQ(Vantor.GetKey(static_cast<std::int32_t>(key)), 0) << key;
  }
  Send(WM_KEYDOWN, 0x1BA);  // only the low byte names the key
  EXPECT_EQ(Vantor.GetKey(0xBA), 1);
  // Summing the whole table shows that the message set one entry and that the four keys before it
  // left none behind.
  int held = 0;
  for (const std::uint8_t state : Vantor.keyState) held += state;
  EXPECT_EQ(held, 1);
}

TEST_F(InputTest, KeyCodesOutsideTheTableReadAsNotHeld) {
  // With every entry held, a code cut down to its low byte would read 1: 257 would become 1, and
  // -1 would become 255.
  std::memset(Vantor.keyState, 1, sizeof Vantor.keyState);
  for (const std::int32_t key : {-1, 256, 257, INT_MIN, INT_MAX}) EXPECT_EQ(Vantor.GetKey(key), 0) << key;
  EXPECT_EQ(Vantor.GetKey(255), 1);
  EXPECT_EQ(Vantor.GetKey(0), 1);
}

TEST_F(InputTest, TypedCharactersComeBackLastFirst) {
  for (const char ch : {'a', 'b', 'c'}) Send(WM_CHAR, static_cast<unsigned char>(ch));
  EXPECT_EQ(Vantor.GetChar(), 'c');
  EXPECT_EQ(Vantor.GetChar(), 'b');
  EXPECT_EQ(Vantor.GetChar(), 'a');
  // Reading an empty buffer gives 0 and must leave the count at 0, not below it.
  EXPECT_EQ(Vantor.GetChar(), 0);
  EXPECT_EQ(Vantor.charCount, 0);
  Send(WM_CHAR, 0x1E9);  // an 8-bit character of the code page
  // A plain char may be signed, so 0xE9 could compare as -23 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(Vantor.GetChar()), 0xE9);
}

TEST_F(InputTest, FullCharacterBufferDropsAndLogsEachNewCharacter) {
  // Exactly fills the buffer, which is not yet an overflow and logs nothing. The last character,
  // at i = 999, is '0' + 9 = '9'.
  for (int i = 0; i < 1000; ++i) Vantor.AddChar(static_cast<char>('0' + i % 10));
  EXPECT_EQ(DebugText(), "");
  Send(WM_CHAR, 'x');
  EXPECT_EQ(Vantor.charCount, 1000);
  EXPECT_EQ(DebugText(), "WinDX: Keyboard buffer overflow.\n  ");
  Vantor.AddChar('y');
  EXPECT_EQ(DebugText(), "WinDX: Keyboard buffer overflow.\n  WinDX: Keyboard buffer overflow.\n  ");
  EXPECT_EQ(Vantor.GetChar(), '9') << "the thousandth character is still on top";
  EXPECT_EQ(Vantor.charCount, 999);
}

TEST_F(InputTest, MouseMovesKeepThePreviousPosition) {
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(15, 35));
  EXPECT_EQ(Vantor.GetMouseX(), 15);
  EXPECT_EQ(Vantor.GetMouseY(), 35);
  EXPECT_EQ(Vantor.lastMouseX, 10);
  EXPECT_EQ(Vantor.lastMouseY, 20);
  // The change is the current position minus the previous one: 35 - 20 = 15 here, and -2 - 35 =
  // -37 after the next move.
  EXPECT_FLOAT_EQ(Vantor.GetMouseDY(), 15.0f);
  EXPECT_EQ(Vantor.mouseMoved, 1);
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(-1, -2));
  EXPECT_EQ(Vantor.GetMouseX(), -1);
  EXPECT_EQ(Vantor.GetMouseY(), -2);
  EXPECT_FLOAT_EQ(Vantor.GetMouseDY(), -37.0f);
  Vantor.mouseMoved = 0;
  // INT_MAX - INT_MIN does not fit in 32 signed bits, so the subtraction has to be done in a wider
  // type.
  Vantor.MouseMove(0, INT_MIN);
  Vantor.MouseMove(0, INT_MAX);
  EXPECT_FLOAT_EQ(Vantor.GetMouseDY(), 4294967295.0f) << "a game's own positions do not wrap around";
  EXPECT_EQ(Vantor.mouseMoved, 1);
}

struct ButtonStep {
  UINT message;
  std::int32_t button, down;  // after the message
};

TEST_F(InputTest, ButtonsFollowTheLastPressAndAnyReleaseClearsThem) {
  // The steps run in order on one window, so state carries over. The button is a single value, not
  // a set of bits: right pressed after left gives 2, not 3, and releasing right gives 0 although
  // left never came up.
  const ButtonStep steps[] = {
      {WM_LBUTTONDOWN, 1, 1}, {WM_RBUTTONDOWN, 2, 1}, {WM_RBUTTONUP, 0, 0},  // left still held
      {WM_MBUTTONDOWN, 16, 1}, {WM_LBUTTONUP, 0, 0},  {WM_RBUTTONDOWN, 2, 1},
      {WM_MBUTTONUP, 0, 0},
  };
  for (const ButtonStep& step : steps) {
    Send(step.message);
    EXPECT_EQ(Vantor.GetMouseButton(), step.button) << std::hex << step.message;
    EXPECT_EQ(Vantor.mouseDown, step.down) << std::hex << step.message;
  }
}

TEST_F(InputTest, FocusBeforeTheStartIsCompleteChangesNothing) {
  Vantor.active = 0;
  Send(WM_SETFOCUS);
  EXPECT_EQ(Vantor.active, 0);
  EXPECT_TRUE(vantor::sim::Presents().empty());
}

TEST_F(InputTest, FocusAtInitCompleteReactivatesAndPresentsTheView) {
  ASSERT_TRUE(Vantor.StartDisplay());
  ASSERT_EQ(Vantor.status, INIT_COMPLETE);
  Vantor.active = 0;
  // The start may have presented frames of its own, so only the growth from here on counts.
  const std::size_t before = vantor::sim::Presents().size();
  Send(WM_SETFOCUS);
  EXPECT_EQ(Vantor.active, 1);
  EXPECT_EQ(vantor::sim::Presents().size(), before + 1) << "the view was presented";

  Vantor.status = LOCK_FAILED;  // a run-time error replaced the complete start
  Vantor.active = 0;
  Send(WM_SETFOCUS);
  EXPECT_EQ(Vantor.active, 0);
  EXPECT_EQ(vantor::sim::Presents().size(), before + 1);
}

TEST_F(InputTest, DestroyPostsTheQuit) {
  Send(WM_DESTROY);
  MSG message{};
  // WM_QUIT belongs to no window, so the null window filter is needed to fetch it.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
}

}  // namespace
