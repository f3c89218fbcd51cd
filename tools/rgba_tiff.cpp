/*
 * Builds a TIFF in memory from front to back, and separately puts finished bytes on disk. RgbaTiff
 * appends header, directory, bit depths and pixels to one growing vector through the PutLittle
 * functions. The offsets stored in the directory are constants worked out beforehand, so the order
 * and size of everything appended must agree with them.
 */
#include "tools/rgba_tiff.h"

#include <cstdio>

namespace vantor::tools {
namespace {

constexpr std::uint16_t kShort = 3, kLong = 4;

// One directory entry; a SHORT value sits in the first two bytes of the value field.
void Entry(std::vector<std::uint8_t>& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
           std::uint32_t value) {
  PutLittle16(out, tag);
  PutLittle16(out, type);
  PutLittle32(out, count);
  // With a larger count the field holds a file offset instead: four bit depths take 8 bytes and do
  // not fit in its 4.
  if (type == kShort && count == 1) {
    PutLittle16(out, value);
    PutLittle16(out, 0);
  } else {
    PutLittle32(out, value);
  }
}

}  // namespace

void PutLittle16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first: 0x12345678 becomes 78 56 34 12.
void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutLittle16(out, value & 0xFFFF);
  PutLittle16(out, value >> 16);
}

std::vector<std::uint8_t> RgbaTiff(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba) {
  constexpr std::uint32_t kSamples = 4;
  constexpr std::uint32_t kEntries = 11;
  constexpr std::uint32_t kDirectory = 8;
  // 8 + 2 for the entry count + 11 × 12 + 4 for the link = 146, and the pixels start at 146 + 8 =
  // 154. Adding an entry means raising kEntries, or both offsets go wrong.
  constexpr std::uint32_t kBitsArray = kDirectory + 2 + kEntries * 12 + 4;
  constexpr std::uint32_t kStrip = kBitsArray + kSamples * 2;

  std::vector<std::uint8_t> out = {'I', 'I'};
  PutLittle16(out, 42);
  PutLittle32(out, kDirectory);

  PutLittle16(out, kEntries);
  // TIFF requires the entries in ascending order of tag.
  Entry(out, 256, kShort, 1, width);                // ImageWidth
  Entry(out, 257, kShort, 1, height);               // ImageLength
  Entry(out, 258, kShort, kSamples, kBitsArray);    // BitsPerSample: 8, 8, 8, 8
  Entry(out, 259, kShort, 1, 1);                    // Compression: none
  Entry(out, 262, kShort, 1, 2);                    // PhotometricInterpretation: RGB
  Entry(out, 273, kLong, 1, kStrip);                // StripOffsets
  Entry(out, 277, kShort, 1, kSamples);             // SamplesPerPixel
  Entry(out, 278, kShort, 1, height);               // RowsPerStrip: the whole image in one strip
  Entry(out, 279, kLong, 1, static_cast<std::uint32_t>(rgba.size()));  // StripByteCounts
  Entry(out, 284, kShort, 1, 1);                    // PlanarConfiguration: samples interleaved
  Entry(out, 338, kShort, 1, 2);                    // ExtraSamples: unassociated alpha
  PutLittle32(out, 0);                              // no further directory

  for (std::uint32_t i = 0; i < kSamples; ++i) PutLittle16(out, 8);
  out.insert(out.end(), rgba.begin(), rgba.end());
  return out;
}

bool WriteAssetFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: nothing to write\n", path.c_str());
    return false;
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write; buffered
  // data may also fail only there.
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "%s: write failed\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace vantor::tools
