// Loading TIFF files into 24-bit images.
//
// The reader walks the first image directory, keeps what each entry says in the record's fields,
// then creates the image and converts the strips row by row. Every number it takes from the file
// is checked before it sizes a buffer, drives a loop or becomes a file position: sizes are
// computed in 64 bits and refused when they do not fit, positions the file does not reach read
// as zero bytes, and rows that no conversion understands are not read at all. A new image starts
// black and opaque, so whatever the file does not describe has a defined value.
//
// What must be in the file is: the header, the directory with all its entries, and every array
// of values the reader takes (the bits of the samples, the strip offsets). A file without them is
// not a damaged picture but a broken file, and is refused. Pixel data that stops early is the one
// thing read as zeros. The work a file can cause is tied to its size: an image whose rows need
// far more bytes than the file holds is refused before anything is allocated.
//
// Colour files of 8 bits per sample without an extra sample store their rows exactly as the
// image does, so each strip is read straight into the pixel buffer in one go; everything else
// goes through a row buffer.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/debugger_internal.h"
#include "base/fatal.h"
#include "base/regular_file_internal.h"
#include "files/byte_order.h"
#include "files/file.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/image_file_internal.h"
#include "platform/api/window_system.h"

namespace {

constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kImageWidth = 256;
constexpr std::uint16_t kImageLength = 257;
constexpr std::uint16_t kBitsPerSample = 258;
constexpr std::uint16_t kCompression = 259;
constexpr std::uint16_t kPhotometric = 262;
constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kRowsPerStrip = 278;
constexpr std::uint16_t kStripByteCounts = 279;
constexpr std::uint16_t kExtraSamples = 338;

constexpr std::int32_t kPalette = 3;
constexpr std::int32_t kFixedRowBuffer = 10000;
// Rows are read this many bytes at a time where they fit: fewer, larger reads skip the stream's
// own buffer and its copy.
constexpr std::int32_t kRowBlock = 65536;

constexpr const char* kCorruptedLine = "Load:Tiff: File is corrupted, or is not a .TIFF file.\n";
constexpr const char* kUnknownModeLine = "Load:Tiff: Unknown TIFF mode.\n";
constexpr const char* kMultipleLine =
    "Load:Tiff: (Warning only) File contains multiple tiff images - reading only first.\n";
constexpr const char* kPaletteLine = "Load:Tiff: (Warning only) Palette colour images are not supported.\n";
constexpr const char* kNotFoundText =
    "\n\nMake sure paths and names of TIF images are correct. If you started the game outside of Visual C++, make "
    "sure the executable is in the correct location to find images.";
constexpr const char* kCompressionText =
    "TIF Load Error: LZW Compression not supported.\n\nVantor does not support LZW compressed TIF images. Save your "
    "TIF image again and be sure that the LZW compression option is turned off.\n";

// An image may need at most this many times the file's size in row bytes, above a floor that
// small files may always reach; more can only be a directory that invents its size.
constexpr std::int64_t kRowsPerFileByte = 16;
constexpr std::int64_t kAlwaysAllowedRowBytes = 1 << 20;

std::int64_t largestImage = INT32_MAX;

// What one load knows besides the record's fields. Loads do not nest, so one instance serves.
struct LoadState {
  std::int64_t fileSize = 0;
  bool bitsPerSampleSeen = false;
  bool photometricSeen = false;
  bool rowsPerStripSeen = false;
  bool stripOffsetsSeen = false;
  std::uint16_t offsetsType = 0;   // the StripOffsets entry as the directory gives it
  std::uint32_t offsetsCount = 0;
  std::uint32_t offsetsField = 0;
  bool converts = false;     // the rows have a conversion, so they are worth reading
  bool directRows = false;   // the file's rows are the image's rows
  std::int64_t coveredRows = 0;  // image rows 0 to coveredRows - 1 are written by strips
  std::int64_t blockRows = 1;    // rows the row buffer holds
  std::uint8_t* row = nullptr;
  std::uint8_t* unpacked = nullptr;
  std::unique_ptr<std::uint8_t[]> longRow;
  std::unique_ptr<std::uint8_t[]> longUnpacked;
  std::uint8_t fixedRow[kRowBlock];
  std::uint8_t fixedUnpacked[kFixedRowBuffer];
};

LoadState state;

// The name of the file being loaded, for the debug log's line on a refusal.
const char* loadingName = "";

// Ends the load as the file's kind of fault demands: its line on standard output, one line in the
// debug log saying which file and why, and the exit.
[[noreturn]] void Refuse(const char* line, const char* reason) {
  vantor::detail::LogFileRefusal("ImageFile::LoadTiff", loadingName, reason);
  std::fputs(line, stdout);
  vantor::detail::FatalExit(-1);
}

// a × b, or false when the product does not fit in 63 bits.
bool Multiply(std::int64_t a, std::int64_t b, std::int64_t& product) {
  return !__builtin_mul_overflow(a, b, &product) && product >= 0;
}

// Whether `count` values of `valueBytes` from `offset` lie wholly inside the file.
bool InFile(std::int64_t offset, std::int64_t count, std::int64_t valueBytes) {
  std::int64_t bytes = 0;
  return offset >= 0 && Multiply(count, valueBytes, bytes) && bytes <= state.fileSize - offset;
}

void CopyName(char (&field)[100], const char* name) {
  std::strncpy(field, name, sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

// Positions a 32-bit seek cannot reach read as past the end of the file.
void SeekTo(File& file, std::int64_t position) {
  if (position < 0 || position > INT32_MAX) {
    file.Seek(-2);
    return;
  }
  file.Seek(static_cast<std::int32_t>(position));
}

// The raw variables start at zero, so the bytes a short file cannot give read as zero.
std::uint16_t ReadU16(File& file, ByteOrder& order) {
  std::int16_t raw = 0;
  file.ReadShort(&raw);
  return static_cast<std::uint16_t>(order.ReadS(raw));
}

std::uint32_t ReadU32(File& file, ByteOrder& order) {
  std::int32_t raw = 0;
  file.ReadLong(&raw);
  return static_cast<std::uint32_t>(order.ReadL(raw));
}

// Reads `size` bytes found at `position`, where the stream already stands; what lies past the end
// of the file, or could not be read, is zero.
void ReadAvailable(File& file, std::int64_t position, std::uint8_t* destination, std::int64_t size) {
  std::int64_t available = 0;
  if (position >= 0 && position < state.fileSize) available = std::min(size, state.fileSize - position);
  if (available > 0 && file.Read(static_cast<std::int32_t>(available), destination) != FILE_OK) available = 0;
  std::memset(destination + available, 0, static_cast<std::size_t>(size - available));
}

std::int64_t SizeOfFile(File& file) {
  const std::int32_t back = file.Tell();
  file.Seek(-2);
  const std::int32_t size = file.Tell();
  SeekTo(file, back);
  return size < 0 ? INT32_MAX : size;
}

// Gives the row buffers room for rows of `rowBytes`; the fixed buffers serve ordinary rows, and
// hold as many whole rows as fit.
bool PrepareRowBuffers(std::int64_t rowBytes, bool bilevel) {
  state.row = state.fixedRow;
  state.unpacked = state.fixedUnpacked;
  state.blockRows = std::max<std::int64_t>(1, kRowBlock / std::max<std::int64_t>(rowBytes, 1));
  if (rowBytes > kRowBlock) {
    state.longRow.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(rowBytes)]);
    if (!state.longRow) return false;
    state.row = state.longRow.get();
  }
  if (bilevel && rowBytes * 8 > kFixedRowBuffer) {
    state.longUnpacked.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(rowBytes) * 8]);
    if (!state.longUnpacked) return false;
    state.unpacked = state.longUnpacked.get();
  }
  return true;
}

void ReleaseRowBuffers() {
  state.longRow.reset();
  state.longUnpacked.reset();
  state.row = state.unpacked = nullptr;
}

// Strip offsets are SHORT or LONG values, as their entry says; values that fit in the entry's
// 4-byte field stand there, the others in an array the field points to.
std::int64_t OffsetBytes() { return state.offsetsType == kTypeShort ? 2 : 4; }
std::uint32_t OffsetsInline() { return state.offsetsType == kTypeShort ? 2 : 1; }

bool IsSampleDepth(std::int32_t bits) { return bits == 8 || bits == 16 || bits == 32; }

// One byte of each sample is kept: its most significant, which is the last in a file written
// least significant byte first and the first otherwise. `high` is that byte's index.
template <int SampleBytes, bool WithAlpha>
void ConvertColourRow(const std::uint8_t* row, std::uint8_t* pixels, std::uint8_t* alpha, std::int32_t width,
                      std::int32_t high) {
  constexpr int kStep = SampleBytes * (WithAlpha ? 4 : 3);
  const std::uint8_t* in = row + high;
  for (std::int32_t x = 0; x < width; ++x, in += kStep, pixels += 3) {
    pixels[0] = in[0];
    pixels[1] = in[SampleBytes];
    pixels[2] = in[2 * SampleBytes];
    if constexpr (WithAlpha) alpha[x] = in[3 * SampleBytes];
  }
}

template <int SampleBytes>
void ConvertGreyRow(const std::uint8_t* row, std::uint8_t* pixels, std::int32_t width, std::int32_t high) {
  const std::uint8_t* in = row + high;
  for (std::int32_t x = 0; x < width; ++x, in += SampleBytes, pixels += 3) pixels[0] = pixels[1] = pixels[2] = *in;
}

using ColourConverter = void (*)(const std::uint8_t*, std::uint8_t*, std::uint8_t*, std::int32_t, std::int32_t);
using GreyConverter = void (*)(const std::uint8_t*, std::uint8_t*, std::int32_t, std::int32_t);

ColourConverter ColourConverterFor(std::int32_t sampleBytes, bool withAlpha) {
  switch (sampleBytes) {
    case 1: return withAlpha ? ConvertColourRow<1, true> : ConvertColourRow<1, false>;
    case 2: return withAlpha ? ConvertColourRow<2, true> : ConvertColourRow<2, false>;
    default: return withAlpha ? ConvertColourRow<4, true> : ConvertColourRow<4, false>;
  }
}

GreyConverter GreyConverterFor(std::int32_t sampleBytes) {
  switch (sampleBytes) {
    case 1: return ConvertGreyRow<1>;
    case 2: return ConvertGreyRow<2>;
    default: return ConvertGreyRow<4>;
  }
}

}  // namespace

namespace vantor::detail {
void SetLargestTiffImage(std::int64_t bytes) { largestImage = std::clamp<std::int64_t>(bytes, 0, INT32_MAX); }
std::int64_t LargestTiffImage() { return largestImage; }
}  // namespace vantor::detail

ImageFile::ImageFile() = default;

ImageFile::ImageFile(Image* target) : image(target) {}

ImageFile::~ImageFile() { image = nullptr; }

void ImageFile::Load(const char* name, Image* target, std::int32_t kind) {
  if (target == nullptr) return;
  LoadTiff(name, target);
  target->PrepareForKind(kind);
}

void ImageFile::LoadTiff(const char* name, Image* target) {
  if (target == nullptr) return;
  // Until this load has run to its end, nothing says it did.
  done = 0;
  image = target;
  CopyName(fileName, name);
  loadingName = name;

  File file;
  ByteOrder order;
  // A folder, a FIFO or a device is no picture: looked at without opening it (a FIFO would block
  // the open), it is refused as a file that cannot be had.
  if (const char* notAFile = vantor::detail::NotARegularFile(name)) {
    vantor::detail::LogFileRefusal("ImageFile::LoadTiff", name, (std::string("cannot be opened: ") + notAFile + ".").c_str());
    const std::string text = std::string(".TIF File Not Found: ") + name + kNotFoundText;
    MessageBoxA(nullptr, text.c_str(), "Vantor Error", MB_OK);
    return;
  }
  // The caller's whole name is opened; the field may hold only the start of it.
  if (file.Open(name, FILE_READ | FILE_RANDOM) == FILE_NOTFOUND) {
    vantor::detail::LogFileRefusal("ImageFile::LoadTiff", name, "cannot be opened: the file does not exist.");
    const std::string text = std::string(".TIF File Not Found: ") + name + kNotFoundText;
    MessageBoxA(nullptr, text.c_str(), "Vantor Error", MB_OK);
    return;
  }
  hasAlpha = 0;
  width = 0;
  height = 0;
  state.fileSize = SizeOfFile(file);

  std::uint8_t mark[2] = {0, 0};
  file.Read(2, mark);
  if (mark[0] != 0x49 || mark[1] != 0x49) order.SetOrder(ORDER_MBF);
  if (ReadU16(file, order) != 42) Refuse(kCorruptedLine, "refused: the header does not say TIFF version 42.");
  if (state.fileSize < 8) Refuse(kCorruptedLine, "refused: the file ends inside its 8-byte header.");
  const std::uint32_t directory = ReadU32(file, order);
  if (directory == 0) Refuse(kCorruptedLine, "refused: the file names no image directory.");
  if (!InFile(directory, 1, 2)) Refuse(kCorruptedLine, "refused: the image directory lies past the end of the file.");
  SeekTo(file, directory);
  ReadDirectory(file, order);

  file.Close();
  done = 1;
}

void ImageFile::ReadDirectory(File& file, ByteOrder& order) {
  state.bitsPerSampleSeen = state.photometricSeen = state.rowsPerStripSeen = state.stripOffsetsSeen = false;
  state.converts = state.directRows = false;
  state.offsetsType = 0;
  state.offsetsCount = 0;
  state.offsetsField = 0;

  const std::uint16_t entries = ReadU16(file, order);
  if (!InFile(static_cast<std::int64_t>(file.Tell()), entries, 12)) {
    Refuse(kCorruptedLine, "refused: the directory's entries run past the end of the file.");
  }
  for (std::int64_t i = 0; i < entries; ++i) ReadEntry(file, order);

  // TIFF's own defaults for absent tags: one bilevel sample, and every row in one strip.
  if (!state.bitsPerSampleSeen) {
    samplesPerPixel = 1;
    sampleBits = 1;
    bitsArrayOffset = 0;
    if (!state.photometricSeen || photometric != kPalette) tiffMode = 0;
  }
  if (!state.photometricSeen) photometric = 0;
  if (!state.rowsPerStripSeen) {
    rowsPerStrip = INT32_MAX;
    stripCount = height > 0 ? 1 : 0;
  }

  if (tiffMode == kPalette) {
    std::fputs(kPaletteLine, stdout);
  } else if (tiffMode >= 0 && tiffMode <= 2 && image != nullptr) {
    if (tiffMode == 2) {
      const std::int32_t back = file.Tell();
      // The array the entry declares must be in the file. (A fourth value read for an extra
      // sample the array does not hold may lie past the end, and reads as zero.)
      if (!InFile(static_cast<std::uint32_t>(bitsArrayOffset), samplesPerPixel, 2)) {
        Refuse(kCorruptedLine, "refused: the BitsPerSample values lie outside the file.");
      }
      SeekTo(file, static_cast<std::uint32_t>(bitsArrayOffset));
      redBits = ReadU16(file, order);
      greenBits = ReadU16(file, order);
      blueBits = ReadU16(file, order);
      alphaBits = hasAlpha == 1 ? ReadU16(file, order) : 0;
      SeekTo(file, back);
      bitDepth = redBits + greenBits + blueBits + alphaBits;
      // Samples of unequal depths would misplace every pixel after the first.
      state.converts = IsSampleDepth(redBits) && greenBits == redBits && blueBits == redBits &&
                       (hasAlpha != 1 || alphaBits == redBits);
      state.directRows = state.converts && redBits == 8 && hasAlpha != 1;
    } else {
      bitDepth = sampleBits;
      state.converts = tiffMode == 0 || IsSampleDepth(sampleBits);
    }
    imageFlags = hasAlpha == 1 ? 0x21 : 0x20;

    if (width < 0 || height < 0 || bitDepth < 0) Refuse(kCorruptedLine, "refused: a negative size or depth.");
    std::int64_t pixelBytes = 0;
    std::int64_t fileRowBits = 0;
    std::int64_t neededBytes = 0;
    if (!Multiply(static_cast<std::int64_t>(width) * height, 3, pixelBytes) || pixelBytes > largestImage) {
      Refuse(kCorruptedLine, "refused: the image is larger than the largest accepted.");
    }
    if (!Multiply(width, bitDepth, fileRowBits) || (fileRowBits + 7) / 8 > INT32_MAX) {
      Refuse(kCorruptedLine, "refused: a row is longer than the largest accepted.");
    }
    const std::int64_t fileRowBytes = (fileRowBits + 7) / 8;
    // Every pixel takes at least one bit of the file, whatever depth the directory claims.
    const std::int64_t leastRowBytes = std::max<std::int64_t>(fileRowBytes, (static_cast<std::int64_t>(width) + 7) / 8);
    if (!Multiply(leastRowBytes, height, neededBytes) ||
        (neededBytes > kAlwaysAllowedRowBytes && neededBytes > kRowsPerFileByte * state.fileSize)) {
      Refuse(kCorruptedLine, "refused: the rows need far more bytes than the file holds.");
    }
    // Row buffers only for rows that will be read: an image without rows reads none, however
    // wide it claims to be.
    const bool readsRows = state.converts && state.stripOffsetsSeen && width > 0 && height > 0;
    if (!readsRows) state.converts = false;
    if (readsRows && state.offsetsCount > OffsetsInline()) {
      if (!InFile(state.offsetsField, state.offsetsCount, OffsetBytes())) {
        Refuse(kCorruptedLine, "refused: the StripOffsets values lie outside the file.");
      }
    }
    if (readsRows && !state.directRows && !PrepareRowBuffers(fileRowBytes, tiffMode == 0)) {
      Refuse(kCorruptedLine, "refused: no memory for a row.");
    }
    image->Allocate(width, height, static_cast<std::uint8_t>(imageFlags));
    if (pixelBytes > 0 && (image->pixels == nullptr || image->alpha == nullptr)) {
      Refuse(kCorruptedLine, "refused: no memory for the image.");
    }
    // The plane starts opaque; rows no strip writes start black (below).
    if (pixelBytes > 0) std::memset(image->alpha, 255, static_cast<std::size_t>(pixelBytes / 3));
    rowBytes = static_cast<std::int32_t>(fileRowBytes);

    state.coveredRows = 0;
    ReadStrips(file, order);
    ReleaseRowBuffers();
    // Strips write whole rows from the top, so what they left is one run of rows at the bottom.
    const std::int64_t covered = std::min<std::int64_t>(state.coveredRows, height);
    if (pixelBytes > 0 && covered < height) {
      const std::int64_t from = covered * width * 3;
      std::memset(image->pixels + from, 0, static_cast<std::size_t>(pixelBytes - from));
    }
  }

  if (ReadU32(file, order) != 0) std::fputs(kMultipleLine, stdout);
}

void ImageFile::ReadEntry(File& file, ByteOrder& order) {
  const std::uint16_t tag = ReadU16(file, order);
  const std::uint16_t type = ReadU16(file, order);
  const std::uint32_t rawCount = ReadU32(file, order);
  const std::int32_t count = static_cast<std::int32_t>(rawCount);
  std::uint32_t value;
  if (type == kTypeShort && count == 1) {
    value = ReadU16(file, order);
    ReadU16(file, order);
  } else {
    value = ReadU32(file, order);
  }
  const auto signedValue = static_cast<std::int32_t>(value);

  switch (tag) {
    case kImageWidth:
      width = signedValue;
      break;
    case kImageLength:
      height = signedValue;
      break;
    case kBitsPerSample:
      state.bitsPerSampleSeen = true;
      samplesPerPixel = count;
      if (count == 1) {
        sampleBits = signedValue;
        bitsArrayOffset = 0;
        tiffMode = value == 1 ? 0 : 1;
      } else if (count == 2) {
        sampleBits = signedValue;
        bitsArrayOffset = signedValue;
        tiffMode = 1;
      } else if (count == 3 || count == 4) {
        bitsArrayOffset = signedValue;
        tiffMode = 2;
      } else {
        Refuse(kUnknownModeLine, "refused: BitsPerSample gives no 1 to 4 samples.");
      }
      break;
    case kCompression:
      if (value != 1) MessageBoxA(nullptr, kCompressionText, "Vantor Error", MB_OK);
      break;
    case kPhotometric:
      state.photometricSeen = true;
      photometric = signedValue;
      if (value == 3) tiffMode = kPalette;
      break;
    case kStripOffsets:
      state.stripOffsetsSeen = true;
      stripOffsets = signedValue;
      state.offsetsType = type == kTypeShort ? kTypeShort : kTypeLong;
      state.offsetsCount = rawCount;
      state.offsetsField = value;
      break;
    case kRowsPerStrip:
      state.rowsPerStripSeen = true;
      // 0 has no meaning and 2^31 or more (TIFF writes 2^32 - 1) means one strip for all rows.
      if (value >= 1 && value <= INT32_MAX) {
        rowsPerStrip = signedValue;
        const std::int64_t strips = (static_cast<std::int64_t>(height) + value - 1) / value;
        stripCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(strips, INT32_MIN, INT32_MAX));
      } else {
        rowsPerStrip = INT32_MAX;
        stripCount = height > 0 ? 1 : 0;
      }
      break;
    case kStripByteCounts:
      stripByteCounts = signedValue;
      break;
    case kExtraSamples:
      hasAlpha = 1;
      break;
    default:
      break;
  }
}

void ImageFile::ReadStrips(File& file, ByteOrder& order) {
  if (!state.stripOffsetsSeen || !state.converts || width <= 0 || height <= 0) return;
  const std::int32_t back = file.Tell();
  // The offsets the directory holds; a strip without one has no rows in the file.
  const std::int64_t strips = std::min<std::int64_t>(stripCount == 1 ? 1 : stripCount, state.offsetsCount);
  const bool inline_ = state.offsetsCount <= OffsetsInline();
  for (std::int64_t strip = 0; strip < strips; ++strip) {
    const std::int64_t firstRow = stripCount == 1 ? 0 : strip * rowsPerStrip;
    if (firstRow >= height) break;  // such strips would hold no row
    std::uint32_t offset = 0;
    if (inline_ && state.offsetsType == kTypeShort) {
      // Two SHORTs in the field: the first is its first two bytes in either byte order.
      const int shift = (order.order == ORDER_LBF) == (strip == 0) ? 0 : 16;
      offset = state.offsetsCount == 1 ? state.offsetsField : (state.offsetsField >> shift) & 0xFFFF;
    } else if (inline_) {
      offset = state.offsetsField;
    } else {
      SeekTo(file, static_cast<std::int64_t>(state.offsetsField) + OffsetBytes() * strip);
      offset = state.offsetsType == kTypeShort ? ReadU16(file, order) : ReadU32(file, order);
    }
    ReadStrip(file, order, offset, static_cast<std::int32_t>(firstRow));
  }
  SeekTo(file, back);
}

void ImageFile::ReadStrip(File& file, ByteOrder& order, std::uint32_t offset, std::int32_t firstRow) {
  if (firstRow < 0 || width <= 0 || image == nullptr || image->pixels == nullptr) return;
  const std::int64_t lastRow = std::min<std::int64_t>(static_cast<std::int64_t>(firstRow) + rowsPerStrip - 1,
                                                      static_cast<std::int64_t>(height) - 1);
  if (firstRow > lastRow) return;
  SeekTo(file, offset);
  std::int64_t position = offset;
  const std::int64_t imageRowBytes = static_cast<std::int64_t>(width) * 3;
  if (firstRow <= state.coveredRows) state.coveredRows = std::max(state.coveredRows, lastRow + 1);

  if (state.directRows) {
    const std::int64_t bytes = (lastRow - firstRow + 1) * imageRowBytes;
    ReadAvailable(file, position, image->pixels + firstRow * imageRowBytes, bytes);
    return;
  }
  if (state.row == nullptr) return;  // called outside a load

  const bool leastFirst = order.order == ORDER_LBF;
  const bool withAlpha = hasAlpha == 1;
  const std::int32_t sampleBytes = (tiffMode == 2 ? redBits : sampleBits) / 8;
  const std::int32_t high = leastFirst ? sampleBytes - 1 : 0;
  const ColourConverter colour = ColourConverterFor(sampleBytes, withAlpha);
  const GreyConverter grey = GreyConverterFor(sampleBytes);
  for (std::int64_t r = firstRow; r <= lastRow;) {
    const std::int64_t rows = std::min(state.blockRows, lastRow - r + 1);
    ReadAvailable(file, position, state.row, rows * rowBytes);
    position += rows * rowBytes;
    for (std::int64_t k = 0; k < rows; ++k, ++r) {
      const std::uint8_t* in = state.row + k * rowBytes;
      std::uint8_t* pixels = image->pixels + r * imageRowBytes;
      if (tiffMode == 2) {
        colour(in, pixels, withAlpha ? image->alpha + r * width : nullptr, width, high);
      } else if (tiffMode == 1) {
        grey(in, pixels, width, high);
      } else {
        const std::int32_t unpackedBytes = ByteOrder::UnpackBits(in, state.unpacked, rowBytes);
        ByteOrder::ScaleBytes(state.unpacked, unpackedBytes, 255);
        if (photometric == 0) ByteOrder::InvertBytes(state.unpacked, unpackedBytes);
        for (std::int32_t x = 0; x < width; ++x, pixels += 3) pixels[0] = pixels[1] = pixels[2] = state.unpacked[x];
      }
    }
  }
}
