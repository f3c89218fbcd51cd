// A small PNG writer of our own: one IHDR, one IDAT holding a zlib stream of stored (not
// compressed) deflate blocks, one IEND. A replay writes one picture when it fails, so size does
// not matter and no compressor is needed.
#include "platform/session/diff_picture.h"

#include <cstdio>
#include <vector>

#include "base/pixel_layout.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/session/checksum.h"

namespace vantor::platform::session {
namespace {

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(0, out.data() + start, out.size() - start));
}

// The rows, each with filter byte 0, as a zlib stream of stored blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t offset = 0;
  do {
    const std::size_t length = raw.size() - offset < 65535 ? raw.size() - offset : 65535;
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  PutBe32(out, Adler32(1, raw.data(), raw.size()));
  return out;
}

}  // namespace

bool WritePicture(const std::string& path, const ShownRegion& region) {
  if (region.buffer == nullptr || region.width <= 0 || region.height <= 0) return false;
  PixelLayout layout = PixelLayout::k565;
  LayoutOfMasks(region.buffer->redMask, region.buffer->greenMask, region.buffer->blueMask, layout);
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(region.height) * (static_cast<std::size_t>(region.width) * 3 + 1));
  for (std::int32_t y = 0; y < region.height; ++y) {
    raw.push_back(0);
    const std::uint16_t* row = region.buffer->Row(region.y + y) + region.x;
    for (std::int32_t x = 0; x < region.width; ++x) {
      const std::uint32_t argb = ExpandPixel(layout, row[x]);
      raw.push_back(static_cast<std::uint8_t>(argb >> 16));
      raw.push_back(static_cast<std::uint8_t>(argb >> 8));
      raw.push_back(static_cast<std::uint8_t>(argb));
    }
  }
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(region.width));
  PutBe32(header, static_cast<std::uint32_t>(region.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", StoredZlib(raw));
  PutChunk(file, "IEND", {});
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace vantor::platform::session
