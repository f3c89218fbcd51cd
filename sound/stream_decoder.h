#pragma once
// Internal: the decoders a music stream reads through, a piece at a time, straight from the file:
// OGG Vorbis (through stb_vorbis) and RIFF WAVE (8- or 16-bit PCM). Both hand out signed 16-bit
// stereo frames; a mono file plays on both sides, a file of more channels is mixed down (OGG) or
// plays its first two (WAV).

#include <cstdint>
#include <memory>
#include <string>

namespace vantor::sound {

class StreamDecoder {
 public:
  virtual ~StreamDecoder() = default;
  // Frames per second of the file.
  virtual std::uint32_t Rate() const = 0;
  // Frames in the file.
  virtual std::int64_t Length() const = 0;
  // Reads up to `frames` frames (left, right, ...) into `out`; returns how many, 0 at the end of
  // the file, -1 when the file cannot be read or decoded any further.
  virtual std::int64_t Read(std::int16_t* out, std::int64_t frames) = 0;
  // Moves to `frame` (0 to Length()), exactly; false when the file cannot.
  virtual bool Seek(std::int64_t frame) = 0;
};

// Opens `name` as OGG Vorbis or WAV by its first bytes, checks its headers and decodes its first
// frames. Null with `reason` set ("refused: ..." or "cannot be opened: ...") when it cannot play.
std::unique_ptr<StreamDecoder> OpenStreamDecoder(const char* name, std::string& reason);

}  // namespace vantor::sound
