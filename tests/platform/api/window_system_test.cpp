// The driver-neutral window system on the simulated driver: frames, handles, the queue, faults.
#include <gtest/gtest.h>

#include <vector>

#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "tests/support/sim_fixture.h"

namespace {

// Runs window calls against a simulated driver and checks both what they return and which messages
// reach the window procedure. Record appends what it receives to the shared list seen, and tests
// read the order back through Messages. SetUp empties that list and registers the class "Test",
// which Make needs in order to create a window. Creating a window already sends messages, so tests
// that look only at later ones clear the list again first.
struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> seen;

// Stores the message before handing it to the default handling, so a message sent from inside that
// handling lands after its cause: WM_CLOSE is listed before the WM_DESTROY it leads to.
LRESULT Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back(Seen{window, message, wParam, lParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowSystemTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // The list is global and outlives the fixture, so without this a test would also see the
    // messages of the one before it.
    seen.clear();
    WNDCLASSA cls{};
    cls.lpfnWndProc = Record;
    cls.lpszClassName = "Test";
    // A name that is already registered yields 0, so this also relies on no "Test" class surviving
    // from an earlier test.
    ASSERT_NE(RegisterClassA(&cls), 0);
  }
  // The size is the outer one, frame included. A refused creation comes back as nullptr, which the
  // caller has to check.
  HWND Make(DWORD style, int x, int y, int w, int h) {
    return CreateWindowExA(WS_EX_APPWINDOW, "Test", "", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Seen& s : seen) out.push_back(s.message);
    return out;
  }
};

struct FrameCase {
  DWORD style;
  int clientWidth, clientHeight;  // for an outer size of 800 x 500 at (100, 50)
  int clientX, clientY;           // client origin on the screen
};

class FrameTest : public WindowSystemTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, ClientAreaAndOriginFollowTheStyle) {
  const FrameCase& c = GetParam();
  HWND window = Make(c.style, 100, 50, 800, 500);
  ASSERT_NE(window, nullptr);
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, c.clientWidth);
  EXPECT_EQ(client.bottom, c.clientHeight);
  POINT origin{0, 0};
  ASSERT_TRUE(ClientToScreen(window, &origin));
  EXPECT_EQ(origin.x, c.clientX);
  EXPECT_EQ(origin.y, c.clientY);
  // Creation tells the window where its client area is.
  ASSERT_FALSE(seen.empty());
  // The move is the last message of creation, and the two queries above add none, so back() still
  // finds it.
  EXPECT_EQ(seen.back().message, WM_MOVE);
  EXPECT_EQ(static_cast<short>(LOWORD(seen.back().lParam)), c.clientX);
  EXPECT_EQ(static_cast<short>(HIWORD(seen.back().lParam)), c.clientY);
}

// WS_SYSMENU has a frame of 3 pixels left, right and below, and 24 above: 800 - 6 = 794, 500 - 24
// - 3 = 473, and the origin moves from (100, 50) to (103, 74). WS_POPUP has no frame, so client
// and outer area are equal.
INSTANTIATE_TEST_SUITE_P(Styles, FrameTest,
                         ::testing::Values(FrameCase{WS_SYSMENU, 794, 473, 103, 74},
                                           FrameCase{WS_POPUP, 800, 500, 100, 50}));

TEST_F(WindowSystemTest, CreationShowAndDestroySendTheirMessagesDirectly) {
  HWND window = Make(WS_SYSMENU, 0, 0, 100, 100);
  // Nothing has been taken from the queue here, so these messages must have come through direct
  // calls of Record.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
  seen.clear();
  ShowWindow(window, SW_SHOW);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_SETFOCUS}));
  EXPECT_EQ(seen[1].wParam, 1u) << "activation carries exactly 1";
  EXPECT_EQ(GetForegroundWindow(), window);
  seen.clear();
  // Succeeds without a message: the list checked after the destruction holds WM_DESTROY alone.
  EXPECT_TRUE(UpdateWindow(window));
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_DESTROY}));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowSystemTest, ADestroyedHandleIsNeverTouchedAgain) {
  HWND window = Make(WS_SYSMENU, 0, 0, 100, 100);
  // WM_CLOSE destroys the window inside the default handling; the second pass on the same,
  // now dead, handle must do nothing.
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  // Drops the creation messages. The posted WM_CLOSE is not lost, as it has been retrieved into
  // message but not yet dispatched to Record.
  seen.clear();
  DispatchMessageA(&message);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  // Calls the default handling directly, past Record, so a second destruction would show up only
  // as another WM_DESTROY in the last check.
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_FALSE(UpdateWindow(window));
  RECT rect{};
  EXPECT_FALSE(GetClientRect(window, &rect));
  EXPECT_FALSE(PostMessageA(window, 0x0400, 0, 0));
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowSystemTest, QuitIsRetrievedOnlyAfterEverythingQueuedAndControlKeysTypeCharacters) {
  HWND window = Make(WS_SYSMENU, 0, 0, 100, 100);
  PostMessageA(window, WM_KEYDOWN, 13, 0);
  PostQuitMessage(4);
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  std::vector<UINT> order;
  MSG message{};
  // The first key is retrieved and translated, which puts its WM_CHAR ahead of the 'A' key already
  // waiting. The quit was posted before 'A' but comes out last.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(message.message);
    // PeekMessageA returns true for the quit as well, so the loop has to look for it. Leaving here
    // also keeps the exit code 4 in message.wParam.
    if (message.message == WM_QUIT) break;
    TranslateMessage(&message);
  }
  // Return types its character right after the key; a letter's character comes from text input.
  EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_QUIT}));
  EXPECT_EQ(message.wParam, 4u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "the quit is retrieved once";
}

TEST_F(WindowSystemTest, RegisteringAClassTwiceFailsAndUnknownClassesMakeNoWindow) {
  WNDCLASSA cls{};
  cls.lpfnWndProc = Record;
  cls.lpszClassName = "Test";
  // SetUp has already registered this name.
  EXPECT_EQ(RegisterClassA(&cls), 0);
  EXPECT_EQ(CreateWindowExA(0, "Nope", "", WS_SYSMENU, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(Make(WS_POPUP, 0, 0, 40000, 10), nullptr) << "sizes past 32767 are refused";
}

TEST_F(WindowSystemTest, ScreenMetricsAndDepthComeFromTheDriver) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // The size changes after it was first queried, so a value remembered from the first query would
  // fail below.
  vantor::sim::SetScreen(1920, 1080, 32);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 0) << "a released context answers nothing";
}

TEST_F(WindowSystemTest, AnyCallCanBeMadeToFailOnceOrAlways) {
  // The arguments are the call's name, the result it is to give and how many times. Without the
  // count the failure lasts until ClearFailures.
  vantor::sim::FailCall("CreateWindowExA", 0, 1);
  EXPECT_EQ(Make(WS_SYSMENU, 0, 0, 10, 10), nullptr);
  EXPECT_NE(Make(WS_SYSMENU, 0, 0, 10, 10), nullptr) << "a failure given once happens once";
  vantor::sim::FailCall("UpdateWindow", 0);
  HWND window = Make(WS_SYSMENU, 0, 0, 10, 10);
  EXPECT_FALSE(UpdateWindow(window));
  EXPECT_FALSE(UpdateWindow(window));
  // The forced result need not be zero: a depth of 24 is reported here.
  vantor::sim::FailCall("GetDeviceCaps", 24);
  EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), BITSPIXEL), 24);
  // Calls that were made to fail are counted too.
  EXPECT_EQ(vantor::sim::CallCount("UpdateWindow"), 2);
  vantor::sim::ClearFailures();
  EXPECT_TRUE(UpdateWindow(window));
}

TEST_F(WindowSystemTest, MessageBoxesAreRecordedAndCanActWhileOpen) {
  bool acted = false;
  vantor::sim::WhileMessageBoxOpen([&](const vantor::sim::MessageBoxRecord& box) {
    acted = box.caption == "Caption";
  });
  // The callback runs before this returns, so acted is already set on the next line.
  EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", MB_OK), IDOK);
  EXPECT_TRUE(acted);
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(vantor::sim::MessageBoxes()[0].text, "Text");
}

TEST_F(WindowSystemTest, MovingAWindowReportsItsNewClientOriginAsSignedWords) {
  HWND window = Make(WS_SYSMENU, 0, 0, 100, 100);
  seen.clear();
  vantor::platform::MoveWindowTo(window, -50, 10);
  ASSERT_EQ(seen.size(), 1u);
  // The frame adds 3 and 24 to the position: -50 + 3 = -47 and 10 + 24 = 34. Without the cast to
  // short the low word would read 65489.
  EXPECT_EQ(static_cast<short>(LOWORD(seen[0].lParam)), -47);
  EXPECT_EQ(static_cast<short>(HIWORD(seen[0].lParam)), 34);
}

}  // namespace
