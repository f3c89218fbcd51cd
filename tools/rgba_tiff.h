#pragma once
// The TIFF files our asset tools write: uncompressed, little-endian, one strip, 8-bit red, green,
// blue and an unassociated alpha sample. The library's own TIFF writer saves no alpha sample, and
// the sprites need theirs, so the tools write these by hand, and all through this one writer.

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::tools {

// Appends `value`'s low 16 or all 32 bits, least significant byte first.
void PutLittle16(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t value);

// The whole file of a `width` × `height` image whose pixels `rgba` holds row by row, four bytes
// each (red, green, blue, alpha).
std::vector<std::uint8_t> RgbaTiff(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba);

// Writes `bytes` as the whole file at `path`; false, with the reason on stderr, when the file
// cannot be written or there is nothing to write (a maker that failed gives no bytes).
bool WriteAssetFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vantor::tools
