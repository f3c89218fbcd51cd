#pragma once
// Internal: PNG decoding and encoding through libspng, on bytes in memory. LoadPng and the
// screenshot writer use these; the PNG fuzz target feeds DecodePng directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::detail {

// The largest width or height a PNG may have.
constexpr std::uint32_t kLargestPngSide = 16384;
// A picture whose decoded pixels (4 bytes each, as the decoder writes them) exceed both this
// size and kLargestPngExpansion times the file's size is refused, so that a crafted file of a
// few kilobytes cannot have the decoder fill gigabytes. Below the floor any compression is taken:
// sprite sheets that are mostly transparent compress several hundred times (a 1024 x 1024 sheet
// of a few shapes made by ImageMagick: 412 times), and up to 4096 x 4096 pixels they all load.
constexpr std::size_t kPngExpansionFloor = std::size_t{64} << 20;
constexpr std::size_t kLargestPngExpansion = 16;

struct DecodedPng {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool hasAlpha = false;              // an alpha channel or a transparency chunk
  std::vector<std::uint8_t> rgba;     // width × height pixels, 4 bytes each, rows from the top
};

// Decodes a whole PNG file held in memory, any colour type and depth, to 8 bits a sample (the
// most significant byte of 16-bit samples). False, with the reason in `error`, for anything that
// is not a whole, sound PNG within the limits above. `checkCrc` false takes chunks whatever
// their CRC says: only the fuzz target does that, to reach past the CRC into what follows.
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedPng& out, std::string& error,
               bool checkCrc = true);

// Encodes width × height pixels of 3 bytes (red, green, blue), rows from the top, as an 8-bit
// RGB PNG. False, with the reason in `error`, when libspng refuses.
bool EncodePng(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, std::vector<std::uint8_t>& out,
               std::string& error);

}  // namespace vantor::detail
