// Recording files from outside: only regular files are read, sizes are checked before anything
// is allocated, numbers at the 64-bit edge decode exactly, a cut file reads to its last whole
// frame, a clock that goes back or jumps is damage, and the writer loses nothing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/session/checksum.h"
#include "platform/session/recording_format.h"
#include "platform/session/session_internal.h"

namespace {

using namespace vantor::platform::session;
namespace fs = std::filesystem;

// Runs the recording reader, the clock check and the writer against real files and hand-built
// bytes. The fixture gives each file test an emptied folder, in which Put and Get set up and
// inspect raw bytes without going through the code under test. ThreeFrames supplies a recording
// whose encoded size is known to the byte, so the cut and writer tests can tell exactly which
// frames a file must hold. Writer tests follow one order: Open, WriteHeader, WriteFrame for each
// frame, then Finish, which is what puts the new recording in the target's place.
class RecordingFileTest : public ::testing::Test {
 protected:
  // The folder carries the running test's name, so tests of this fixture do not share files. It is
  // removed before it is made because a run that died before TearDown leaves its files behind, and
  // a leftover would upset the tests that count entries or expect a file to be missing.
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("recording_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before Put returns. An existing file is emptied first.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<std::uint8_t> Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not a failure, so a missing file shows
    // up in a comparison as zero bytes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

// Turns the outcome into one string: the reader's message, or a text in parentheses when the file
// was read after all. That text matches no expected reason, so an unexpected success fails the
// comparison and shows how many bytes came in.
std::string ReadError(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (ReadFile(path, bytes, error)) return "(read " + std::to_string(bytes.size()) + " bytes)";
  return error;
}

// The kind of file has to be settled before any reading: /dev/zero never ends, and a plain
// blocking open of a FIFO waits for a writer that this test never provides. A mistake here may
// therefore show as a hang and not as a failed check.
TEST_F(RecordingFileTest, OnlyARegularFileIsReadAndEachOtherKindIsNamed) {
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  // A sparse file past the limit costs no disk: its size alone must refuse it.
  {
    const int fd = open(At("huge").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(kLargestRecording + 1)), 0);
    close(fd);
  }
  struct Case {
    std::string path;
    const char* reason;
  };
  // The huge file is one byte over the limit, and the message gives whole MiB rounded down, which
  // is why both sizes read 1024.
  const Case cases[] = {
      {"/dev/zero", "cannot read the recording: it is not a regular file (a device, FIFO or socket)"},
      {"/dev/urandom", "cannot read the recording: it is not a regular file (a device, FIFO or socket)"},
      {At("fifo"), "cannot read the recording: it is not a regular file (a device, FIFO or socket)"},
      {At("folder"), "cannot read the recording: it is a folder, not a file"},
      {At("missing"), "cannot read the recording: No such file or directory"},
      {At("huge"), "cannot read the recording: it is larger (1024 MiB) than the 1024 MiB that is read"},
  };
  for (const Case& c : cases) {
    const std::string error = ReadError(c.path);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the reason; more text may follow it.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.path << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// A varint in the window handle of one event: the 64-bit edge either decodes exactly or is
// refused as too long.
TEST(RecordingNumbers, TheSixtyFourBitEdgeDecodesExactlyOrIsRefused) {
  struct Case {
    std::vector<std::uint8_t> varint;
    bool accepted;
    std::uint64_t value;
  };
  // Each byte carries 7 bits, lowest group first, and its top bit says that another byte follows:
  // 0x80 0x01 is 0 + (1 << 7) = 128. Nine bytes hold 63 bits, so a tenth may add bit 63 alone.
  // 0x01 there is the largest that fits, 0x02 would be bit 64, and 0x81 asks for an eleventh byte.
  const Case cases[] = {
      {{0x7F}, true, 127},
      {{0x80, 0x01}, true, 128},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, true, 0x7FFFFFFFFFFFFFFFull},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, true, 0x8000000000000000ull},
      {{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, true, 0xFFFFFFFFFFFFFFFEull},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, true, 0xFFFFFFFFFFFFFFFFull},
      // A tenth byte past bit 63, and an eleventh byte: more than 64 bits.
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02}, false, 0},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 0x00}, false, 0},
  };
  for (const Case& c : cases) {
    Recording one;
    one.header.libraryVersion = "0.1.0";
    std::vector<std::uint8_t> bytes;
    EncodeHeader(one.header, bytes);
    // 'F', start 0, one event: kind 0, the handle under test, message 0, word 0, long 0; no
    // readings, no hashes.
    bytes.insert(bytes.end(), {'F', 0x00, 0x01, 0x00});
    bytes.insert(bytes.end(), c.varint.begin(), c.varint.end());
    // The five zeros finish the event and the two empty lists. The end record follows: 'E', the
    // frame count 1 in four bytes with the lowest first, and then the checksum of everything
    // before it, also lowest byte first. The checksum must be right, or the accepted cases would
    // fail for a reason other than the number.
    bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 'E', 1, 0, 0, 0});
    const std::uint32_t crc = Crc32(0, bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    Recording out;
    std::string error;
    const bool accepted = Decode(bytes, out, error);
    ASSERT_EQ(accepted, c.accepted) << c.varint.size() << " bytes: " << error;
    if (accepted) {
      ASSERT_EQ(out.frames.size(), 1u);
      ASSERT_EQ(out.frames[0].events.size(), 1u);
      EXPECT_EQ(out.frames[0].events[0].window, c.value);
    } else {
      EXPECT_NE(error.find("a number too long"), std::string::npos) << error;
    }
  }
}

// The values are picked for their encoded length as much as for their content, since the tests
// below rely on exact sizes. Starts are 16 ms apart, which takes 4 bytes as a difference. The
// first reading of frame 2 is 1005 after a last reading of 6, a difference of 999, which needs 2
// bytes. Changing a number here can move the frame ends.
Recording ThreeFrames() {
  Recording recording;
  recording.header = Header{"0.1.0", 64, 48, 0xF800, 0x07E0, 0x001F};
  recording.frames.resize(3);
  for (std::size_t i = 0; i < 3; ++i) {
    recording.frames[i].startNanoseconds = static_cast<std::int64_t>(i + 1) * 16'000'000;
    recording.frames[i].clock = {static_cast<std::int64_t>(i) * 1000 + 5, static_cast<std::int64_t>(i) * 1000 + 6};
    recording.frames[i].hashes = {0x1111 * (i + 1)};
  }
  return recording;
}

// Where each frame of ThreeFrames() ends, in bytes: the header, then 18 bytes for the first frame
// ('F', a 4-byte start, no events, a count and two 1-byte readings, a count and one 8-byte hash)
// and 19 for each other (its first reading's difference takes 2 bytes).
TEST(RecordingCut, ACutFileIsReadToItsLastWholeFrame) {
  const std::vector<std::uint8_t> whole = Encode(ThreeFrames());
  ASSERT_EQ(whole.size(), 48u + 18 + 19 + 19 + 9);
  const std::size_t frameEnds[] = {48, 66, 85, 104};
  // Runs from the bare header, 48 bytes, to 103, one byte short of the end of the third frame. At
  // most two frames are ever whole: a cut at 84 gives one frame and offset 66, a cut at 85 gives
  // two and offset 85.
  for (std::size_t size = kHeaderSize; size < whole.size() - 9; ++size) {
    const std::span<const std::uint8_t> cut(whole.data(), size);
    FrameReader reader;
    std::string error;
    ASSERT_TRUE(reader.Start(cut, true, error)) << error;
    Frame frame;
    std::size_t frames = 0;
    while (reader.Next(frame, error)) ++frames;
    // With acceptCut, running out of bytes is not an error: Next returns false with the message
    // left empty, and Cut() tells this end apart from a proper end record, which Ended() reports.
    EXPECT_TRUE(error.empty()) << size << ": " << error;
    EXPECT_TRUE(reader.Cut()) << size;
    EXPECT_FALSE(reader.Ended());
    std::size_t whole_frames = 0;
    while (whole_frames < 3 && frameEnds[whole_frames + 1] <= size) ++whole_frames;
    EXPECT_EQ(frames, whole_frames) << size;
    EXPECT_EQ(reader.Offset(), frameEnds[whole_frames]) << size;
    // Without acceptCut the same bytes are refused, as cut.
    FrameReader strict;
    ASSERT_TRUE(strict.Start(cut, false, error));
    while (strict.Next(frame, error)) {
    }
    EXPECT_NE(error.find("cut short"), std::string::npos) << size << ": " << error;
  }
}

TEST(RecordingClock, AClockThatGoesBackOrJumpsIsDamage) {
  constexpr std::int64_t kHour = 3600ll * 1'000'000'000;
  struct Case {
    const char* name;
    std::int64_t secondStart;    // the first frame starts at 1000
    std::int64_t secondReading;  // the first frame reads 5'000'000'000
    const char* fault;           // "" when it keeps time
  };
  // The limit of one hour is inclusive for both the start and the reading. Amounts in the messages
  // are rounded down: a start 1 ns back reads as 0 us, and an hour and 1 ns as 3600 s. The largest
  // 64-bit reading less 5 s is 106751 whole days. A reading of -1 after 5 s is reported as going
  // back, not as lying before 0.
  const Case cases[] = {
      {"steady", 17'000'000, 5'016'000'000, ""},
      {"an hour exactly", 1000 + kHour, 5'000'000'000 + kHour, ""},
      {"a start that goes back", 999, 5'016'000'000, "in frame 2: its start goes back 0 us"},
      {"a start past an hour", 1001 + kHour, 5'016'000'000, "in frame 2: its start jumps ahead 3600 s, more than"},
      {"a clock that goes back", 17'000'000, 4'000'000'000, "in frame 2: the clock goes back 1 s"},
      {"a clock years ahead", 17'000'000, std::numeric_limits<std::int64_t>::max(),
       "in frame 2: the clock jumps ahead 106751 days"},
      {"a clock before 0", 17'000'000, -1, "in frame 2: the clock goes back 5 s"},
  };
  for (const Case& c : cases) {
    Frame first, second;
    first.startNanoseconds = 1000;
    first.clock = {5'000'000'000};
    second.startNanoseconds = c.secondStart;
    second.clock = {c.secondReading};
    // The state carries the times of the first frame into the check of the second, so each case
    // needs a fresh one.
    ClockState state;
    std::string error;
    ASSERT_TRUE(CheckClock(first, 1, state, error)) << error;
    const bool kept = CheckClock(second, 2, state, error);
    if (*c.fault == '\0') {
      EXPECT_TRUE(kept) << c.name << ": " << error;
    } else {
      EXPECT_FALSE(kept) << c.name;
      EXPECT_NE(error.find(c.fault), std::string::npos) << c.name << ": " << error;
    }
  }
  // With no earlier frame to compare against, a negative reading gets its own message.
  Frame negative;
  negative.clock = {-5};
  ClockState state;
  std::string error;
  EXPECT_FALSE(CheckClock(negative, 1, state, error));
  EXPECT_EQ(error, "the recording is damaged in frame 1: its clock reads before 0");
}

TEST_F(RecordingFileTest, AnExistingRecordingIsReplacedOnlyByAWholeOne) {
  const std::string path = At("session.vrec");
  const std::vector<std::uint8_t> old = Encode(ThreeFrames());
  Put(path, old);
  const Recording sample = ThreeFrames();
  {
    Writer writer;
    ASSERT_TRUE(writer.Open(path)) << writer.Error();
    EXPECT_EQ(writer.PartialPath(), path + ".part");
    writer.WriteHeader(sample.header);
    writer.WriteFrame(sample.frames[0]);
    writer.WriteFrame(sample.frames[1]);
    // Each frame is in the file as soon as it is written: a process killed now leaves both.
    EXPECT_EQ(Get(path + ".part").size(), 48u + 18 + 19);
    EXPECT_EQ(Get(path), old) << "the old recording is untouched while the new one is written";
    // The writer goes away without Finish, as a killed session's does.
  }
  // Going away without Finish leaves both files: the target as it was, and the partial one, which
  // has no end record but can still be read as a cut recording.
  EXPECT_EQ(Get(path), old);
  const std::vector<std::uint8_t> partial = Get(path + ".part");
  FrameReader reader;
  std::string error;
  ASSERT_TRUE(reader.Start(partial, true, error)) << error;
  Frame frame;
  std::vector<Frame> frames;
  while (reader.Next(frame, error)) frames.push_back(frame);
  EXPECT_TRUE(reader.Cut());
  EXPECT_EQ(frames, std::vector<Frame>(sample.frames.begin(), sample.frames.begin() + 2));

  Recording fresh = ThreeFrames();
  fresh.frames.pop_back();
  Writer writer;
  // The partial file of the abandoned writer is still there. The new recording must start over it
  // and not add to it, which the byte comparison with Encode(fresh) below shows.
  ASSERT_TRUE(writer.Open(path));
  writer.WriteHeader(fresh.header);
  for (const Frame& f : fresh.frames) writer.WriteFrame(f);
  ASSERT_TRUE(writer.Finish()) << writer.Error();
  EXPECT_EQ(Get(path), Encode(fresh));
  EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(RecordingFileTest, ALinkIsWrittenThroughAndTheLongestNameFits) {
  const Recording sample = ThreeFrames();
  // 255 bytes is the longest file name that common Linux file systems take, so adding ".part" to
  // it would be refused. The writer has to manage with another partial name here.
  const std::string longest = At(std::string(255, 'r'));
  fs::create_directory(At("real"));
  // The link is relative, so it is resolved from the folder that holds it, and its target does not
  // exist yet. The writer must create the file behind the link; replacing the link itself would
  // fail the is_symlink check.
  fs::create_symlink("real/target.vrec", At("link.vrec"));
  for (const std::string& path : {longest, At("link.vrec")}) {
    Writer writer;
    ASSERT_TRUE(writer.Open(path)) << path << ": " << writer.Error();
    writer.WriteHeader(sample.header);
    for (const Frame& f : sample.frames) writer.WriteFrame(f);
    ASSERT_TRUE(writer.Finish()) << path << ": " << writer.Error();
  }
  EXPECT_EQ(Get(longest), Encode(sample));
  EXPECT_TRUE(fs::is_symlink(At("link.vrec")));
  EXPECT_EQ(Get(At("real/target.vrec")), Encode(sample));
  // The three entries are the long-named file, the folder and the link.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3) << "no partial file is left";
}

TEST_F(RecordingFileTest, AFailedWriteSaysTheSystemsReason) {
  Writer nowhere;
  EXPECT_FALSE(nowhere.Open(At("no/such/folder/session.vrec")));
  EXPECT_EQ(nowhere.Error(), "cannot make " + At("no/such/folder/session.vrec") + ".part: No such file or directory");

  // A file-size limit below the recording's size: the write fails with the system's reason,
  // and the target is not replaced.
  const std::string path = At("limited.vrec");
  Put(path, {1, 2, 3});
  // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write fails with an error that the writer can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // 60 bytes let the 48-byte header through and stop the first frame, which would end at 66. Only
  // the soft limit is lowered, so the process may raise it again afterwards.
  limited.rlim_cur = 60;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  Writer writer;
  const bool opened = writer.Open(path);
  const Recording sample = ThreeFrames();
  writer.WriteHeader(sample.header);
  for (const Frame& f : sample.frames) writer.WriteFrame(f);
  const bool finished = writer.Finish();
  // The limit and the signal handler are put back before any result is checked: an ASSERT returns
  // from the test at once, and the lowered limit would then apply to every later test in this
  // process.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(finished);
  EXPECT_EQ(writer.Error(), "cannot write " + path + ".part: File too large");
  EXPECT_EQ(Get(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(RecordingVersion, RecordingsAreStampedWithTheProjectsVersion) {
  EXPECT_STREQ(LibraryVersion(), VANTOR_BUILD_VERSION);
  EXPECT_STRNE(LibraryVersion(), "0.0.0");
  // Strictly less, because the terminating zero takes one byte of the field.
  EXPECT_LT(std::string(LibraryVersion()).size(), kVersionFieldSize) << "it fits its field with a zero after it";
}

}  // namespace
