// Loading WAV files into a SoundX, and cutting sounds shorter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/sound_helpers.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Counting;
using vantor::test::WavBuilder;

// Checks how a SoundX takes in WAV files and how it is cut shorter. A table of accepted files is
// built, written to the test's scratch directory and loaded; a table of refused formats must leave
// an already loaded sound as it was. The remaining tests follow the `reload` flag, which a load
// and a real cut both raise and which playing the sound settles. Several tests lower the flag by
// hand first, so that a later true value has to come from the call under test.
class WavReaderTest : public vantor::test::SimTest {};

struct LoadCase {
  const char* name;
  // A function, so the builder runs inside the test that writes the file and not while the table
  // is set up.
  std::function<WavBuilder()> file;
  std::uint32_t rate;
  std::uint16_t bits;
  std::uint16_t channels;
  // Counts frames, not single values: 88200 bytes of 16-bit stereo take 4 bytes a frame, which
  // gives 22050.
  std::int32_t samples;
  std::vector<std::uint8_t> data;  // what `data` must hold
};

// WithParamInterface is used because SimTest already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class LoadTest : public WavReaderTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, LoadsTheFormatAndTheData) {
  const LoadCase& c = GetParam();
  c.file().Write("sound.wav");
  SoundX sound;
  ASSERT_TRUE(sound.LoadWav("sound.wav"));
  EXPECT_EQ(sound.rate, c.rate);
  EXPECT_EQ(sound.bits, c.bits);
  EXPECT_EQ(sound.channels, c.channels);
  EXPECT_EQ(sound.samples, c.samples);
  EXPECT_EQ(sound.bytes, static_cast<std::int32_t>(c.data.size()));
  EXPECT_FLOAT_EQ(sound.length, static_cast<float>(static_cast<double>(c.samples) / c.rate));
  // A file that ends after its format has no samples, and the table makes no demand on the pointer
  // then.
  if (sound.bytes > 0) {
    ASSERT_NE(sound.data, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(sound.data, sound.data + sound.bytes), c.data);
  }
  EXPECT_TRUE(sound.reload);
  EXPECT_EQ(sound.bufferIndex, -1);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

// Cuts its own copy, as the argument comes by value. A count above the size would append zero
// bytes, so callers pass at most the size.
std::vector<std::uint8_t> Head(std::vector<std::uint8_t> bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

// The expected sizes come from the bytes present, not from the size a chunk claims. With 42 bytes
// of 16-bit stereo behind a claim of 0xFFFFFFFF, 42 / 4 gives 10 whole frames, so 40 bytes are
// kept. A claim of 0x80000000 is negative as a signed 32-bit number and must still load all 30
// bytes.
const std::vector<LoadCase> kLoadCases = {
    {"Stereo16At22050OfOneSecond", [] { return WavBuilder().Header().Format(1, 2, 22050, 16).Data(Counting(88200)); },
     22050, 16, 2, 22050, Counting(88200)},
    {"Mono8WithTheDataRightAfterTheFormat",
     [] { return WavBuilder().Header().Format(1, 1, 8000, 8).Data(Counting(500)); }, 8000, 8, 1, 500, Counting(500)},
    {"FormatChunkOf18Bytes",
     [] { return WavBuilder().Header().Format(1, 1, 11025, 16, 18).Data(Counting(40)); }, 11025, 16, 1, 20,
     Counting(40)},
    {"FactChunkBeforeTheData",
     [] { return WavBuilder().Header().Format(1, 1, 8000, 8).Chunk("fact", {100, 0, 0, 0}).Data(Counting(100)); },
     8000, 8, 1, 100, Counting(100)},
    {"ListChunkOf26Bytes",
     [] { return WavBuilder().Header().Format(1, 2, 44100, 16).Chunk("LIST", Counting(26)).Data(Counting(64)); },
     44100, 16, 2, 16, Counting(64)},
    {"ListChunkOfAnOddSizeWithItsPadByte",
     [] { return WavBuilder().Header().Format(1, 2, 44100, 16).Chunk("LIST", Counting(25)).Data(Counting(64)); },
     44100, 16, 2, 16, Counting(64)},
    {"ListChunkAfterTheData",
     [] {
       // Nine bytes is an odd size, and RIFF starts the next chunk on an even offset. The pad byte
       // must not be counted as a tenth sample.
       return WavBuilder().Header().Format(1, 1, 8000, 8).Chunk("data", Counting(9)).Chunk("LIST", Counting(7));
     },
     8000, 8, 1, 9, Counting(9)},
    {"DataClaimingMoreThanTheFileHolds",
     [] { return WavBuilder().Header().Format(1, 2, 8000, 16).Data(Counting(42), 0xFFFFFFFFu); }, 8000, 16, 2, 10,
     Head(Counting(42), 40)},
    {"DataClaimingAHugeSignedSize",
     [] { return WavBuilder().Header().Format(1, 1, 8000, 8).Data(Counting(30), 0x80000000u); }, 8000, 8, 1, 30,
     Counting(30)},
    {"PartialLastFrameIsNotRead",
     [] { return WavBuilder().Header().Format(1, 2, 8000, 16).Data(Counting(10)); }, 8000, 16, 2, 2,
     Head(Counting(10), 8)},
    {"ALaterDataChunkReplacesAnEarlierOne",
     [] {
       // The second chunk is shorter, so leftovers of the first would show as 5 or 8 samples
       // instead of 3.
       return WavBuilder().Header().Format(1, 1, 8000, 8).Chunk("data", Counting(5)).Chunk("data", {9, 8, 7});
     },
     8000, 8, 1, 3, {9, 8, 7}},
    {"FileEndingAfterTheFormat", [] { return WavBuilder().Header().Format(1, 1, 8000, 8); }, 8000, 8, 1, 0, {}},
    {"UnknownChunkRunningPastTheEnd",
     [] { return WavBuilder().Header().Format(1, 1, 8000, 8).Data({1, 2}).Tag("junk").U32(1000).Bytes({1, 2}); },
     8000, 8, 1, 2, {1, 2}},
};

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores, so
// new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Files, LoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

struct RefusedCase {
  const char* name;
  std::uint16_t tag;
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bits;
};

class RefusedTest : public WavReaderTest, public ::testing::WithParamInterface<RefusedCase> {};

// Formats the engine cannot play are refused quietly, and the record keeps what it had.
TEST_P(RefusedTest, ReturnsFalseWithoutAMessageAndKeepsTheRecord) {
  const RefusedCase& c = GetParam();
  // 16 bytes at 4 bytes a frame make the 4 samples expected after the refusal.
  WavBuilder().Header().Format(1, 2, 22050, 16).Data(Counting(16)).Write("good.wav");
  WavBuilder().Header().Format(c.tag, c.channels, c.rate, c.bits).Data(Counting(64)).Write("refused.wav");
  SoundX sound;
  ASSERT_TRUE(sound.LoadWav("good.wav"));
  // The good load raised the flag; it is lowered so that a refused load touching it would be
  // noticed.
  sound.reload = false;
  EXPECT_FALSE(sound.LoadWav("refused.wav"));
  EXPECT_EQ(sound.rate, 22050u);
  EXPECT_EQ(sound.bits, 16);
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.samples, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(sound.data, sound.data + sound.bytes), Counting(16));
  EXPECT_FALSE(sound.reload);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

// Each row spoils one field and keeps the others at values the load table accepts, so a refusal
// can be traced to that field.
INSTANTIATE_TEST_SUITE_P(Formats, RefusedTest,
                         ::testing::Values(RefusedCase{"NotPcm", 2, 2, 22050, 16},
                                           RefusedCase{"Extensible", 0xFFFE, 2, 22050, 16},
                                           RefusedCase{"NoChannels", 1, 0, 22050, 16},
                                           RefusedCase{"RateZero", 1, 1, 0, 16},
                                           RefusedCase{"TwentyFourBits", 1, 1, 22050, 24},
                                           RefusedCase{"TwelveBits", 1, 1, 22050, 12},
                                           RefusedCase{"FourBits", 1, 1, 22050, 4},
                                           RefusedCase{"ZeroBits", 1, 2, 22050, 0}),
                         [](const ::testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST_F(WavReaderTest, AReloadKeepsTheBufferIndexAndAsksForARefill) {
  WavBuilder().Header().Format(1, 1, 8000, 8).Data(Counting(10)).Write("a.wav");
  WavBuilder().Header().Format(1, 1, 8000, 8).Data({5, 6}).Write("b.wav");
  SoundX sound;
  ASSERT_TRUE(sound.LoadWav("a.wav"));
  // Any index other than -1 will do: it shows that a second load leaves the index alone and does
  // not reset it.
  sound.bufferIndex = 3;
  sound.reload = false;
  ASSERT_TRUE(sound.LoadWav("b.wav"));
  EXPECT_EQ(sound.bufferIndex, 3);
  EXPECT_TRUE(sound.reload);
  EXPECT_EQ(sound.bytes, 2);
  EXPECT_EQ(sound.data[1], 6);
}

TEST_F(WavReaderTest, ShortenKeepsTheFirstPart) {
  SoundX sound;
  vantor::test::MakeSound(sound, 8000, 8, 1, 16000);
  sound.reload = false;
  // 16000 frames at 8000 Hz last 2 seconds, so 3 seconds is no cut and must not ask for a refill.
  sound.Shorten(3.0f);
  EXPECT_EQ(sound.samples, 16000);
  EXPECT_FALSE(sound.reload) << "a longer length changes nothing";
  // Copied before the cut, so the comparison does not depend on what Shorten does with the old
  // memory.
  const std::vector<std::uint8_t> head(sound.data, sound.data + 4000);
  sound.Shorten(0.5f);
  EXPECT_EQ(sound.samples, 4000);
  EXPECT_EQ(sound.bytes, 4000);
  EXPECT_FLOAT_EQ(sound.length, 0.5f);
  EXPECT_TRUE(sound.reload);
  EXPECT_EQ(std::vector<std::uint8_t>(sound.data, sound.data + 4000), head);
  // A negative length is treated as zero and does not give a negative frame count.
  sound.Shorten(-1.0f);
  EXPECT_EQ(sound.samples, 0);
  EXPECT_EQ(sound.bytes, 0);
  EXPECT_FLOAT_EQ(sound.length, 0.0f);
  SoundX empty;
  empty.reload = false;
  empty.Shorten(0.0f);
  EXPECT_FALSE(empty.reload);
}

// For long sounds the float length gives a frame count above what the sound holds.
TEST_F(WavReaderTest, ShortenNeverKeepsMoreFramesThanThereAre) {
  SoundX sound;
  // 2^24 + 1 frames, the first whole number a float cannot hold exactly.
  vantor::test::MakeSound(sound, 44100, 8, 1, 16777217);
  // Two steps of a float above the sound's own length: more than one frame past its end.
  float seconds = static_cast<float>(16777217.0 / 44100.0);
  seconds = std::nextafter(std::nextafter(seconds, 1000.0f), 1000.0f);
  // Between 256 and 512 neighbouring floats are 2^-15 apart, about 1.35 frames at 44100 Hz. Two
  // steps add about 2.7 frames, which outweighs the rounding of the first division.
  ASSERT_GE(static_cast<double>(seconds) * 44100.0, 16777218.0);
  // Raised by hand above the requested 380.4 seconds, so the request counts as a cut and the frame
  // limit is what gets tested.
  sound.length = 400.0f;
  sound.Shorten(seconds);
  EXPECT_EQ(sound.samples, 16777217);
  EXPECT_EQ(sound.bytes, 16777217);
}

TEST_F(WavReaderTest, NeedsReloadFollowsTheBufferAndTheFlag) {
  ASSERT_EQ(DirectSoundCreate(nullptr, &Vantor.directSound, nullptr), DS_OK);
  Vantor.soundReady = true;
  SoundX sound;
  vantor::test::MakeSound(sound, 8000, 8, 1, 8000);
  EXPECT_TRUE(sound.NeedsReload());
  Vantor.PlaySound(sound, false);
  EXPECT_FALSE(sound.NeedsReload());
  // The cut changes the samples after the buffer was filled, so the sound needs filling again
  // although it has been played.
  sound.Shorten(0.5f);
  EXPECT_TRUE(sound.NeedsReload());
  Vantor.PlaySound(sound, false);
  EXPECT_FALSE(sound.NeedsReload());
  sound.SetReload(true);
  EXPECT_TRUE(sound.NeedsReload());
}

}  // namespace
