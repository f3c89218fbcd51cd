#pragma once
/// \file
/// The image record: a block of pixels with an optional alpha plane, a drawing kind and format
/// flags, with the pixel operations that prepare it for one of the four drawing routines.

#include <cstddef>
#include <cstdint>

/// Drawing kinds: each is drawn by one of the engine's routines.
enum : std::uint8_t {
  DRAW_PLAIN = 1,     ///< copied as it is
  DRAW_MASKED = 2,    ///< pixels of 0 are holes
  DRAW_ALPHA = 3,     ///< premultiplied pixels blended through an inverted alpha plane
  DRAW_ADDITIVE = 4,  ///< premultiplied pixels added field by field with saturation
};

/// Format and alpha flags of an image.
enum : std::uint8_t {
  IMG_ALPHA = 0x01,      ///< the alpha plane holds alpha values for the pixels
  IMG_EXTRABYTE = 0x02,  ///< one more byte per pixel in the size rule
  IMG_FORMAT4 = 0x04,    ///< a format known to the size rule and the bookkeeping only
  IMG_FORMAT8 = 0x08,    ///< as IMG_FORMAT4
  IMG_16BIT = 0x10,      ///< 16-bit pixels in the display's layout
  IMG_24BIT = 0x20,      ///< red, green, blue bytes
  IMG_MASKED = 0x40,     ///< transparency folded into zero pixels
};

/// An image owns its pixel buffer and its alpha plane. It cannot be copied: both would free the
/// same buffers.
class Image {
 public:
  Image();
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // --- Fields --------------------------------------------------------------------------------
  std::uint8_t* pixels;  ///< width × height pixels, rows top to bottom; null when none
  std::uint8_t* alpha;   ///< one byte per pixel; null when none
  std::int32_t width;
  std::int32_t height;
  std::uint8_t kind;   ///< drawing kind, 0 until set
  std::uint8_t flags;  ///< IMG_* bits
  std::uint8_t isNew;  ///< 1 until CreateBlank or PrepareForKind has run

  // Sizes in bytes of the two buffers as they were allocated. Every operation checks them before
  // it touches a buffer, so flags changed by hand or a plane left from an earlier size can never
  // make it read or write past the end.
  std::size_t pixelBytes;
  std::size_t alphaBytes;

  // --- Kind and flags ------------------------------------------------------------------------
  std::uint8_t GetKind();
  void SetKind(std::uint8_t newKind);
  static std::int32_t GetBytesPerPixel(std::uint8_t flagBits);
  static std::int32_t GetFormat(std::uint8_t flagBits);
  static std::int32_t HasAlpha(std::uint8_t flagBits);
  void ToggleFlags(std::uint8_t bits);
  void SetFlags(std::uint8_t bits);

  // --- Buffers -------------------------------------------------------------------------------
  /// New buffers for width × height pixels of the format `flagBits` gives; any non-zero flags
  /// also give a new alpha plane. Sizes that overflow or cannot be had leave no buffers and a
  /// size of 0 × 0.
  void Allocate(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t flagBits);
  Image& Create(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t flagBits);
  Image& CreateBlank(std::int32_t newWidth, std::int32_t newHeight, std::int32_t newKind);

  // --- 16-bit pixels in the display's layout (field values, unscaled) ------------------------
  Image& Fill(std::int32_t red, std::int32_t green, std::int32_t blue);
  void SetPixel(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue);
  void GetPixel(std::int32_t x, std::int32_t y, std::int32_t& red, std::int32_t& green, std::int32_t& blue);

  // --- Preparation ---------------------------------------------------------------------------
  std::int32_t ConvertFormat(std::uint8_t format);
  void MaskFromAlpha();
  void PrepareAlpha();
  void PrepareForKind(std::int32_t newKind);

  // --- Rotated and scaled copies into an image that already has its size and buffers ---------
  void Rotate(Image* destination, float angle, float scale);
  void RotatePixels(Image* destination, float angle, float scale);
  void RotateAlpha(Image* destination, float angle, float scale);

  // --- Buffer checks the drawing routines share ----------------------------------------------
  /// The pixel buffer holds width × height 16-bit pixels (and there is at least one).
  bool Has16BitPixels() const {
    return pixels != nullptr && width > 0 && height > 0 &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2 <= pixelBytes;
  }
  /// The alpha plane holds width × height bytes (and there is at least one).
  bool HasAlphaPlane() const {
    return alpha != nullptr && width > 0 && height > 0 &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= alphaBytes;
  }

 private:
  void FreePixels();
  void FreeAlpha();
  void Forget();
};
