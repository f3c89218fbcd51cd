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
#include "base/regular_file_internal.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/png_internal.h"

namespace {

// The largest PNG file read: far above any picture within the largest side.
constexpr std::uint64_t kLargestPngFile = 512ull << 20;

bool ReadWholeFile(const char* name, std::vector<std::uint8_t>& bytes, std::string& error) {
  // Only a regular file is read (a FIFO would block, a device never end), and its size is checked
  // before anything is allocated.
  return vantor::detail::ReadRegularFile(name, kLargestPngFile, bytes, error);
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
