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
  /// An empty sound: no data, format 0, no playback buffer (`bufferIndex` -1), `reload` set.
  SoundX();
  /// Frees the sample data.
  ~SoundX();
  /// Not copyable: a sound owns its samples, and the engine keeps its address.
  SoundX(const SoundX&) = delete;
  /// Not assignable.
  SoundX& operator=(const SoundX&) = delete;

  /// Loads the named WAV file (RIFF WAVE, uncompressed PCM, 8 or 16 bits, one or more channels)
  /// into the record, replacing earlier data; the samples stay as the file holds them. Returns true
  /// when loaded. False for a file whose format cannot be played (not PCM, not 8 or 16 bits per
  /// sample, no channels, or a rate of 0); the record is then unchanged. A missing file, and one that
  /// is not a RIFF WAVE file with its format chunk first, end the program with exit status 255 after
  /// a message box titled "Vantor Error". Keeps `bufferIndex`, sets `reload`.
  bool LoadWav(const char* name);
  /// Keeps only the first `seconds` of the sound, when it has data and is longer; otherwise does
  /// nothing. A negative length counts as 0. Sets `reload`, so the next play refills its buffer.
  void Shorten(float seconds);
  /// True when the sound has no playback buffer yet (`bufferIndex` -1) or its buffer must be filled
  /// again (`reload`). The engine asks before every play and rewind.
  bool NeedsReload();

  /// Frames per second (the sample rate), for example 22050.
  std::uint32_t GetRate() { return rate; }
  /// Bits per sample: 8 (unsigned samples) or 16 (signed).
  std::uint16_t GetBits() { return bits; }
  /// Channels: 1 mono, 2 stereo.
  std::uint16_t GetChannels() { return channels; }
  /// Length in frames (one sample per channel each).
  std::int32_t GetSamples() { return samples; }
  /// The sample bytes, frames one after another with channels interleaved; null when empty.
  std::uint8_t* GetData() { return data; }
  /// The index of the sound's playback buffer in the engine, or -1 while it has none.
  std::int32_t GetBufferIndex() { return bufferIndex; }
  /// Sets `bufferIndex`. The engine sets it when it registers the sound; an index it did not give
  /// makes the engine treat the sound as having no buffer.
  void SetBufferIndex(std::int32_t index) { bufferIndex = index; }
  /// Sets `reload`: true makes the next play copy the samples into the playback buffer again (after
  /// changing `data` by hand, for example).
  void SetReload(bool flag) { reload = flag; }

  // Steps of the reader.
  /// A step of `LoadWav`: reads 4 bytes and tells whether they are the 4 characters of `tag`.
  bool CheckTag(File& file, ByteOrder& order, const char* tag);
  /// A step of `LoadWav`: reads a 32-bit number, least significant byte first, into `result`.
  void ReadChunkLong(File& file, ByteOrder& order, std::int32_t* result);
  /// A step of `LoadWav`: shows the "Invalid WAV Format" message box and ends the program with exit
  /// status 255.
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
