// Loading PNG files into images, as the TIFF reader loads its files: 3 bytes a pixel, rows from
// the top, and an alpha plane when the file has transparency.
//
// The file is read whole (it is bounded), decoded into a buffer of our own, and only a decode
// that succeeded replaces the image's buffers: a refused file leaves the image as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/png_internal.h"

namespace {

// The largest PNG file read: far above any picture within the largest side.
constexpr long kLargestPngFile = 512L << 20;

bool ReadWholeFile(const char* name, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bool read = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
      error = "the file cannot be read";
    } else if (size > kLargestPngFile) {
      error = "the file is larger than any picture this library loads";
    } else {
      bytes.resize(static_cast<std::size_t>(size));
      read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
      if (!read) error = "the file cannot be read";
    }
  } else {
    error = "the file cannot be read";
  }
  std::fclose(file);
  return read;
}

void Refused(const char* name, const std::string& reason) {
  const std::string line = std::string("ImageFile::LoadPng: ") + name + ": " + reason + ".\n";
  DebugLog.Write(line.c_str(), "");
}

}  // namespace

void ImageFile::LoadPng(const char* name, Image* target) {
  done = 0;
  image = target;
  if (name == nullptr || target == nullptr) {
    Refused(name != nullptr ? name : "(no name)", "no file name or no image");
    return;
  }
  std::strncpy(fileName, name, sizeof fileName - 1);
  fileName[sizeof fileName - 1] = '\0';

  std::vector<std::uint8_t> bytes;
  std::string error;
  vantor::detail::DecodedPng decoded;
  if (!ReadWholeFile(name, bytes, error) || !vantor::detail::DecodePng(bytes.data(), bytes.size(), decoded, error)) {
    Refused(name, error);
    return;
  }

  const std::uint8_t flags = decoded.hasAlpha ? (IMG_24BIT | IMG_ALPHA) : IMG_24BIT;
  target->Allocate(decoded.width, decoded.height, flags);
  const std::size_t count = static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height);
  if (count > 0 && (target->pixels == nullptr || target->alpha == nullptr)) {
    Refused(name, "no memory for the picture");
    return;
  }
  const std::uint8_t* in = decoded.rgba.data();
  for (std::size_t i = 0; i < count; ++i, in += 4) {
    std::memcpy(target->pixels + i * 3, in, 3);
    // Without transparency the plane says every pixel is opaque.
    target->alpha[i] = decoded.hasAlpha ? in[3] : 255;
  }
  width = decoded.width;
  height = decoded.height;
  imageFlags = flags;
  hasAlpha = decoded.hasAlpha ? 1 : 0;
  done = 1;
}
