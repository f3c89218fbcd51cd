// The program entry's message loop: what runs when, and how it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debugger.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"
#include "tests/support/game_hooks.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::SetGame;

// Runs WinMain with small scripted games and checks the order of messages and frames, the failure
// report and the exit code. SetGame supplies the initialize and run functions; these and
// RecordingProc append to the shared events list, which is compared at the end. Most games set
// Vantor.status by hand instead of starting the engine. A game that does not quit by itself needs
// EndLoopAfterFrames before the entry is run, or a start that fails without a window.
constexpr UINT kPing = 0x0400;  // a message of the game's own

std::vector<std::string> events;
int repostsLeft = 0;

// Records each ping under the number in wParam. While reposts remain it posts the next number from
// inside the handler, so the queue gets a new message before the current one is finished.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) {
    events.push_back("ping" + std::to_string(wParam));
    if (repostsLeft > 0) {
      --repostsLeft;
      PostMessageA(window, kPing, wParam + 1, 0);
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class MainLoopTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // The list and the counter are globals, so what an earlier test left in them would show up in
    // this one.
    events.clear();
    repostsLeft = 0;
  }

  // A window of our own, so that dispatched messages have somewhere to go.
  HWND MakeWindow() {
    WNDCLASSA cls{};
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = "LoopTest";
    // One test makes two windows and so registers this name twice; the result is ignored and the
    // window is created by class name either way.
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "LoopTest", "", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
  }

  int RunEntry() { return WinMain(reinterpret_cast<HINSTANCE>(1), nullptr, nullptr, SW_SHOW); }
};

TEST_F(MainLoopTest, QuitFromRunEndsAfterTheCurrentFrameAndQueuedMessagesStillArrive) {
  HWND window = nullptr;
  SetGame(
      [&] {
        Vantor.status = INIT_COMPLETE;
        window = MakeWindow();
        // Posted before the first frame, so both pings are handled ahead of the first run.
        PostMessageA(window, kPing, 1, 0);
        PostMessageA(window, kPing, 2, 0);
      },
      [&] {
        events.push_back("run");
        // Posted before Quit, yet handled only after run has returned: quitting neither cuts the
        // frame short nor drops what is already queued.
        PostMessageA(window, kPing, 3, 0);
        Vantor.Quit();
        events.push_back("run finished");
      });
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"ping1", "ping2", "run", "run finished", "ping3"}));
  EXPECT_EQ(vantor::test::RunCalls(), 1);
}

TEST_F(MainLoopTest, ASteadyStreamOfMessagesDelaysTheNextFrame) {
  HWND window = nullptr;
  SetGame(
      [&] {
        Vantor.status = INIT_COMPLETE;
        window = MakeWindow();
      },
      [&] {
        events.push_back("run");
        // Only the first frame starts the chain. Ping 1 and its four reposts make five pings, and
        // all five come before the second run because the loop empties the queue first.
        if (vantor::test::RunCalls() == 1) {
          repostsLeft = 4;
          PostMessageA(window, kPing, 1, 0);
        }
      });
  vantor::sim::EndLoopAfterFrames(2);
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"run", "ping1", "ping2", "ping3", "ping4", "ping5", "run"}));
}

TEST_F(MainLoopTest, CompleteStartShowsNoReportAndWritesNoLogLine) {
  SetGame(
      [&] {
        DebugLog.Open("debug.txt");
        Vantor.status = INIT_COMPLETE;
        MakeWindow();
      },
      nullptr);
  vantor::sim::EndLoopAfterFrames(3);
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
  EXPECT_EQ(DebugText(), "");
  EXPECT_EQ(vantor::test::RunCalls(), 3);
}

TEST_F(MainLoopTest, FailedStartWithoutAWindowEndsRightAfterTheReport) {
  // No status is set and no window is made, so the start counts as failed and no frame runs.
  SetGame([] { DebugLog.Open("debug.txt"); }, nullptr);  // never calls Initialize
  EXPECT_EQ(RunEntry(), 1) << "a failed start ends with exit code 1";
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_NE(vantor::sim::MessageBoxes()[0].text.find("Error: NO_INIT"), std::string::npos);
  EXPECT_EQ(vantor::test::RunCalls(), 0);
  EXPECT_EQ(DebugText(), "Vantor Error: NO_INIT (User did not initialize Vantor)\n  ");
}

TEST_F(MainLoopTest, FailedStartWithAWindowReportsOnceAndKeepsRunningFrames) {
  SetGame(
      [&] {
        MakeWindow();
        // With a window in place a failed start does not end the program: the frames go on after
        // the single report, and the exit code is 0, not 1.
        Vantor.window = MakeWindow();
        Vantor.status = SOUNDINIT_FAILED;
      },
      nullptr);
  vantor::sim::EndLoopAfterFrames(5);
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(vantor::test::RunCalls(), 5);
}

TEST_F(MainLoopTest, StoresInstanceAndShowCommandBeforeInitialize) {
  HINSTANCE seenInstance = nullptr;
  // A value that is no show command, so a command that was never stored would be noticed.
  int seenCommand = -1;
  SetGame(
      [&] {
        seenInstance = Vantor.instance;
        seenCommand = Vantor.showCommand;
      },
      nullptr);
  // The start fails here, since initialize sets no status; only what it saw on entry matters. The
  // handle 7 differs from the 1 that RunEntry passes.
  WinMain(reinterpret_cast<HINSTANCE>(7), nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_EQ(seenInstance, reinterpret_cast<HINSTANCE>(7));
  EXPECT_EQ(seenCommand, SW_SHOWNORMAL);
  EXPECT_EQ(vantor::test::InitializeCalls(), 1);
}

TEST_F(MainLoopTest, QuitMessageCarriesItsCodeAndIsNotDispatched) {
  SetGame(
      [&] {
        Vantor.status = INIT_COMPLETE;
        MakeWindow();
      },
      [] { PostQuitMessage(3); });
  // The code given to PostQuitMessage comes back as the entry's return value.
  EXPECT_EQ(RunEntry(), 3);
  EXPECT_TRUE(events.empty());
}

}  // namespace
