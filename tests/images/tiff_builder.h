#pragma once
// Builds TIFF files byte by byte for the reader's tests: any byte order, any entries, in any
// order, with data blocks placed where the test wants them. Data blocks come right after the
// header, in the order they are added; the directory comes last.

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;

class TiffBuilder {
 public:
  explicit TiffBuilder(bool mostSignificantFirst = false, std::string mark = "");

  // Appends raw bytes and gives their offset.
  std::uint32_t AddBytes(const std::string& bytes);
  // Appends 2- or 4-byte values in the file's order and gives their offset.
  std::uint32_t AddShorts(const std::vector<std::uint16_t>& values);
  std::uint32_t AddLongs(const std::vector<std::uint32_t>& values);

  // One directory entry. A SHORT of count 1 puts `value` in the first two bytes of the field;
  // anything else writes `value` as the 4-byte field.
  TiffBuilder& Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value);
  TiffBuilder& Short(std::uint16_t tag, std::uint16_t value) { return Entry(tag, kShort, 1, value); }
  TiffBuilder& Long(std::uint16_t tag, std::uint32_t value) { return Entry(tag, kLong, 1, value); }
  // BitsPerSample of one value, or of several stored in a data block.
  TiffBuilder& Bits(const std::vector<std::uint16_t>& bits);

  // The next-directory offset written after the entries (0: none).
  void SetNextDirectory(std::uint32_t offset) { next_ = offset; }

  std::string Build() const;
  void Write(const std::string& path) const;

  // Bytes of a value in the file's order.
  std::string Bytes16(std::uint16_t value) const;
  std::string Bytes32(std::uint32_t value) const;

 private:
  struct Item {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  bool mbf_;
  std::string mark_;
  std::string data_;
  std::vector<Item> entries_;
  std::uint32_t next_ = 0;
};

// A complete one-strip file: width × height pixels of `rows` bytes, with the BitsPerSample
// values, the PhotometricInterpretation and, when `extra`, an ExtraSamples entry.
std::string SimpleTiff(bool mbf, std::int32_t width, std::int32_t height, const std::vector<std::uint16_t>& bits,
                       std::uint16_t photometric, const std::string& rows, bool extra = false);

}  // namespace vantor::test
