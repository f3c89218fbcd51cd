// Objects used again: a sound, a TIFF object and its image, and a file, each loaded or opened a
// second time, use only what the second load gave them; and sounds that come and go leave
// nothing behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/windx.h"
#include "files/file.h"
#include "images/image.h"
#include "images/image_file.h"
#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/sim_fixture.h"
#include "tests/images/tiff_builder.h"
#include "tests/images/tiff_test_support.h"

namespace {

using vantor::test::Counting;
using vantor::test::WavBuilder;

class ReusedObjectsTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::sim::SetAudioRate(22050);
    ASSERT_EQ(DirectSoundCreate(nullptr, &Vantor.directSound, nullptr), DS_OK);
    Vantor.soundReady = true;
  }
  // A 16-bit stereo file at 22050 frames per second holding `frames` frames of counting bytes.
  static void WriteStereo(const std::string& name, std::size_t frames) {
    WavBuilder().Header().Format(1, 2, 22050, 16).Data(Counting(frames * 4)).Write(name);
  }
  // Plays everything a buffer can hold and a good deal more, as the device would.
  static std::vector<std::int16_t> PlayOut(SoundX& sound, std::size_t frames) {
    Vantor.PlaySound(sound, false);
    return vantor::sim::PullAudio(frames);
  }
};

TEST_F(ReusedObjectsTest, ASoundLoadedAgainPlaysOnlyItsNewSamples) {
  SoundX sound;
  WriteStereo("long.wav", 4000);
  WriteStereo("short.wav", 100);
  ASSERT_TRUE(sound.LoadWav("long.wav"));
  PlayOut(sound, 5000);
  ASSERT_TRUE(sound.LoadWav("short.wav"));
  EXPECT_EQ(sound.samples, 100);
  const std::vector<std::int16_t> played = PlayOut(sound, 5000);
  // The buffer keeps the long sound's size; past the short sound's frames it is silent.
  for (std::size_t i = 200; i < played.size(); ++i) ASSERT_EQ(played[i], 0) << "sample " << i;
  EXPECT_NE(played[0], 0);
}

TEST_F(ReusedObjectsTest, AGoodSoundThenOneWithoutDataKeepsItsSamplesCountedInTheNewFormat) {
  SoundX sound;
  WriteStereo("good.wav", 1001);
  ASSERT_TRUE(sound.LoadWav("good.wav"));
  // A format of 8-bit mono and no data chunk: the old bytes stay, as frames of one byte.
  WavBuilder().Header().Format(1, 1, 22050, 8).Write("no_data.wav");
  ASSERT_TRUE(sound.LoadWav("no_data.wav"));
  EXPECT_EQ(sound.bits, 8);
  EXPECT_EQ(sound.samples, 4004);
  EXPECT_EQ(sound.bytes, 4004);
  // And back to 16-bit stereo with no data: 4004 bytes hold 1001 whole frames.
  WavBuilder().Header().Format(1, 2, 22050, 16).Write("no_data16.wav");
  ASSERT_TRUE(sound.LoadWav("no_data16.wav"));
  EXPECT_EQ(sound.samples, 1001);
  EXPECT_EQ(sound.bytes, 4004);
  PlayOut(sound, 3000);
}

TEST_F(ReusedObjectsTest, SoundsMadePlayedAndDestroyedLeaveNothingBehind) {
  WriteStereo("blip.wav", 1200);
  const auto heapInUse = [] { return mallinfo2().uordblks; };
  std::size_t before = 0;
  for (int i = 0; i < 1000; ++i) {
    if (i == 10) before = heapInUse();
    auto sound = std::make_unique<SoundX>();
    ASSERT_TRUE(sound->LoadWav("blip.wav"));
    Vantor.PlaySound(*sound, false);
    vantor::sim::PullAudio(64);
  }
  EXPECT_EQ(Vantor.soundCount, 1) << "each sound takes the place the one before it left";
  EXPECT_EQ(Vantor.soundCapacity, 10);
  EXPECT_EQ(Vantor.sounds[0], nullptr);
  EXPECT_EQ(Vantor.soundBuffers[0], nullptr);
  // Each sound held about 5 KB of buffer until the end of the run; 990 of them would be ~5 MB.
  // (Under AddressSanitizer the allocator's figures are its own and stay flat anyway.)
  EXPECT_LT(heapInUse(), before + 64 * 1024) << "grew from " << before << " to " << heapInUse();
}

TEST_F(ReusedObjectsTest, ADestroyedSoundsPlaceServesTheNextAndOthersKeepTheirs) {
  SoundX kept;
  WriteStereo("a.wav", 10);
  ASSERT_TRUE(kept.LoadWav("a.wav"));
  {
    SoundX passing;
    ASSERT_TRUE(passing.LoadWav("a.wav"));
    Vantor.PlaySound(passing, false);
    EXPECT_EQ(passing.bufferIndex, 0);
  }
  Vantor.PlaySound(kept, false);
  EXPECT_EQ(kept.bufferIndex, 0);
  SoundX third;
  ASSERT_TRUE(third.LoadWav("a.wav"));
  Vantor.PlaySound(third, false);
  EXPECT_EQ(third.bufferIndex, 1);
  EXPECT_EQ(Vantor.sounds[0], &kept);
  EXPECT_NE(Vantor.soundBuffers[0], nullptr);
  EXPECT_EQ(Vantor.soundCount, 2);
}

TEST_F(ReusedObjectsTest, AnImageAndItsTiffObjectLoadedAgainHoldOnlyTheSecondFile) {
  using namespace vantor::test;
  ImageFile reader;
  Image image;
  std::string big(300 * 200 * 4, '\x7F');
  WriteBinary("big.tif", SimpleTiff(false, 300, 200, {8, 8, 8, 8}, 2, big, true));
  WriteBinary("small.tif", SimpleTiff(true, 2, 1, {8}, 1, Bytes({9, 200})));
  reader.Load("big.tif", &image, DRAW_ALPHA);
  reader.LoadTiff("small.tif", &image);
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(reader.hasAlpha, 0);
  EXPECT_EQ(image.flags, IMG_24BIT);
  EXPECT_EQ(image.pixelBytes, 6u);
  EXPECT_EQ(image.alphaBytes, 2u);
  EXPECT_EQ(PixelsOf(image), Tripled(Bytes({9, 200})));
  image.PrepareForKind(DRAW_MASKED);
  EXPECT_EQ(image.pixelBytes, 4u);
}

TEST_F(ReusedObjectsTest, AFileOpenedAgainReadsOnlyTheSecondFile) {
  vantor::test::WriteBinary("long.bin", std::string(5000, 'L'));
  vantor::test::WriteBinary("short.bin", "sh");
  File file;
  ASSERT_EQ(file.Open("long.bin", FILE_READ | FILE_RANDOM), FILE_OK);
  char buffer[5000];
  ASSERT_EQ(file.Read(4000, buffer), FILE_OK);
  ASSERT_EQ(file.Open("short.bin", FILE_READ | FILE_RANDOM), FILE_OK);
  EXPECT_STREQ(file.name, "short.bin");
  std::memset(buffer, 0, sizeof buffer);
  EXPECT_EQ(file.Read(3, buffer), FILE_EOF);
  EXPECT_EQ(std::string(buffer, 2), "sh");
  EXPECT_EQ(file.Tell(), 2);
  file.Seek(-2);
  EXPECT_EQ(file.Tell(), 2);
}

}  // namespace
