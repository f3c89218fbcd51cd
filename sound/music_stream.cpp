// Music streams: a file decoded a piece at a time on the device's thread, as the mixer asks.
//
// The stream keeps one piece of decoded frames (kPiece of them) and a read position in it with
// 32 fraction bits, stepping by the file's rate over the device's. Resampling interpolates
// linearly between a frame and the next; when a piece runs out, its last frame is kept in front
// of the next piece, so the frames on both sides of a piece, and of a loop's end and start,
// interpolate as neighbours: the loop plays end-to-start with no gap and no repeated frame.
// Decoding in the mixer's own call keeps every frame in step with the device (the position is
// exactly what has been played) and needs no thread of its own, in the browser too; a file that
// fails stops the stream there and then, and the mixer goes on with the rest.
#include "sound/music_stream.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "platform/audio/mixer.h"
#include "sound/device_lock.h"
#include "sound/sound_buffer.h"
#include "sound/stream_decoder.h"

namespace {

constexpr std::int64_t kPiece = 2048;

}  // namespace

namespace {

// Holds the device's lock while a stream is in the mixer; a stream out of it has nothing the
// device's thread reads (and after the engine's CleanUp there may be no device to lock).
class StreamLock {
 public:
  explicit StreamLock(bool attached) {
    if (attached) lock_.emplace();
  }

 private:
  std::optional<vantor::sound::DeviceLock> lock_;
};

// The open streams, linked through themselves (the head is a plain pointer, which outlives every
// static), so that the engine's CleanUp can close them while the device and the mixer are still
// there: a stream that is a global of the game ends after both.
struct OpenStream {
  OpenStream* previousOpen = nullptr;
  OpenStream* nextOpen = nullptr;
  virtual void CloseForCleanUp() = 0;

 protected:
  ~OpenStream() = default;
};

OpenStream* firstOpen = nullptr;

void Link(OpenStream* stream) {
  stream->previousOpen = nullptr;
  stream->nextOpen = firstOpen;
  if (firstOpen != nullptr) firstOpen->previousOpen = stream;
  firstOpen = stream;
}

void Unlink(OpenStream* stream) {
  if (stream->previousOpen != nullptr) stream->previousOpen->nextOpen = stream->nextOpen;
  if (stream->nextOpen != nullptr) stream->nextOpen->previousOpen = stream->previousOpen;
  if (firstOpen == stream) firstOpen = stream->nextOpen;
  stream->previousOpen = nullptr;
  stream->nextOpen = nullptr;
}

}  // namespace

struct MusicStream::Playback final : vantor::platform::MixerStream, OpenStream {
  std::string name;
  std::unique_ptr<vantor::sound::StreamDecoder> decoder;
  std::int64_t length = 0;
  std::uint32_t rate = 0;
  bool attached = false;

  bool playing = false;
  bool looping = false;
  std::int64_t loopStart = 0;
  std::int64_t loopEnd = 0;
  float level = 1.0f;
  float pan = 0.0f;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  float fade = 1.0f;
  float fadeTarget = 1.0f;
  float fadeStep = 0.0f;
  std::int64_t fadeLeft = 0;
  bool stopAfterFade = false;

  // The piece: `count` frames; frame 0 is at file position `firstPos`, frame i ≥ 1 at
  // `restPos` + i − 1 (they differ when frame 0 was kept from the piece before a loop's end).
  std::vector<std::int16_t> piece = std::vector<std::int16_t>(static_cast<std::size_t>(2 * (kPiece + 1)));
  std::int64_t count = 0;
  std::int64_t cursor = 0;
  std::uint32_t fraction = 0;
  std::int64_t firstPos = 0;
  std::int64_t restPos = 0;
  std::int64_t decodePos = 0;  // the file position the decoder reads next

  bool failed = false;
  bool failureLogged = true;
  std::int64_t failedAt = 0;

  // Out of the mixer, with the file closed; reports a failure not yet told first.
  void Detach() {
    ReportFailure();
    std::unique_ptr<vantor::sound::StreamDecoder> closing;
    {
      StreamLock lock(attached);
      if (attached) vantor::platform::SharedMixer().DetachStream(this);
      if (attached) Unlink(this);
      attached = false;
      playing = false;
      closing = std::move(decoder);
      length = 0;
      rate = 0;
      count = 0;
      cursor = 0;
      decodePos = 0;
    }
  }

  void CloseForCleanUp() override { Detach(); }

  void MixInto(std::int32_t* sum, std::size_t frames, std::uint32_t outputRate) override;

  std::int64_t PositionOf(std::int64_t index) const { return index == 0 ? firstPos : restPos + index - 1; }

  std::int64_t Position() const {
    if (count > 0 && cursor < count) return PositionOf(cursor);
    // Past the piece: the frames the decoder reads next, which start the loop again after its end.
    const std::int64_t next = decodePos + std::max<std::int64_t>(cursor - count, 0);
    if (looping && next >= loopEnd) return loopStart + (next - loopEnd) % (loopEnd - loopStart);
    return next;
  }

  bool MoveTo(std::int64_t frame) {
    if (!decoder->Seek(frame)) return false;
    decodePos = frame;
    count = 0;
    cursor = 0;
    fraction = 0;
    return true;
  }

  // A failure met on the device's thread is written to the log on the game's, at its next call.
  void ReportFailure() {
    bool report = false;
    std::int64_t at = 0;
    {
      StreamLock lock(attached);
      report = failed && !failureLogged;
      failureLogged = true;
      at = failedAt;
    }
    if (!report) return;
    const std::string reason = "stopped: it could not be read or decoded past frame " + std::to_string(at) +
                               " of " + std::to_string(length) + ".";
    vantor::detail::LogFileRefusal("MusicStream", name.c_str(), reason.c_str());
  }

  void Fail() {
    playing = false;
    failed = true;
    failureLogged = false;
    failedAt = decodePos;
  }

  void StopHere() {
    playing = false;
    fadeLeft = 0;
    stopAfterFade = false;
    fade = 1.0f;
    if (!MoveTo(0)) Fail();
  }

  // Decodes the next frames of the file, at most `most`, into `out`: up to the loop's end, then
  // from its start. Returns how many (0 at the end of a file played once, -1 on failure) and the
  // file position of the first in `at`.
  std::int64_t ReadPiece(std::int16_t* out, std::int64_t most, std::int64_t& at) {
    const std::int64_t end = looping ? loopEnd : length;
    if (decodePos >= end) {
      if (!looping) return 0;
      if (!decoder->Seek(loopStart)) return -1;
      decodePos = loopStart;
    }
    at = decodePos;
    const std::int64_t got = decoder->Read(out, std::min(most, end - decodePos));
    // Nothing where the file should still have frames: it was cut or damaged after it was opened.
    if (got <= 0) return -1;
    decodePos += got;
    return got;
  }

  // The position stepped `cursor` frames past what has been decoded (a file of a higher rate
  // than the device's skips frames). Past the loop's end that lands inside the loop, wherever
  // many turns of a short loop put it, in one move of the decoder instead of a read of every
  // turn. False when a file played once ends there, or the file cannot move.
  bool SkipAhead() {
    const std::int64_t end = looping ? loopEnd : length;
    const std::int64_t ahead = end - decodePos;
    if (cursor < ahead) return true;
    if (!looping) {
      count = 0;
      cursor = 0;
      StopHere();
      return false;
    }
    const std::int64_t target = loopStart + (cursor - std::max<std::int64_t>(ahead, 0)) % (loopEnd - loopStart);
    if (!decoder->Seek(target)) {
      count = 0;
      cursor = 0;
      Fail();
      return false;
    }
    decodePos = target;
    cursor = 0;
    return true;
  }

  // Makes the frame at `cursor` (and the one after it while between two frames) available.
  bool Refill() {
    std::int64_t kept = 0;
    if (cursor < count) {
      // Between the piece's last frame and the next piece's first: keep the last in front.
      piece[0] = piece[static_cast<std::size_t>(2 * cursor)];
      piece[1] = piece[static_cast<std::size_t>(2 * cursor + 1)];
      firstPos = PositionOf(cursor);
      kept = 1;
      cursor = 0;
    } else {
      cursor -= count;
    }
    if (kept == 0 && cursor > 0 && !SkipAhead()) return false;
    std::int64_t at = 0;
    const std::int64_t got = ReadPiece(piece.data() + 2 * kept, kPiece, at);
    if (got < 0) {
      count = 0;
      cursor = 0;
      Fail();
      return false;
    }
    if (got == 0) {
      StopHere();
      return false;
    }
    if (kept == 0) firstPos = at;
    restPos = kept == 0 ? at + 1 : at;
    count = kept + got;
    return true;
  }

  void ApplyGains() {
    std::int32_t left = 0;
    std::int32_t right = 0;
    vantor::platform::GainsFor(0, vantor::sound::PanOf(std::clamp(pan, -1.0f, 1.0f)), left, right);
    const float clamped = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    gainLeft = clamped * static_cast<float>(left) / static_cast<float>(vantor::platform::kUnityGain);
    gainRight = clamped * static_cast<float>(right) / static_cast<float>(vantor::platform::kUnityGain);
  }

  void StartFade(float from, float to, float seconds, bool stopAtEnd) {
    const double frames = std::floor(static_cast<double>(seconds) * vantor::platform::SharedMixer().OutputRate());
    stopAfterFade = stopAtEnd;
    if (!(frames >= 1.0)) {
      fade = to;
      fadeLeft = 0;
      if (stopAtEnd) StopHere();
      return;
    }
    fade = from;
    fadeTarget = to;
    fadeLeft = static_cast<std::int64_t>(std::min(frames, 1e12));
    fadeStep = static_cast<float>((static_cast<double>(to) - from) / static_cast<double>(fadeLeft));
  }
};

void MusicStream::Playback::MixInto(std::int32_t* sum, std::size_t frames, std::uint32_t outputRate) {
  if (!playing || decoder == nullptr || outputRate == 0) return;
  const std::uint64_t step = (std::uint64_t{rate} << 32) / outputRate;
  for (std::size_t i = 0; i < frames; ++i) {
    while (cursor >= count || (fraction != 0 && cursor + 1 >= count)) {
      if (!Refill()) return;
    }
    const std::int16_t* a = piece.data() + 2 * cursor;
    float left = a[0];
    float right = a[1];
    if (fraction != 0) {
      const float f = static_cast<float>(fraction) * (1.0f / 4294967296.0f);
      left += static_cast<float>(a[2] - a[0]) * f;
      right += static_cast<float>(a[3] - a[1]) * f;
    }
    const float gain = fade;
    if (fadeLeft > 0) {
      fade += fadeStep;
      if (--fadeLeft == 0) fade = fadeTarget;
    }
    sum[2 * i] += static_cast<std::int32_t>(left * gainLeft * gain);
    sum[2 * i + 1] += static_cast<std::int32_t>(right * gainRight * gain);
    const std::uint64_t next = std::uint64_t{fraction} + step;
    cursor += static_cast<std::int64_t>(next >> 32);
    fraction = static_cast<std::uint32_t>(next);
    if (stopAfterFade && fadeLeft == 0) {
      StopHere();
      return;
    }
  }
}

MusicStream::MusicStream() : playback(new Playback) {}

MusicStream::~MusicStream() {
  Close();
  delete playback;
}

bool MusicStream::Open(const char* fileName) {
  Close();
  std::string reason;
  std::unique_ptr<vantor::sound::StreamDecoder> decoder = vantor::sound::OpenStreamDecoder(fileName, reason);
  if (decoder == nullptr) {
    vantor::detail::LogFileRefusal("MusicStream::Open", fileName != nullptr ? fileName : "", reason.c_str());
    return false;
  }
  Playback& p = *playback;
  vantor::sound::DeviceLock lock;
  p.name = fileName;
  p.length = decoder->Length();
  p.rate = decoder->Rate();
  p.decoder = std::move(decoder);
  p.playing = false;
  p.looping = false;
  p.loopStart = 0;
  p.loopEnd = p.length;
  p.level = 1.0f;
  p.pan = 0.0f;
  p.ApplyGains();
  p.fade = 1.0f;
  p.fadeLeft = 0;
  p.stopAfterFade = false;
  p.failed = false;
  p.failureLogged = true;
  p.decodePos = 0;
  p.count = 0;
  p.cursor = 0;
  p.fraction = 0;
  vantor::platform::SharedMixer().AttachStream(&p);
  p.attached = true;
  Link(&p);
  return true;
}

void MusicStream::Close() { playback->Detach(); }

bool MusicStream::IsOpen() { return playback->decoder != nullptr; }

void MusicStream::Play() {
  Playback& p = *playback;
  p.ReportFailure();
  if (p.decoder == nullptr) return;
  StreamLock lock(p.attached);
  p.fadeLeft = 0;
  p.stopAfterFade = false;
  p.fade = 1.0f;
  if (!p.MoveTo(0)) {
    p.Fail();
    return;
  }
  p.playing = true;
}

void MusicStream::Pause() {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  p.playing = false;
}

void MusicStream::Resume() {
  Playback& p = *playback;
  p.ReportFailure();
  if (p.decoder == nullptr || p.failed) return;
  StreamLock lock(p.attached);
  p.playing = true;
}

void MusicStream::Stop() {
  Playback& p = *playback;
  p.ReportFailure();
  if (p.decoder == nullptr) return;
  StreamLock lock(p.attached);
  p.StopHere();
}

bool MusicStream::IsPlaying() {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  return p.playing;
}

bool MusicStream::Seek(std::int64_t frame) {
  Playback& p = *playback;
  p.ReportFailure();
  if (p.decoder == nullptr || frame < 0 || frame > p.length) return false;
  StreamLock lock(p.attached);
  const std::int64_t before = p.Position();
  if (p.MoveTo(frame)) return true;
  // The file could not move there: go back to where it was, or stop as a failed file.
  if (!p.MoveTo(before)) p.Fail();
  return false;
}

std::int64_t MusicStream::GetPosition() {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  return p.Position();
}

std::int64_t MusicStream::GetLength() { return playback->length; }

std::uint32_t MusicStream::GetRate() { return playback->rate; }

void MusicStream::SetLooping(bool on) {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  p.looping = on;
  p.loopStart = 0;
  p.loopEnd = p.length;
}

bool MusicStream::SetLoopPoints(std::int64_t start, std::int64_t end) {
  Playback& p = *playback;
  p.ReportFailure();
  if (p.decoder == nullptr || start < 0 || start >= end || end > p.length) return false;
  StreamLock lock(p.attached);
  p.looping = true;
  p.loopStart = start;
  p.loopEnd = end;
  return true;
}

void MusicStream::SetLevel(float level) {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  p.level = level;
  p.ApplyGains();
}

void MusicStream::SetPan(float pan) {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  p.pan = std::isnan(pan) ? 0.0f : pan;
  p.ApplyGains();
}

void MusicStream::FadeIn(float seconds) {
  Playback& p = *playback;
  p.ReportFailure();
  if (p.decoder == nullptr) return;
  StreamLock lock(p.attached);
  if (!p.MoveTo(0)) {
    p.Fail();
    return;
  }
  p.playing = true;
  p.StartFade(0.0f, 1.0f, seconds, false);
}

void MusicStream::FadeOut(float seconds) {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  if (!p.playing) return;
  p.StartFade(p.fade, 0.0f, seconds, true);
}

bool MusicStream::Failed() {
  Playback& p = *playback;
  p.ReportFailure();
  StreamLock lock(p.attached);
  return p.failed;
}

namespace vantor::sound {

void CloseOpenStreams() {
  while (firstOpen != nullptr) firstOpen->CloseForCleanUp();
}

}  // namespace vantor::sound
