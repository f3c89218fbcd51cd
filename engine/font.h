#pragma once
/// \file
/// Fonts for laid-out text: a TrueType file at a pixel size, measuring and wrapping.

#include <cstdint>
#include <memory>
#include <string>

namespace vantor::platform {
class SizedFont;
}

/// How the lines of a text box stand in the box.
enum class TextAlign {
  Left,    ///< each line starts at the box's left edge
  Centre,  ///< each line is centred in the box (half a pixel left when it cannot be exact)
  Right    ///< each line ends at the box's right edge
};

/// The size of a piece of text as it is drawn, in pixels from the point it is drawn at (the
/// top-left corner of its first line).
struct TextMetrics {
  /// The widest line's advance: where text drawn after it on its line would start. Trailing
  /// spaces count; spaces at which a box wraps a line do not.
  std::int32_t width = 0;
  /// From the top of the first line to the bottom of the last: the lines' heights
  /// (`Font::GetLineHeight`) but for the last, which counts ascent and descent.
  std::int32_t height = 0;
  /// Lines: one more than the line breaks, plus the wraps of a box.
  std::int32_t lines = 0;
  /// Left edge of the pixels the glyphs change, from the draw point (negative when a glyph
  /// reaches left of it).
  std::int32_t inkX = 0;
  /// Top edge of the pixels the glyphs change, from the draw point.
  std::int32_t inkY = 0;
  /// Width of the pixels the glyphs change; 0 (with inkX, inkY and inkHeight) when nothing is drawn.
  std::int32_t inkWidth = 0;
  /// Height of the pixels the glyphs change.
  std::int32_t inkHeight = 0;
};

/// A font at one pixel size, for `WinDX::DrawString` and `WinDX::DrawStringBox`.
///
/// A font is read from a TrueType file (`.ttf`, or an OpenType `.otf` with TrueType outlines;
/// the first font of a `.ttc` collection). Every size made from one file shares its bytes: load
/// it once and make the other sizes with `Resized`, or load the same file again. Glyphs are
/// rasterised, anti-aliased, the first time they are drawn or measured and kept, so a frame of
/// text costs a blend of each glyph's kept pixels. Copies of a font share its glyphs.
///
/// Text is UTF-8; bytes that are not well-formed UTF-8 are shown as U+FFFD, one for each
/// ill-formed part, and nothing is read past the terminating zero. Characters the font lacks
/// show as its missing-glyph shape. A line break is LF (or CR LF); a tab is laid out as a space;
/// other control characters take no room. Pairs of glyphs are kerned from the font's kerning table.
class Font {
 public:
  /// The smallest pixel size a font is made at.
  static constexpr std::int32_t kMinSize = 1;
  /// The largest pixel size a font is made at; larger sizes are refused.
  static constexpr std::int32_t kMaxSize = 512;

  /// An empty font: draws nothing and measures 0 until one is loaded.
  Font();
  /// Lets go of the font's share of its file and glyphs.
  ~Font();
  /// Copies share the file, the size and the glyphs.
  Font(const Font& other);
  /// Shares `other`'s file, size and glyphs.
  Font& operator=(const Font& other);

  /// Reads the TrueType file `fileName` and makes the font at `pixelSize` pixels to the em (the
  /// size a CSS font-size or SDL_ttf's point size at 72 dpi gives), from kMinSize to kMaxSize.
  /// Returns true when loaded. A file that cannot be read, is not a font, is larger than 64 MiB
  /// or is damaged (a table cut short or pointing outside the file, an outline that does not
  /// hold together, a glyph made of itself) is refused, as is a size out of range: false, the
  /// font stays as it was, and `GetError` and the debug log give the reason, naming the file.
  bool Load(const char* fileName, std::int32_t pixelSize);
  /// Makes the font the library's default one (DejaVu Sans, the font of `WinDX::DrawText`; the
  /// browser build carries it in every page) at `pixelSize`. Results as `Load`.
  bool LoadDefault(std::int32_t pixelSize);
  /// A font of the same file at another pixel size, sharing the file's bytes; an empty font
  /// (with `GetError` saying why) when this one is empty or the size is out of range.
  Font Resized(std::int32_t pixelSize) const;
  /// True when a font is loaded.
  bool IsLoaded() const;
  /// The text of the last refusal of `Load`, `LoadDefault` or `Resized`; empty when there was none.
  const char* GetError() const;
  /// The file the font was read from; empty for an empty font.
  const char* GetFileName() const;

  /// The pixel size the font was made at; 0 for an empty font.
  std::int32_t GetSize() const;
  /// Pixels from the top of a line to its baseline.
  std::int32_t GetAscent() const;
  /// Pixels from the baseline to the bottom of a line.
  std::int32_t GetDescent() const;
  /// Pixels from one line's top to the next one's: ascent, descent and the font's line gap.
  std::int32_t GetLineHeight() const;

  /// The size of `text` drawn by `DrawString`: lines broken only at its line breaks.
  TextMetrics Measure(const char* text) const;
  /// The size of `text` drawn by `DrawStringBox` in a box `boxWidth` pixels wide with `align`
  /// (a width of 0 or less wraps nothing and aligns every line left).
  TextMetrics MeasureBox(const char* text, std::int32_t boxWidth, TextAlign align = TextAlign::Left) const;
  /// For a caret: the x, from the draw point, where the pen stands before the character at
  /// `index` (counted in characters, an ill-formed part of the UTF-8 counting as one) on its
  /// line, as `DrawString` draws `text`. An index at or past the end gives the end of the last
  /// line; a negative index gives 0.
  std::int32_t GetCaretX(const char* text, std::int32_t index) const;

 private:
  friend class WinDX;  // draws with the sized font
  std::shared_ptr<vantor::platform::SizedFont> sized_;
  std::string error_;
};
