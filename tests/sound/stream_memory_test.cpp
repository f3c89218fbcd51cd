// A music stream keeps its memory while it plays: ten minutes of a looping OGG file, mixed on the
// simulated device, leave the resident memory where the first seconds put it, and every loop
// starts on its loop's first frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/api/dsound.h"
#include "platform/audio/mixer.h"
#include "platform/sim/sim.h"
#include "sound/music_stream.h"
#include "tests/sound/stream_files.h"
#include "tests/support/sim_fixture.h"

namespace {

// Resident memory in bytes, from the kernel's count of the process's pages; read with plain
// system calls into a buffer on the stack, so that reading it allocates nothing.
long ResidentBytes() {
  const int file = open("/proc/self/statm", O_RDONLY);
  if (file < 0) return -1;
  char text[128] = {};
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  if (got <= 0) return -1;
  long size = 0;
  long resident = 0;
  return std::sscanf(text, "%ld %ld", &size, &resident) == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

class StreamMemoryTest : public vantor::test::SimTest {};

TEST_F(StreamMemoryTest, TenMinutesOfALoopingStreamKeepTheResidentMemoryFlat) {
  if (!vantor::test::HaveSox()) GTEST_SKIP() << "sox is not installed";
  ASSERT_TRUE(vantor::test::MakeOgg("music.ogg", 7.0));
  IDirectSound* sound = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  MusicStream music;
  ASSERT_TRUE(music.Open("music.ogg"));
  ASSERT_TRUE(music.SetLoopPoints(44100, 6 * 44100));
  music.Play();
  constexpr std::size_t kPiece = 4096;
  constexpr std::size_t kTenMinutes = 600 * 44100;
  std::size_t played = 0;
  long settled = -1;
  long highest = 0;
  int loops = 0;
  std::int64_t last = 0;
  // The device's own pull, into one buffer: the loop itself allocates nothing, so what the
  // resident memory shows is the stream's.
  std::vector<std::int16_t> out(2 * kPiece);
  while (played < kTenMinutes) {
    vantor::platform::SharedMixer().Mix(out.data(), kPiece);
    played += kPiece;
    const std::int64_t position = music.GetPosition();
    if (position < last) {
      ++loops;
      EXPECT_GE(position, 44100);
    }
    last = position;
    if (settled < 0 && played >= 30 * 44100) settled = ResidentBytes();
    if (settled >= 0) highest = std::max(highest, ResidentBytes());
  }
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(music.Failed());
  EXPECT_GE(loops, 119);  // 600 s, a loop of 5 s after the first 6 s
  ASSERT_GT(settled, 0);
  EXPECT_LE(highest - settled, 256 * 1024) << "resident memory grew from " << settled << " to " << highest << " bytes";
  sound->Release();
}

}  // namespace
