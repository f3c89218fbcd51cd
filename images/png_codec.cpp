// PNG through libspng: decoding with bounded sizes, and encoding of 8-bit RGB pictures.
//
// The decoder is handed the whole file. Before any pixel is decoded the header's size is checked
// against a largest side and against how far the file could expand: the decoded pixels may not
// take more than 16 times the file unless they take under 64 MiB. libspng
// itself is told that no chunk may be larger than the file and how much it may keep of the
// chunks it does not decode, and checks every chunk's CRC.
#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "images/png_internal.h"

namespace vantor::detail {
namespace {

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

constexpr std::size_t kLargestChunkCache = 4 << 20;

int ChannelsOf(std::uint8_t colourType) {
  switch (colourType) {
    case SPNG_COLOR_TYPE_GRAYSCALE:
    case SPNG_COLOR_TYPE_INDEXED:
      return 1;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
      return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR:
      return 3;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
      return 4;
    default:
      return 0;
  }
}

bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool SpngRefused(std::string& error, const char* step, int result) {
  return Refuse(error, std::string(step) + ": " + spng_strerror(result));
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedPng& out, std::string& error, bool checkCrc) {
  if (data == nullptr || size == 0) return Refuse(error, "the file is empty");
  Context ctx(spng_ctx_new(0));
  if (ctx == nullptr) return Refuse(error, "no memory for a decoder");
  spng_set_image_limits(ctx.get(), kLargestPngSide, kLargestPngSide);
  spng_set_chunk_limits(ctx.get(), size, kLargestChunkCache);
  if (!checkCrc) spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
  int result = spng_set_png_buffer(ctx.get(), data, size);
  if (result != 0) return SpngRefused(error, "not a PNG file", result);

  spng_ihdr header{};
  result = spng_get_ihdr(ctx.get(), &header);
  if (result != 0) return SpngRefused(error, "not a PNG file, or its header is damaged", result);
  const int channels = ChannelsOf(header.color_type);
  if (channels == 0) return Refuse(error, "unknown colour type");
  // What decoding fills: 4 bytes a pixel, whatever the file's depth (a 1-bit picture expands 32
  // times before any compression).
  const std::uint64_t decodedBytes = static_cast<std::uint64_t>(header.width) * header.height * 4;
  if (decodedBytes > kPngExpansionFloor && decodedBytes > static_cast<std::uint64_t>(size) * kLargestPngExpansion) {
    return Refuse(error, "the picture is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                             ", far more than a file of " + std::to_string(size) + " bytes can hold");
  }

  spng_trns transparency{};
  const bool hasTransparencyChunk = spng_get_trns(ctx.get(), &transparency) == 0;
  std::size_t decodedSize = 0;
  result = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedSize);
  if (result != 0) return SpngRefused(error, "damaged file", result);
  if (decodedSize != static_cast<std::size_t>(header.width) * header.height * 4) {
    return Refuse(error, "unexpected decoded size");
  }
  std::vector<std::uint8_t> rgba(decodedSize);
  result = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (result != 0) return SpngRefused(error, "damaged picture data", result);
  // The picture's last chunk ends once its data is decoded, before its CRC is read: the chunks
  // are read on through the end, so that a damaged CRC there (and any chunk after) is seen too.
  result = spng_decode_chunks(ctx.get());
  if (result != 0) return SpngRefused(error, "damaged file after the picture data", result);

  out.width = static_cast<std::int32_t>(header.width);
  out.height = static_cast<std::int32_t>(header.height);
  out.hasAlpha = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                 header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || hasTransparencyChunk;
  out.rgba = std::move(rgba);
  return true;
}

bool EncodePng(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, std::vector<std::uint8_t>& out,
               std::string& error) {
  if (rgb == nullptr || width <= 0 || height <= 0) return Refuse(error, "no picture");
  Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (ctx == nullptr) return Refuse(error, "no memory for an encoder");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  int result = spng_set_ihdr(ctx.get(), &header);
  if (result != 0) return SpngRefused(error, "header", result);
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  result = spng_encode_image(ctx.get(), rgb, bytes, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (result != 0) return SpngRefused(error, "encoding", result);
  std::size_t length = 0;
  void* encoded = spng_get_png_buffer(ctx.get(), &length, &result);
  if (encoded == nullptr) return SpngRefused(error, "encoding", result);
  const auto* begin = static_cast<const std::uint8_t*>(encoded);
  out.assign(begin, begin + length);
  std::free(encoded);
  return true;
}

}  // namespace vantor::detail
