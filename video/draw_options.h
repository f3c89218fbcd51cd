#pragma once
/// \file
/// What one image draw may change at draw time (a part of the image, flips, scale, rotation,
/// tint and opacity), and the point type of the polygon and polyline calls.

#include <cstdint>

/// How one `WinDX::DrawPlainEx` (`DrawMaskedEx`, `DrawAlphaEx`, `DrawAdditiveEx`) call draws its
/// image. A value left at its default changes nothing, so `DrawOptions{}` draws exactly as the
/// plain call does, pixel for pixel.
///
/// Where the pixels go. The source rectangle (`sourceX`, `sourceY`, `sourceWidth` ×
/// `sourceHeight`) is the part of the image drawn; its pixels outside the image draw nothing.
/// It is scaled by (`scaleX`, `scaleY`), mirrored by the flips, turned by `angle` degrees about
/// the origin, and the origin is put at the call's (x, y). The origin (`originX`, `originY`) is
/// a point of the scaled rectangle in frame pixels measured from its top-left corner, so with no
/// rotation and an origin of (0, 0) the rectangle's top-left pixel lands at (x, y), as in the
/// plain calls. A negative scale mirrors the rectangle about the origin.
///
/// Sampling is nearest-neighbour, from the centre of each frame pixel, in fixed point so that
/// every build gives the same pixels. With c = cos(angle) and s = sin(angle) (exactly 0 or ±1 at
/// multiples of 90 degrees), and each of the following rounded to the nearest integer:
///
///     a = c / scaleX × 2^31    b = s / scaleX × 2^31    u0 = originX / scaleX × 2^32
///     e = −s / scaleY × 2^31   f = c / scaleY × 2^31    v0 = originY / scaleY × 2^32
///
/// frame pixel (px, py), with X = 2 (px − x) + 1 and Y = 2 (py − y) + 1, takes
/// U = a X + b Y + u0 and V = e X + f Y + v0. It is drawn when 0 ≤ U < sourceWidth × 2^32 and
/// 0 ≤ V < sourceHeight × 2^32, from column ⌊U / 2^32⌋ and row ⌊V / 2^32⌋ of the rectangle,
/// counted from its right edge with `flipX` and from its bottom with `flipY`. Angles grow
/// clockwise on the screen (rows run downwards). Drawing is clipped to the clip rectangle and
/// the frame, as the plain calls are.
///
/// What each pixel becomes. With k = `opacity` + 1, and a tint field f' = ⌊f × (tint + 1) / 256⌋
/// for each field value f of a source pixel and its component of the tint (so 255 keeps the
/// field, 0 clears it); "scaled by k" means each field f becomes ⌊f × k / 256⌋:
///
/// - plain: s' is the tinted source pixel. At opacity 255 the frame pixel becomes s'; below it,
///   each field becomes ⌊(f(s') × k + f(d) × (256 − k)) / 256⌋.
/// - masked: a source pixel of 0 is a hole; any other pixel is drawn as plain.
/// - alpha: the source pixel (already premultiplied) is tinted and scaled by k, and the alpha
///   byte t (255 − coverage) becomes 255 − ⌊(255 − t) × k / 256⌋; then the alpha rule of
///   `WinDX::DrawAlpha` is applied with these.
/// - additive: the source pixel is tinted and scaled by k, then added as `WinDX::DrawAdditive`
///   adds.
///
/// An opacity of 0 draws nothing.
struct DrawOptions {
  std::int32_t sourceX = 0;       ///< left column of the part of the image drawn
  std::int32_t sourceY = 0;       ///< top row of the part drawn
  /// Columns of the part drawn; 0 takes the image's width less `sourceX`. Negative is refused.
  std::int32_t sourceWidth = 0;
  /// Rows of the part drawn; 0 takes the image's height less `sourceY`. Negative is refused.
  std::int32_t sourceHeight = 0;
  bool flipX = false;             ///< mirrors the part left to right
  bool flipY = false;             ///< mirrors the part top to bottom
  /// Horizontal scale: 2 doubles the width, 0.5 halves it, a negative value mirrors. 0 draws
  /// nothing; a magnitude outside 1/65536 to 65536, NaN or an infinity is refused.
  float scaleX = 1.0f;
  float scaleY = 1.0f;            ///< vertical scale, as `scaleX`
  /// Rotation in degrees, clockwise on the screen, about the origin; any finite value (NaN and
  /// infinities are refused).
  float angle = 0.0f;
  float originX = 0.0f;           ///< the origin's column in the scaled part, from its left edge
  float originY = 0.0f;           ///< the origin's row in the scaled part, from its top edge
  std::uint8_t tintRed = 255;     ///< red multiplier: 255 keeps the red field, 0 clears it
  std::uint8_t tintGreen = 255;   ///< green multiplier, as `tintRed`
  std::uint8_t tintBlue = 255;    ///< blue multiplier, as `tintRed`
  std::uint8_t opacity = 255;     ///< 255 opaque, 0 invisible
};

/// A point of a polygon or polyline, in frame pixels: (x, y) is the centre of that pixel.
struct Vertex {
  std::int32_t x;  ///< column
  std::int32_t y;  ///< row
};
