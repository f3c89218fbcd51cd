#pragma once
// Fonts for laid-out text: a font file's bytes, checked once and shared by every size made from
// them, and a font at one pixel size with its glyphs rasterised on first use and kept as 8-bit
// coverage. The same rasteriser runs in every build, so a string gives the same coverage on the
// desktop and in the browser.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantor::platform {

// Pixel sizes a font is made at (the em square's height in pixels).
constexpr std::int32_t kMinFontPixels = 1;
constexpr std::int32_t kMaxFontPixels = 512;

// The library's default font file (the desktop's DejaVu Sans; the browser build carries it in
// its page's file system under the same name).
const char* DefaultFontFile();

class FontFace;

// A glyph ready to blend: coverage 0 to 255, row by row, with its ink's top-left corner relative
// to the pen on the baseline. Coverage too faint to show in a 16-bit pixel is left out, so the box
// is exactly the pixels the glyph changes.
struct GlyphImage {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::int32_t advance64 = 0;  // pen advance, in 1/64 pixel
  std::uint32_t index = 0;     // the glyph's number in the font
  std::vector<std::uint8_t> coverage;
};

// Opens, reads and checks a font file; a file already open is shared. Null with `why` set (the
// file named) when it cannot be used.
std::shared_ptr<const FontFace> OpenFontFace(const std::string& file, std::string& why);
// The same from bytes in memory, `name` standing for the file in messages.
std::shared_ptr<const FontFace> FontFaceFromBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                                  std::string& why);
// The file a face was read from.
const std::string& FaceName(const FontFace& face);

class SizedFont {
 public:
  SizedFont(std::shared_ptr<const FontFace> face, std::int32_t pixels);
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  std::int32_t Pixels() const { return pixels_; }
  std::int32_t Ascent() const { return ascent_; }    // baseline below the line's top
  std::int32_t Descent() const { return descent_; }  // line's bottom below the baseline
  std::int32_t LineHeight() const { return lineHeight_; }
  const FontFace& Face() const { return *face_; }
  const std::shared_ptr<const FontFace>& SharedFace() const { return face_; }

  // The glyph of a code point (the font's missing-glyph shape when it has none), rasterised on
  // first use. References stay valid until ForgetGlyphsIfLarge lets the cache go.
  const GlyphImage& Glyph(char32_t codePoint);
  // The kerning between two glyphs, in 1/64 pixel.
  std::int32_t Kerning64(std::uint32_t left, std::uint32_t right) const;
  // Empties the glyph cache when it has grown past its bound; call it before a layout, never
  // while glyph references are held.
  void ForgetGlyphsIfLarge();
  std::size_t CachedGlyphs() const { return glyphs_.size(); }

  // The most a glyph's ink, advance or kerning, and a line's ascent, descent or gap may measure,
  // in pixels: far more than any real font's, and what a damaged one is held to.
  std::int32_t GlyphBound() const { return 4 * pixels_ + 16; }

 private:
  GlyphImage Render(char32_t codePoint) const;
  std::int32_t Bounded64(float pixels) const;  // in 1/64 pixel, held to the bound

  std::shared_ptr<const FontFace> face_;
  std::int32_t pixels_;
  float scale_;
  std::int32_t ascent_ = 0, descent_ = 0, lineHeight_ = 1;
  std::unordered_map<char32_t, GlyphImage> glyphs_;
  std::array<const GlyphImage*, 128> ascii_{};
  std::size_t cacheBytes_ = 0;
};

}  // namespace vantor::platform
