// Font files: damaged and hostile ones refused with a message naming the file, sizes out of range
// refused, sizes of one file sharing its bytes, and the glyph cache keeping each glyph once.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "engine/font.h"
#include "platform/text/font_face.h"
#include "platform/text/font_file_check.h"
#include "platform/text/text_layout.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace platform = vantor::platform;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file unchanged in binary mode. A file that cannot be opened gives an empty
// vector rather than an error, so the tests check the result before they patch or cut it.
Bytes DefaultBytes() {
  std::ifstream in(platform::DefaultFontFile(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Font files store numbers with the high byte first, so the bytes 0x01 0x02 read as 0x0102 on any
// machine. Nothing checks the range: `at + 1` must lie inside the vector.
std::uint32_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
// Keeps only the low 16 bits of the value and writes the high byte first, so that U16 reads the
// same number back.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// The directory entry of a table of the font (its offset into the file).
std::size_t EntryOf(const Bytes& b, const char* tag) {
  // The table count is at byte 4. The entries follow the 12-byte header at 16 bytes each, so entry
  // 2 starts at 12 + 16 * 2 = 44. Within an entry the tag comes first, the table's offset is at +8
  // and its length at +12.
  for (std::uint32_t i = 0; i < U16(b, 4); ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(entry))) return entry;
  }
  // ADD_FAILURE marks the test as failed but does not stop it, so the callers carry on with entry
  // 0.
  ADD_FAILURE() << "no table " << tag;
  return 0;
}
std::size_t TableOf(const Bytes& b, const char* tag) { return U32(b, EntryOf(b, tag) + 8); }

// The offset in the file of glyph `index`'s outline.
std::size_t GlyphAt(const Bytes& b, std::uint32_t index) {
  // `index` may equal the glyph count, because loca holds one entry more than there are glyphs;
  // the extra one marks the end of the last outline.
  const std::size_t loca = TableOf(b, "loca"), glyf = TableOf(b, "glyf");
  const bool longOffsets = U16(b, TableOf(b, "head") + 50) == 1;
  // The short form stores half of each offset, so a stored 0x0100 means byte 512 of glyf. The long
  // form stores the offset itself.
  return glyf + (longOffsets ? U32(b, loca + 4 * index) : 2 * U16(b, loca + 2 * index));
}
// The first glyph with the given kind of outline: simple (contours > 0) or composite (< 0).
std::uint32_t FirstGlyph(const Bytes& b, bool composite) {
  const std::uint32_t count = U16(b, TableOf(b, "maxp") + 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Equal neighbouring offsets mean a glyph without an outline, such as a space. Reading a
    // contour count there would read the header of a later glyph.
    if (GlyphAt(b, i + 1) == GlyphAt(b, i)) continue;
    const auto contours = static_cast<std::int16_t>(U16(b, GlyphAt(b, i)));
    // The count is signed: 0xFFFF reads as -1 and marks a composite. A simple glyph must have at
    // least two contours here, since the contours.ttf case puts the end of the first after that of
    // the second.
    if (composite ? contours < 0 : contours > 1) return i;
  }
  ADD_FAILURE() << "no such glyph";
  return 0;
}

class FontFile : public vantor::test::SimTest {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (Dir() / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller loads the file by the returned path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(FontFile, DamagedFilesAreRefusedNamingTheFileAndTheFault) {
  // Opened before any load, because every case below looks for its refusal in the log.
  DebugLog.Open("debug.txt");
  const Bytes good = DefaultBytes();
  // Stops the test if the font was not read; the damage functions index into the bytes without
  // checking the range.
  ASSERT_GT(good.size(), 100000u);
  struct Damage {
    const char* name;
    const char* reason;
    std::function<void(Bytes&)> damage;
  };
  // Each case breaks one thing and names a fragment of the message expected for it. Cutting to 40
  // bytes, for example, leaves the 12-byte header, one whole 16-byte entry and 12 bytes of the
  // next. An offset of 0xFFFFFF00 is so near the top of 32 bits that adding a length of 256 or
  // more would wrap round to a small number.
  const Damage cases[] = {
      {"empty.ttf", "too short", [](Bytes& b) { b.clear(); }},
      {"text.ttf", "not a TrueType font", [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}); }},
      {"compact.otf", "compact font format", [](Bytes& b) { b[0] = 'O', b[1] = 'T', b[2] = 'T', b[3] = 'O'; }},
      {"cut_directory.ttf", "table directory", [](Bytes& b) { b.resize(40); }},
      {"cut_half.ttf", "outside the file", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"table_far.ttf", "outside the file", [](Bytes& b) { Put32(b, EntryOf(b, "glyf") + 8, 0xFFFFFF00u); }},
      {"no_cmap.ttf", "needs is missing", [](Bytes& b) { b[EntryOf(b, "cmap")] = 'x'; }},
      {"units.ttf", "units per em", [](Bytes& b) { Put16(b, TableOf(b, "head") + 18, 0); }},
      {"loca_format.ttf", "unknown format", [](Bytes& b) { Put16(b, TableOf(b, "head") + 50, 7); }},
      {"metrics.ttf", "horizontal metrics", [](Bytes& b) { Put16(b, TableOf(b, "hhea") + 34, 0); }},
      {"glyph_count.ttf", "horizontal metrics", [](Bytes& b) { Put16(b, TableOf(b, "maxp") + 4, 0xFFFF); }},
      {"loca_cut.ttf", "glyph locations are cut short", [](Bytes& b) { Put32(b, EntryOf(b, "loca") + 12, 100); }},
      {"loca_order.ttf", "out of order",
       [](Bytes& b) {
         const std::size_t loca = TableOf(b, "loca");
         const bool longOffsets = U16(b, TableOf(b, "head") + 50) == 1;
         if (longOffsets) Put32(b, loca + 4 * 10, 0xFFFFFFu); else Put16(b, loca + 2 * 10, 0xFFFF);
       }},
      {"cmap_cut.ttf", "character map",
       [](Bytes& b) {
         // The character map the rasteriser reads (the last Unicode one) made to claim more
         // than it holds.
         const std::size_t cmap = TableOf(b, "cmap");
         std::size_t sub = 0;
         // Each record is 8 bytes: platform, encoding, then a 32-bit offset counted from the start
         // of cmap. A later match overwrites `sub`, so the last suitable record wins.
         for (std::uint32_t i = 0; i < U16(b, cmap + 2); ++i) {
           const std::size_t record = cmap + 4 + 8 * i;
           const std::uint32_t platformId = U16(b, record), encoding = U16(b, record + 2);
           if (platformId == 0 || (platformId == 3 && (encoding == 1 || encoding == 10))) sub = cmap + U32(b, record + 4);
         }
         if (U16(b, sub) == 12) Put32(b, sub + 12, 0x7FFFFFFF); else Put16(b, sub + 8, 0x4000);
       }},
      {"contours.ttf", "out of order",
       [](Bytes& b) {
         // A glyph header takes 10 bytes, the contour count and four bounds, so +10 is the last
         // point number of the first contour.
         const std::size_t g = GlyphAt(b, FirstGlyph(b, false));
         Put16(b, g + 10, 0xFFFF);  // the first contour ends after the second
       }},
      {"self_made.ttf", "contains itself",
       [](Bytes& b) {
         const std::uint32_t index = FirstGlyph(b, true);
         // In a composite the first part's flags are at +10 and its glyph number at +12.
         Put16(b, GlyphAt(b, index) + 12, index);  // its first part is itself
       }},
      {"part_missing.ttf", "does not have",
       [](Bytes& b) { Put16(b, GlyphAt(b, FirstGlyph(b, true)) + 12, 0xFFFE); }},
      {"kern_cut.ttf", "kerning table",
       [](Bytes& b) { Put16(b, TableOf(b, "kern") + 10, 0xFFFF); }},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that damage does not add up from one to the next.
    Bytes bytes = good;
    c.damage(bytes);
    const std::string path = Write(c.name, bytes);
    Font font;
    // Loads a good font at 12 first. The damaged file is then asked for at 20, so a refused load
    // that had changed the size or the file name would show below.
    ASSERT_TRUE(font.LoadDefault(12));
    EXPECT_FALSE(font.Load(path.c_str(), 20));
    const std::string error = font.GetError();
    EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(DebugText().find("Font::Load: " + error + ".\n"), std::string::npos) << "logged";
    EXPECT_TRUE(font.IsLoaded()) << "a refused file leaves the font as it was";
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_STREQ(font.GetFileName(), platform::DefaultFontFile());
  }
}

TEST_F(FontFile, AMissingFileAndSizesOutOfRangeAreRefused) {
  Font font;
  const std::string missing = (Dir() / "nowhere.ttf").string();
  EXPECT_FALSE(font.Load(missing.c_str(), 12));
  EXPECT_NE(std::string(font.GetError()).find("\"" + missing + "\" is refused: it cannot be opened"), std::string::npos);
  EXPECT_FALSE(font.IsLoaded());
  EXPECT_FALSE(font.Load(nullptr, 12));
  // 0 and kMaxSize + 1 lie just outside the range, the other two well outside it.
  for (const int size : {0, -4, Font::kMaxSize + 1, 100000}) {
    EXPECT_FALSE(font.LoadDefault(size)) << size;
    EXPECT_NE(std::string(font.GetError()).find("outside 1 to 512"), std::string::npos) << font.GetError();
  }
  for (const int size : {Font::kMinSize, Font::kMaxSize}) {
    EXPECT_TRUE(font.LoadDefault(size)) << size;
    // The same font has just refused four sizes, so an empty message also shows that a successful
    // load clears the old one.
    EXPECT_STREQ(font.GetError(), "");
    EXPECT_GT(font.Measure("W").inkWidth, 0) << size;
  }
  // Resized reports failure through its result: an unloaded font comes back for a size out of
  // range and for a source that was never loaded.
  EXPECT_FALSE(font.Resized(0).IsLoaded());
  EXPECT_FALSE(Font().Resized(12).IsLoaded());
}

TEST_F(FontFile, SizesOfOneFileShareItsBytes) {
  std::string why;
  const auto first = platform::OpenFontFace(platform::DefaultFontFile(), why);
  // `first` is still held here, which is what keeps the file in use for the second call to find.
  const auto again = platform::OpenFontFace(platform::DefaultFontFile(), why);
  ASSERT_NE(first, nullptr) << why;
  EXPECT_EQ(first, again) << "the file is read once while it is in use";
  Font small;
  ASSERT_TRUE(small.LoadDefault(10));
  const Font large = small.Resized(40);
  ASSERT_TRUE(large.IsLoaded());
  EXPECT_STREQ(large.GetFileName(), small.GetFileName());
  EXPECT_EQ(large.GetSize(), 40);
  // The size grows fourfold, from 10 to 40. Asking only for more than three times leaves room for
  // rounding at the small size.
  EXPECT_GT(large.GetLineHeight(), 3 * small.GetLineHeight());
  EXPECT_GT(large.Measure("Size").width, 3 * small.Measure("Size").width);
  EXPECT_EQ(small.GetLineHeight(), small.GetAscent() + small.GetDescent());  // the font has no line gap
}

TEST_F(FontFile, EachGlyphIsRasterisedOnceAndKept) {
  std::string why;
  platform::SizedFont font(platform::OpenFontFace(platform::DefaultFontFile(), why), 24);
  platform::TextLayout layout;
  platform::LayOutText(font, "banana bread", 0, platform::LineAlignment::left, layout);
  // The space has no ink but still counts as a kept glyph.
  const std::size_t kept = font.CachedGlyphs();
  EXPECT_EQ(kept, 7u) << "b a n space r e d";
  const platform::GlyphImage* first = layout.glyphs.front().glyph;
  // Reuses one layout. The 11 glyphs expected below, 12 characters less the space, also show that
  // each call replaces the earlier result: four appended layouts would hold 44.
  for (int frame = 0; frame < 3; ++frame) platform::LayOutText(font, "banana bread", 0, platform::LineAlignment::left, layout);
  EXPECT_EQ(font.CachedGlyphs(), kept);
  EXPECT_EQ(layout.glyphs.front().glyph, first) << "the kept glyph is drawn again";
  EXPECT_EQ(layout.glyphs.size(), 11u) << "a blit for each glyph with ink";
}

// The checks hold against every file cut short at any length: none gets past them to the
// rasteriser (whose reads AddressSanitizer watches in the asan build).
TEST_F(FontFile, EveryCutOfTheFileIsRefused) {
  const Bytes good = DefaultBytes();
  platform::FontFileFacts facts;
  std::string why;
  // The uncut file must pass first, or the refusals below would prove nothing about the cuts.
  ASSERT_TRUE(platform::CheckFontFile(good.data(), good.size(), facts, why)) << why;
  // Samples the lengths 0, 997, 1994 and so on. The step is odd, so cuts fall on odd and even
  // bytes alike, and the full length is never among them.
  for (std::size_t length = 0; length < good.size(); length += 997) {
    // Copies the cut into a vector of its own, so a read past the end leaves the allocation and
    // AddressSanitizer can report it. With `good` and a shorter length, such a read would still
    // land on valid memory.
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(platform::CheckFontFile(cut.data(), cut.size(), facts, why)) << length;
  }
}

}  // namespace
