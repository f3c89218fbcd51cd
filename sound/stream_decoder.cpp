// The decoders a music stream reads through: OGG Vorbis through stb_vorbis, WAV by its data chunk.
// Each keeps the file open and reads only as much as it is asked for, so a long file is never
// held whole.
#include "sound/stream_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace vantor::sound {
namespace {

// A first piece decoded at opening: a file whose audio is damaged from the start is refused
// then, not once it plays.
constexpr std::int64_t kTrialFrames = 4096;

// All the decoder's memory comes from one block of this size, given to it at opening. Files of up
// to eight channels need well under half of it; a hostile file whose headers claim gigabytes (a
// comment of 2^31 bytes, say) is refused at once as needing too much, instead of being read byte
// by byte into an allocation of that size.
constexpr std::size_t kDecoderMemory = 2u << 20;

class OggDecoder final : public StreamDecoder {
 public:
  OggDecoder(stb_vorbis* vorbis, std::unique_ptr<char[]> memory)
      : vorbis_(vorbis), memory_(std::move(memory)), info_(stb_vorbis_get_info(vorbis)) {
    const unsigned int length = stb_vorbis_stream_length_in_samples(vorbis);
    length_ = length == 0xFFFFFFFFu ? 0 : length;
  }
  ~OggDecoder() override { stb_vorbis_close(vorbis_); }
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  std::uint32_t Rate() const override { return info_.sample_rate; }
  std::int64_t Length() const override { return length_; }
  int Channels() const { return info_.channels; }

  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    std::int64_t done = 0;
    while (done < frames) {
      const int want = static_cast<int>(std::min<std::int64_t>(frames - done, 1 << 16));
      const int got = stb_vorbis_get_samples_short_interleaved(vorbis_, 2, out + 2 * done, want * 2);
      if (got <= 0) break;
      done += got;
    }
    if (done == 0 && stb_vorbis_get_error(vorbis_) != VORBIS__no_error &&
        stb_vorbis_get_error(vorbis_) != VORBIS_need_more_data) {
      return -1;
    }
    return done;
  }

  bool Seek(std::int64_t frame) override {
    if (frame < 0 || frame > length_) return false;
    if (frame == 0) return stb_vorbis_seek_start(vorbis_) != 0;
    return stb_vorbis_seek(vorbis_, static_cast<unsigned int>(frame)) != 0;
  }

 private:
  stb_vorbis* vorbis_;
  std::unique_ptr<char[]> memory_;  // the decoder's block: freed after the decoder is closed
  stb_vorbis_info info_;
  std::int64_t length_ = 0;
};

std::uint32_t U32(const unsigned char* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
std::uint16_t U16(const unsigned char* b) { return static_cast<std::uint16_t>(b[0] | b[1] << 8); }

class WavDecoder final : public StreamDecoder {
 public:
  WavDecoder(std::FILE* file, std::uint32_t rate, int bits, int channels, long dataStart, std::int64_t frames)
      : file_(file), rate_(rate), bits_(bits), channels_(channels), dataStart_(dataStart), frames_(frames) {}
  ~WavDecoder() override { std::fclose(file_); }
  WavDecoder(const WavDecoder&) = delete;
  WavDecoder& operator=(const WavDecoder&) = delete;

  std::uint32_t Rate() const override { return rate_; }
  std::int64_t Length() const override { return frames_; }

  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    const std::int64_t frameBytes = static_cast<std::int64_t>(bits_ / 8) * channels_;
    frames = std::min(frames, frames_ - position_);
    std::int64_t done = 0;
    unsigned char piece[8192];
    while (done < frames) {
      const std::int64_t count = std::min<std::int64_t>(frames - done, static_cast<std::int64_t>(sizeof piece) / frameBytes);
      const std::size_t read = std::fread(piece, static_cast<std::size_t>(frameBytes), static_cast<std::size_t>(count), file_);
      for (std::size_t f = 0; f < read; ++f) {
        const unsigned char* frame = piece + f * static_cast<std::size_t>(frameBytes);
        const std::int16_t left = Sample(frame);
        const std::int16_t right = channels_ > 1 ? Sample(frame + bits_ / 8) : left;
        out[2 * (done + static_cast<std::int64_t>(f))] = left;
        out[2 * (done + static_cast<std::int64_t>(f)) + 1] = right;
      }
      done += static_cast<std::int64_t>(read);
      if (static_cast<std::int64_t>(read) < count) break;
    }
    position_ += done;
    // Fewer frames than the data chunk holds: the file has been cut or cannot be read.
    if (done < frames && done == 0) return -1;
    return done;
  }

  bool Seek(std::int64_t frame) override {
    if (frame < 0 || frame > frames_) return false;
    const std::int64_t offset = dataStart_ + frame * (bits_ / 8) * channels_;
    if (offset > std::numeric_limits<long>::max() || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
      return false;
    }
    position_ = frame;
    return true;
  }

 private:
  std::int16_t Sample(const unsigned char* at) const {
    if (bits_ == 8) return static_cast<std::int16_t>((at[0] - 128) * 256);
    return static_cast<std::int16_t>(U16(at));
  }

  std::FILE* file_;
  std::uint32_t rate_;
  int bits_;
  int channels_;
  long dataStart_;
  std::int64_t frames_;
  std::int64_t position_ = 0;
};

// Walks the RIFF chunks of a WAV file: the format chunk, then the data chunk (sizes beyond the
// end of the file are cut to what is there, in whole frames).
std::unique_ptr<StreamDecoder> OpenWav(std::FILE* file, std::string& reason) {
  std::fseek(file, 0, SEEK_END);
  const long fileSize = std::ftell(file);
  std::fseek(file, 12, SEEK_SET);
  bool formatMet = false;
  std::uint32_t rate = 0;
  int bits = 0;
  int channels = 0;
  long at = 12;
  while (at + 8 <= fileSize) {
    unsigned char header[8];
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(header, 1, 8, file) != 8) break;
    const std::int64_t size = U32(header + 4);
    const long body = at + 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char format[16];
      if (size < 16 || std::fread(format, 1, 16, file) != 16) {
        reason = "refused: its format chunk is cut short.";
        return nullptr;
      }
      if (U16(format) != 1) {
        reason = "refused: its samples are not PCM.";
        return nullptr;
      }
      channels = U16(format + 2);
      rate = U32(format + 4);
      bits = U16(format + 14);
      if ((bits != 8 && bits != 16) || channels == 0 || rate == 0) {
        reason = "refused: only 8- or 16-bit samples, at least one channel and a rate above 0 can be played.";
        return nullptr;
      }
      formatMet = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!formatMet) {
        reason = "refused: its data comes before its format chunk.";
        return nullptr;
      }
      const std::int64_t present = std::min<std::int64_t>(size, fileSize - body);
      const std::int64_t frames = present / (static_cast<std::int64_t>(bits / 8) * channels);
      if (frames <= 0) {
        reason = "refused: it holds no samples.";
        return nullptr;
      }
      std::fseek(file, body, SEEK_SET);
      return std::make_unique<WavDecoder>(file, rate, bits, channels, body, frames);
    }
    const std::int64_t next = static_cast<std::int64_t>(body) + size + (size & 1);
    if (next > fileSize) break;
    at = static_cast<long>(next);
  }
  reason = formatMet ? "refused: it has no data chunk." : "refused: it has no format chunk.";
  return nullptr;
}

const char* VorbisReason(int error) {
  switch (error) {
    case VORBIS_outofmem:
      return "refused: its headers ask for more memory than a stream's decoder has.";
    case VORBIS_unexpected_eof:
      return "refused: it ends inside its headers.";
    case VORBIS_invalid_first_page:
    case VORBIS_missing_capture_pattern:
      return "refused: it is not an OGG Vorbis file.";
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_incorrect_stream_serial_number:
    case VORBIS_continued_packet_flag_invalid:
    case VORBIS_bad_packet_type:
    case VORBIS_cant_find_last_page:
    case VORBIS_seek_failed:
    case VORBIS_ogg_skeleton_not_supported:
      return "refused: its OGG pages are damaged.";
    default:
      return "refused: its Vorbis headers are damaged.";
  }
}

// The first two packets of an OGG file, read page by page: the Vorbis identification and comment
// headers. False when the file ends first or a packet grows past `most` bytes.
bool FirstTwoPackets(std::FILE* file, std::size_t most, std::vector<unsigned char>& first,
                     std::vector<unsigned char>& second) {
  std::vector<unsigned char>* packet = &first;
  for (;;) {
    unsigned char header[27];
    if (std::fread(header, 1, 27, file) != 27 || std::memcmp(header, "OggS", 4) != 0) return false;
    unsigned char lacing[255];
    const std::size_t segments = header[26];
    if (std::fread(lacing, 1, segments, file) != segments) return false;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t size = lacing[i];
      if (packet->size() + size > most) return false;
      const std::size_t at = packet->size();
      packet->resize(at + size);
      if (std::fread(packet->data() + at, 1, size, file) != size) return false;
      if (size < 255) {
        if (packet == &second) return true;
        packet = &second;
      }
    }
  }
}

// The comment header's lengths, checked against the packet that holds them before the decoder
// reads them: the decoder trusts them, and a length past the packet's end (a header cut short, or
// a hostile one) would have it read on and on past the packet, writing outside its block.
bool CommentsFit(const char* name, std::string& reason) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    reason = "cannot be opened: the file does not exist or cannot be read.";
    return false;
  }
  std::vector<unsigned char> identification;
  std::vector<unsigned char> comments;
  const bool read = FirstTwoPackets(file, kDecoderMemory, identification, comments);
  std::fclose(file);
  if (!read) {
    reason = "refused: it ends, or its headers outgrow a stream's decoder, before its comment header ends.";
    return false;
  }
  std::size_t at = 7;  // the packet type and "vorbis"
  const auto fits = [&](std::size_t bytes) { return comments.size() >= at && comments.size() - at >= bytes; };
  if (comments.size() < 7 || comments[0] != 3 || std::memcmp(comments.data() + 1, "vorbis", 6) != 0) {
    reason = "refused: its second packet is not a Vorbis comment header.";
    return false;
  }
  const auto length = [&]() -> std::int64_t {
    if (!fits(4)) return -1;
    const std::int64_t value = U32(comments.data() + at);
    at += 4;
    return value;
  };
  std::int64_t vendor = length();
  if (vendor < 0 || !fits(static_cast<std::size_t>(vendor))) {
    reason = "refused: its comment header is damaged (the vendor's text runs past its end).";
    return false;
  }
  at += static_cast<std::size_t>(vendor);
  const std::int64_t count = length();
  for (std::int64_t i = 0; count >= 0 && i < count; ++i) {
    const std::int64_t bytes = length();
    if (bytes < 0 || !fits(static_cast<std::size_t>(bytes))) {
      reason = "refused: its comment header is damaged (a comment runs past its end).";
      return false;
    }
    at += static_cast<std::size_t>(bytes);
  }
  if (count < 0 || !fits(1)) {
    reason = "refused: its comment header is damaged (it ends inside its comments).";
    return false;
  }
  return true;
}

std::unique_ptr<StreamDecoder> OpenOgg(const char* name, std::string& reason) {
  if (!CommentsFit(name, reason)) return nullptr;
  int error = 0;
  std::unique_ptr<char[]> memory(new (std::nothrow) char[kDecoderMemory]);
  if (memory == nullptr) {
    reason = "refused: no memory to decode it.";
    return nullptr;
  }
  const stb_vorbis_alloc block{memory.get(), static_cast<int>(kDecoderMemory)};
  stb_vorbis* vorbis = stb_vorbis_open_filename(name, &error, &block);
  if (vorbis == nullptr) {
    reason = VorbisReason(error);
    return nullptr;
  }
  auto decoder = std::make_unique<OggDecoder>(vorbis, std::move(memory));
  if (decoder->Rate() == 0 || decoder->Channels() < 1) {
    reason = "refused: its rate or channel count is 0.";
    return nullptr;
  }
  if (decoder->Length() <= 0) {
    reason = "refused: its length cannot be found (its last page is missing or damaged).";
    return nullptr;
  }
  std::int16_t trial[2 * 1024];
  std::int64_t decoded = 0;
  const std::int64_t wanted = std::min(kTrialFrames, decoder->Length());
  while (decoded < wanted) {
    const std::int64_t got = decoder->Read(trial, std::min<std::int64_t>(1024, wanted - decoded));
    if (got <= 0) break;
    decoded += got;
  }
  if (decoded < wanted || !decoder->Seek(0)) {
    reason = "refused: its first frames cannot be decoded.";
    return nullptr;
  }
  return decoder;
}

// Rates above this are refused: no sound is recorded faster, and the mixer's cost per frame of
// output grows with the rate.
constexpr std::uint32_t kHighestRate = 384000;

std::unique_ptr<StreamDecoder> OpenFile(const char* name, std::string& reason);

}  // namespace

std::unique_ptr<StreamDecoder> OpenStreamDecoder(const char* name, std::string& reason) {
  std::unique_ptr<StreamDecoder> decoder = OpenFile(name, reason);
  if (decoder != nullptr && decoder->Rate() > kHighestRate) {
    reason = "refused: its rate of " + std::to_string(decoder->Rate()) + " frames a second is above the highest, " +
             std::to_string(kHighestRate) + ".";
    return nullptr;
  }
  return decoder;
}

namespace {

std::unique_ptr<StreamDecoder> OpenFile(const char* name, std::string& reason) {
  if (name == nullptr) {
    reason = "cannot be opened: no name was given.";
    return nullptr;
  }
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    reason = "cannot be opened: the file does not exist or cannot be read.";
    return nullptr;
  }
  unsigned char magic[12] = {};
  const std::size_t got = std::fread(magic, 1, sizeof magic, file);
  if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) {
    std::fclose(file);
    return OpenOgg(name, reason);
  }
  if (got == 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    std::unique_ptr<StreamDecoder> wav = OpenWav(file, reason);
    if (wav == nullptr) std::fclose(file);
    return wav;
  }
  std::fclose(file);
  reason = "refused: it is neither an OGG Vorbis nor a RIFF WAVE file.";
  return nullptr;
}

}  // namespace
}  // namespace vantor::sound
