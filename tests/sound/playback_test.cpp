// The engine's sound playback on the simulated driver: the registry and its growth, the shared
// format, the buffer that each sound gets and how it is filled, the lock failures and their
// status codes, and the volume and pan values passed to the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/sound_helpers.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::BufferBytes;
using vantor::test::MakeSound;

// The device is the simulated driver's, but the engine's own start-up is not run: each test begins
// with a created device, `soundReady` set by hand and no sounds registered. A sound is registered
// and gets its buffer on its first `PlaySound`, so the tests play first and look at the buffer
// afterwards.
class PlaybackTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // A fatal failure here ends the set-up and GoogleTest skips the test body, so no test runs
    // without a device.
    ASSERT_EQ(DirectSoundCreate(nullptr, &Vantor.directSound, nullptr), DS_OK);
    // While this flag is false `PlaySound` neither registers a sound nor makes a buffer, so every
    // test that expects a buffer depends on it.
    Vantor.soundReady = true;
  }

  // Valid only once `PlaySound` has registered the sound, as the index is -1 before that. The
  // pointer is borrowed from the registry, so callers do not release it, and the entry is null
  // when the buffer's creation failed.
  IDirectSoundBuffer* BufferOf(const SoundX& sound) {
    EXPECT_GE(sound.bufferIndex, 0);
    EXPECT_LT(sound.bufferIndex, Vantor.soundCount);
    return Vantor.soundBuffers[sound.bufferIndex];
  }

  // The count is cumulative within a test: a box raised by an earlier call is still included
  // later. The cast lets it be compared with plain int expectations.
  static int Boxes() { return static_cast<int>(vantor::sim::MessageBoxes().size()); }
};

TEST_F(PlaybackTest, RegistryGrowsByTenAndKeepsItsEntries) {
  // Sized in full at the start because the registry stores the addresses of the sounds. A vector
  // that grew during the loop would move them and break the pointer checks below.
  std::vector<SoundX> sounds(11);
  std::vector<IDirectSoundBuffer*> buffers;
  EXPECT_EQ(Vantor.soundCapacity, 0);
  for (int i = 0; i < 10; ++i) {
    MakeSound(sounds[i], 22050, 8, 1, 100);
    Vantor.PlaySound(sounds[i], false);
    buffers.push_back(BufferOf(sounds[i]));
  }
  EXPECT_EQ(Vantor.soundCapacity, 10);
  // Ten entries fill the first allocation, so this eleventh sound forces the growth from 10 to 20
  // and the move of the entries already there.
  MakeSound(sounds[10], 22050, 8, 1, 100);
  Vantor.PlaySound(sounds[10], false);
  EXPECT_EQ(Vantor.soundCapacity, 20);
  EXPECT_EQ(Vantor.soundCount, 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(sounds[i].bufferIndex, i);
    EXPECT_EQ(Vantor.sounds[i], &sounds[i]) << "entry " << i;
    // Only the first ten buffers were recorded before the growth, so `buffers` has no element 10.
    // The eleventh is checked just for being present.
    if (i < 10) {
      EXPECT_EQ(Vantor.soundBuffers[i], buffers[i]) << "entry " << i;
    }
    EXPECT_NE(Vantor.soundBuffers[i], nullptr);
  }
  EXPECT_EQ(Boxes(), 0);
}

// `matchReports` is the number of members that differ from 22050, 8 bits, mono: 44100/16/2 differs
// in all three and gives 3. A different rate alone leaves the frame size as it was, so 44100/8/1
// gives one match report and no length report.
struct FormatCase {
  std::uint32_t rate;
  std::uint16_t bits;
  std::uint16_t channels;
  int matchReports;
  bool lengthReport;  // the shared frame no longer divides the buffer into the sound's frames
};

class SharedFormatTest : public PlaybackTest, public ::testing::WithParamInterface<FormatCase> {};

// The first sound is 8-bit mono at 22050; each member of a later sound that differs is reported
// once, and the later sound's buffer still has the shared format.
TEST_P(SharedFormatTest, EachDifferingMemberIsReportedOnce) {
  const FormatCase& c = GetParam();
  SoundX first;
  SoundX second;
  MakeSound(first, 22050, 8, 1, 100);
  MakeSound(second, c.rate, c.bits, c.channels, 100);
  // The order matters: the sound played first sets the shared format, and the second is measured
  // against it.
  Vantor.PlaySound(first, false);
  // A known status is stored between the two plays, so that whatever is found afterwards was set
  // by the second sound.
  Vantor.status = INIT_COMPLETE;
  Vantor.PlaySound(second, false);
  // Match reports are told apart by their text, because a length report also raises a box and
  // would otherwise be counted with them.
  int matches = 0;
  for (const auto& box : vantor::sim::MessageBoxes()) {
    if (box.text.find("SOUNDMATCH_FAILED") != std::string::npos) ++matches;
  }
  EXPECT_EQ(matches, c.matchReports);
  EXPECT_EQ(Boxes(), c.matchReports + (c.lengthReport ? 1 : 0));
  // The status holds the last report. The length is checked after the format, so its code replaces
  // SOUNDMATCH_FAILED when both occur.
  EXPECT_EQ(Vantor.status, c.lengthReport ? SOUNDBUFLEN_FAILED : c.matchReports > 0 ? SOUNDMATCH_FAILED : INIT_COMPLETE);
  WAVEFORMATEX format{};
  ASSERT_EQ(BufferOf(second)->GetFormat(&format, sizeof format, nullptr), DS_OK);
  EXPECT_EQ(format.nSamplesPerSec, 22050u);
  EXPECT_EQ(format.wBitsPerSample, 8);
  EXPECT_EQ(format.nChannels, 1);
  EXPECT_EQ(Vantor.soundRate, 22050);
  EXPECT_EQ(Vantor.soundBits, 8);
  EXPECT_EQ(Vantor.soundChannels, 1);
}

// A 16-bit frame is bigger than the shared 8-bit mono one, so those buffers are also the wrong
// length for the sound: the length report comes on top.
INSTANTIATE_TEST_SUITE_P(Cases, SharedFormatTest,
                         ::testing::Values(FormatCase{22050, 8, 1, 0, false}, FormatCase{44100, 8, 1, 1, false},
                                           FormatCase{22050, 8, 2, 1, true}, FormatCase{22050, 16, 1, 1, true},
                                           FormatCase{44100, 16, 2, 3, true}));

// Worked sizes: 2 channels of 16 bits make a frame of 4 bytes, so 1000 frames need 4000 bytes and
// one second at 44100 takes 176400 bytes.
TEST_F(PlaybackTest, BufferOfAStereo16BitSoundOf1000Frames) {
  SoundX sound;
  MakeSound(sound, 44100, 16, 2, 1000);
  Vantor.PlaySound(sound, false);
  IDirectSoundBuffer* buffer = BufferOf(sound);
  DSBCAPS caps{};
  // DirectSound requires the caller to fill in the structure's size before `GetCaps`.
  caps.dwSize = 20;
  ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwBufferBytes, 4000u);
  EXPECT_EQ(caps.dwFlags, 0xE0u);
  WAVEFORMATEX format{};
  ASSERT_EQ(buffer->GetFormat(&format, sizeof format, nullptr), DS_OK);
  EXPECT_EQ(format.wFormatTag, 1);
  EXPECT_EQ(format.nBlockAlign, 4);
  EXPECT_EQ(format.nAvgBytesPerSec, 4u * 44100u);
  EXPECT_EQ(format.cbSize, 0);
  EXPECT_EQ(Boxes(), 0) << "the frame count check finds 1000 frames";
  EXPECT_EQ(BufferBytes(buffer), std::vector<std::uint8_t>(sound.data, sound.data + 4000));
  EXPECT_FALSE(sound.NeedsReload());
}

// The expected volumes fit (volume - 1) * 5000 and the pans fit pan * 10000, so inputs from -1 to
// 1 give volumes from -10000 to 0 and pans from -10000 to 10000. For example, 0.5 gives -0.5 *
// 5000 = -2500, and a pan of 0.25 gives 2500.
struct VolumeCase {
  float volume;
  float pan;
  LONG expectedVolume;
  LONG expectedPan;
};

class VolumePanTest : public PlaybackTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumePanTest, ValuesAreTruncatedTowardZero) {
  const VolumeCase& c = GetParam();
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  Vantor.PlaySound(sound, false, c.volume, c.pan);
  // Both start at a value that no case expects, so a getter that wrote nothing could not pass for
  // a correct result.
  LONG volume = 1;
  LONG pan = 1;
  ASSERT_EQ(BufferOf(sound)->GetVolume(&volume), DS_OK);
  ASSERT_EQ(BufferOf(sound)->GetPan(&pan), DS_OK);
  EXPECT_EQ(volume, c.expectedVolume);
  EXPECT_EQ(pan, c.expectedPan);
}

// The 0.3 case shows the truncation: 0.3f is slightly above 0.3, so the product lies just above
// -3500 and dropping the fraction leaves -3499. Rounding to nearest would give -3500.
INSTANTIATE_TEST_SUITE_P(Cases, VolumePanTest,
                         ::testing::Values(VolumeCase{1.0f, 0.0f, 0, 0}, VolumeCase{0.5f, 0.25f, -2500, 2500},
                                           VolumeCase{0.0f, -1.0f, -5000, -10000},
                                           VolumeCase{0.3f, -0.5f, -3499, -5000},
                                           VolumeCase{-1.0f, 1.0f, -10000, 10000}));

// Values outside the device's range, however far outside, are refused and the old ones stay.
TEST_F(PlaybackTest, OutOfRangeVolumeAndPanKeepTheOldSetting) {
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  // Valid settings come first, so that there are known values, -2500 and 2500, for the refused
  // ones to leave in place.
  Vantor.PlaySound(sound, false, 0.5f, 0.25f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  // 1.5 would become a volume of 2500, above the maximum of 0, and -1.5 would become -12500, below
  // the minimum. The huge values and NaN do not fit an integer at all, and converting them is
  // undefined in C++, so they need a check ahead of the cast.
  for (const auto& [volume, pan] : std::vector<std::pair<float, float>>{
           {1.5f, 1.5f}, {-1.5f, -1.5f}, {1e9f, -1e9f}, {huge, -huge}, {nan, nan}}) {
    Vantor.PlaySound(sound, false, volume, pan);
    LONG v = 0;
    LONG p = 0;
    BufferOf(sound)->GetVolume(&v);
    BufferOf(sound)->GetPan(&p);
    EXPECT_EQ(v, -2500) << "volume " << volume;
    EXPECT_EQ(p, 2500) << "pan " << pan;
  }
  // A refused volume or pan is silent: it raises no report.
  EXPECT_EQ(Boxes(), 0);
}

// `times` is how many Lock calls fail before one succeeds, with `kAlways` for no success at all.
// `locks` and `restores` are the calls expected in answer, and `status` is what the engine holds
// afterwards.
struct LockCase {
  HRESULT result;
  int times;
  std::int32_t status;
  int locks;
  int restores;
};

class LockFailureTest : public PlaybackTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockFailureTest, StatusLocksAndRestores) {
  const LockCase& c = GetParam();
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  Vantor.status = INIT_COMPLETE;
  // The failure must be set up before the play, since the first `PlaySound` is what locks and
  // fills the buffer.
  vantor::sim::FailCall("IDirectSoundBuffer::Lock", c.result, c.times);
  Vantor.PlaySound(sound, false);
  EXPECT_EQ(vantor::sim::CallCount("IDirectSoundBuffer::Lock"), c.locks);
  EXPECT_EQ(vantor::sim::CallCount("IDirectSoundBuffer::Restore"), c.restores);
  EXPECT_EQ(Vantor.status, c.status);
  // Each case with a finite count recovers within the allowed retries, so only `kAlways` ends in a
  // report, no Unlock and an unfilled buffer.
  const bool failed = c.times == vantor::sim::kAlways;
  EXPECT_EQ(Boxes(), failed ? 1 : 0);
  EXPECT_EQ(vantor::sim::CallCount("IDirectSoundBuffer::Unlock"), failed ? 0 : 1);
  // The reload request is cleared even when the fill failed, so a later play does not try the fill
  // again unless a reload is asked for.
  EXPECT_FALSE(sound.reload);
  // The failures set up above are dropped before the buffer is read back, so that the reading
  // cannot run into them.
  vantor::sim::ClearFailures();
  const std::vector<std::uint8_t> held = BufferBytes(BufferOf(sound));
  EXPECT_EQ(held == std::vector<std::uint8_t>(sound.data, sound.data + sound.bytes), !failed)
      << "a failed lock copies nothing";
}

// Only a lost buffer is restored and retried, at most ten times: one lock plus ten retries makes
// 11 locks and 10 restores. With 3 failures the fourth lock succeeds, and with 10 the very last
// attempt does. Other errors give up after one lock, and a code without a status of its own leaves
// the stored status unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockFailureTest,
    ::testing::Values(LockCase{DSERR_BUFFERLOST, vantor::sim::kAlways, SOUNDLOST_FAIL, 11, 10},
                      LockCase{DSERR_BUFFERLOST, 3, INIT_COMPLETE, 4, 3},
                      LockCase{DSERR_BUFFERLOST, 10, INIT_COMPLETE, 11, 10},
                      LockCase{DSERR_INVALIDCALL, vantor::sim::kAlways, SOUNDINVALID_FAIL, 1, 0},
                      LockCase{DSERR_INVALIDPARAM, vantor::sim::kAlways, SOUNDPARAM_FAIL, 1, 0},
                      LockCase{DSERR_PRIOLEVELNEEDED, vantor::sim::kAlways, SOUNDPRIORITY_FAIL, 1, 0},
                      LockCase{static_cast<HRESULT>(0x80004005u), vantor::sim::kAlways, INIT_COMPLETE, 1, 0}));

// An unlisted lock error sets no status, so the box is worded from the one already stored. Here
// that is INIT_COMPLETE, which the report shows as UNREGISTERED.
TEST_F(PlaybackTest, AnotherLockFailureReportsTheStoredStatus) {
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  Vantor.status = INIT_COMPLETE;
  vantor::sim::FailCall("IDirectSoundBuffer::Lock", static_cast<HRESULT>(0x80004005u));
  Vantor.PlaySound(sound, false);
  ASSERT_EQ(Boxes(), 1);
  EXPECT_NE(vantor::sim::MessageBoxes()[0].text.find("Error: UNREGISTERED"), std::string::npos);
}

// Unlike `PlaySound`, `StopSound` must not register a sound: the index stays at -1 and the device
// is never called.
TEST_F(PlaybackTest, StopOnANeverPlayedSoundDoesNothing) {
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  Vantor.StopSound(sound);
  EXPECT_EQ(sound.bufferIndex, -1);
  EXPECT_EQ(Vantor.soundCount, 0);
  EXPECT_EQ(vantor::sim::CallCount("IDirectSound::CreateSoundBuffer"), 0);
  EXPECT_EQ(vantor::sim::CallCount("IDirectSoundBuffer::Stop"), 0);
  EXPECT_EQ(Boxes(), 0);
}

TEST_F(PlaybackTest, NothingHappensWithoutSound) {
  // The device from the set-up still exists, so it is this flag alone that holds the calls back.
  Vantor.soundReady = false;
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  Vantor.PlaySound(sound, false);
  Vantor.PlaySound(sound, true, 0.5f, 0.5f);
  Vantor.RewindSound(sound);
  Vantor.StopSound(sound);
  EXPECT_EQ(sound.bufferIndex, -1);
  EXPECT_EQ(Vantor.soundCount, 0);
}

// An index the engine never gave (the field is public) means no buffer: nothing is made,
// filled, reported or touched.
TEST_F(PlaybackTest, AnIndexOutsideTheRegistryMeansNoBuffer) {
  SoundX registered;
  MakeSound(registered, 22050, 16, 1, 100);
  Vantor.PlaySound(registered, false);
  // With one sound registered, 1 is the first index past the end and 5 is well beyond it. The
  // negatives start at -2, because -1 marks a sound not yet registered, which `PlaySound` would
  // accept and register.
  for (const std::int32_t index : {1, 5, -2, std::numeric_limits<std::int32_t>::min()}) {
    SoundX stray;
    MakeSound(stray, 22050, 16, 1, 100);
    stray.SetBufferIndex(index);
    Vantor.PlaySound(stray, false);
    Vantor.PlaySound(stray, true, 1.0f, 0.0f);
    Vantor.RewindSound(stray);
    Vantor.StopSound(stray);
    EXPECT_EQ(stray.bufferIndex, index);
  }
  EXPECT_EQ(Vantor.soundCount, 1);
  // The one call belongs to the registered sound; none of the strays reached its buffer.
  EXPECT_EQ(vantor::sim::CallCount("IDirectSoundBuffer::Play"), 1);
  EXPECT_EQ(Boxes(), 0);
}

TEST_F(PlaybackTest, AFailedCreationLeavesTheSoundWithoutABuffer) {
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  vantor::sim::FailCall("IDirectSound::CreateSoundBuffer", DSERR_OUTOFMEMORY);
  Vantor.PlaySound(sound, false);
  EXPECT_EQ(Vantor.status, SOUNDCREATE_FAILED);
  EXPECT_EQ(Boxes(), 1);
  // The sound keeps its registry entry although the buffer is null. Having an index, it is not
  // registered again, so later plays neither retry the creation nor repeat the report.
  EXPECT_EQ(sound.bufferIndex, 0);
  EXPECT_EQ(Vantor.soundBuffers[0], nullptr);
  EXPECT_FALSE(sound.reload);
  Vantor.PlaySound(sound, true, 1.0f, 0.0f);
  Vantor.RewindSound(sound);
  Vantor.StopSound(sound);
  EXPECT_EQ(Boxes(), 1);
  EXPECT_EQ(vantor::sim::CallCount("IDirectSound::CreateSoundBuffer"), 1);
}

// Caps fail: the fill goes on with a size of 0, which no longer matches the sound, and the
// device refuses a lock of nothing.
TEST_F(PlaybackTest, AFailedCapsReadGoesOnWithASizeOfZero) {
  SoundX sound;
  MakeSound(sound, 22050, 16, 1, 100);
  // Only the first read fails. The one fault leads to three reports in a row, and the status ends
  // as that of the last.
  vantor::sim::FailCall("IDirectSoundBuffer::GetCaps", DSERR_INVALIDCALL, 1);
  Vantor.PlaySound(sound, false);
  const auto& boxes = vantor::sim::MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[0].text.find("SOUNDCAPS_FAILED"), std::string::npos);
  EXPECT_NE(boxes[1].text.find("SOUNDBUFLEN_FAILED"), std::string::npos);
  EXPECT_NE(boxes[2].text.find("SOUNDPARAM_FAIL"), std::string::npos);
  EXPECT_EQ(Vantor.status, SOUNDPARAM_FAIL);
}

// After Shorten the buffer is bigger than the data: the same buffer is filled with what the
// sound holds and silence after it, and the length is reported.
TEST_F(PlaybackTest, AShortenedSoundRefillsTheSameBufferAndPadsWithSilence) {
  SoundX sound;
  MakeSound(sound, 1000, 16, 2, 1000, 1000);
  Vantor.PlaySound(sound, false);
  IDirectSoundBuffer* buffer = BufferOf(sound);
  // Nothing here calls `SetReload`, so the refill on the next play relies on `Shorten` asking for
  // it. The sound now holds 250 frames of 4 bytes, 1000 bytes, which leaves 3000 bytes of the 4000
  // to be silenced.
  sound.Shorten(0.25f);
  ASSERT_EQ(sound.samples, 250);
  Vantor.PlaySound(sound, false);
  EXPECT_EQ(BufferOf(sound), buffer);
  EXPECT_EQ(Vantor.soundCount, 1);
  EXPECT_EQ(Vantor.status, SOUNDBUFLEN_FAILED);
  EXPECT_EQ(Boxes(), 1);
  const std::vector<std::uint8_t> held = BufferBytes(buffer);
  ASSERT_EQ(held.size(), 4000u);
  EXPECT_EQ(std::vector<std::uint8_t>(held.begin(), held.begin() + 1000),
            std::vector<std::uint8_t>(sound.data, sound.data + 1000));
  EXPECT_EQ(std::vector<std::uint8_t>(held.begin() + 1000, held.end()), std::vector<std::uint8_t>(3000, 0));
}

// A sound whose frame is smaller than the shared one gets a buffer of more bytes than it holds.
TEST_F(PlaybackTest, ASmallerFrameThanTheSharedOneCopiesOnlyTheSoundsBytes) {
  SoundX first;
  SoundX small;
  MakeSound(first, 22050, 16, 2, 10);
  MakeSound(small, 22050, 8, 1, 100, 7);
  // This order makes the 4-byte frame the shared one. The second sound's 100 frames then get a
  // buffer of 400 bytes, while its own data is 100 bytes: copying the full buffer length would
  // read past the data. The other 300 bytes are zero, which is silence in the shared 16-bit
  // format.
  Vantor.PlaySound(first, false);
  Vantor.PlaySound(small, false);
  const std::vector<std::uint8_t> held = BufferBytes(BufferOf(small));
  ASSERT_EQ(held.size(), 400u);
  EXPECT_EQ(std::vector<std::uint8_t>(held.begin(), held.begin() + 100),
            std::vector<std::uint8_t>(small.data, small.data + 100));
  EXPECT_EQ(std::vector<std::uint8_t>(held.begin() + 100, held.end()), std::vector<std::uint8_t>(300, 0));
  EXPECT_EQ(Vantor.status, SOUNDBUFLEN_FAILED);
}

TEST_F(PlaybackTest, ARefillAfterSetReloadCopiesTheNewBytes) {
  SoundX sound;
  MakeSound(sound, 22050, 8, 1, 50, 1);
  Vantor.PlaySound(sound, false);
  EXPECT_FALSE(sound.NeedsReload());
  // Writing to the data directly does not mark the sound for reload, so code that edits samples
  // has to call `SetReload` itself.
  sound.data[0] = 0xAB;
  Vantor.PlaySound(sound, false);
  EXPECT_EQ(BufferBytes(BufferOf(sound))[0], 1) << "no reload asked, no refill";
  sound.SetReload(true);
  EXPECT_TRUE(sound.NeedsReload());
  Vantor.PlaySound(sound, false);
  EXPECT_EQ(BufferBytes(BufferOf(sound))[0], 0xAB);
}

TEST_F(PlaybackTest, PlayRewindAndStopReachTheBuffer) {
  SoundX sound;
  MakeSound(sound, 44100, 16, 2, 1000);
  Vantor.PlaySound(sound, false);
  IDirectSoundBuffer* buffer = BufferOf(sound);
  // Positions are in bytes while the pull is in frames: 300 frames of 4 bytes move the play
  // position to 1200.
  vantor::sim::PullAudio(300);
  DWORD play = 0;
  DWORD status = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 1200u);
  Vantor.RewindSound(sound);
  buffer->GetCurrentPosition(&play, nullptr);
  buffer->GetStatus(&status);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(status, DSBSTATUS_PLAYING) << "a rewind does not stop";
  // The rewind set the position to 0, so these 100 frames bring it to 400, where the stop leaves
  // it for the resume below.
  vantor::sim::PullAudio(100);
  Vantor.StopSound(sound);
  buffer->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  Vantor.PlaySound(sound, true);
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 400u) << "resume goes on from the stop";
  Vantor.PlaySound(sound, false);
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 0u) << "no resume starts from the beginning";
}

// Every buffer operation holds the device's lock while it changes what the mixer reads, and
// lets it go before it returns.
TEST_F(PlaybackTest, BufferOperationsTakeTheDeviceLock) {
  SoundX sound;
  MakeSound(sound, 44100, 16, 2, 1000);
  Vantor.PlaySound(sound, false);
  IDirectSoundBuffer* buffer = BufferOf(sound);
  // Returns how many times the operation took the lock, and checks that the depth is back at 0,
  // since a lock still held would block the mixer.
  const auto takes = [](auto operation) {
    const int before = vantor::sim::AudioLockCount();
    operation();
    EXPECT_EQ(vantor::sim::AudioLockDepth(), 0);
    return vantor::sim::AudioLockCount() - before;
  };
  EXPECT_EQ(takes([&] { buffer->SetVolume(-100); }), 1);
  EXPECT_EQ(takes([&] { buffer->SetPan(100); }), 1);
  EXPECT_EQ(takes([&] { buffer->SetCurrentPosition(0); }), 1);
  EXPECT_EQ(takes([&] { buffer->Play(0, 0, 0); }), 1);
  EXPECT_EQ(takes([&] { buffer->Stop(); }), 1);
  EXPECT_EQ(takes([&] { vantor::sim::PullAudio(10); }), 1);
  void* region = nullptr;
  DWORD size = 0;
  // The order is fixed: `region` and `size` are filled in here and handed to the Unlock below.
  // Only that Unlock changes what the mixer reads, so it is the one that takes the device lock.
  EXPECT_EQ(takes([&] { buffer->Lock(0, 4000, &region, &size, nullptr, nullptr, 0); }), 0)
      << "the game writes a copy, not what the device reads";
  EXPECT_EQ(takes([&] { buffer->Unlock(region, size, nullptr, 0); }), 1);
}

TEST_F(PlaybackTest, CleanUpReleasesTheSoundObjectsAndClosesTheDevice) {
  SoundX a;
  SoundX b;
  MakeSound(a, 44100, 16, 2, 1000);
  MakeSound(b, 44100, 16, 2, 1000);
  Vantor.PlaySound(a, false);
  Vantor.PlaySound(b, false);
  ASSERT_TRUE(vantor::sim::AudioDeviceOpen());
  EXPECT_TRUE(Vantor.CleanUp());
  EXPECT_FALSE(vantor::sim::AudioDeviceOpen());
  // One Stop for each of the two registered buffers.
  EXPECT_EQ(vantor::sim::CallCount("IDirectSoundBuffer::Stop"), 2);
  EXPECT_FALSE(Vantor.soundReady);
  EXPECT_EQ(Vantor.directSound, nullptr);
  EXPECT_EQ(Vantor.sounds, nullptr);
  EXPECT_EQ(Vantor.soundBuffers, nullptr);
  EXPECT_EQ(Vantor.soundCount, 0);
  Vantor.PlaySound(a, false);  // after the clean-up nothing plays, and nothing breaks
  // A second clean-up finds nothing left to release and must still succeed.
  EXPECT_TRUE(Vantor.CleanUp());
}

}  // namespace
