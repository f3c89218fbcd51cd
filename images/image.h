#pragma once
/// \file
/// The image record: a block of pixels with an optional alpha plane, a drawing kind and format
/// flags, with the pixel operations that prepare it for one of the four drawing routines.

#include <cstddef>
#include <cstdint>

/// Drawing kinds (`Image::kind`): what an image was prepared for by `Image::PrepareForKind` or
/// `ImageFile::Load`, and so which engine call may draw it. Drawing an image through another call
/// reports status 33 (`IMAGEUSE_FAILED`).
enum : std::uint8_t {
  DRAW_PLAIN = 1,     ///< copied as it is
  DRAW_MASKED = 2,    ///< pixels of 0 are holes
  DRAW_ALPHA = 3,     ///< premultiplied pixels blended through an inverted alpha plane
  DRAW_ADDITIVE = 4,  ///< premultiplied pixels added field by field with saturation
};

/// Format and alpha flags of an image (`Image::flags`), combined with bitwise or. Of the four format
/// bits, the first present in the order `IMG_FORMAT4`, `IMG_FORMAT8`, `IMG_16BIT`, `IMG_24BIT`
/// decides the pixel format.
enum : std::uint8_t {
  IMG_ALPHA = 0x01,      ///< the alpha plane holds alpha values for the pixels
  IMG_EXTRABYTE = 0x02,  ///< one more byte per pixel in the size rule
  IMG_FORMAT4 = 0x04,    ///< a format known to the size rule and the bookkeeping only
  IMG_FORMAT8 = 0x08,    ///< as IMG_FORMAT4
  IMG_16BIT = 0x10,      ///< 16-bit pixels in the display's layout
  IMG_24BIT = 0x20,      ///< red, green, blue bytes
  IMG_MASKED = 0x40,     ///< transparency folded into zero pixels
};

/// An image: `width` × `height` pixels with an optional alpha plane, a drawing kind and format flags.
///
/// Images come from TIFF files (`ImageFile::Load`) as 24-bit RGB bytes and are then prepared, once,
/// for one drawing kind: converted to 16-bit pixels in the display's layout (`displayFormat`), with
/// zero pixels as holes for `DRAW_MASKED` and premultiplied pixels with an inverted alpha plane
/// (255 − opacity) for `DRAW_ALPHA` and `DRAW_ADDITIVE`. Prepare images after `WinDX::Initialize`:
/// the conversion needs the display's layout. Images can also be made blank, filled and written
/// pixel by pixel in the display's field values (`Fill`, `SetPixel`), and copied rotated and scaled.
///
/// An image owns its pixel buffer and its alpha plane. It cannot be copied: both would free the
/// same buffers.
class Image {
 public:
  /// An empty image: no buffers, size 0 × 0, kind and flags 0, `isNew` 1.
  Image();
  /// Frees both buffers.
  ~Image();
  /// Not copyable: an image owns its buffers.
  Image(const Image&) = delete;
  /// Not assignable: an image owns its buffers.
  Image& operator=(const Image&) = delete;

  // --- Fields --------------------------------------------------------------------------------
  std::uint8_t* pixels;  ///< width × height pixels, rows top to bottom; null when none
  std::uint8_t* alpha;   ///< one byte per pixel; null when none
  /// Pixels per row; 0 while the image has no buffers.
  std::int32_t width;
  /// Rows; 0 while the image has no buffers.
  std::int32_t height;
  std::uint8_t kind;   ///< drawing kind, 0 until set
  std::uint8_t flags;  ///< IMG_* bits
  std::uint8_t isNew;  ///< 1 until CreateBlank or PrepareForKind has run

  // Sizes in bytes of the two buffers as they were allocated. Every operation checks them before
  // it touches a buffer, so flags changed by hand or a plane left from an earlier size can never
  // make it read or write past the end.
  /// Bytes of `pixels` as allocated (0 when none).
  std::size_t pixelBytes;
  /// Bytes of `alpha` as allocated (0 when none).
  std::size_t alphaBytes;

  // --- Kind and flags ------------------------------------------------------------------------
  /// The drawing kind (`DRAW_PLAIN` to `DRAW_ADDITIVE`), 0 until set.
  std::uint8_t GetKind();
  /// Sets the drawing kind without preparing anything; see `PrepareForKind` to prepare the pixels too.
  void SetKind(std::uint8_t newKind);
  /// Bytes per pixel of the format `flagBits` gives: 2 for `IMG_16BIT`, 3 for `IMG_24BIT`, one more
  /// with `IMG_EXTRABYTE`; `IMG_FORMAT4` gives 1 and `IMG_FORMAT8` 0 (2 with the extra byte); no
  /// format bit gives 0.
  static std::int32_t GetBytesPerPixel(std::uint8_t flagBits);
  /// The format bit that decides for `flagBits`: the first of `IMG_FORMAT4`, `IMG_FORMAT8`,
  /// `IMG_16BIT`, `IMG_24BIT` present, or 0.
  static std::int32_t GetFormat(std::uint8_t flagBits);
  /// `flagBits & IMG_ALPHA`: nonzero when the flags say the alpha plane holds alpha values.
  static std::int32_t HasAlpha(std::uint8_t flagBits);
  /// Flips the given bits of `flags`. Changes no pixels.
  void ToggleFlags(std::uint8_t bits);
  /// Sets the given bits of `flags`. Changes no pixels.
  void SetFlags(std::uint8_t bits);

  // --- Buffers -------------------------------------------------------------------------------
  /// New buffers for `newWidth` × `newHeight` pixels of the format `flagBits` gives
  /// (`GetBytesPerPixel`), zero-filled, replacing the old ones; any non-zero flags also give a new
  /// alpha plane (flags 0 keep the old plane). Stores the size and `flags` = `flagBits`; `kind` is
  /// left as it was. Sizes that are negative, overflow or cannot be had leave no buffers and a
  /// size of 0 × 0 (an image every drawing call draws as nothing).
  void Allocate(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t flagBits);
  /// `Allocate(newWidth, newHeight, flagBits)`; returns the image. Leaves `kind` as it was.
  Image& Create(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t flagBits);
  /// A black image of `newWidth` × `newHeight` 16-bit pixels ready for drawing as `newKind`:
  /// `DRAW_PLAIN` gets no alpha plane, the other three kinds get one (`IMG_ALPHA`) that the caller
  /// fills. Every pixel is 0, which is black, and a hole for `DRAW_MASKED`. A kind outside 1 to 4
  /// allocates nothing but is stored. Returns the image.
  Image& CreateBlank(std::int32_t newWidth, std::int32_t newHeight, std::int32_t newKind);

  // --- 16-bit pixels in the display's layout (field values, unscaled) ------------------------
  /// Sets every pixel to one colour, given as field values of the display's layout (red and blue 0 to
  /// 31, green 0 to 63 on 5-6-5, 0 to 31 on 5-5-5), shifted into place unscaled: white on 5-6-5 is
  /// (31, 63, 31). Needs 16-bit pixels (after `CreateBlank` or preparation); otherwise does nothing.
  /// Returns the image.
  Image& Fill(std::int32_t red, std::int32_t green, std::int32_t blue);
  /// Sets pixel (x, y) to a colour of field values, as `Fill`. Points outside the image, and images
  /// without 16-bit pixels, are left alone.
  void SetPixel(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue);
  /// Reads pixel (x, y) as field values of the display's layout (the inverse of `SetPixel`). Points
  /// outside the image, and images without 16-bit pixels, give 0, 0, 0.
  void GetPixel(std::int32_t x, std::int32_t y, std::int32_t& red, std::int32_t& green, std::int32_t& blue);

  // --- Preparation ---------------------------------------------------------------------------
  /// Changes the image's format bit to the one `format` decides and returns that bit. Only 24-bit RGB
  /// bytes to `IMG_16BIT` converts pixels: each component keeps its top bits, as many as its field has
  /// in `displayFormat` (255, 128, 0 becomes 0xFC00 on 5-6-5). Any other pair changes the flags only.
  /// The alpha plane is left alone.
  std::int32_t ConvertFormat(std::uint8_t format);
  /// Folds the alpha plane into the pixels for masked drawing: pixels whose alpha is 0 become 0 (holes),
  /// and visible pixels that were 0 (black) become 1, the lowest blue. The alpha plane is then freed,
  /// `IMG_ALPHA` cleared and `IMG_MASKED` set. Does nothing without `IMG_ALPHA`.
  void MaskFromAlpha();
  /// Prepares the pixels for alpha and additive drawing: each pixel is premultiplied by its opacity a
  /// (0 to 255) and the alpha plane then holds 255 − a (255 transparent, 0 opaque). With `IMG_ALPHA`
  /// the opacity comes from the plane; without it, from the brightness (a new plane is made), so black
  /// becomes transparent. Not repeatable: a second call premultiplies again.
  void PrepareAlpha();
  /// Prepares the image for drawing as `newKind`: stores the kind, converts to 16-bit pixels, then
  /// for `DRAW_MASKED` `MaskFromAlpha` and for `DRAW_ALPHA` and `DRAW_ADDITIVE` `PrepareAlpha`.
  /// Call it once, after `WinDX::Initialize`. `ImageFile::Load` calls it for you.
  void PrepareForKind(std::int32_t newKind);

  // --- Rotated and scaled copies into an image that already has its size and buffers ---------
  /// Draws this image rotated by `angle` degrees (counter-clockwise) and scaled by `scale` (2 doubles
  /// the size) into `destination`, around the centres of both; destination pixels that fall outside
  /// this image become 0 and their alpha 255 (transparent). The destination must already have its size
  /// and buffers (for example from `CreateBlank`); it takes this image's kind. This image is unchanged.
  /// A missing destination or buffers that are too small leave it alone.
  void Rotate(Image* destination, float angle, float scale);
  /// The pixel half of `Rotate`: fills the destination's 16-bit pixels (0 outside this image).
  void RotatePixels(Image* destination, float angle, float scale);
  /// The alpha half of `Rotate`: fills the destination's alpha plane (255 outside this image), only
  /// when both images have one.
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
