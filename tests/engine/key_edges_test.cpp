// Key presses and releases as edges: true in the one frame after the key went down or up, taken
// when the main loop has handled the frame's messages. Each test is a script: what the game sees
// in each frame, and what arrives before the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/virtual_keys.h"
#include "engine/windx.h"
#include "platform/api/window_system.h"
#include "tests/engine/extras_fixture.h"
#include "tests/support/game_hooks.h"

namespace {

using vantor::test::ExtrasTest;

constexpr LPARAM kRepeatBit = static_cast<LPARAM>(1) << 30;

struct Post {
  UINT message;
  std::int32_t key;
  LPARAM lParam;
};

struct Frame {
  bool pressed, released, held;  // what GetKeyPressed, GetKeyReleased and GetKey give for the key
  std::vector<Post> before;      // messages that arrive before the next frame
};

class KeyEdgesTest : public ExtrasTest {
 protected:
  // Runs one frame per row, posting each row's messages at the end of its frame, and checks what
  // the game saw of `key`.
  void RunScript(std::int32_t key, const std::vector<Frame>& script) {
    std::size_t frame = 0;
    vantor::test::SetGame([] { Vantor.Initialize(0, 64, 40); },
                          [&] {
                            if (frame >= script.size()) return;
                            const Frame& row = script[frame];
                            SCOPED_TRACE("frame " + std::to_string(frame));
                            EXPECT_EQ(Vantor.GetKeyPressed(key), row.pressed);
                            EXPECT_EQ(Vantor.GetKeyReleased(key), row.released);
                            EXPECT_EQ(Vantor.GetKey(key), row.held ? 1 : 0);
                            for (const Post& post : row.before) {
                              PostMessageA(Vantor.window, post.message, static_cast<WPARAM>(post.key), post.lParam);
                            }
                            Vantor.ViewUpdate();
                            ++frame;
                          });
    EXPECT_EQ(RunFrames(static_cast<int>(script.size())), 0);
    EXPECT_EQ(frame, script.size());
  }
};

TEST_F(KeyEdgesTest, APressAndAReleaseAreSeenInOneFrameEachAndRepeatsAreNoPresses) {
  const std::int32_t a = 'A';
  RunScript(a, {
                   {false, false, false, {{WM_KEYDOWN, a, 1}}},
                   {true, false, true, {{WM_KEYDOWN, a, 1 | kRepeatBit}}},
                   {false, false, true, {{WM_KEYDOWN, a, 1 | kRepeatBit}, {WM_KEYDOWN, a, 1 | kRepeatBit}}},
                   {false, false, true, {}},
                   {false, false, true, {{WM_KEYUP, a, 1}}},
                   {false, true, false, {}},
                   {false, false, false, {{WM_KEYDOWN, a, 1}}},
                   {true, false, true, {}},
               });
}

TEST_F(KeyEdgesTest, ATapBetweenTwoFramesIsBothAPressAndARelease) {
  const std::int32_t space = VK_SPACE;
  RunScript(space, {
                       {false, false, false, {{WM_KEYDOWN, space, 1}, {WM_KEYUP, space, 1}}},
                       {true, true, false, {}},
                       {false, false, false, {}},
                   });
}

TEST_F(KeyEdgesTest, OtherKeysAndCodesOutsideTheTableHaveNoEdges) {
  const std::int32_t b = 'B';
  RunScript(0xBA, {
                      {false, false, false, {{WM_KEYDOWN, b, 1}, {WM_KEYDOWN, 0x1BA, 1}}},
                      {true, false, true, {}},
                  });
  for (const std::int32_t key : {-1, 256, 0x1BA}) {
    EXPECT_FALSE(Vantor.GetKeyPressed(key)) << key;
    EXPECT_FALSE(Vantor.GetKeyReleased(key)) << key;
  }
}

}  // namespace
