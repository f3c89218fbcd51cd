// Saving images as TIFF files.
//
// The layout is fixed: header, one directory of 14 entries, the three values that do not fit in
// their entries (the BitsPerSample array and the two resolutions), then the pixel rows at byte
// 204, one strip, least significant byte first. Readers rely on the offsets, so every mode writes
// the same prefix; sizes above 65535 switch their entries to LONG, which leaves smaller files
// byte for byte as before.
//
// Everything that can refuse a save is decided before the file is opened, so a refused save
// leaves an existing file as it was. A save that goes ahead writes a new file beside the old one
// and renames it over the old one only once every byte is written and on the disk, so a full
// disk, a write error or a program killed halfway leaves the old file whole. Images in the display's 16-bit form are expanded to 8 bits
// per colour through the display's pixel format; grey and bilevel rows come from each pixel's
// luminance.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "base/file_names_internal.h"
#include "files/byte_order.h"
#include "files/file.h"
#include "images/image.h"
#include "images/image_file.h"
#include "base/pixel_format.h"

namespace {

constexpr std::int16_t kTypeShort = 3;
constexpr std::int16_t kTypeLong = 4;
constexpr std::int16_t kTypeRational = 5;

constexpr std::int32_t kBitsArrayAt = 182;
constexpr std::int32_t kXResolutionAt = 188;
constexpr std::int32_t kYResolutionAt = 196;
constexpr std::int32_t kPixelsAt = 204;

constexpr std::int32_t kBilevel = 0;
constexpr std::int32_t kGrey = 1;
constexpr std::int32_t kColour = 2;

constexpr const char* kUnknownModeLine = "Save:Tiff: Unknown TIFF mode.\n";
constexpr const char* kUnsupportedLine = "SaveTiff: Given pixel depth and color mode not supported.\n";
constexpr const char* kTooLargeLine = "SaveTiff: Image is too large for a TIFF file.\n";

// Pixels converted per piece of a row: a multiple of 8, so bilevel pieces end on whole bytes.
constexpr std::int32_t kPiecePixels = 4096;

bool writeFailed = false;

// Where a save writes before it replaces `target` (the file `name` leads to, when it is a
// symbolic link: the link is kept and its file replaced): a new file in the same folder, so that
// the rename that replaces the old file stays within one file system, under a name cut to fit
// beside a target of any legal length. Devices and pipes are written in place, since there is
// no file to replace.
std::string StagingNameFor(const char* name, const std::string& target) {
  struct stat existing {};
  if (stat(name, &existing) == 0 && !S_ISREG(existing.st_mode)) return name;
  return vantor::detail::NameBeside(target, ".saving-" + std::to_string(getpid()));
}

// Makes the rename itself last: the folder's entry is flushed as the file's bytes were.
void SyncFolderOf(const std::string& name) {
  const int fd = open(vantor::detail::FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Puts the written file in place of `name`, keeping the permissions an existing file had; false
// when it could not, and the new file is then gone.
bool Replace(const std::string& staging, const std::string& name) {
  struct stat existing {};
  if (stat(name.c_str(), &existing) == 0) chmod(staging.c_str(), existing.st_mode & 07777);
  if (std::rename(staging.c_str(), name.c_str()) != 0) {
    std::remove(staging.c_str());
    return false;
  }
  SyncFolderOf(name);
  return true;
}

[[noreturn]] void Refuse(const char* line) {
  std::fputs(line, stdout);
  vantor::detail::FatalExit(-1);
}

void Track(int result) {
  if (result != FILE_OK) writeFailed = true;
}

void Put16(File& file, ByteOrder& order, std::int32_t value) {
  Track(file.WriteShort(order.WriteS(static_cast<std::int16_t>(value))));
}

void Put32(File& file, ByteOrder& order, std::int64_t value) {
  Track(file.WriteLong(order.WriteL(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)))));
}

bool Is16Bit(const Image& source) { return Image::GetFormat(source.flags) == IMG_16BIT; }
bool Is24Bit(const Image& source) { return Image::GetFormat(source.flags) == IMG_24BIT; }

bool UsableFieldWidth(std::int32_t bits) { return bits >= 1 && bits <= 8; }

// Widens a field of `bits` bits to 8 by repeating its bits, so the field's largest value
// becomes 255.
std::uint8_t Widen(std::uint32_t field, std::int32_t bits) {
  std::uint32_t value = field << (8 - bits);
  for (std::int32_t filled = bits; filled < 8; filled *= 2) value |= value >> filled;
  return static_cast<std::uint8_t>(value);
}

std::uint8_t Luminance(const std::uint8_t* rgb) {
  return static_cast<std::uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

// The 8-bit red, green and blue of `count` pixels starting at pixel `first` of the image.
void ColourPiece(const Image& source, std::int64_t first, std::int32_t count, std::uint8_t* rgb) {
  if (Is24Bit(source)) {
    std::memcpy(rgb, source.pixels + first * 3, static_cast<std::size_t>(count) * 3);
    return;
  }
  const PixelFormat& f = displayFormat;
  const std::uint8_t* in = source.pixels + first * 2;
  for (std::int32_t i = 0; i < count; ++i, in += 2, rgb += 3) {
    std::uint16_t p;
    std::memcpy(&p, in, 2);
    rgb[0] = Widen(static_cast<std::uint32_t>((p & f.redMask) >> f.redShift), f.redBits);
    rgb[1] = Widen(static_cast<std::uint32_t>((p & f.greenMask) >> f.greenShift), f.greenBits);
    rgb[2] = Widen(static_cast<std::uint32_t>((p & f.blueMask) >> f.blueShift), f.blueBits);
  }
}

// Bytes of one row in the file for `mode` with `sampleDepth` bits per sample.
std::int64_t RowBytesOf(std::int32_t mode, std::int32_t sampleDepth, std::int64_t pixels) {
  if (mode == kBilevel) return (pixels + 7) / 8;
  if (mode == kGrey) return sampleDepth * pixels / 8;
  return sampleDepth * pixels * 3 / 8;
}

}  // namespace

void ImageFile::SaveTiff(const char* name, Image* source) {
  File file;
  ByteOrder order;
  // Until this save has run to its end, nothing says it did.
  done = 0;
  image = source;
  std::strncpy(fileName, name, sizeof fileName - 1);
  fileName[sizeof fileName - 1] = '\0';

  // Every refusal comes before the open, which empties an existing file.
  if (tiffMode < kBilevel || tiffMode > kColour) Refuse(kUnknownModeLine);
  if (source == nullptr || source->width < 0 || source->height < 0) Refuse(kUnsupportedLine);
  const std::int64_t pixelCount = static_cast<std::int64_t>(source->width) * source->height;
  // Extra bytes per pixel would change the pixel layout this writer reads.
  const bool extraByte = (source->flags & IMG_EXTRABYTE) != 0;
  const bool form24 = Is24Bit(*source) && !extraByte;
  const bool form16 = Is16Bit(*source) && !extraByte && UsableFieldWidth(displayFormat.redBits) &&
                      UsableFieldWidth(displayFormat.greenBits) && UsableFieldWidth(displayFormat.blueBits);
  if (!form24 && !form16) Refuse(kUnsupportedLine);
  // The buffer must hold every pixel the size promises, in the form the flags give.
  const std::int64_t needed = pixelCount * (form24 ? 3 : 2);
  if (pixelCount > 0 && (source->pixels == nullptr || source->pixelBytes < static_cast<std::uint64_t>(needed))) {
    Refuse(kUnsupportedLine);
  }
  if (tiffMode == kColour && bitDepth != 8) Refuse(kUnsupportedLine);
  if (tiffMode == kGrey && bitDepth != 8 && bitDepth != 16) Refuse(kUnsupportedLine);
  if (kPixelsAt + RowBytesOf(tiffMode, bitDepth, source->width) * source->height > UINT32_MAX) {
    Refuse(kTooLargeLine);
  }

  const std::string target = vantor::detail::WriteTarget(name);
  const std::string staging = StagingNameFor(name, target);
  const bool inPlace = staging == name;
  file.Open(staging.c_str(), FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM);
  width = source->width;
  height = source->height;
  writeFailed = false;
  Track(file.WriteShort(0x4949));  // "II", as it lies
  Put16(file, order, 42);
  Put32(file, order, 8);
  WriteDirectory(file, order);
  // What the stream still holds must reach the disk too before the save counts as done.
  if (file.stream == nullptr || std::fflush(file.stream) != 0) writeFailed = true;
  if (!writeFailed && !inPlace && fsync(fileno(file.stream)) != 0) writeFailed = true;
  file.Close();
  if (!inPlace) {
    if (writeFailed) {
      std::remove(staging.c_str());
    } else if (!Replace(staging, target)) {
      writeFailed = true;
    }
  }
  // A save that could not write everything is not done.
  if (!writeFailed) done = 1;
}

void ImageFile::WriteDirectory(File& file, ByteOrder& order) {
  Put16(file, order, 14);
  if (tiffMode == kBilevel) sampleBits = 1;
  if (tiffMode == kGrey) sampleBits = bitDepth;
  if (tiffMode == kColour) redBits = greenBits = blueBits = bitDepth;
  for (std::int32_t tag : {254, 256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296, 320}) {
    WriteEntry(file, order, tag);
  }
  Put32(file, order, 0);
  WriteEntryData(file, order, 258);
  WriteEntryData(file, order, 282);
  WriteEntryData(file, order, 283);
  WritePixels(file, order);
}

void ImageFile::WriteEntry(File& file, ByteOrder& order, std::int32_t tag) {
  std::int16_t type = kTypeShort;
  std::int64_t count = 1;
  std::int64_t value = 0;
  // Sizes that a SHORT cannot hold are written as LONG rather than cut.
  const auto size = [&type](std::int64_t v) {
    if (v > 65535) type = kTypeLong;
    return v;
  };
  switch (tag) {
    case 254:
      type = kTypeLong;
      break;
    case 256:
      value = size(width);
      break;
    case 257:
      value = size(height);
      break;
    case 258:
      if (tiffMode < kBilevel || tiffMode > kColour) Refuse(kUnknownModeLine);
      count = tiffMode == kColour ? 3 : 1;
      value = tiffMode == kBilevel ? 1 : (tiffMode == kGrey ? bitDepth : kBitsArrayAt);
      samplesPerPixel = static_cast<std::int32_t>(count);
      break;
    case 259:
      value = 1;
      break;
    case 262:
      value = tiffMode == kColour ? 2 : 1;
      photometric = static_cast<std::int32_t>(value);
      break;
    case 273:
      type = kTypeLong;
      value = kPixelsAt;
      break;
    case 277:
      value = samplesPerPixel;
      break;
    case 278:
      value = size(height);
      rowsPerStrip = height;
      stripCount = 1;
      break;
    case 279: {
      type = kTypeLong;
      const std::int64_t bytes = RowBytesOf(tiffMode, bitDepth, width);
      rowBytes = static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX));
      value = bytes * height;
      stripByteCounts = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
      break;
    }
    case 282:
      type = kTypeRational;
      value = kXResolutionAt;
      break;
    case 283:
      type = kTypeRational;
      value = kYResolutionAt;
      break;
    case 296:
      value = 2;
      break;
    case 320:
      count = 0;
      break;
    default:
      return;
  }
  Put16(file, order, tag);
  Put16(file, order, type);
  Put32(file, order, count);
  if (type == kTypeShort && count == 1) {
    Put16(file, order, static_cast<std::int32_t>(value));
    Put16(file, order, 0);
  } else {
    Put32(file, order, value);
  }
}

void ImageFile::WriteEntryData(File& file, ByteOrder& order, std::int32_t tag) {
  if (tag == 258) {
    for (int i = 0; i < 3; ++i) Put16(file, order, bitDepth & 0xFFFF);
  } else if (tag == 282 || tag == 283) {
    Put32(file, order, 1);
    Put32(file, order, 1);
  }
}

void ImageFile::WritePixels(File& file, ByteOrder&) {
  if (image == nullptr || width <= 0 || height <= 0) return;
  const std::int64_t pixelCount = static_cast<std::int64_t>(width) * height;
  if (tiffMode == kColour && Is24Bit(*image)) {
    // The rows lie in the image exactly as the file wants them.
    constexpr std::int64_t kLargestWrite = 1 << 30;
    const std::uint8_t* at = image->pixels;
    for (std::int64_t left = pixelCount * 3; left > 0;) {
      const std::int64_t n = std::min(left, kLargestWrite);
      Track(file.Write(static_cast<std::int32_t>(n), at));
      at += n;
      left -= n;
    }
    return;
  }
  std::uint8_t rgb[kPiecePixels * 3];
  std::uint8_t out[kPiecePixels * 3];
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; x += kPiecePixels) {
      const std::int32_t count = std::min(kPiecePixels, width - x);
      ColourPiece(*image, y * width + x, count, rgb);
      std::int32_t bytes = 0;
      if (tiffMode == kColour) {
        std::memcpy(out, rgb, static_cast<std::size_t>(count) * 3);
        bytes = count * 3;
      } else if (tiffMode == kGrey && bitDepth == 8) {
        for (std::int32_t i = 0; i < count; ++i) out[i] = Luminance(rgb + 3 * i);
        bytes = count;
      } else if (tiffMode == kGrey) {
        // 16-bit samples, least significant byte first: v × 257 spans the whole range.
        for (std::int32_t i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = Luminance(rgb + 3 * i);
        bytes = count * 2;
      } else {
        // Bit 7 first; a set bit is white, since black is zero.
        bytes = (count + 7) / 8;
        std::memset(out, 0, static_cast<std::size_t>(bytes));
        for (std::int32_t i = 0; i < count; ++i) {
          if (Luminance(rgb + 3 * i) >= 128) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
      }
      Track(file.Write(bytes, out));
    }
  }
}
