// A replay's memory is a small multiple of its file: the frames are decoded one at a time as the
// replay reaches them. Every allocation of this program is counted, so the peak of what a replay
// start holds is measured, not guessed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/session/recording_format.h"
#include "platform/session/session_internal.h"
#include "tests/support/sim_fixture.h"

namespace {

std::size_t live = 0;
std::size_t peak = 0;

}  // namespace

// Each block carries its size in front of it, so a delete knows what it gives back.
void* operator new(std::size_t size) {
  auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (block == nullptr) throw std::bad_alloc();
  *block = size;
  live += size;
  if (live > peak) peak = live;
  return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
  live -= *block;
  std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

namespace session = vantor::platform::session;

using ReplayMemoryTest = vantor::test::SimTest;

// A million empty frames: 5 bytes each in the file, far more each as decoded frames.
TEST_F(ReplayMemoryTest, AReplayOfManyEmptyFramesHoldsLittleMoreThanItsFile) {
  session::Recording recording;
  recording.header.libraryVersion = session::LibraryVersion();
  recording.frames.resize(1'000'000);
  std::vector<std::uint8_t> bytes = session::Encode(recording);
  recording.frames.clear();
  recording.frames.shrink_to_fit();
  const std::string path = (Dir() / "empty_frames.vrec").string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  const std::size_t fileSize = bytes.size();
  ASSERT_EQ(fileSize, 48u + 5'000'000 + 9);
  bytes = {};

  const std::size_t before = live;
  peak = live;
  std::string error;
  ASSERT_TRUE(session::StartReplay(path, session::ReplayOptions{false, ""}, error)) << error;
  const std::size_t held = peak - before;
  session::StopSession();
  EXPECT_LE(held, 2 * fileSize + (1u << 20)) << "a replay start held " << held << " bytes for a file of " << fileSize;
  EXPECT_GE(held, fileSize) << "the file's bytes are held while it is replayed";
}

}  // namespace
