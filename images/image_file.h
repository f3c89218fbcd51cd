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
  /// Not copyable; one object per load or save is the usual use.
  ImageFile(const ImageFile&) = delete;
  /// Not assignable.
  ImageFile& operator=(const ImageFile&) = delete;

  /// Reads the named TIFF file into `target` as 24-bit RGB bytes (flags `IMG_24BIT`, plus `IMG_ALPHA`
  /// with the alpha plane when the file has an extra sample); grey and bilevel files give the same
  /// value in all three bytes. The image is not yet ready for drawing: see `Load`.
  ///
  /// A missing file shows a message box titled "Vantor Error" naming it and leaves the image and
  /// `done` untouched. Compressed files show a message box and load as noise. Malformed files print
  /// "Load:Tiff: File is corrupted, or is not a .TIFF file." (or another "Load:Tiff:" line) on
  /// standard output and end the program with exit status 255. Palette images are not supported: a
  /// warning line, and the image is left untouched. Sets `done` to 1 when the load ran to its end.
  void LoadTiff(const char* fileName, Image* target);
  /// The usual way to get a drawable image: `LoadTiff(fileName, target)`, then
  /// `target->PrepareForKind(kind)` with `kind` one of `DRAW_PLAIN`, `DRAW_MASKED`, `DRAW_ALPHA`,
  /// `DRAW_ADDITIVE`. Call it after `WinDX::Initialize`. Failures are those of `LoadTiff`; a missing
  /// file leaves an image without pixels, which every drawing call draws as nothing.
  void Load(const char* fileName, Image* target, std::int32_t kind);
  /// Writes `source` as an uncompressed TIFF file, least significant byte first, as `tiffMode` says
  /// (0 bilevel, 1 grey, 2 colour) with `bitDepth` bits per sample; an existing file is replaced. Set
  /// both fields first. Colour needs `bitDepth` 8; a 24-bit image (as `LoadTiff` left it) loads back
  /// unchanged, and a 16-bit image already prepared for drawing is widened from the display's layout.
  /// Grey (8 or 16 bits) writes the first component of each pixel, bilevel a set bit where it is 128
  /// or more. The alpha plane is not saved. Sets `done` to 1 only when every byte was written.
  ///
  /// Refusals (an unknown mode, an unsupported depth, an image in another form or with fewer bytes
  /// than its size needs, a file above 4 GiB) print a "SaveTiff:" line on standard output and end the
  /// program with exit status 255, before the file is touched.
  void SaveTiff(const char* fileName, Image* source);

  // The steps of a load, on the open file and its byte order.
  /// A step of `LoadTiff`: reads the first image directory at the file's position, creates the image
  /// and reads its strips.
  void ReadDirectory(File& file, ByteOrder& order);
  /// A step of `LoadTiff`: reads one 12-byte directory entry and stores what its tag says.
  void ReadEntry(File& file, ByteOrder& order);
  /// A step of `LoadTiff`: reads every strip of pixel rows, then returns to the file position it found.
  void ReadStrips(File& file, ByteOrder& order);
  /// A step of `LoadTiff`: reads the strip at file offset `offset`, whose first row is `firstRow`,
  /// into the image.
  void ReadStrip(File& file, ByteOrder& order, std::uint32_t offset, std::int32_t firstRow);

  // The steps of a save.
  /// A step of `SaveTiff`: writes the 14-entry directory, its values and the pixel rows.
  void WriteDirectory(File& file, ByteOrder& order);
  /// A step of `SaveTiff`: writes the directory entry of `tag`, storing the fields it sets.
  void WriteEntry(File& file, ByteOrder& order, std::int32_t tag);
  /// A step of `SaveTiff`: writes the values of `tag` that do not fit in its entry (258, 282, 283);
  /// nothing for any other tag.
  void WriteEntryData(File& file, ByteOrder& order, std::int32_t tag);
  /// A step of `SaveTiff`: writes the pixel rows, top row first.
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
  /// Bits of the red sample of a colour file.
  std::int32_t redBits = 0;
  /// Bits of the green sample of a colour file.
  std::int32_t greenBits = 0;
  /// Bits of the blue sample of a colour file.
  std::int32_t blueBits = 0;
  std::int32_t alphaBits = 0;         ///< bits of the extra sample; 0 without one
  std::int32_t sampleBits = 0;        ///< bits of the one sample of a bilevel or grey pixel
  std::int32_t photometric = 0;       ///< PhotometricInterpretation
  /// Number of strips of pixel rows.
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
