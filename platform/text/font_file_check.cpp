// The font file checks. Each one follows a read the rasteriser makes (which table it looks up,
// which character map it picks, how it walks an outline) and makes sure that read stays inside
// the file; sums are taken in 64 bits so no offset can wrap around.
#include "platform/text/font_file_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vantor::platform {
namespace {

// A glyph whose outline, components included, has more points than this is refused: real fonts
// stay far below it, and it bounds the work and memory one glyph can ask for.
constexpr std::uint64_t kMaxGlyphPoints = 1u << 16;
// The glyph being checked is at depth 0, so parts may nest 16 levels below it. This also bounds
// the recursion of CheckGlyph.
constexpr int kMaxComponentDepth = 16;
// Outline coordinates are kept in 16 bits; a part placed further out is refused (with a margin
// for the rasteriser's single-precision arithmetic).
constexpr double kMaxExtent = 32000;

// The offset counts from the start of the file, not of the font. CheckFontFile has tested that the
// range lies in the file before a Table is used.
struct Table {
  std::uint64_t offset = 0, length = 0;
  bool found = false;
};

// Big-endian reads. U8, U16, S16 and U32 do not test the position, so the caller must first have
// shown that the bytes are there.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Subtracting instead of adding keeps a huge length from wrapping. In a file of 100 bytes,
  // offset 90 with length 20 fails because 20 exceeds the 10 left.
  bool Has(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
  std::uint32_t U16(std::uint64_t at) const { return static_cast<std::uint32_t>(data_[at] << 8 | data_[at + 1]); }
  // The narrowing cast restores the sign: 0xFFFF reads as -1.
  std::int32_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::uint64_t at) const { return U16(at) << 16 | U16(at + 2); }
  std::uint8_t U8(std::uint64_t at) const { return data_[at]; }
  std::size_t Size() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// The first table with the tag, as the rasteriser's lookup finds it.
Table FindTable(const Reader& r, std::uint32_t fontStart, const char* tag) {
  const std::uint32_t count = r.U16(fontStart + 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Directory entries are 16 bytes each and follow a 12-byte header: tag, checksum, offset,
    // length.
    const std::uint64_t entry = fontStart + 12 + 16ull * i;
    if (r.U32(entry) == (std::uint32_t(std::uint8_t(tag[0])) << 24 | std::uint32_t(std::uint8_t(tag[1])) << 16 |
                         std::uint32_t(std::uint8_t(tag[2])) << 8 | std::uint8_t(tag[3]))) {
      return {r.U32(entry + 8), r.U32(entry + 12), true};
    }
  }
  return {};
}

// Returns false so that a check can set its reason and refuse in one statement.
bool Fail(std::string& why, const char* text) {
  why = text;
  return false;
}

// The subtable of the character map the rasteriser uses: the last Unicode one it understands.
bool CheckCharacterMap(const Reader& r, const Table& cmap, std::string& why) {
  if (cmap.length < 4) return Fail(why, "its character map is cut short");
  const std::uint64_t end = cmap.offset + cmap.length;
  const std::uint32_t records = r.U16(cmap.offset + 2);
  if (4 + 8ull * records > cmap.length) return Fail(why, "its character map is cut short");
  std::uint64_t sub = 0;
  for (std::uint32_t i = 0; i < records; ++i) {
    const std::uint64_t record = cmap.offset + 4 + 8ull * i;
    const std::uint32_t platform = r.U16(record), encoding = r.U16(record + 2);
    // A later match overwrites an earlier one. Platform 0 is Unicode with any encoding; platform 3
    // counts with encoding 1 or 10. Zero can stand for "none found" because CheckFontFile has
    // refused a map at offset 0.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) sub = cmap.offset + r.U32(record + 4);
  }
  if (sub == 0) return Fail(why, "it has no Unicode character map");
  if (sub + 4 > end) return Fail(why, "its character map points outside itself");
  const std::uint32_t format = r.U16(sub);
  switch (format) {
    case 0: {
      const std::uint64_t length = r.U16(sub + 2);
      // One byte per character follows a 6-byte header that the length includes, so a smaller
      // stated length is still held to the header.
      if (sub + (length < 6 ? 6 : length) > end) return Fail(why, "its character map is cut short");
      return true;
    }
    case 6: {
      // A 10-byte header, its last field the number of entries, then two bytes for each entry.
      if (sub + 10 > end || sub + 10 + 2ull * r.U16(sub + 8) > end) return Fail(why, "its character map is cut short");
      return true;
    }
    case 4: {
      if (sub + 14 > end) return Fail(why, "its character map is cut short");
      // The file stores twice the number of ranges.
      const std::uint32_t doubled = r.U16(sub + 6), segments = doubled >> 1;
      if (segments == 0 || (doubled & 1) != 0) return Fail(why, "its character map has no ranges");
      // Four arrays of two bytes per range, plus 14 bytes of header and 2 of padding after the
      // first array.
      if (sub + 16 + 8ull * segments > end) return Fail(why, "its character map is cut short");
      // The lookup is a binary search steered by these three values; only the consistent ones
      // keep it inside the range arrays.
      std::uint32_t range = 1, selector = 0;
      // Finds the largest power of two not above the number of ranges. Five ranges give range 4,
      // selector 2 and a remainder of 1, which the file must state as 8, 2 and 2.
      while (range * 2 <= segments) {
        range *= 2;
        ++selector;
      }
      if ((r.U16(sub + 8) >> 1) != range || r.U16(sub + 10) != selector || (r.U16(sub + 12) >> 1) != segments - range) {
        return Fail(why, "its character map's search values do not fit its ranges");
      }
      const std::uint64_t ends = sub + 14, starts = sub + 16 + 2ull * segments, offsets = sub + 16 + 6ull * segments;
      for (std::uint32_t i = 0; i < segments; ++i) {
        const std::uint32_t first = r.U16(starts + 2ull * i), last = r.U16(ends + 2ull * i);
        const std::uint32_t offset = r.U16(offsets + 2ull * i);
        // With offset 0 the glyph number comes from the delta alone, so nothing further is read; a
        // reversed range matches no character.
        if (offset == 0 || first > last) continue;
        // The offset counts from its own position in the array. For characters 65 to 90 and offset
        // 8, the last read ends 8 + 50 + 2 = 60 bytes after that position.
        if (offsets + 2ull * i + offset + 2ull * (last - first) + 2 > end) {
          return Fail(why, "its character map points outside itself");
        }
      }
      return true;
    }
    case 12:
    case 13: {
      // A 16-byte header ending in the group count, then 12 bytes for each group.
      if (sub + 16 > end || sub + 16 + 12ull * r.U32(sub + 12) > end) return Fail(why, "its character map is cut short");
      return true;
    }
    default:
      return Fail(why, "its Unicode character map is of a kind not read");
  }
}

// The state shared by the recursive walk. Each glyph's result is kept, so a part used by many
// composites is walked once. It holds the reader by reference and must not outlive it.
struct Glyphs {
  const Reader& r;
  std::uint64_t glyf;
  std::vector<std::uint64_t> starts;  // numGlyphs + 1 offsets into glyf
  std::vector<std::uint64_t> points;  // outline points with components, once known
  std::vector<double> extent;         // largest coordinate, either sign, once known
  std::vector<std::uint8_t> state;    // 0 unseen, 1 being walked, 2 done
  std::uint32_t count;
};

// Walks the outline in file order: contour ends, instructions, flags, x values, y values. The
// caller passes a positive contour count and has made sure of the 10-byte header.
bool CheckSimpleGlyph(const Reader& r, std::uint64_t at, std::uint64_t end, std::int32_t contours, std::uint64_t& pointCount,
                      double& extent, std::string& why) {
  const std::uint64_t endPoints = at + 10;
  // The extra 2 bytes are the length of the instructions that follow the contour ends.
  if (endPoints + 2ull * contours + 2 > end) return Fail(why, "a glyph outline is cut short");
  std::uint32_t last = 0;
  for (std::int32_t i = 0; i < contours; ++i) {
    const std::uint32_t point = r.U16(endPoints + 2ull * i);
    // Strictly rising ends make the last one the highest, so it gives the point count below. The
    // first is exempt because it may be point 0.
    if (i > 0 && point <= last) return Fail(why, "a glyph's contours are out of order");
    last = point;
  }
  const std::uint32_t n = last + 1;
  // Skips the instructions. This may land past the end, which the first flag read then catches.
  std::uint64_t p = endPoints + 2ull * contours + 2 + r.U16(endPoints + 2ull * contours);
  std::vector<std::uint8_t> flags(n);
  std::uint8_t flag = 0, repeat = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (repeat == 0) {
      if (p >= end) return Fail(why, "a glyph outline is cut short");
      flag = r.U8(p++);
      // Bit 8 says a repeat count follows: a flag with count 3 covers four points in all. Repeated
      // points use no more bytes.
      if ((flag & 8) != 0) {
        if (p >= end) return Fail(why, "a glyph outline is cut short");
        repeat = r.U8(p++);
      }
    } else {
      --repeat;
    }
    flags[i] = flag;
  }
  // The coordinates, as the rasteriser adds them up (each kept to 16 bits), for the outline's extent.
  extent = 0;
  // First pass x, second pass y. Shifting by 3 turns bit 2 into 16 and bit 4 into 32, the
  // companion bit of each axis.
  for (const std::uint8_t shortBit : {std::uint8_t{2}, std::uint8_t{4}}) {
    const std::uint8_t sameBit = static_cast<std::uint8_t>(shortBit << 3);
    std::int32_t value = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      // A short step is one unsigned byte, with the companion bit set for plus. Without the short
      // bit, a set companion bit means the value is unchanged and takes no bytes; a clear one
      // means a signed 16-bit step.
      if ((flags[i] & shortBit) != 0) {
        if (p + 1 > end) return Fail(why, "a glyph outline is cut short");
        const std::int32_t delta = r.U8(p);
        value += (flags[i] & sameBit) != 0 ? delta : -delta;
        p += 1;
      } else if ((flags[i] & sameBit) == 0) {
        if (p + 2 > end) return Fail(why, "a glyph outline is cut short");
        value += r.S16(p);
        p += 2;
      }
      // Wraps as 16-bit storage does: 32767 plus 1 becomes -32768, and the extent then counts
      // 32768.
      value = static_cast<std::int16_t>(value);
      extent = std::max<double>(extent, value < 0 ? -value : value);
    }
  }
  if (p > end) return Fail(why, "a glyph outline is cut short");
  // A contour that starts off the curve takes its start from the point after it; the last
  // contour must have one.
  const std::uint32_t lastStart = contours > 1 ? r.U16(endPoints + 2ull * (contours - 2)) + 1 : 0;
  if (lastStart == n - 1 && (flags[lastStart] & 1) == 0) return Fail(why, "a glyph has a contour of one control point");
  // Adds two vertices per contour, matching the room stb_truetype reserves for closing contours: 4
  // points in one contour count as 6.
  pointCount = n + 2ull * contours;
  return true;
}

// Declared ahead because composites and their parts check each other recursively.
bool CheckGlyph(Glyphs& g, std::uint32_t index, int depth, std::string& why);

// Reads the part records one after another, checks each named glyph through CheckGlyph, and adds
// up the points and the reach of the whole. A round consumes at least 6 bytes, so the loop ends
// even if the "more" flag stays set.
bool CheckCompositeGlyph(Glyphs& g, std::uint64_t at, std::uint64_t end, int depth, std::uint64_t& pointCount,
                         double& extent, std::string& why) {
  std::uint64_t p = at + 10;
  pointCount = 0;
  extent = 0;
  for (bool more = true; more;) {
    if (p + 4 > end) return Fail(why, "a composite glyph is cut short");
    const std::uint32_t flags = g.r.U16(p), component = g.r.U16(p + 2);
    p += 4;
    if ((flags & 2) == 0) return Fail(why, "a composite glyph places a part by its points, which is not read");
    // Bit 1 selects 16-bit offsets over 8-bit ones. The scale bits are tried in order and the
    // first one set decides. Flags 0x2B, for example, mean 4 offset bytes, 2 scale bytes and
    // another part to follow.
    const std::uint64_t argBytes = (flags & 1) != 0 ? 4 : 2;
    const std::uint64_t scaleBytes = (flags & 8) != 0 ? 2 : (flags & 64) != 0 ? 4 : (flags & 128) != 0 ? 8 : 0;
    if (p + argBytes + scaleBytes > end) return Fail(why, "a composite glyph is cut short");
    double dx = 0, dy = 0;
    if (argBytes == 4) {
      dx = g.r.S16(p), dy = g.r.S16(p + 2);
    } else {
      dx = static_cast<std::int8_t>(g.r.U8(p)), dy = static_cast<std::int8_t>(g.r.U8(p + 1));
    }
    p += argBytes;
    // The part's matrix, entries in 2.14 fixed point.
    const auto entry = [&](std::uint64_t k) { return g.r.S16(p + 2 * k) / 16384.0; };
    double a = 1, b = 0, c = 0, d = 1;
    if (scaleBytes == 2) {
      a = d = entry(0);
    } else if (scaleBytes == 4) {
      a = entry(0), d = entry(1);
    } else if (scaleBytes == 8) {
      a = entry(0), b = entry(1), c = entry(2), d = entry(3);
    }
    p += scaleBytes;
    // Must precede the call below, which uses the number as an index into the vectors.
    if (component >= g.count) return Fail(why, "a composite glyph names a glyph it does not have");
    if (!CheckGlyph(g, component, depth + 1, why)) return false;
    // A part's count already includes its own parts. Testing the running sum stops nested
    // composites that multiply their points at every level.
    pointCount += g.points[component];
    if (pointCount > kMaxGlyphPoints) return Fail(why, "a glyph has too many points");
    // Where the part's points land, scaled as the rasteriser scales them: each must still fit
    // the 16 bits it is kept in.
    const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d), e = g.extent[component];
    extent = std::max({extent, m * ((std::fabs(a) + std::fabs(c)) * e + std::fabs(dx)),
                       n * ((std::fabs(b) + std::fabs(d)) * e + std::fabs(dy))});
    if (extent > kMaxExtent) return Fail(why, "a composite glyph places a part outside the coordinate range");
    more = (flags & 32) != 0;
  }
  return true;
}

// A depth-first walk that fills points and extent before marking the glyph done, so a composite
// can read them as soon as this returns true. A failure leaves the marks as they are, because it
// refuses the whole file.
bool CheckGlyph(Glyphs& g, std::uint32_t index, int depth, std::string& why) {
  if (g.state[index] == 2) return true;
  // Meeting a glyph still being walked means that the chain of parts has come back to it.
  if (g.state[index] == 1 || depth > kMaxComponentDepth) return Fail(why, "a composite glyph contains itself");
  g.state[index] = 1;
  const std::uint64_t at = g.glyf + g.starts[index], end = g.glyf + g.starts[index + 1];
  std::uint64_t points = 0;
  double extent = 0;
  // Equal offsets mean a glyph without an outline, such as a space. That is valid and keeps zero
  // points and extent, as does a header with zero contours.
  if (end > at) {
    if (end - at < 10) return Fail(why, "a glyph outline is cut short");
    const std::int32_t contours = g.r.S16(at);
    if (contours > 0 && !CheckSimpleGlyph(g.r, at, end, contours, points, extent, why)) return false;
    if (contours < 0 && !CheckCompositeGlyph(g, at, end, depth, points, extent, why)) return false;
    if (points > kMaxGlyphPoints) return Fail(why, "a glyph has too many points");
  }
  g.points[index] = points;
  g.extent[index] = extent;
  g.state[index] = 2;
  return true;
}

// Reads all glyph locations first, then walks each glyph. CheckGlyph relies on the order and end
// tests here and does not compare its range with the table again.
bool CheckOutlines(const Reader& r, const Table& loca, const Table& glyf, std::uint32_t locaFormat, std::uint32_t count,
                   std::string& why) {
  // The short format stores half the offset in 2 bytes, so a stored 50 means byte 100; the long
  // one stores it whole in 4.
  const std::uint64_t entry = locaFormat == 0 ? 2 : 4;
  if (loca.length < entry * (count + 1ull)) return Fail(why, "its glyph locations are cut short");
  Glyphs g{r, glyf.offset, std::vector<std::uint64_t>(count + 1ull), std::vector<std::uint64_t>(count, 0),
           std::vector<double>(count, 0), std::vector<std::uint8_t>(count, 0), count};
  for (std::uint32_t i = 0; i <= count; ++i) {
    g.starts[i] = locaFormat == 0 ? 2ull * r.U16(loca.offset + 2ull * i) : r.U32(loca.offset + 4ull * i);
    // Rising offsets keep each glyph's end at or after its start, and let the one test of the last
    // offset below cover them all.
    if (i > 0 && g.starts[i] < g.starts[i - 1]) return Fail(why, "its glyph locations are out of order");
  }
  if (g.starts[count] > glyf.length) return Fail(why, "its glyph locations point past the outlines");
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!CheckGlyph(g, i, 0, why)) return false;
  }
  return true;
}

// Needs four readable bytes at the position; the caller sees to that.
bool Tag(const Reader& r, std::uint64_t at, const char* tag) {
  return r.U8(at) == std::uint8_t(tag[0]) && r.U8(at + 1) == std::uint8_t(tag[1]) && r.U8(at + 2) == std::uint8_t(tag[2]) &&
         r.U8(at + 3) == std::uint8_t(tag[3]);
}

}  // namespace

// Goes from the outside in: file header, table directory, header tables, then the contents that
// those describe. Each step relies on the bounds proved before it, so the order matters. The facts
// are cleared first and filled only on success.
bool CheckFontFile(const std::uint8_t* data, std::size_t size, FontFileFacts& facts, std::string& why) {
  facts = {};
  if (data == nullptr || size < 12) return Fail(why, "it is too short to be a font");
  if (size > kMaxFontFileBytes) return Fail(why, "it is larger than 64 MiB");
  const Reader r(data, size);
  std::uint32_t start = 0;
  // In a collection the first font is used; its offset follows the font count. Table offsets still
  // count from the start of the file.
  if (Tag(r, 0, "ttcf")) {
    if (!r.Has(0, 16) || r.U32(8) == 0) return Fail(why, "its collection header is cut short");
    start = r.U32(12);
  }
  if (!r.Has(start, 12)) return Fail(why, "its table directory is cut short");
  if (Tag(r, start, "OTTO")) return Fail(why, "its outlines are in the compact font format, which is not read");
  if (r.U32(start) != 0x00010000u && !Tag(r, start, "true")) return Fail(why, "it is not a TrueType font");
  const std::uint32_t tables = r.U16(start + 4);
  if (!r.Has(start + 12ull, 16ull * tables)) return Fail(why, "its table directory is cut short");
  // Covers all tables, including those not used here, so the later checks need only compare
  // positions with a table's own length.
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::uint64_t entry = start + 12 + 16ull * i;
    if (!r.Has(r.U32(entry + 8), r.U32(entry + 12))) return Fail(why, "a table lies outside the file");
  }
  const Table cmap = FindTable(r, start, "cmap"), head = FindTable(r, start, "head"), hhea = FindTable(r, start, "hhea"),
              hmtx = FindTable(r, start, "hmtx"), maxp = FindTable(r, start, "maxp"), loca = FindTable(r, start, "loca"),
              glyf = FindTable(r, start, "glyf"), kern = FindTable(r, start, "kern");
  if (!cmap.found || !head.found || !hhea.found || !hmtx.found || !maxp.found) {
    return Fail(why, "a table every font needs is missing");
  }
  if (!glyf.found || !loca.found) return Fail(why, "it has no TrueType outlines");
  // Each minimum reaches the end of the last field read below: head to 50 + 2, which its full 54
  // bytes cover, hhea to 34 + 2, and maxp to 4 + 2.
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return Fail(why, "a header table is cut short");
  // A real table's offset is never 0 (the directory is there); the rasteriser takes 0 for absent.
  if (cmap.offset == 0 || head.offset == 0 || hhea.offset == 0 || hmtx.offset == 0 || loca.offset == 0 ||
      glyf.offset == 0 || (kern.found && kern.offset == 0)) {
    return Fail(why, "a table overlaps the table directory");
  }
  const std::uint32_t unitsPerEm = r.U16(head.offset + 18), locaFormat = r.U16(head.offset + 50);
  if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail(why, "its units per em are out of range");
  if (locaFormat > 1) return Fail(why, "its glyph locations are of an unknown format");
  const std::uint32_t count = r.U16(maxp.offset + 4), metrics = r.U16(hhea.offset + 34);
  if (count == 0) return Fail(why, "it has no glyphs");
  // The first glyphs have 4 bytes each, advance and bearing; the rest have a 2-byte bearing and
  // share the last advance. With 100 glyphs and 3 full entries the table needs 12 + 194 = 206
  // bytes.
  if (metrics == 0 || metrics > count || hmtx.length < 4ull * metrics + 2ull * (count - metrics)) {
    return Fail(why, "its horizontal metrics do not cover its glyphs");
  }
  if (!CheckCharacterMap(r, cmap, why)) return false;
  if (!CheckOutlines(r, loca, glyf, locaFormat, count, why)) return false;
  bool kerning = false;
  if (kern.found) {
    if (kern.length < 12) return Fail(why, "its kerning table is cut short");
    // Looks at the first subtable only, and accepts it if it is plain horizontal kerning in pair
    // format. Another kind does not refuse the font; it leaves kerning off, and FontFaceFromBytes
    // then hides the table.
    if (r.U16(kern.offset + 2) >= 1 && r.U16(kern.offset + 8) == 1) {
      // 18 bytes of headers, then 6 for each pair: 10 pairs need 78 bytes.
      if (18 + 6ull * r.U16(kern.offset + 10) > kern.length) return Fail(why, "its kerning table is cut short");
      kerning = true;
    }
  }
  facts.fontStart = start;
  facts.numGlyphs = count;
  facts.unitsPerEm = unitsPerEm;
  facts.kerning = kerning;
  return true;
}

}  // namespace vantor::platform
