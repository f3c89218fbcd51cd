#pragma once
// The sound of the stream page, the same in the page and in the desktop reference: a short
// sweep the program writes itself, played twice at once as overlapping plays of their own level
// and pan, and the paddle game's tune streamed from its OGG file, looped between two frames, at a
// level of its own. All three start before the output's first frame, so the output's first
// frames are the same wherever the mixer runs at the same rate.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "vantor.h"

namespace stream_scene {

inline constexpr std::int64_t kLoopStart = 11025;
inline constexpr std::int64_t kLoopEnd = 33075;
// The frames of the output the page and the desktop hash.
inline constexpr int kHashFrames = 65536;

inline bool WriteShot(const char* name) {
  constexpr int kRate = 22050;
  constexpr int kFrames = kRate / 5;
  std::FILE* out = std::fopen(name, "wb");
  if (out == nullptr) return false;
  const auto u32 = [&](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, out);
  };
  const auto u16 = [&](std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, out);
  };
  std::fwrite("RIFF", 1, 4, out);
  u32(36 + kFrames * 2);
  std::fwrite("WAVEfmt ", 1, 8, out);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, out);
  u32(kFrames * 2);
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double sample = 9000.0 * std::sin(2.0 * 3.14159265358979 * (300.0 + 2000.0 * t) * t);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample))));
  }
  return std::fclose(out) == 0;
}

// Starts the scene; false when the tune or the sweep cannot be had.
inline bool Start(MusicStream& music, SoundX& shot, const char* musicFile) {
  if (!WriteShot("stream_shot.wav") || !shot.LoadWav("stream_shot.wav")) return false;
  if (!music.Open(musicFile) || !music.SetLoopPoints(kLoopStart, kLoopEnd)) return false;
  music.SetLevel(0.6f);
  music.SetPan(-0.1f);
  music.Play();
  Vantor.PlayVoice(shot, 0.5f, -0.4f);
  Vantor.PlayVoice(shot, 0.8f, 0.5f);
  return true;
}

}  // namespace stream_scene
