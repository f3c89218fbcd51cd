// Font faces and sized fonts on stb_truetype. Its parser trusts the file, so a file reaches it
// only after CheckFontFile has walked everything it reads; and it is handed only glyph numbers
// the font has. Kerning comes from the font's kerning table (the checked one); the rasteriser's
// other kerning source is never read.
#include "platform/text/font_face.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/text/font_file_check.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
// Its checks are for its own development; what they would catch the file checks refuse.
#define STBTT_assert(x) ((void)0)
#include <stb_truetype.h>

#ifndef VANTOR_DEFAULT_FONT
// Used only when the build has not already defined a path of its own.
#define VANTOR_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vantor::platform {

// stb_truetype keeps a pointer to the data in info, so bytes must not be resized or replaced once
// the font is initialised. Faces are handed out as const and shared.
class FontFace {
 public:
  std::string name;
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
  FontFileFacts facts;
};

namespace {

// A glyph cache past this many bytes of coverage is emptied before the next layout.
constexpr std::size_t kMaxCacheBytes = 8u << 20;
// Coverage below this (of 255) would not change a 5-bit field even at full contrast; it is
// dropped, so that a glyph's box is the pixels it changes.
constexpr std::uint8_t kFaintest = 5;

// Weak pointers let a face die with its last user. An expired entry stays in the map until the
// same file name is opened again and overwrites it.
std::map<std::string, std::weak_ptr<const FontFace>>& OpenFaces() {
  static std::map<std::string, std::weak_ptr<const FontFace>> faces;
  return faces;
}

// Finds the length by seeking to the end, and compares it with the limit before allocating.
bool ReadWhole(const std::string& file, std::vector<std::uint8_t>& bytes, std::string& why) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) {
    why = "it cannot be opened";
    return false;
  }
  bool ok = std::fseek(stream, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(stream) : -1;
  ok = ok && length >= 0 && std::fseek(stream, 0, SEEK_SET) == 0;
  if (!ok) {
    why = "it cannot be read";
  } else if (static_cast<unsigned long>(length) > kMaxFontFileBytes) {
    why = "it is larger than 64 MiB";
    ok = false;
  } else {
    bytes.resize(static_cast<std::size_t>(length));
    // A short read counts as a failure. An empty file passes here with no bytes and is refused
    // later by the length test in CheckFontFile.
    ok = std::fread(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    if (!ok) why = "it cannot be read";
  }
  std::fclose(stream);
  return ok;
}

}  // namespace

const char* DefaultFontFile() { return VANTOR_DEFAULT_FONT; }

// The bytes move into the face before initialisation because info will point at them there.
std::shared_ptr<const FontFace> FontFaceFromBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                                  std::string& why) {
  auto face = std::make_shared<FontFace>();
  face->name = name;
  face->bytes = std::move(bytes);
  std::string reason;
  // The check must come first, since stbtt_InitFont follows offsets in the file. An empty reason
  // below means that the check passed and the initialisation failed.
  if (!CheckFontFile(face->bytes.data(), face->bytes.size(), face->facts, reason) ||
      stbtt_InitFont(&face->info, face->bytes.data(), static_cast<int>(face->facts.fontStart)) == 0) {
    why = "the font \"" + name + "\" is refused: " + (reason.empty() ? "its tables cannot be read" : reason);
    return nullptr;
  }
  // Zero marks a table as absent for stb_truetype, which steers its kerning lookup to the kern
  // table, or to none if the check did not approve one.
  face->info.gpos = 0;
  if (!face->facts.kerning) face->info.kern = 0;
  return face;
}

// Faces are shared by the exact file string, so two spellings of one path give two faces. A
// refused file is not remembered and is read again on the next call.
std::shared_ptr<const FontFace> OpenFontFace(const std::string& file, std::string& why) {
  auto& faces = OpenFaces();
  if (auto it = faces.find(file); it != faces.end()) {
    if (auto face = it->second.lock()) return face;
  }
  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (!ReadWhole(file, bytes, reason)) {
    why = "the font \"" + file + "\" is refused: " + reason;
    return nullptr;
  }
  auto face = FontFaceFromBytes(std::move(bytes), file, why);
  if (face != nullptr) faces[file] = face;
  return face;
}

const std::string& FaceName(const FontFace& face) { return face.name; }

// The scale turns font units into pixels: 16 pixels at 2048 units per em gives 1/128. An ascent of
// 1901 units is then 14.85, kept as 15; a descent of -483 becomes 3.77, kept as 4; with no gap the
// line height is 19. face_ must stay declared before scale_, whose initialiser reads it.
SizedFont::SizedFont(std::shared_ptr<const FontFace> face, std::int32_t pixels)
    : face_(std::move(face)), pixels_(pixels), scale_(stbtt_ScaleForMappingEmToPixels(&face_->info, float(pixels))) {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  const float bound = float(GlyphBound());
  ascent_ = static_cast<std::int32_t>(std::clamp(std::ceil(float(ascent) * scale_), -bound, bound));
  descent_ = static_cast<std::int32_t>(std::clamp(std::ceil(float(-descent) * scale_), -bound, bound));
  const auto lineGap = static_cast<std::int32_t>(std::clamp(std::round(float(gap) * scale_), -bound, bound));
  // At least 1, so that successive lines move down even with damaged metrics.
  lineHeight_ = std::max<std::int32_t>(1, ascent_ + descent_ + lineGap);
}

SizedFont::~SizedFont() = default;

// Clamps before scaling, which keeps the conversion to an integer in range. At 16 pixels the bound
// is 80, so results lie within ±5120; 7.5 pixels gives 480.
std::int32_t SizedFont::Bounded64(float pixels) const {
  const float bound = float(GlyphBound());
  return static_cast<std::int32_t>(std::lround(std::clamp(pixels, -bound, bound) * 64.0f));
}

// Looks up the glyph, measures its outline, rasterises it into a working bitmap and trims that to
// the ink. An early return still carries the index and advance, so a blank glyph such as a space
// moves the pen.
GlyphImage SizedFont::Render(char32_t codePoint) const {
  const stbtt_fontinfo& info = face_->info;
  GlyphImage glyph;
  int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
  // The file check does not test the glyph numbers a character map yields, so one past the end is
  // turned into the missing glyph here, before it is used to read metrics.
  if (index < 0 || static_cast<std::uint32_t>(index) >= face_->facts.numGlyphs) index = 0;
  glyph.index = static_cast<std::uint32_t>(index);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  glyph.advance64 = Bounded64(float(advance) * scale_);

  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&info, index, &vertices);
  if (count <= 0 || vertices == nullptr) {
    stbtt_FreeShape(&info, vertices);
    return glyph;
  }
  // The box of the outline itself (control points included), not the one the file states.
  int minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  // A curve stays within the hull of its end and control points, so this box holds the whole
  // outline. Only curve vertices have a control point to include.
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    minX = std::min<int>({minX, v.x, v.type == STBTT_vcurve ? v.cx : v.x});
    maxX = std::max<int>({maxX, v.x, v.type == STBTT_vcurve ? v.cx : v.x});
    minY = std::min<int>({minY, v.y, v.type == STBTT_vcurve ? v.cy : v.y});
    maxY = std::max<int>({maxY, v.y, v.type == STBTT_vcurve ? v.cy : v.y});
  }
  // Font y grows upwards and bitmap y downwards, so maxY gives the top. At scale 1/128, x from 100
  // to 1000 gives 0 to 8 and y from -20 to 1490 gives -12 to 1: a bitmap of 8 by 13.
  const int x0 = static_cast<int>(std::floor(float(minX) * scale_));
  const int x1 = static_cast<int>(std::ceil(float(maxX) * scale_));
  const int y0 = static_cast<int>(std::floor(float(-maxY) * scale_));
  const int y1 = static_cast<int>(std::ceil(float(-minY) * scale_));
  const int width = x1 - x0, height = y1 - y0;
  // A glyph far larger than its em square is damage, not a design; it is left blank.
  const int bound = GlyphBound();
  if (width <= 0 || height <= 0 || width > bound || height > bound) {
    stbtt_FreeShape(&info, vertices);
    return glyph;
  }
  std::vector<std::uint8_t> full(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  stbtt__bitmap bitmap{width, height, width, full.data()};
  // x0 and y0 place the box's corner at the bitmap's origin, and the 1 flips the rows to run top
  // down.
  stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale_, scale_, 0.0f, 0.0f, x0, y0, 1, nullptr);
  stbtt_FreeShape(&info, vertices);

  // Starts as an inverted box; right stays -1 when no pixel is strong enough, which means there is
  // no ink.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t& c = full[static_cast<std::size_t>(y) * width + x];
      if (c < kFaintest) {
        c = 0;
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return glyph;
  glyph.left = x0 + left;
  glyph.top = y0 + top;
  glyph.width = right - left + 1;
  glyph.height = bottom - top + 1;
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
  // Rows are width apart in the working bitmap and glyph.width apart in the result.
  for (int y = 0; y < glyph.height; ++y) {
    const std::uint8_t* from = full.data() + static_cast<std::size_t>(top + y) * width + left;
    std::copy(from, from + glyph.width, glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width);
  }
  return glyph;
}

// Code points below 128 take a direct array lookup after their first use. The array points into
// glyphs_, whose elements keep their addresses when an unordered_map grows.
const GlyphImage& SizedFont::Glyph(char32_t codePoint) {
  if (codePoint < ascii_.size() && ascii_[codePoint] != nullptr) return *ascii_[codePoint];
  auto it = glyphs_.find(codePoint);
  if (it == glyphs_.end()) {
    it = glyphs_.emplace(codePoint, Render(codePoint)).first;
    // The struct's own size is counted too, so blank glyphs also push the cache towards its bound.
    cacheBytes_ += it->second.coverage.size() + sizeof(GlyphImage);
  }
  if (codePoint < ascii_.size()) ascii_[codePoint] = &it->second;
  return it->second;
}

// Takes glyph numbers as found in GlyphImage::index, not code points.
std::int32_t SizedFont::Kerning64(std::uint32_t left, std::uint32_t right) const {
  if (face_->info.kern == 0) return 0;
  const int units = stbtt_GetGlyphKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right));
  return Bounded64(float(units) * scale_);
}

void SizedFont::ForgetGlyphsIfLarge() {
  if (cacheBytes_ <= kMaxCacheBytes) return;
  glyphs_.clear();
  // These pointers lead into glyphs_ and would dangle if they outlived the clear above.
  ascii_.fill(nullptr);
  cacheBytes_ = 0;
}

}  // namespace vantor::platform
