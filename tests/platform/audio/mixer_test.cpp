// The DirectSound stand-in and the mixer behind it, heard through the simulated device: what a
// buffer plays at a given volume and pan, at other rates, sample sizes and channel counts, once
// and to its end, and from where it stopped; and the calls the buffers refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "tests/support/sim_fixture.h"

namespace {

// Plays sound buffers on a simulated audio device and compares the mixed output with computed
// samples. SetUp opens the device through a DirectSound object, Buffer and Constant16 create and
// fill buffers, and PullAudio then draws output as interleaved left and right samples. Each pull
// moves the playing buffers forward, so the order of Play, Stop and pulls decides what is heard.
// TearDown releases what sound_ and buffers_ still hold and expects the device to be closed, so a
// test that releases one of these itself must also take it out of the fixture.
class MixerTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound_, nullptr), DS_OK);
  }
  void TearDown() override {
    for (IDirectSoundBuffer* buffer : buffers_) buffer->Release();
    // The pointer is null when a test has already released the object and cleared it.
    if (sound_ != nullptr) sound_->Release();
    EXPECT_FALSE(vantor::sim::AudioDeviceOpen());
    SimTest::TearDown();
  }

  // A buffer of the format holding `bytes`, written through Lock and Unlock.
  IDirectSoundBuffer* Buffer(DWORD rate, WORD bits, WORD channels, const std::vector<std::uint8_t>& bytes) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // A frame is one sample for each channel: 16 bits and 2 channels give 4 bytes, and at 44100 Hz
    // that makes 176400 bytes per second. A block size that disagrees with the other fields is
    // refused.
    format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    DSBUFFERDESC description{};
    description.dwSize = 36;
    description.dwFlags = 0xE0;
    // A size of zero is refused, so bytes must not be empty.
    description.dwBufferBytes = static_cast<DWORD>(bytes.size());
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    // The ASSERT macros need a function returning void, so a failure is recorded here and the
    // caller gets nullptr.
    EXPECT_EQ(sound_->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    if (buffer == nullptr) return nullptr;
    // Entered before the buffer is filled, so TearDown releases it even if the lock below fails
    // its check.
    buffers_.push_back(buffer);
    void* region = nullptr;
    DWORD size = 0;
    // Locks the whole buffer from its start, so one region covers it and the second pair of
    // outputs can be null.
    EXPECT_EQ(buffer->Lock(0, static_cast<DWORD>(bytes.size()), &region, &size, nullptr, nullptr, 0), DS_OK);
    std::memcpy(region, bytes.data(), size);
    EXPECT_EQ(buffer->Unlock(region, size, nullptr, 0), DS_OK);
    return buffer;
  }

  // A 16-bit buffer whose every sample is `value`.
  IDirectSoundBuffer* Constant16(DWORD rate, WORD channels, int frames, std::int16_t value) {
    // The count is in samples, not frames: 100 frames of 2 channels are 200 samples and 400 bytes.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels, value);
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return Buffer(rate, 16, channels, bytes);
  }

  IDirectSound* sound_ = nullptr;
  std::vector<IDirectSoundBuffer*> buffers_;
};

// Frames of output that are not silent on either side.
int LoudFrames(const std::vector<std::int16_t>& out) {
  int count = 0;
  // Steps one frame at a time. Silent frames in between do not end the count, and an empty vector
  // gives 0.
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    if (out[i] != 0 || out[i + 1] != 0) ++count;
  }
  return count;
}

// Both values are in hundredths of a decibel. A positive pan lowers the left side, a negative one
// the right.
struct LevelCase {
  LONG volume;
  LONG pan;
};

class LevelTest : public MixerTest, public ::testing::WithParamInterface<LevelCase> {};

// The volume attenuates both sides by volume/100 dB; the pan attenuates the other side by
// |pan|/100 dB more; 100 dB is silence.
TEST_P(LevelTest, GainFollowsVolumeAndPan) {
  const LevelCase& c = GetParam();
  IDirectSoundBuffer* buffer = Constant16(44100, 2, 100, 30000);
  ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
  ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  const std::vector<std::int16_t> out = vantor::sim::PullAudio(50);
  const auto expected = [](double attenuation) {
    // Twenty decibels are a factor of ten in amplitude, hence the division by 2000: 600 gives
    // 30000 * 10^-0.3, about 15036. At 10000 the formula would still leave 0.3, so silence is a
    // case of its own.
    return attenuation >= 10000 ? 0.0 : 30000.0 * std::pow(10.0, -attenuation / 2000.0);
  };
  // Only one of the two max terms can be above zero, so the pan touches one side. Volume -600 with
  // pan 300 attenuates left by 900, to about 10644, and right by 600, to about 15036.
  const double left = expected(-c.volume + std::max<LONG>(c.pan, 0));
  const double right = expected(-c.volume + std::max<LONG>(-c.pan, 0));
  // Samples 20 and 21 are the two sides of frame 10. The tolerance allows one step for rounding
  // plus a ten-thousandth of the level.
  EXPECT_NEAR(out[20], left, 1.0 + left * 1e-4) << "left";
  EXPECT_NEAR(out[21], right, 1.0 + right * 1e-4) << "right";
}

// The cases cover full level, both pan directions, silence by pan on either side and by volume on
// both, and a sum close to the limit: 3499 + 5000 = 8499 leaves about 1.7 on the right.
INSTANTIATE_TEST_SUITE_P(Cases, LevelTest,
                         ::testing::Values(LevelCase{0, 0}, LevelCase{-600, 300}, LevelCase{-1250, 2500},
                                           LevelCase{-2500, -2500}, LevelCase{0, 10000}, LevelCase{0, -10000},
                                           LevelCase{-10000, 0}, LevelCase{-3499, -5000}));

TEST_F(MixerTest, OutOfRangeValuesAreRefusedAndTheOldOnesKept) {
  IDirectSoundBuffer* buffer = Constant16(44100, 2, 100, 30000);
  ASSERT_EQ(buffer->SetVolume(-600), DS_OK);
  ASSERT_EQ(buffer->SetPan(300), DS_OK);
  // These four values lie one step outside the accepted ranges, -10000 to 0 for the volume and
  // -10000 to 10000 for the pan.
  EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
  LONG volume = 0;
  LONG pan = 0;
  buffer->GetVolume(&volume);
  buffer->GetPan(&pan);
  EXPECT_EQ(volume, -600);
  EXPECT_EQ(pan, 300);
  // The getters alone would not show whether a refused value had reached the mixer, so the sound
  // is checked as well.
  buffer->Play(0, 0, 0);
  const std::vector<std::int16_t> out = vantor::sim::PullAudio(10);
  EXPECT_NEAR(out[0], 30000.0 * std::pow(10.0, -900 / 2000.0), 2.0);
  EXPECT_NEAR(out[1], 30000.0 * std::pow(10.0, -600 / 2000.0), 2.0);
}

TEST_F(MixerTest, PlaysOnceAndStopsAtTheEnd) {
  IDirectSoundBuffer* buffer = Constant16(44100, 2, 100, 1000);
  buffer->Play(0, 0, 0);
  // Asks for more than the 100 frames the buffer holds, so the silence after its end is part of
  // the output.
  const std::vector<std::int16_t> out = vantor::sim::PullAudio(300);
  EXPECT_EQ(LoudFrames(out), 100);
  EXPECT_EQ(out[2 * 99], 1000);
  EXPECT_EQ(out[2 * 100], 0);
  // Both start at 1, so the zeros expected below must have been written by the calls.
  DWORD status = 1;
  DWORD play = 1;
  buffer->GetStatus(&status);
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(play, 0u) << "the next play starts again from the beginning";
  buffer->Play(0, 0, 0);
  EXPECT_EQ(LoudFrames(vantor::sim::PullAudio(300)), 100);
}

// Frame i of a ramp holds i + 1 on both sides, so the output says which frames were played.
TEST_F(MixerTest, StopAndPlayGoOnFromTheStopPoint) {
  std::vector<std::int16_t> ramp(2 * 200);
  // Counting from 1 keeps every sample different from zero. A first frame of 0 would look like
  // silence and be dropped by the filter below.
  for (int i = 0; i < 200; ++i) ramp[2 * i] = ramp[2 * i + 1] = static_cast<std::int16_t>(i + 1);
  std::vector<std::uint8_t> bytes(ramp.size() * 2);
  std::memcpy(bytes.data(), ramp.data(), bytes.size());
  IDirectSoundBuffer* buffer = Buffer(44100, 16, 2, bytes);
  buffer->Play(0, 0, 0);
  std::vector<std::int16_t> heard = vantor::sim::PullAudio(70);
  buffer->Stop();
  // A stopped buffer must neither sound nor move on: if these 50 frames advanced it, the ramp
  // would have a gap after 70.
  EXPECT_EQ(LoudFrames(vantor::sim::PullAudio(50)), 0);
  buffer->Play(0, 0, 0);
  // Only 130 frames are left, so the pull ends with 70 silent ones, which the loop below filters
  // out.
  const std::vector<std::int16_t> rest = vantor::sim::PullAudio(200);
  heard.insert(heard.end(), rest.begin(), rest.end());
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i < heard.size(); i += 2) {
    if (heard[i] != 0) left.push_back(heard[i]);
  }
  ASSERT_EQ(left.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(left[i], i + 1) << "frame " << i;
}

// The expected length is frames * deviceRate / bufferRate, for example 800 * 48000 / 8000 = 4800.
struct RateCase {
  std::uint32_t deviceRate;
  DWORD bufferRate;
  int frames;
  int expectedFrames;
};

class RateTest : public MixerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, LengthFollowsTheRates) {
  const RateCase& c = GetParam();
  // The object from SetUp holds the device open, and a further object would share it. It has to go
  // first so that the device is opened again at the new rate.
  sound_->Release();
  vantor::sim::SetAudioRate(c.deviceRate);
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound_, nullptr), DS_OK);
  IDirectSoundBuffer* buffer = Constant16(c.bufferRate, 1, c.frames, 5000);
  buffer->Play(0, 0, 0);
  // Pulls twice the expected length, so a voice that plays too long is noticed as well.
  const std::vector<std::int16_t> out = vantor::sim::PullAudio(static_cast<std::size_t>(c.expectedFrames) * 2);
  EXPECT_NEAR(LoudFrames(out), c.expectedFrames, 1);
  EXPECT_EQ(out[0], 5000);
  EXPECT_EQ(out[1], 5000) << "one channel plays on both sides";
}

INSTANTIATE_TEST_SUITE_P(Cases, RateTest,
                         ::testing::Values(RateCase{44100, 44100, 1000, 1000}, RateCase{44100, 22050, 1000, 2000},
                                           RateCase{44100, 11025, 1000, 4000}, RateCase{44100, 88200, 1000, 500},
                                           RateCase{48000, 8000, 800, 4800}, RateCase{48000, 44100, 4410, 4800}));

// Between two frames at half the device's rate the mixer interpolates.
TEST_F(MixerTest, ResamplingInterpolatesBetweenFrames) {
  std::vector<std::int16_t> samples = {0, 1000, 2000, 3000};
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  // The buffer runs at half the device's rate, so each output frame advances half a frame: 0, then
  // 500 halfway to 1000, and so on. The eighth output lies past the last frame, which has no
  // successor, and repeats 3000.
  IDirectSoundBuffer* buffer = Buffer(22050, 16, 1, bytes);
  buffer->Play(0, 0, 0);
  const std::vector<std::int16_t> out = vantor::sim::PullAudio(8);
  const std::vector<std::int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12], out[14]};
  EXPECT_EQ(left, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
}

TEST_F(MixerTest, EightBitSamplesAreUnsigned) {
  // Two stereo frames. 0x80 is the middle and becomes 0; other values are their distance from it
  // times 256, so 0xC0 gives 64 * 256 = 16384 and 0x00 gives -32768.
  IDirectSoundBuffer* buffer = Buffer(44100, 8, 2, {0x80, 0xC0, 0x00, 0xFF});
  buffer->Play(0, 0, 0);
  const std::vector<std::int16_t> out = vantor::sim::PullAudio(2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, 64 * 256, -128 * 256, 127 * 256}));
}

TEST_F(MixerTest, VoicesAddUpAndSaturate) {
  IDirectSoundBuffer* a = Constant16(44100, 2, 10, 20000);
  IDirectSoundBuffer* b = Constant16(44100, 2, 10, 20000);
  IDirectSoundBuffer* c = Constant16(44100, 2, 10, -30000);
  a->Play(0, 0, 0);
  b->Play(0, 0, 0);
  // The sum of 40000 does not fit in 16 bits and is held at the largest sample instead of wrapping
  // round.
  EXPECT_EQ(vantor::sim::PullAudio(1)[0], 32767);
  c->Play(0, 0, 0);
  // All three voices are summed before the limit applies: 40000 - 30000 = 10000. Limiting after
  // the first two would give 2767.
  EXPECT_EQ(vantor::sim::PullAudio(1)[0], 10000);
}

TEST_F(MixerTest, BuffersRefuseWhatTheyCannotHold) {
  // A valid description to start from: stereo 16-bit frames of 4 bytes, 400 bytes or 100 frames in
  // all. Each change below spoils one field of a fresh copy.
  WAVEFORMATEX format{1, 2, 44100, 4 * 44100, 4, 16, 0};
  DSBUFFERDESC description{36, 0xE0, 400, 0, &format, GUID{}};
  IDirectSoundBuffer* buffer = nullptr;
  for (const auto& change : std::vector<void (*)(DSBUFFERDESC&, WAVEFORMATEX&)>{
           [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwSize = 35; },
           [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 0; },
           [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 0xFFFFFFFFu; },
           [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.lpwfxFormat = nullptr; },
           [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wFormatTag = 2; },
           [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wBitsPerSample = 12; },
           [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nChannels = 0; },
           [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nBlockAlign = 2; },
           [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nSamplesPerSec = 0; }}) {
    DSBUFFERDESC d = description;
    WAVEFORMATEX f = format;
    // The copied description still points at the shared format, so it is redirected to the local
    // copy. This must precede the change, or the case that sets the pointer to null would be
    // undone.
    if (d.lpwfxFormat != nullptr) d.lpwfxFormat = &f;
    change(d, f);
    EXPECT_EQ(sound_->CreateSoundBuffer(&d, &buffer, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer, nullptr);
  }
  // The unchanged description is accepted, so the refusals above come from the changed fields.
  ASSERT_EQ(sound_->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
  buffers_.push_back(buffer);

  void* region = nullptr;
  DWORD size = 0;
  // A lock must cover at least one byte and end within the 400: 0 + 401 and 400 + 1 both go past,
  // while 100 + 300 below ends exactly at the limit.
  EXPECT_EQ(buffer->Lock(0, 401, &region, &size, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(400, 1, &region, &size, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 0, &region, &size, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  ASSERT_EQ(buffer->Lock(100, 300, &region, &size, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(size, 300u);
  void* again = nullptr;
  // The range is valid, but the first lock is still held, hence a different error.
  EXPECT_EQ(buffer->Lock(0, 4, &again, &size, nullptr, nullptr, 0), DSERR_INVALIDCALL);
  int other = 0;
  // An unlock with a foreign pointer leaves the lock in place, as the proper unlock on the next
  // line still succeeds.
  EXPECT_EQ(buffer->Unlock(&other, 4, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(region, 300, nullptr, 0), DS_OK);
  // Positions count from 0, so the last byte is 399 and the size itself is out of range.
  EXPECT_EQ(buffer->SetCurrentPosition(400), DSERR_INVALIDPARAM);
  DSBCAPS caps{};
  caps.dwSize = 36;
  EXPECT_EQ(buffer->GetCaps(&caps), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, NoDeviceMeansNoDirectSound) {
  // This affects only opening the device; the one SetUp opened keeps working.
  vantor::sim::SetAudioDeviceAvailable(false);
  IDirectSound* second = nullptr;
  // The device is open already: a second object shares it.
  ASSERT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DS_OK);
  second->Release();
  sound_->Release();
  // Keeps TearDown from releasing the object a second time.
  sound_ = nullptr;
  EXPECT_FALSE(vantor::sim::AudioDeviceOpen());
  IDirectSound* none = nullptr;
  EXPECT_NE(DirectSoundCreate(nullptr, &none, nullptr), DS_OK);
  EXPECT_EQ(none, nullptr);
}

// A buffer keeps the device open; the device closes with the last of them.
TEST_F(MixerTest, TheDeviceClosesAfterTheLastBuffer) {
  IDirectSoundBuffer* buffer = Constant16(44100, 2, 10, 1);
  // Forgets the pointer without releasing the buffer. The test makes that release itself below,
  // and TearDown must not repeat it.
  buffers_.clear();
  sound_->Release();
  sound_ = nullptr;
  // The DirectSound object is gone, so only the buffer can be holding the device open.
  EXPECT_TRUE(vantor::sim::AudioDeviceOpen());
  buffer->Release();
  EXPECT_FALSE(vantor::sim::AudioDeviceOpen());
}

}  // namespace
