#pragma once
// Files for the music-stream suites: WAV files of known frames, and OGG files made by sox.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/sound/wav_builder.h"

namespace vantor::test {

// Frame i of a stereo test file: every frame different, left and right apart.
inline std::int16_t RampLeft(std::int64_t i) { return static_cast<std::int16_t>((i * 7) % 20000 - 10000); }
inline std::int16_t RampRight(std::int64_t i) { return static_cast<std::int16_t>(5000 - (i * 3) % 10000); }

// Writes a 16-bit stereo WAV file of the given frames (left, right, ...).
inline void WriteStereoWav(const std::string& path, std::uint32_t rate, const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  for (std::size_t k = 0; k < samples.size(); ++k) {
    bytes[2 * k] = static_cast<std::uint8_t>(samples[k] & 0xFF);
    bytes[2 * k + 1] = static_cast<std::uint8_t>((samples[k] >> 8) & 0xFF);
  }
  WavBuilder().Header().Format(1, 2, rate, 16).Data(bytes).Write(path);
}

// The ramp's first `frames` frames, interleaved.
inline std::vector<std::int16_t> Ramp(std::int64_t frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(2 * frames));
  for (std::int64_t i = 0; i < frames; ++i) {
    out[static_cast<std::size_t>(2 * i)] = RampLeft(i);
    out[static_cast<std::size_t>(2 * i + 1)] = RampRight(i);
  }
  return out;
}

inline bool HaveSox() { return std::system("sox --version > /dev/null 2>&1") == 0; }

// An OGG Vorbis file of two tones made by sox; true when it was written.
inline bool MakeOgg(const std::string& path, double seconds, int rate = 44100, int channels = 2) {
  const std::string command = "sox -V1 -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " " + path +
                              " synth " + std::to_string(seconds) + " sine 440 sine 660 vol 0.5";
  return std::system(command.c_str()) == 0;
}

}  // namespace vantor::test
