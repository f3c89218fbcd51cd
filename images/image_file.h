#pragma once
/// \file
/// The TIFF object: loads uncompressed TIFF files into images and saves images as TIFF files,
/// keeping every parameter it met on the way in plain public fields.

#include <cstdint>

class Image;
class File;
class ByteOrder;

/// Reads and writes TIFF files. The fields hold what the last load or save met or wrote.
///
/// A load takes the first image of a file in either byte order, bilevel, grey or RGB colour with
/// 8, 16 or 32 bits per sample and an optional extra sample (the alpha plane), and always
/// produces a 24-bit image. A save writes one uncompressed strip, least significant byte first,
/// with its pixel rows at byte 204.
class ImageFile {
 public:
  /// No image; every other field 0.
  ImageFile();
  /// The given image; every other field 0.
  explicit ImageFile(Image* target);
  /// Forgets the image (which it does not own).
  ~ImageFile();
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  /// Reads the named file into `target`. A missing file shows a message box and leaves the image
  /// and `done` untouched; a malformed file ends the program after a line on standard output.
  void LoadTiff(const char* fileName, Image* target);
  /// `LoadTiff`, then prepares the image for drawing as `kind`.
  void Load(const char* fileName, Image* target, std::int32_t kind);
  /// Writes `source` as `tiffMode` (0 bilevel, 1 grey, 2 colour) with `bitDepth` bits per
  /// sample. Refusals (unknown mode, unsupported depth or image form) end the program after a
  /// line on standard output, before the file is touched.
  void SaveTiff(const char* fileName, Image* source);

  // The steps of a load, on the open file and its byte order.
  void ReadDirectory(File& file, ByteOrder& order);
  void ReadEntry(File& file, ByteOrder& order);
  void ReadStrips(File& file, ByteOrder& order);
  void ReadStrip(File& file, ByteOrder& order, std::uint32_t offset, std::int32_t firstRow);

  // The steps of a save.
  void WriteDirectory(File& file, ByteOrder& order);
  void WriteEntry(File& file, ByteOrder& order, std::int32_t tag);
  void WriteEntryData(File& file, ByteOrder& order, std::int32_t tag);
  void WritePixels(File& file, ByteOrder& order);

  Image* image = nullptr;             ///< the image loaded into or saved from; not owned
  char fileName[100] = {};            ///< name of the last load or save, at most its first 99 characters
  std::int32_t done = 0;              ///< 1 once a load or a save has run to its end
  std::int32_t width = 0;             ///< pixels per row
  std::int32_t height = 0;            ///< rows
  std::int32_t imageFlags = 0;        ///< flags given to `Image::Allocate`: 0x20, or 0x21 with alpha
  std::int32_t tiffMode = 0;          ///< 0 bilevel, 1 grey, 2 RGB colour, 3 palette colour
  std::int32_t hasAlpha = 0;          ///< 1 when the directory has an ExtraSamples entry
  std::int32_t samplesPerPixel = 0;   ///< count of the BitsPerSample entry (on save: 1 or 3)
  std::int32_t bitsArrayOffset = 0;   ///< where the bits of 3 or 4 samples are; 0 for one sample
  std::int32_t redBits = 0;
  std::int32_t greenBits = 0;
  std::int32_t blueBits = 0;
  std::int32_t alphaBits = 0;         ///< bits of the extra sample; 0 without one
  std::int32_t sampleBits = 0;        ///< bits of the one sample of a bilevel or grey pixel
  std::int32_t photometric = 0;       ///< PhotometricInterpretation
  std::int32_t stripCount = 0;
  std::int32_t stripOffsets = 0;      ///< offset of the only strip, or where the strip offsets are
  std::int32_t stripByteCounts = 0;   ///< StripByteCounts value (not used for reading)
  std::int32_t rowsPerStrip = 0;      ///< rows in each strip; INT32_MAX when one strip holds them all
  std::int32_t bitDepth = 0;          ///< after a load: bits of a pixel; for a save: bits of a sample
  std::int32_t rowBytes = 0;          ///< bytes of one pixel row in the file

  /// Reads the named PNG file into `target` as LoadTiff gives a picture: 3 bytes a pixel (red,
  /// green, blue), rows from the top, flags `IMG_24BIT`, with `IMG_ALPHA` and the alpha plane
  /// holding each pixel's opacity when the file has transparency (an alpha channel or a
  /// transparency chunk; without it the plane holds 255). Every colour type and depth loads:
  /// grey, grey with alpha, RGB, RGBA and palette, 1 to 16 bits a sample, interlaced or not;
  /// 16-bit samples give their most significant byte, smaller ones are scaled to 0 to 255. Sets
  /// `image`, `fileName`, `width`, `height`, `imageFlags`, `hasAlpha` and `done`; the other fields
  /// keep their values. `done` is 1 on success and 0 otherwise: a missing, damaged or hostile
  /// file, or a picture wider or taller than 16384 pixels, or one whose pixels at 4 bytes each
  /// exceed 64 MiB and 16 times the file's size, is refused with a line in the debug log naming
  /// the file and the reason, and leaves the image as it was.
  void LoadPng(const char* fileName, Image* target);
};
