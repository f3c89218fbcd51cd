// PNG through stb_image and stb_image_write (the browser build, which has no libspng).
//
// The pictures must be the desktop's, pixel for pixel and with the same alpha, and the same files
// must be refused. stb_image decodes without reading CRCs and says nothing of a transparency
// chunk of a grey or colour picture, so the file's chunks are walked here first: every chunk
// whole and (unless told otherwise) its CRC right, the header's size within the limits the
// desktop sets, and whether a transparency chunk comes before the picture data. Only then does
// stb_image decode, to 8 bits a sample (the most significant byte of 16-bit samples, as on the
// desktop) with the transparency applied.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>
#include <utility>

#include "images/png_internal.h"
#include "platform/session/checksum.h"

namespace vantor::detail {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct ChunkWalk {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t colourType = 0;
  bool transparencyChunk = false;
};

bool WalkChunks(const std::uint8_t* data, std::size_t size, bool checkCrc, ChunkWalk& walk, std::string& error) {
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
    return Refuse(error, "not a PNG file");
  }
  std::size_t at = sizeof kSignature;
  bool header = false, pictureData = false;
  for (;;) {
    if (size - at < 12) return Refuse(error, "the file is cut short");
    const std::uint32_t length = BigEndian32(data + at);
    const std::uint8_t* type = data + at + 4;
    if (length > size - at - 12) return Refuse(error, "the file is cut short, or a chunk's length is damaged");
    if (checkCrc && vantor::platform::session::Crc32(0, type, std::size_t{length} + 4) != BigEndian32(type + 4 + length)) {
      return Refuse(error, "damaged file (a chunk's CRC is wrong)");
    }
    const std::uint8_t* body = type + 4;
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return Refuse(error, "not a PNG file, or its header is damaged");
      walk.width = BigEndian32(body);
      walk.height = BigEndian32(body + 4);
      walk.colourType = body[9];
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      pictureData = true;
    } else if (std::memcmp(type, "tRNS", 4) == 0 && !pictureData) {
      walk.transparencyChunk = true;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += std::size_t{length} + 12;
  }
  if (!pictureData) return Refuse(error, "the file holds no picture data");
  return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedPng& out, std::string& error, bool checkCrc) {
  if (data == nullptr || size == 0) return Refuse(error, "the file is empty");
  ChunkWalk walk;
  if (!WalkChunks(data, size, checkCrc, walk, error)) return false;
  if (walk.width == 0 || walk.height == 0 || walk.width > kLargestPngSide || walk.height > kLargestPngSide) {
    return Refuse(error, "the picture's size is out of range");
  }
  // What decoding fills: 4 bytes a pixel, whatever the file's depth.
  const std::uint64_t decodedBytes = static_cast<std::uint64_t>(walk.width) * walk.height * 4;
  if (decodedBytes > kPngExpansionFloor && decodedBytes > static_cast<std::uint64_t>(size) * kLargestPngExpansion) {
    return Refuse(error, "the picture is " + std::to_string(walk.width) + " x " + std::to_string(walk.height) +
                             ", far more than a file of " + std::to_string(size) + " bytes can hold");
  }
  if (size > static_cast<std::size_t>(INT32_MAX)) return Refuse(error, "the file is too large");
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (pixels == nullptr) return Refuse(error, std::string("damaged picture data: ") + stbi_failure_reason());
  if (static_cast<std::uint32_t>(width) != walk.width || static_cast<std::uint32_t>(height) != walk.height) {
    stbi_image_free(pixels);
    return Refuse(error, "unexpected decoded size");
  }
  out.width = width;
  out.height = height;
  out.hasAlpha = walk.colourType == 4 || walk.colourType == 6 || walk.transparencyChunk;
  out.rgba.assign(pixels, pixels + decodedBytes);
  stbi_image_free(pixels);
  return true;
}

bool EncodePng(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, std::vector<std::uint8_t>& out,
               std::string& error) {
  if (rgb == nullptr || width <= 0 || height <= 0) return Refuse(error, "no picture");
  if (static_cast<std::int64_t>(width) * 3 > INT32_MAX) return Refuse(error, "the picture is too wide");
  out.clear();
  const auto append = [](void* context, void* bytes, int size) {
    auto* target = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    target->insert(target->end(), begin, begin + size);
  };
  if (stbi_write_png_to_func(append, &out, width, height, 3, rgb, width * 3) == 0) {
    out.clear();
    return Refuse(error, "encoding failed");
  }
  return true;
}

}  // namespace vantor::detail
