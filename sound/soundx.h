#pragma once
/// \file
/// A sound in memory: its format, its length and its sample bytes as the WAV file holds them.

#include <cstdint>

class File;
class ByteOrder;

/// One sound, loaded from a WAV file (uncompressed PCM, 8 or 16 bits per sample). The game owns
/// it; the engine keeps a pointer to it once it has been played, and gives it a playback buffer
/// whose index the sound keeps.
class SoundX {
 public:
  SoundX();
  /// Frees the sample data.
  ~SoundX();
  SoundX(const SoundX&) = delete;
  SoundX& operator=(const SoundX&) = delete;

  /// Loads the named WAV file. False for a file whose format cannot be played (not PCM, or not
  /// 8 or 16 bits per sample, or no channels, or a rate of 0); the record is then unchanged. A
  /// missing file or one that is not a RIFF WAVE file with a format chunk first ends the program
  /// after a message box.
  bool LoadWav(const char* name);
  /// Keeps only the first `seconds` of the sound, if it is longer.
  void Shorten(float seconds);
  /// True when the sound has no playback buffer yet or its buffer must be filled again.
  bool NeedsReload();

  std::uint32_t GetRate() { return rate; }
  std::uint16_t GetBits() { return bits; }
  std::uint16_t GetChannels() { return channels; }
  std::int32_t GetSamples() { return samples; }
  std::uint8_t* GetData() { return data; }
  std::int32_t GetBufferIndex() { return bufferIndex; }
  void SetBufferIndex(std::int32_t index) { bufferIndex = index; }
  void SetReload(bool flag) { reload = flag; }

  // Steps of the reader.
  bool CheckTag(File& file, ByteOrder& order, const char* tag);
  void ReadChunkLong(File& file, ByteOrder& order, std::int32_t* result);
  [[noreturn]] void FormatInvalid();

  std::uint32_t rate;      ///< frames per second
  std::uint16_t bits;      ///< bits per sample
  std::uint16_t channels;  ///< 1 mono, 2 stereo
  float length;            ///< seconds
  std::int32_t samples;    ///< frames
  std::int32_t bytes;      ///< bytes of `data`: always `samples` whole frames
  std::uint8_t* data;      ///< frames one after another, channels interleaved; null when empty
  std::int32_t bufferIndex;  ///< index of the playback buffer in the engine, -1 while none
  bool reload;             ///< the playback buffer must be filled again before its next use
};
