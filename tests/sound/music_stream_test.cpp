// Music streams on the simulated device: what a stream plays, frame for frame, from WAV and OGG
// files; loops between any two frames, also across the stream's decoding pieces and at other
// rates than the device's; seek, pause, position; fades, level and pan; files refused at opening
// and files that fail while they play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/audio/mixer.h"
#include "platform/sim/sim.h"
#include "sound/music_stream.h"
#include "tests/sound/stream_files.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Ramp;
using vantor::test::WriteStereoWav;

class MusicStreamTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open(vantor::detail::kDebugLogFile);
  }
  void OpenDevice(std::uint32_t rate = 44100) {
    vantor::sim::SetAudioRate(rate);
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound_, nullptr), DS_OK);
  }
  void TearDown() override {
    if (sound_ != nullptr) sound_->Release();
    SimTest::TearDown();
  }
  static std::vector<std::int16_t> Pull(std::size_t frames) { return vantor::sim::PullAudio(frames); }

  IDirectSound* sound_ = nullptr;
};

// Frames [from, to) of `samples` (stereo), appended to `out`.
void Append(std::vector<std::int16_t>& out, const std::vector<std::int16_t>& samples, std::int64_t from,
            std::int64_t to) {
  out.insert(out.end(), samples.begin() + 2 * from, samples.begin() + 2 * to);
}

// The frames a loop plays: the file up to the loop's end, then the loop over and over.
std::vector<std::int16_t> Unrolled(const std::vector<std::int16_t>& file, std::int64_t start, std::int64_t end,
                                   std::size_t frames) {
  std::vector<std::int16_t> out;
  Append(out, file, 0, end);
  while (out.size() < 2 * frames) Append(out, file, start, end);
  out.resize(2 * frames);
  return out;
}

TEST_F(MusicStreamTest, WavPlaysItsFramesOnceThenStopsAtTheStart) {
  OpenDevice();
  const std::vector<std::int16_t> file = Ramp(5000);
  WriteStereoWav("music.wav", 44100, file);
  MusicStream music;
  ASSERT_TRUE(music.Open("music.wav"));
  EXPECT_EQ(music.GetLength(), 5000);
  EXPECT_EQ(music.GetRate(), 44100u);
  music.Play();
  const std::vector<std::int16_t> out = Pull(6000);
  std::vector<std::int16_t> expected = file;
  expected.resize(2 * 6000, 0);
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(music.GetPosition(), 0);
  EXPECT_FALSE(music.Failed());
}

struct LoopCase {
  std::int64_t length;
  std::int64_t start;
  std::int64_t end;
};

class LoopPointTest : public MusicStreamTest, public ::testing::WithParamInterface<LoopCase> {};

// Sample-exact: the frame before the loop's end is followed by the loop's start, every time.
TEST_P(LoopPointTest, PlaysTheLoopFrameForFrame) {
  const LoopCase& c = GetParam();
  OpenDevice();
  const std::vector<std::int16_t> file = Ramp(c.length);
  WriteStereoWav("music.wav", 44100, file);
  MusicStream music;
  ASSERT_TRUE(music.Open("music.wav"));
  if (c.start == 0 && c.end == c.length) {
    music.SetLooping(true);
  } else {
    ASSERT_TRUE(music.SetLoopPoints(c.start, c.end));
  }
  music.Play();
  const auto frames = static_cast<std::size_t>(c.end + 3 * (c.end - c.start) + 7);
  // Pulled in uneven pieces, as a device asks, so that no piece size lines up with the loop.
  std::vector<std::int16_t> out;
  for (std::size_t got = 0; got < frames;) {
    const std::size_t n = std::min<std::size_t>(frames - got, 777);
    const std::vector<std::int16_t> piece = Pull(n);
    out.insert(out.end(), piece.begin(), piece.end());
    got += n;
  }
  EXPECT_EQ(out, Unrolled(file, c.start, c.end, frames));
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(music.GetPosition(), c.start + (static_cast<std::int64_t>(frames) - c.end) % (c.end - c.start));
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopPointTest,
                         ::testing::Values(LoopCase{3000, 0, 3000},      // the whole file
                                           LoopCase{6000, 100, 5500},    // longer than a decoding piece
                                           LoopCase{3000, 1000, 1010},   // ten frames
                                           LoopCase{5000, 2040, 2060},   // across a piece's end
                                           LoopCase{5000, 4999, 5000},   // one frame
                                           LoopCase{9000, 0, 4096}));    // two whole pieces

struct RateCase {
  std::uint32_t fileRate;
  std::uint32_t deviceRate;
  std::int64_t start;
  std::int64_t end;
};

class ResampledLoopTest : public MusicStreamTest, public ::testing::WithParamInterface<RateCase> {};

// At another rate the loop's end and start are neighbours too: the loop sounds exactly as a file
// holding the loop written out many times, also where one frame of output steps over many turns
// of a short loop.
TEST_P(ResampledLoopTest, SoundsAsTheLoopWrittenOut) {
  const RateCase& c = GetParam();
  OpenDevice(c.deviceRate);
  const std::vector<std::int16_t> file = Ramp(4000);
  WriteStereoWav("loop.wav", c.fileRate, file);
  constexpr std::size_t kUnrolled = 60000;
  WriteStereoWav("unrolled.wav", c.fileRate, Unrolled(file, c.start, c.end, kUnrolled));
  const std::size_t frames = static_cast<std::size_t>((kUnrolled - 100) * std::uint64_t{c.deviceRate} / c.fileRate);

  MusicStream loop;
  ASSERT_TRUE(loop.Open("loop.wav"));
  ASSERT_TRUE(loop.SetLoopPoints(c.start, c.end));
  loop.Play();
  const std::vector<std::int16_t> looped = Pull(frames);
  EXPECT_TRUE(loop.IsPlaying());
  loop.Stop();

  MusicStream written;
  ASSERT_TRUE(written.Open("unrolled.wav"));
  written.Play();
  const std::vector<std::int16_t> plain = Pull(frames);
  EXPECT_EQ(looped, plain);
  EXPECT_NE(std::count(plain.begin(), plain.end(), 0), static_cast<long>(plain.size()));
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledLoopTest,
                         ::testing::Values(RateCase{22050, 44100, 300, 2900}, RateCase{32000, 44100, 300, 2900},
                                           RateCase{48000, 44100, 300, 2900}, RateCase{44100, 48000, 300, 2900},
                                           RateCase{384000, 8000, 300, 2900},   // 48 frames a step
                                           RateCase{384000, 8000, 1000, 1003},  // many turns a step
                                           RateCase{22050, 44100, 2047, 2049}));  // a piece's end inside

// The whole OGG file as stb_vorbis decodes it in one go, stereo.
std::vector<std::int16_t> DecodeWhole(const char* name) {
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_filename(name, &channels, &rate, &output);
  std::vector<std::int16_t> out;
  if (frames > 0 && channels == 2) out.assign(output, output + 2 * frames);
  std::free(output);
  return out;
}

TEST_F(MusicStreamTest, OggPlaysWhatTheDecoderGivesWholeAndLoopsExactly) {
  if (!vantor::test::HaveSox()) GTEST_SKIP() << "sox is not installed";
  OpenDevice();
  ASSERT_TRUE(vantor::test::MakeOgg("music.ogg", 1.3));
  const std::vector<std::int16_t> whole = DecodeWhole("music.ogg");
  ASSERT_EQ(whole.size(), 2u * 57330);
  MusicStream music;
  ASSERT_TRUE(music.Open("music.ogg"));
  EXPECT_EQ(music.GetLength(), 57330);
  music.Play();
  std::vector<std::int16_t> expected = whole;
  expected.resize(2 * 60000, 0);
  EXPECT_EQ(Pull(60000), expected);
  EXPECT_FALSE(music.IsPlaying());

  // A loop whose start lies inside the file: the decoder moves back to that very frame.
  ASSERT_TRUE(music.SetLoopPoints(10007, 30011));
  music.Play();
  const std::size_t frames = 30011 + 2 * 20004 + 100;
  EXPECT_EQ(Pull(frames), Unrolled(whole, 10007, 30011, frames));
}

TEST_F(MusicStreamTest, SeekPauseAndResumeKeepThePosition) {
  OpenDevice();
  const std::vector<std::int16_t> file = Ramp(8000);
  WriteStereoWav("music.wav", 44100, file);
  MusicStream music;
  ASSERT_TRUE(music.Open("music.wav"));
  ASSERT_TRUE(music.Seek(1234));
  EXPECT_EQ(music.GetPosition(), 1234);
  music.Resume();
  std::vector<std::int16_t> expected;
  Append(expected, file, 1234, 1334);
  EXPECT_EQ(Pull(100), expected);
  EXPECT_EQ(music.GetPosition(), 1334);
  music.Pause();
  EXPECT_EQ(Pull(50), std::vector<std::int16_t>(100, 0));
  EXPECT_EQ(music.GetPosition(), 1334);
  music.Resume();
  expected.clear();
  Append(expected, file, 1334, 1384);
  EXPECT_EQ(Pull(50), expected);
  // Out of range: refused, and the stream goes on where it was.
  EXPECT_FALSE(music.Seek(-1));
  EXPECT_FALSE(music.Seek(8001));
  EXPECT_EQ(music.GetPosition(), 1384);
  EXPECT_TRUE(music.Seek(8000));
  EXPECT_EQ(Pull(10), std::vector<std::int16_t>(20, 0));
  EXPECT_FALSE(music.IsPlaying());
  // Loop points outside the file are refused.
  EXPECT_FALSE(music.SetLoopPoints(10, 10));
  EXPECT_FALSE(music.SetLoopPoints(-1, 10));
  EXPECT_FALSE(music.SetLoopPoints(0, 8001));
  music.Stop();
  EXPECT_EQ(music.GetPosition(), 0);
}

// A file of one level throughout, so that the output shows the gain alone.
std::vector<std::int16_t> Level(std::int64_t frames, std::int16_t value) {
  return std::vector<std::int16_t>(static_cast<std::size_t>(2 * frames), value);
}

struct FadeCase {
  bool in;
  float seconds;
};

class FadeTest : public MusicStreamTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, IsMonotoneAndEndsWhereItShould) {
  const FadeCase& c = GetParam();
  OpenDevice();
  WriteStereoWav("level.wav", 44100, Level(44100, 16000));
  MusicStream music;
  ASSERT_TRUE(music.Open("level.wav"));
  const auto fadeFrames = static_cast<std::size_t>(c.seconds * 44100);
  if (c.in) {
    music.FadeIn(c.seconds);
  } else {
    music.Play();
    music.FadeOut(c.seconds);
  }
  const std::vector<std::int16_t> out = Pull(fadeFrames + 500);
  for (std::size_t i = 1; i < fadeFrames + 500; ++i) {
    if (c.in) {
      ASSERT_GE(out[2 * i], out[2 * (i - 1)]) << "frame " << i;
    } else {
      ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << "frame " << i;
    }
    ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
  }
  if (c.in) {
    EXPECT_EQ(out[0], 0);
    EXPECT_LT(out[2 * (fadeFrames / 2)], 16000 * 0.51);
    EXPECT_GT(out[2 * (fadeFrames / 2)], 16000 * 0.49);
    EXPECT_EQ(out[2 * fadeFrames], 16000);
    EXPECT_TRUE(music.IsPlaying());
  } else {
    EXPECT_EQ(out[0], 16000);
    EXPECT_EQ(out[2 * (fadeFrames - 1) + 2], 0);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.GetPosition(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeTest,
                         ::testing::Values(FadeCase{true, 0.1f}, FadeCase{false, 0.1f}, FadeCase{true, 0.5f},
                                           FadeCase{false, 0.5f}));

TEST_F(MusicStreamTest, LevelIsLinearAndPanFollowsTheMixersLaw) {
  OpenDevice();
  WriteStereoWav("level.wav", 44100, Level(1000, 16000));
  MusicStream music;
  ASSERT_TRUE(music.Open("level.wav"));
  music.SetLevel(0.5f);
  music.Play();
  EXPECT_EQ(Pull(10), std::vector<std::int16_t>(20, 8000));
  music.SetLevel(1.0f);
  music.SetPan(0.3f);
  std::int32_t left = 0;
  std::int32_t right = 0;
  vantor::platform::GainsFor(0, 3000, left, right);
  const std::vector<std::int16_t> panned = Pull(1);
  EXPECT_EQ(panned[0], static_cast<std::int16_t>(16000.0f * static_cast<float>(left) / 65536.0f));
  EXPECT_EQ(panned[1], 16000);
  EXPECT_LT(panned[0], 16000 / 10);
}

// The engine's CleanUp closes every open stream while the device is still there, so a stream
// that outlives it (a global of the game) has nothing left to do when it ends.
TEST_F(MusicStreamTest, CleanUpClosesEveryOpenStream) {
  OpenDevice();
  WriteStereoWav("music.wav", 44100, Ramp(5000));
  MusicStream playing;
  MusicStream paused;
  ASSERT_TRUE(playing.Open("music.wav"));
  ASSERT_TRUE(paused.Open("music.wav"));
  playing.Play();
  Pull(100);
  Vantor.CleanUp();
  for (MusicStream* music : {&playing, &paused}) {
    EXPECT_FALSE(music->IsOpen());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetLength(), 0);
    music->Play();
    EXPECT_FALSE(music->IsPlaying());
  }
  // Opened again, a stream plays as before.
  ASSERT_TRUE(playing.Open("music.wav"));
  playing.Play();
  EXPECT_EQ(Pull(10), std::vector<std::int16_t>(Ramp(10)));
}

struct BadFile {
  const char* name;
  std::vector<std::uint8_t> bytes;  // written as the file; a name with no bytes is not written
  const char* reason;               // a part of the debug log's line
};

class BadFileTest : public MusicStreamTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsRefusedWithALineNamingTheFile) {
  const BadFile& c = GetParam();
  if (!c.bytes.empty()) {
    vantor::test::WavBuilder().Bytes(c.bytes).Write(c.name);
  }
  MusicStream music;
  EXPECT_FALSE(music.Open(c.name));
  EXPECT_FALSE(music.IsOpen());
  EXPECT_EQ(music.GetLength(), 0);
  music.Play();
  EXPECT_FALSE(music.IsPlaying());
  const std::string line = std::string("MusicStream::Open: \"") + c.name + "\" " + c.reason;
  EXPECT_NE(DebugText().find(line), std::string::npos) << DebugText();
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> WavOf(std::uint16_t tag, std::uint16_t bits, bool data) {
  vantor::test::WavBuilder wav;
  wav.Header().Format(tag, 2, 44100, bits);
  if (data) wav.Data(vantor::test::Counting(64));
  return wav.Finish();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFile{"missing.ogg", {}, "cannot be opened"},
                      BadFile{"words.ogg", Text("these are not sounds at all"), "refused: it is neither"},
                      BadFile{"pages.ogg", Text("OggS and then nothing that a page would hold, none at all"), "refused"},
                      BadFile{"float.wav", WavOf(3, 16, true), "refused: its samples are not PCM."},
                      BadFile{"deep.wav", WavOf(1, 24, true), "refused: only 8- or 16-bit"},
                      BadFile{"empty.wav", WavOf(1, 16, false), "refused: it has no data chunk."}));

// OGG files made by sox, then damaged: cut inside the headers, or headers overwritten.
TEST_F(MusicStreamTest, DamagedOggIsRefusedWithALineNamingTheFile) {
  if (!vantor::test::HaveSox()) GTEST_SKIP() << "sox is not installed";
  ASSERT_TRUE(vantor::test::MakeOgg("good.ogg", 1.0));
  const std::string good = ReadFile("good.ogg");
  struct Damage {
    const char* name;
    std::string bytes;
  };
  std::string scrambled = good;
  for (std::size_t i = 40; i < 200 && i < scrambled.size(); ++i) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
  const Damage cases[] = {{"cut.ogg", good.substr(0, 60)},
                          {"header.ogg", good.substr(0, 3000)},
                          {"scrambled.ogg", scrambled}};
  for (const Damage& c : cases) {
    std::ofstream(c.name, std::ios::binary) << c.bytes;
    MusicStream music;
    EXPECT_FALSE(music.Open(c.name)) << c.name;
    const std::string line = std::string("MusicStream::Open: \"") + c.name + "\" refused";
    EXPECT_NE(DebugText().find(line), std::string::npos) << c.name << "\n" << DebugText();
  }
}

// A file cut while it plays: the stream stops, names the file and the frame, and the mixer goes
// on with everything else.
TEST_F(MusicStreamTest, FileCutWhilePlayingStopsWithAMessageAndTheMixerGoesOn) {
  OpenDevice();
  const bool haveSox = vantor::test::HaveSox();
  struct Cut {
    const char* name;
    bool ogg;
  };
  for (const Cut c : {Cut{"cut.wav", false}, Cut{"cut.ogg", true}}) {
    if (c.ogg && !haveSox) continue;
    if (c.ogg) {
      ASSERT_TRUE(vantor::test::MakeOgg(c.name, 3.0));
    } else {
      WriteStereoWav(c.name, 44100, Ramp(100000));
    }
    WriteStereoWav("other.wav", 44100, Level(200000, 1000));
    MusicStream music;
    MusicStream other;
    ASSERT_TRUE(music.Open(c.name));
    ASSERT_TRUE(other.Open("other.wav"));
    music.Play();
    other.Play();
    Pull(5000);
    std::filesystem::resize_file(c.name, std::filesystem::file_size(c.name) / 4);
    const std::vector<std::int16_t> out = Pull(120000);
    EXPECT_FALSE(music.IsPlaying()) << c.name;
    EXPECT_TRUE(music.Failed()) << c.name;
    EXPECT_TRUE(other.IsPlaying()) << c.name;
    // The last frames hold the other stream alone.
    EXPECT_EQ(std::vector<std::int16_t>(out.end() - 200, out.end()), std::vector<std::int16_t>(200, 1000)) << c.name;
    const std::string line = std::string("MusicStream: \"") + c.name + "\" stopped: it could not be read or decoded";
    EXPECT_NE(DebugText().find(line), std::string::npos) << DebugText();
    // Told once, not at every call.
    music.IsPlaying();
    const std::string text = DebugText();
    EXPECT_EQ(text.find(line), text.rfind(line));
  }
}

// A file removed from its folder while it plays is still the stream's: the stream holds it open
// and plays it to its end.
TEST_F(MusicStreamTest, AFileRemovedWhilePlayingPlaysToItsEnd) {
  OpenDevice();
  const std::vector<std::int16_t> file = Ramp(20000);
  WriteStereoWav("gone.wav", 44100, file);
  MusicStream music;
  ASSERT_TRUE(music.Open("gone.wav"));
  music.Play();
  std::vector<std::int16_t> out = Pull(3000);
  std::filesystem::remove("gone.wav");
  const std::vector<std::int16_t> rest = Pull(17000);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out, file);
  EXPECT_FALSE(music.Failed());
}

}  // namespace
