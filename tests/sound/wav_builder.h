#pragma once
// Builds WAV files byte by byte, so a test can make any file it needs, broken ones included.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vantor::test {

class WavBuilder {
 public:
  WavBuilder& Tag(const char* tag) {
    bytes_.insert(bytes_.end(), tag, tag + 4);
    return *this;
  }
  WavBuilder& U16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
  }
  WavBuilder& U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    return *this;
  }
  WavBuilder& Bytes(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // "RIFF", its size (patched by Finish unless given), "WAVE".
  WavBuilder& Header() { return Tag("RIFF").U32(0).Tag("WAVE"); }
  // A format chunk of `size` bytes (16, or more with zero bytes after the 16 of the fields).
  WavBuilder& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                     std::uint32_t size = 16) {
    const auto align = static_cast<std::uint16_t>(bits / 8 * channels);
    Tag("fmt ").U32(size).U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
    for (std::uint32_t i = 16; i < size; ++i) bytes_.push_back(0);
    return *this;
  }
  // A chunk with its size, its payload and the pad byte after an odd size.
  WavBuilder& Chunk(const char* tag, const std::vector<std::uint8_t>& payload) {
    Tag(tag).U32(static_cast<std::uint32_t>(payload.size())).Bytes(payload);
    if (payload.size() % 2 == 1) bytes_.push_back(0);
    return *this;
  }
  // A data chunk that says `claimed` bytes and holds `payload`.
  WavBuilder& Data(const std::vector<std::uint8_t>& payload, std::uint32_t claimed) {
    return Tag("data").U32(claimed).Bytes(payload);
  }
  WavBuilder& Data(const std::vector<std::uint8_t>& payload) {
    return Data(payload, static_cast<std::uint32_t>(payload.size()));
  }
  std::vector<std::uint8_t> Finish() const {
    std::vector<std::uint8_t> out = bytes_;
    if (out.size() >= 8 && std::string(out.begin(), out.begin() + 4) == "RIFF") {
      const auto size = static_cast<std::uint32_t>(out.size() - 8);
      for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>((size >> (8 * i)) & 0xFF);
    }
    return out;
  }
  void Write(const std::string& path) const {
    const std::vector<std::uint8_t> out = Finish();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// `count` bytes 1, 2, 3, ... (wrapping): data whose every byte says where it came from.
inline std::vector<std::uint8_t> Counting(std::size_t count) {
  std::vector<std::uint8_t> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(i + 1);
  return out;
}

}  // namespace vantor::test
