// The recording file: what is written reads back the same, and every cut, damaged, foreign or
// newer file is refused with its own reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/session/checksum.h"
#include "platform/session/recording_format.h"

namespace {

using namespace vantor::platform::session;

// Checks the encoder, the decoder and the writer against one another and against deliberately
// altered bytes. Most tests start from Sample, encode it, change or shorten the result and pass it
// to DecodeError, which gives the decoder's message. Reseal makes the checksum right again after a
// change, so that the decoder meets the fault under test and not a checksum mismatch. The refusals
// are a table run by one parameterized test, each entry building its own bytes.
Recording Sample() {
  Recording recording;
  recording.header = Header{"0.1.0", 800, 500, 0xF800, 0x07E0, 0x001F};
  Frame first;
  first.startNanoseconds = 1'000'000;
  first.events = {Event{EventKind::kMessage, 2, 0x0100, 0x20, 0x00390001},
                  Event{EventKind::kMessage, 2, 0x0102, ' ', 1},
                  Event{EventKind::kMove, 2, 0x0003, 109, -121}};
  first.clock = {5'000'000'000, 5'000'016'000};
  first.hashes = {0x0123456789ABCDEFull};
  Frame empty;
  empty.startNanoseconds = 17'000'000;
  Frame extremes;
  extremes.startNanoseconds = 16'000'000;  // earlier than the frame before: a negative difference
  extremes.events = {Event{EventKind::kMessage, std::numeric_limits<std::uint64_t>::max(), 0xFFFFFFFFu,
                           std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::min()}};
  // Going from the largest to the smallest value is a difference that does not fit in a signed
  // 64-bit number, so encoder and decoder must wrap in the same way. Readings and starts that go
  // back are also expected to decode here: the rules of CheckClock are not part of Decode.
  extremes.clock = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), 0};
  extremes.hashes = {0, std::numeric_limits<std::uint64_t>::max()};
  recording.frames = {first, empty, extremes};
  return recording;
}

// Success gives a text in parentheses, which contains none of the expected reasons, so one string
// serves both for checking acceptance and for checking the message.
std::string DecodeError(const std::vector<std::uint8_t>& bytes) {
  Recording out;
  std::string error;
  if (Decode(bytes, out, error)) return "(accepted)";
  return error;
}

// Replaces the end record's checksum with the right one for the bytes before it.
void Reseal(std::vector<std::uint8_t>& bytes) {
  const std::size_t checked = bytes.size() - 4;
  const std::uint32_t crc = Crc32(0, bytes.data(), checked);
  for (int i = 0; i < 4; ++i) bytes[checked + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Header fields are compared one by one, while frames are compared whole, so a field added to the
// header needs its own line here.
TEST(RecordingFormat, WhatIsEncodedDecodesTheSame) {
  const Recording sample = Sample();
  Recording out;
  std::string error;
  ASSERT_TRUE(Decode(Encode(sample), out, error)) << error;
  EXPECT_EQ(out.header.libraryVersion, "0.1.0");
  EXPECT_EQ(out.header.width, 800);
  EXPECT_EQ(out.header.height, 500);
  EXPECT_EQ(out.header.redMask, 0xF800u);
  EXPECT_EQ(out.header.greenMask, 0x07E0u);
  EXPECT_EQ(out.header.blueMask, 0x001Fu);
  ASSERT_EQ(out.frames.size(), sample.frames.size());
  for (std::size_t i = 0; i < sample.frames.size(); ++i) EXPECT_EQ(out.frames[i], sample.frames[i]) << "frame " << i + 1;
}

TEST(RecordingFormat, TheHeaderHoldsItsFieldsAtFixedOffsets) {
  std::vector<std::uint8_t> bytes;
  EncodeHeader(Header{"0.1.0", 800, 500, 0x7C00, 0x03E0, 0x001F}, bytes);
  ASSERT_EQ(bytes.size(), kHeaderSize);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "VNTREC\r\n");
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[9], 0);
  // Reading the field as a C string relies on a zero after the text. Without one the string would
  // run on into the width at offset 28.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[12])), "0.1.0");
  EXPECT_EQ(bytes[28], 0x20);  // 800 = 0x320
  EXPECT_EQ(bytes[29], 0x03);
  // Numbers are stored lowest byte first, so the red mask 0x7C00 appears as 00 7C.
  EXPECT_EQ(bytes[36], 0x00);
  EXPECT_EQ(bytes[37], 0x7C);
}

TEST(RecordingFormat, TheWriterWritesWhatEncodeGives) {
  const std::string path = ::testing::TempDir() + "writer_test.vrec";
  const Recording sample = Sample();
  Writer writer;
  ASSERT_TRUE(writer.Open(path));
  // Frames that come before the header are kept and written after it.
  writer.WriteFrame(sample.frames[0]);
  writer.WriteHeader(sample.header);
  writer.WriteFrame(sample.frames[1]);
  writer.WriteFrame(sample.frames[2]);
  ASSERT_TRUE(writer.Finish());
  Recording out;
  std::string error;
  ASSERT_TRUE(ReadFile(path, out, error)) << error;
  EXPECT_EQ(out.frames, sample.frames);
  std::remove(path.c_str());
}

TEST(RecordingFormat, EveryCutIsRefused) {
  const std::vector<std::uint8_t> whole = Encode(Sample());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::string error = DecodeError(std::vector<std::uint8_t>(whole.begin(), whole.begin() + size));
    EXPECT_NE(error, "(accepted)") << "cut to " << size << " bytes";
    // Up to the header's size a cut need only be refused, since the message depends on how much is
    // left: an empty file is "not a recording". Past the header it must be named as a cut.
    if (size > kHeaderSize) {
      EXPECT_NE(error.find("cut short"), std::string::npos) << size << ": " << error;
    }
  }
}

TEST(RecordingFormat, EveryDamagedByteIsRefused) {
  const std::vector<std::uint8_t> whole = Encode(Sample());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // The lowest bit, the highest bit and all bits. In a variable-length number the highest bit
    // says whether another byte follows, so flipping it shifts the meaning of everything after it.
    // Damage that still parses, such as a changed colour mask, is left for the checksum to catch,
    // which covers the header too.
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::vector<std::uint8_t> damaged = whole;
      damaged[i] ^= flip;
      EXPECT_NE(DecodeError(damaged), "(accepted)") << "byte " << i << " ^ " << int(flip);
    }
  }
}

struct Refusal {
  const char* name;
  // A plain function pointer, so the entries must be lambdas without captures. The bytes are built
  // when the test runs, not when the table is.
  std::vector<std::uint8_t> (*make)();
  const char* reason;  // a part of the message
};

const Refusal kRefusals[] = {
    {"empty", [] { return std::vector<std::uint8_t>{}; }, "not a recording"},
    {"foreign", [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}; },
     "not a recording"},
    {"newer format",
     [] {
       auto bytes = Encode(Sample());
       // Not resealed: the version has to be refused ahead of the checksum, as a newer format need
       // not keep its checksum in the same place.
       bytes[8] = 2;
       return bytes;
     },
     "format version 2"},
    {"trailing bytes",
     [] {
       auto bytes = Encode(Sample());
       bytes.push_back(0);
       return bytes;
     },
     "follow its end record"},
    {"wrong frame count",
     [] {
       auto bytes = Encode(Sample());
       // The end record is the last 9 bytes: 'E', four bytes of frame count, four of checksum.
       // Eight from the end is therefore the lowest byte of the count, changed here from 3 to 7.
       bytes[bytes.size() - 8] = 7;
       Reseal(bytes);
       return bytes;
     },
     "counts 7 frames"},
    {"a count past the end",
     [] {
       Recording one;
       one.frames.resize(1);
       auto bytes = Encode(one);
       // Header, 'F', start difference 0, then an event count of 2^62.
       bytes.insert(bytes.begin() + kHeaderSize + 2, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40});
       bytes.erase(bytes.begin() + kHeaderSize + 2 + 9);
       Reseal(bytes);
       return bytes;
     },
     "more events than the file holds"},
    {"an overlong number",
     [] {
       Recording one;
       one.frames.resize(1);
       auto bytes = Encode(one);
       // Placed just after 'F', where the start difference is read. The tenth byte still says that
       // more follow, which is past what 64 bits can hold.
       bytes.insert(bytes.begin() + kHeaderSize + 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
       Reseal(bytes);
       return bytes;
     },
     "a number too long"},
    {"unknown record",
     [] {
       auto bytes = Encode(Sample());
       bytes[kHeaderSize] = 'X';
       Reseal(bytes);
       return bytes;
     },
     "no frame record where frame 1 should begin"},
    {"checksum",
     [] {
       auto bytes = Encode(Sample());
       // Changes the stored checksum alone, so the content still parses and the comparison at the
       // end is what must fail.
       bytes[bytes.size() - 1] ^= 1;
       return bytes;
     },
     "checksum does not match"},
};

class RecordingRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RecordingRefusal, SaysWhatIsWrong) {
  const std::string error = DecodeError(GetParam().make());
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << "expected \"" << GetParam().reason << "\", got \""
                                                              << error << "\"";
}

INSTANTIATE_TEST_SUITE_P(Files, RecordingRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "newer format" becomes newer_format. Names in the table
                           // must stay distinct after this change. The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(Checksums, KnownValues) {
  const char text[] = "123456789";
  // The length 9 leaves out the terminating zero. These are the published check values for this
  // text, so they hold the functions to the standard algorithms and not merely to each other.
  EXPECT_EQ(Crc32(0, text, 9), 0xCBF43926u);
  EXPECT_EQ(Adler32(1, text, 9), 0x091E01DEu);
  // Passing an earlier result back in continues the checksum: four bytes and then five give the
  // same value as all nine at once.
  EXPECT_EQ(Crc32(Crc32(0, text, 4), text + 4, 5), 0xCBF43926u);
}

}  // namespace
