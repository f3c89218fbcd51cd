#pragma once
/// \file
/// Music played from a file as it is decoded: an OGG Vorbis or WAV file read a piece at a time.

#include <cstdint>

/// A music stream: one OGG Vorbis or WAV (8- or 16-bit PCM) file, decoded from disk a piece at a
/// time while it plays, so that a long piece of music costs a few kilobytes, not its whole length.
/// It plays through the engine's audio device beside the sounds, once the engine's sound has
/// started; positions and lengths are in frames of the file (one sample per channel each).
///
/// A stream whose file cannot be read or decoded any further while it plays stops, and the debug
/// log names the file and the frame at the next call made on the stream.
class MusicStream {
 public:
  /// A stream with no file.
  MusicStream();
  /// Stops the stream and closes its file.
  ~MusicStream();
  /// Not copyable: the stream owns its file and its place in the mixer.
  MusicStream(const MusicStream&) = delete;
  /// Not assignable.
  MusicStream& operator=(const MusicStream&) = delete;

  /// Opens the named file, an OGG Vorbis file or a RIFF WAVE file (told apart by their first bytes),
  /// in place of any file opened before, and leaves it stopped at frame 0, level 1, pan 0, not
  /// looping. Returns false, with a debug-log line naming the file and the reason, for a missing
  /// file and one that is damaged, cut inside its headers or not a file of either kind; the
  /// stream then has no file.
  bool Open(const char* fileName);
  /// Stops and closes the file; the stream has none afterwards.
  void Close();
  /// True while the stream has a file.
  bool IsOpen();

  /// Plays from frame 0, at the stream's level (any fade is ended); a loop that starts later is
  /// played into.
  void Play();
  /// Stops where it is; `Resume` goes on from there.
  void Pause();
  /// Goes on from where `Pause` stopped it (or from where `Seek` put it).
  void Resume();
  /// Stops, with the position back at frame 0.
  void Stop();
  /// True while playing (not paused, stopped, ended or failed).
  bool IsPlaying();
  /// Moves to `frame` (0 to `GetLength()`); false, with the position unchanged, outside that range
  /// or when the file cannot move there. A playing stream goes on playing from there.
  bool Seek(std::int64_t frame);
  /// The frame the stream plays next.
  std::int64_t GetPosition();
  /// Frames in the file; 0 without a file.
  std::int64_t GetLength();
  /// Frames per second of the file; 0 without a file. The mixer converts it to the device's rate.
  std::uint32_t GetRate();

  /// Loops the whole file (`on` true) or plays it once (false, the default). Looping plays the
  /// file's last frame followed at once by its first, with nothing between.
  void SetLooping(bool on);
  /// Loops between frame `start` (played first) and frame `end` (not played: the frame before it
  /// is followed by `start`), and turns looping on. A stream before `start` plays into the loop;
  /// one past `end` goes to `start` at once. False, with nothing changed, unless 0 ≤ start < end ≤
  /// `GetLength()`.
  bool SetLoopPoints(std::int64_t start, std::int64_t end);
  /// Sets the level, 0 silent to 1 full, linear in amplitude (0.5 is half the amplitude, 6 dB
  /// down); values beyond are clamped.
  void SetLevel(float level);
  /// Sets the pan, −1 full left to 1 full right, with the law of `PlaySound`'s pan (the other side
  /// is attenuated by |pan| × 100 dB); values beyond are clamped.
  void SetPan(float pan);
  /// Plays from frame 0 as `Play` does, rising from silence to the stream's level over `seconds`
  /// (linearly in amplitude, a step each frame). 0 or less plays at once at full level.
  void FadeIn(float seconds);
  /// Falls from where the fade stands to silence over `seconds` (linearly in amplitude), then
  /// stops as `Stop` does. 0 or less stops at once. Does nothing while not playing.
  void FadeOut(float seconds);
  /// True once the stream stopped because its file could not be read or decoded any further;
  /// opening a file again clears it.
  bool Failed();

 private:
  struct Playback;
  Playback* playback;
};
