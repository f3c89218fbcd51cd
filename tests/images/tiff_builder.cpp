/*
 * Assembles a TIFF file as a string from parts that a test adds one at a time. Data blocks and
 * directory entries collect in separate stores, and Build joins them as header, data, directory
 * and next-directory offset. A block's final offset is known as soon as it is added, so a test
 * adds the data first and hands the returned offset to the entry that needs it. Build changes
 * nothing, so it can be called midway to measure the file and again after more entries.
 */
#include "tests/images/tiff_builder.h"

#include <fstream>

namespace vantor::test {

// A mark from the caller replaces only the two letters; the byte order still follows the flag.
TiffBuilder::TiffBuilder(bool mostSignificantFirst, std::string mark)
    : mbf_(mostSignificantFirst), mark_(mark.empty() ? (mostSignificantFirst ? "MM" : "II") : std::move(mark)) {}

std::string TiffBuilder::Bytes16(std::uint16_t value) const {
  std::string out(2, '\0');
  out[mbf_ ? 0 : 1] = static_cast<char>(value >> 8);
  out[mbf_ ? 1 : 0] = static_cast<char>(value & 0xFF);
  return out;
}

std::string TiffBuilder::Bytes32(std::uint32_t value) const {
  std::string out(4, '\0');
  // Byte i counts from the least significant: 0x11223344 is stored as 44 33 22 11, or as 11 22 33
  // 44 when mbf_ is set.
  for (int i = 0; i < 4; ++i) out[mbf_ ? 3 - i : i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::uint32_t TiffBuilder::AddBytes(const std::string& bytes) {
  // The 8 is the header (mark 2, number 2, directory offset 4). The offset must be taken before
  // the append moves the end.
  const auto at = static_cast<std::uint32_t>(8 + data_.size());
  data_ += bytes;
  return at;
}

std::uint32_t TiffBuilder::AddShorts(const std::vector<std::uint16_t>& values) {
  std::string bytes;
  for (auto v : values) bytes += Bytes16(v);
  return AddBytes(bytes);
}

std::uint32_t TiffBuilder::AddLongs(const std::vector<std::uint32_t>& values) {
  std::string bytes;
  for (auto v : values) bytes += Bytes32(v);
  return AddBytes(bytes);
}

TiffBuilder& TiffBuilder::Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
  entries_.push_back({tag, type, count, value});
  return *this;
}

TiffBuilder& TiffBuilder::Bits(const std::vector<std::uint16_t>& bits) {
  if (bits.size() == 1) return Short(258, bits[0]);
  return Entry(258, kShort, static_cast<std::uint32_t>(bits.size()), AddShorts(bits));
}

std::string TiffBuilder::Build() const {
  std::string out = mark_.substr(0, 2);
  out += Bytes16(42);
  out += Bytes32(static_cast<std::uint32_t>(8 + data_.size()));
  out += data_;
  out += Bytes16(static_cast<std::uint16_t>(entries_.size()));
  for (const Item& e : entries_) {
    out += Bytes16(e.tag) + Bytes16(e.type) + Bytes32(e.count);
    if (e.type == kShort && e.count == 1) {
      out += Bytes16(static_cast<std::uint16_t>(e.value)) + std::string(2, '\0');
    } else {
      out += Bytes32(e.value);
    }
  }
  out += Bytes32(next_);
  return out;
}

void TiffBuilder::Write(const std::string& path) const {
  std::ofstream file(path, std::ios::binary);
  file << Build();
}

std::string SimpleTiff(bool mbf, std::int32_t width, std::int32_t height, const std::vector<std::uint16_t>& bits,
                       std::uint16_t photometric, const std::string& rows, bool extra) {
  TiffBuilder tiff(mbf);
  const std::uint32_t strip = tiff.AddBytes(rows);
  tiff.Short(256, static_cast<std::uint16_t>(width)).Short(257, static_cast<std::uint16_t>(height)).Bits(bits);
  tiff.Short(259, 1).Short(262, photometric).Long(273, strip);
  tiff.Short(277, static_cast<std::uint16_t>(bits.size())).Short(278, static_cast<std::uint16_t>(height));
  tiff.Long(279, static_cast<std::uint32_t>(rows.size()));
  if (extra) tiff.Short(338, 2);
  return tiff.Build();
}

}  // namespace vantor::test
