// The last frames of a resampled voice: the mixer interpolates towards the next frame, and at the
// last frame, which has none, holds it; it never reads the frame past the voice's end. The voice's
// memory holds a loud frame just past its end, so a read of it would show in the output.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

using vantor::platform::Mixer;
using vantor::platform::MixerVoice;

struct EndCase {
  std::uint32_t voiceRate, outputRate;
  std::vector<std::int16_t> left;  // the left channel of the output, frame by frame (mono voice)
};

TEST(MixerEnd, TheLastFrameOfAResampledVoiceIsHeldNotReadPast) {
  // Four frames, then the loud frame past the end.
  const std::int16_t memory[] = {1000, 2000, 3000, 4000, 30000};
  const EndCase cases[] = {
      // Half the device's rate: every second output frame lies halfway between two frames; the
      // last one lies past the last frame and holds it.
      {11025, 22050, {1000, 1500, 2000, 2500, 3000, 3500, 4000, 4000, 0, 0}},
      // A quarter: three steps between frames.
      {11025, 44100, {1000, 1250, 1500, 1750, 2000, 2250, 2500, 2750, 3000, 3250, 3500, 3750, 4000, 4000, 4000, 4000, 0}},
      // Twice the device's rate: every second frame, the voice ends after two output frames.
      {44100, 22050, {1000, 3000, 0, 0}},
  };
  for (const EndCase& c : cases) {
    MixerVoice voice;
    voice.data = memory;
    voice.frames = 4;
    voice.format = {c.voiceRate, 16, 1};
    voice.playing = true;
    Mixer mixer;
    mixer.SetOutputRate(c.outputRate);
    mixer.Attach(&voice);
    std::vector<std::int16_t> out(c.left.size() * 2, -1);
    mixer.Mix(out.data(), c.left.size());
    std::vector<std::int16_t> left, right;
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      left.push_back(out[2 * i]);
      right.push_back(out[2 * i + 1]);
    }
    EXPECT_EQ(left, c.left) << c.voiceRate << " Hz on " << c.outputRate << " Hz";
    EXPECT_EQ(right, c.left) << "a mono voice plays on both sides";
    EXPECT_FALSE(voice.playing) << "played to its end";
    EXPECT_EQ(voice.position, 0u) << "and back at its start";
  }
}

}  // namespace
