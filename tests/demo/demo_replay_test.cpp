// The circle benchmark recorded and replayed on the simulated driver, with its own clock and
// random numbers: its seed from the time of day is kept in the recording, and its elapsed time is
// read from the library's clock, so its replay shows the same circles and the same time.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "demo/circle_benchmark.h"
#include "demo/demo_runtime.h"
#include "engine/entry.h"
#include "engine/windx.h"
#include "platform/session/recording_format.h"
#include "platform/session/session_internal.h"
#include "platform/sim/sim.h"
#include "tests/demo/demo_fixture.h"

namespace circle_demo::test {
namespace {

namespace session = vantor::platform::session;

class CircleBenchmarkReplay : public DemoSimTest {
 protected:
  int RunEntry() {
    return WinMain(reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(1)), nullptr, nullptr, SW_SHOWDEFAULT);
  }
  session::ReplayOutcome Replay(const std::string& path) {
    StartAfresh();
    std::string error;
    EXPECT_TRUE(session::StartReplay(path, session::ReplayOptions{false, ""}, error)) << error;
    RunEntry();
    const session::ReplayOutcome outcome = session::CurrentReplay();
    session::StopSession();
    return outcome;
  }
};

TEST_F(CircleBenchmarkReplay, ReplaysItsSeedAndItsElapsedTime) {
  ProvideSprite();
  SetClock(nullptr);
  SetRandom(nullptr);
  const std::string path = (Dir() / "circle.vrec").string();
  // Past the 600 timed frames, so the elapsed time is shown.
  vantor::sim::EndLoopAfterFrames(610);
  const std::int64_t before = std::time(nullptr);
  ASSERT_TRUE(session::StartRecording(path));
  ASSERT_EQ(RunEntry(), 0);
  session::StopSession();
  const std::int64_t after = std::time(nullptr);
  ASSERT_EQ(frameCount, 601);

  session::Recording recording;
  std::string error;
  ASSERT_TRUE(session::ReadFile(path, recording, error)) << error;
  ASSERT_EQ(recording.frames.size(), 610u);
  session::Event* seed = nullptr;
  for (session::Event& event : recording.frames[0].events) {
    if (event.message == session::kKeptValueMessage) seed = &event;
  }
  ASSERT_NE(seed, nullptr) << "the seed is kept with what happened in initialize";
  EXPECT_GE(seed->lParam, before);
  EXPECT_LE(seed->lParam, after);

  const session::ReplayOutcome same = Replay(path);
  EXPECT_TRUE(same.finished) << same.message;
  EXPECT_EQ(same.replayed, 610u);

  // The same session with another seed kept: the circles start elsewhere, so the replay, which
  // seeds from the recording and not from the time of day, differs at once.
  seed->lParam += 3600;
  const std::vector<std::uint8_t> bytes = session::Encode(recording);
  const std::string other = (Dir() / "other-seed.vrec").string();
  std::ofstream(other, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  const session::ReplayOutcome moved = Replay(other);
  EXPECT_TRUE(moved.failed);
  EXPECT_EQ(moved.message, "frame 1 differs from the recording");
}

}  // namespace
}  // namespace circle_demo::test
