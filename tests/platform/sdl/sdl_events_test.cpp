// SDL events as window messages: what a game's window procedure receives from the real driver.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/sdl_driver.h"
#include "tests/platform/sdl/sdl_fixture.h"
#include "platform/api/window_info.h"

namespace vantor::test {
namespace {

// Each test plays SDL's part: it pushes hand-made events for one shown window and reads what the
// driver makes of them. SetUp notes the window's SDL id, PushKey and PushWindowEvent stamp it on
// their events, and Received or TakeMessages drains the queue.
class SdlEventsTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    // Outer size: the client area starts 3 pixels in and 24 down, at (103, 74), and measures 320 ×
    // 200.
    window_ = Open(WS_SYSMENU, 100, 50, 326, 227);
    ASSERT_NE(window_, nullptr);
    id_ = SDL_GetWindowID(platform::sdl::FindSdlWindow(window_)->window);
    TakeMessages();  // what showing the window posted
  }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  void PushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = id_;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    Push(event);
  }

  void PushWindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id_;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
  }

  // The messages, as (message, wParam) pairs, for short comparisons.
  std::vector<std::pair<UINT, WPARAM>> Received() {
    // Taking the messages empties the queue, so a second call gives only what came since.
    std::vector<std::pair<UINT, WPARAM>> received;
    for (const MSG& message : TakeMessages()) {
      EXPECT_EQ(message.hwnd, window_) << "message 0x" << std::hex << message.message << " for another window";
      received.emplace_back(message.message, message.wParam);
    }
    return received;
  }

  HWND window_ = nullptr;
  Uint32 id_ = 0;
};

using Pairs = std::vector<std::pair<UINT, WPARAM>>;

TEST_F(SdlEventsTest, KeysBecomeKeyMessagesWithVirtualKeyCodes) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  PushKey(SDL_KEYUP, SDL_SCANCODE_A);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_VOLUMEUP);  // no code: no message
  // TakeMessages does not translate, so the A key gives no WM_CHAR here.
  EXPECT_EQ(Received(), (Pairs{{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, 0xBA}, {WM_KEYDOWN, 37}}));
}

TEST_F(SdlEventsTest, ReturnTypesItsCharacterThroughTranslateMessage) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  MSG message{};
  // Taken by hand because TranslateMessage needs the whole MSG; the character it posts is left for
  // Received.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);
  EXPECT_EQ(message.wParam, 13u);
  TranslateMessage(&message);
  EXPECT_EQ(Received(), (Pairs{{WM_CHAR, 13}}));
}

TEST_F(SdlEventsTest, TextBecomesCharactersOfTheCodePage) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = id_;
  // The literal is split before b, which is a hex digit and would otherwise join the escape in
  // front of it.
  std::strcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5" "b");  // a é € 日 b
  Push(event);
  // Five characters give four messages, since 日 has no byte in the code page and is dropped.
  EXPECT_EQ(Received(), (Pairs{{WM_CHAR, 'a'}, {WM_CHAR, 0xE9}, {WM_CHAR, 0x80}, {WM_CHAR, 'b'}}));
}

TEST_F(SdlEventsTest, MouseMessagesCarryClientCoordinates) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = id_;
  event.motion.x = 17;
  // 230 lies below the 200 client rows and still arrives unclamped.
  event.motion.y = 230;
  Push(event);
  for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1}) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event click{};
      click.type = type;
      click.button.windowID = id_;
      click.button.button = button;
      click.button.x = 5;
      click.button.y = 6;
      Push(click);
    }
  }
  const std::vector<MSG> messages = TakeMessages();
  // Nine events go in; X1 gives no message, so 1 + 3 × 2 = 7 come out.
  ASSERT_EQ(messages.size(), 7u);
  EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(messages[0].lParam, MAKELPARAM(17, 230));
  const UINT expected[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(messages[1 + i].message, expected[i]) << "button message " << i;
    EXPECT_EQ(messages[1 + i].lParam, MAKELPARAM(5, 6));
  }
}

TEST_F(SdlEventsTest, WheelGivesWheelStepsAtTheScreenPosition) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = id_;
  event.wheel.y = -1;
  Push(event);
  const std::vector<MSG> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
  // One step down leaves 0xFF88 in the high word; without the cast to short it would read 65416,
  // not -120.
  EXPECT_EQ(static_cast<short>(HIWORD(static_cast<LPARAM>(messages[0].wParam))), -120);
}

TEST_F(SdlEventsTest, FocusGivesFocusAndActivationMessages) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // Losing focus is told before deactivation, and activation before gaining focus.
  EXPECT_EQ(Received(), (Pairs{{WM_KILLFOCUS, 0}, {WM_ACTIVATEAPP, 0}, {WM_ACTIVATEAPP, 1}, {WM_SETFOCUS, 0}}));
}

TEST_F(SdlEventsTest, MovingTheWindowMovesItsRecordAndSendsItsClientOrigin) {
  PushWindowEvent(SDL_WINDOWEVENT_MOVED, 203, 124);
  // The messages are not checked; the call makes the driver handle the event before the record is
  // read.
  Received();
  const platform::WindowInfo* info = platform::FindWindowInfo(window_);
  // The event gives the client corner, the record keeps the outer one: 203 - 3 = 200, 124 - 24 =
  // 100.
  EXPECT_EQ(info->x, 200);
  EXPECT_EQ(info->y, 100);
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  EXPECT_EQ(origin.x, 203);
  EXPECT_EQ(origin.y, 124);
}

TEST_F(SdlEventsTest, ClosingTheWindowSendsCloseAndTheDefaultDestroysIt) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  const std::vector<MSG> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
  // Taking a message does not run the window procedure; dispatching hands WM_CLOSE to
  // DefWindowProcA, which destroys the window.
  DispatchMessageA(&messages[0]);
  EXPECT_EQ(platform::FindWindowInfo(window_), nullptr);
  EXPECT_EQ(platform::sdl::FindSdlWindow(window_), nullptr);
}

TEST_F(SdlEventsTest, AQuitRequestClosesTheMainWindow) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  Push(event);
  // The event names no window, yet Received checks that window_ got the message.
  EXPECT_EQ(Received(), (Pairs{{WM_CLOSE, 0}}));
}

}  // namespace
}  // namespace vantor::test
