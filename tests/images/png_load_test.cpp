// Loading PNG files: every colour type and depth ImageMagick writes loads to exactly the pixels
// and alpha that ImageMagick itself decodes from the same file, as LoadTiff would give the same
// picture; damaged and hostile files are refused with a message, and leave the image alone.
// The files are made at test time by `convert` (from the packages tools/install-deps.sh installs).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/png_internal.h"
#include "tests/support/sim_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The command is put between single quotes for an inner shell, so it must contain none itself;
// double quotes and escaped parentheses pass through. A command still running after 60 seconds is
// stopped, and killed 5 seconds later if that does not end it. Both output files are overwritten
// by each call.
int RunTool(const std::string& command) {
  const std::string line = "timeout -k 5 60 sh -c '" + command + "' >stdout.txt 2>stderr.txt";
  const int status = std::system(line.c_str());
  // A shell that did not exit normally has no exit code; -1 stands for that, so a caller expecting
  // 0 fails either way.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty vector, not an error, so callers check the size or
// compare the contents.
Bytes ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The CRC that PNG chunks carry, worked out bit by bit here so that edited files do not depend on
// the code under test for their checksums.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t Be32(const Bytes& b, std::size_t at) {
  // Each byte is widened before its shift: a uint8_t would become a signed int, and 0x80 << 24
  // does not fit one. Bytes 0, 0, 1, 2 give 258. The caller ensures that four bytes exist at `at`.
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void PutBe32(Bytes& b, std::size_t at, std::uint32_t v) {
  // The shifts are 24, 16, 8 and 0, so the most significant byte comes first, matching Be32.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The chunks of a PNG file: where each starts (its length field) and its type.
struct Chunk {
  std::size_t at;
  std::string type;
  // Counts the data only. The whole chunk takes 12 bytes more: length, type and CRC, 4 each.
  std::uint32_t length;
};
std::vector<Chunk> ChunksOf(const Bytes& file) {
  std::vector<Chunk> out;
  // The first chunk follows the 8-byte signature, and 12 bytes is the smallest chunk there can be.
  // The length is not compared with what is left of the file, so a chunk claiming too much is
  // still listed, and then ends the walk.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = Be32(file, at);
    out.push_back({at, std::string(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                   file.begin() + static_cast<std::ptrdiff_t>(at) + 8),
                   length});
    at += 12 + static_cast<std::size_t>(length);
  }
  return out;
}

// Recomputes the CRC of the chunk starting at `at`, so that an edit of its data is not caught
// by the CRC but by what comes after.
void FixCrc(Bytes& file, std::size_t at) {
  const std::uint32_t length = Be32(file, at);
  // The CRC covers type and data but not the length field, hence the start at +4 and the size
  // length + 4. For the header chunk at 8, with 13 data bytes, it is stored at 8 + 8 + 13 = 29.
  // Call this after the last edit of the chunk.
  PutBe32(file, at + 8 + length, Crc32(file.data() + at + 4, length + 4));
}

// Inserts a chunk before the chunk at `at`.
void InsertChunk(Bytes& file, std::size_t at, const std::string& type, const Bytes& data) {
  Bytes chunk(12 + data.size());
  PutBe32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  PutBe32(chunk, 8 + data.size(), Crc32(chunk.data() + 4, data.size() + 4));
  // Everything from `at` on moves back by 12 + data.size() bytes, so chunk offsets taken earlier
  // are stale from here on.
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
}

// Each test starts with four source pictures, base, alpha, base16 and alpha16, and an open debug
// log. The expected pixels come from a second decoder, not from stored values.
class PngTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Checked first, so that a missing tool is named as such. A fatal failure in SetUp keeps the
    // test body from running.
    ASSERT_EQ(std::system("command -v convert >/dev/null 2>&1"), 0) << "ImageMagick's convert is needed";
    // The refusal tests search this log for the loader's messages, so it has to be open before any
    // load.
    DebugLog.Open("debug.txt");
    // Small pictures with sharp edges, gradients and, in the second pair, a varying alpha; the
    // 16-bit ones have samples whose two bytes differ.
    ASSERT_EQ(RunTool("convert -size 7x5 gradient:red-blue -fill lime -draw \"point 1,1\" -fill black "
                      "-draw \"point 4,3\" base.png"),
              0);
    // The picture in parentheses serves as a mask: CopyOpacity turns its brightness into the alpha
    // of the first one.
    ASSERT_EQ(RunTool("convert -size 7x5 gradient:white-black \\( -size 7x5 gradient:red-blue \\) "
                      "-compose CopyOpacity -composite alpha.png"),
              0);
    // The red sample starts at 0x0102: its high byte is 1 and its low byte 2, so a loader keeping
    // the wrong byte shows up.
    ASSERT_EQ(RunTool("convert -size 7x5 gradient:#0102F0F0A0A0-#FFFE00017F7F -depth 16 base16.png"), 0);
    ASSERT_EQ(RunTool("convert base16.png \\( -size 7x5 gradient:#FFFFFFFFFFFF-#000100010001 \\) "
                      "-compose CopyOpacity -composite -depth 16 alpha16.png"),
              0);
  }

  // ImageMagick's own decode of the file: red, green, blue and alpha, the most significant
  // byte of each 16-bit sample.
  Bytes ImageMagickRgba(const std::string& name) {
    // 16 bits are asked for whatever the file's depth, because a reduction to 8 bits by the tool
    // would round: 0x01FF would become 2, while its high byte is 1. An 8-bit sample v widens to v
    // * 257, whose high byte is v again, so nothing is lost for those.
    EXPECT_EQ(RunTool("convert " + name + " -depth 16 -endian MSB rgba:decoded.rgba"), 0);
    const Bytes wide = ReadBytes("decoded.rgba");
    // A 7 x 5 picture gives 35 * 4 * 2 = 280 bytes, of which 140 are kept.
    Bytes out(wide.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = wide[2 * i];
    return out;
  }

  // Loads the file and compares it pixel by pixel with ImageMagickRgba. The ASSERTs leave only
  // this helper; the calling test goes on after it.
  void ExpectSameAsImageMagick(const std::string& name, bool alphaExpected) {
    Image image;
    ImageFile file;
    file.LoadPng(name.c_str(), &image);
    ASSERT_EQ(file.done, 1) << DebugText();
    const Bytes expected = ImageMagickRgba(name);
    // Also keeps the loop below inside `expected`, since it indexes by the image's own size.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    EXPECT_EQ(image.flags, alphaExpected ? (IMG_24BIT | IMG_ALPHA) : IMG_24BIT);
    EXPECT_EQ(file.imageFlags, image.flags);
    EXPECT_EQ(file.hasAlpha, alphaExpected ? 1 : 0);
    EXPECT_EQ(file.width, image.width);
    EXPECT_EQ(file.height, image.height);
    int wrong = 0;
    for (int i = 0; i < image.width * image.height; ++i) {
      const std::uint8_t* want = &expected[static_cast<std::size_t>(i) * 4];
      const std::uint8_t* got = image.pixels + static_cast<std::size_t>(i) * 3;
      // The alpha plane is read even where no alpha is expected, so an opaque picture must still
      // have one, filled to match ImageMagick's. Colours count under transparent pixels too.
      const bool same = got[0] == want[0] && got[1] == want[1] && got[2] == want[2] && image.alpha[i] == want[3];
      // Every mismatch is counted, but only the first three are printed; the total is checked
      // after the loop.
      if (!same && ++wrong <= 3) {
        ADD_FAILURE() << "pixel " << i << ": got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << " a "
                      << int(image.alpha[i]) << "; ImageMagick " << int(want[0]) << "," << int(want[1]) << ","
                      << int(want[2]) << " a " << int(want[3]);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

// One row per file to make: the command, what its header must say, and whether the loaded image
// must have alpha.
struct Made {
  const char* name;
  const char* command;  // makes `name` from the pictures of SetUp
  int depth, colourType;
  // transparencyChunk is about the file, alpha about the result. In the table alpha is true for
  // colour types 4 and 6, which store it per pixel, and for files with a tRNS chunk.
  bool interlaced, transparencyChunk, alpha;
};

// What each made file must turn out to be is checked from its header first, so a tool that
// wrote something else cannot make a case pass untested.
const Made kMade[] = {
    {"g1.png", "convert base.png -colorspace gray -define png:color-type=0 -define png:bit-depth=1 g1.png", 1, 0, false,
     false, false},
    {"g2.png", "convert base.png -colorspace gray -define png:color-type=0 -define png:bit-depth=2 g2.png", 2, 0, false,
     false, false},
    {"g4.png", "convert base.png -colorspace gray -define png:color-type=0 -define png:bit-depth=4 g4.png", 4, 0, false,
     false, false},
    {"g8.png", "convert base.png -colorspace gray -define png:color-type=0 -define png:bit-depth=8 g8.png", 8, 0, false,
     false, false},
    {"g16.png", "convert base16.png -colorspace gray -define png:color-type=0 -define png:bit-depth=16 g16.png", 16, 0,
     false, false, false},
    {"ga8.png", "convert alpha.png -colorspace gray -define png:color-type=4 -define png:bit-depth=8 ga8.png", 8, 4,
     false, false, true},
    {"ga16.png", "convert alpha16.png -colorspace gray -define png:color-type=4 -define png:bit-depth=16 ga16.png", 16,
     4, false, false, true},
    {"rgb8.png", "convert base.png PNG24:rgb8.png", 8, 2, false, false, false},
    {"rgb16.png", "convert base16.png PNG48:rgb16.png", 16, 2, false, false, false},
    {"rgbt8.png", "convert base.png -transparent lime PNG24:rgbt8.png", 8, 2, false, true, true},
    {"rgbt16.png", "convert base.png -transparent lime -define png:color-type=2 rgbt16.png", 16, 2, false, true, true},
    {"rgba8.png", "convert alpha.png PNG32:rgba8.png", 8, 6, false, false, true},
    {"rgba16.png", "convert alpha16.png PNG64:rgba16.png", 16, 6, false, false, true},
    {"p1.png", "convert base.png -colors 2 -define png:bit-depth=1 -define png:color-type=3 p1.png", 1, 3, false, false,
     false},
    {"p4.png", "convert base.png -colors 12 -define png:bit-depth=4 -define png:color-type=3 p4.png", 4, 3, false,
     false, false},
    {"p8.png", "convert base.png PNG8:p8.png", 8, 3, false, false, false},
    {"p8t.png", "convert base.png -transparent lime PNG8:p8t.png", 8, 3, false, true, true},
    {"rgba8i.png", "convert alpha.png -interlace PNG PNG32:rgba8i.png", 8, 6, true, false, true},
    {"rgb16i.png", "convert base16.png -interlace PNG PNG48:rgb16i.png", 16, 2, true, false, false},
    {"g1i.png", "convert base.png -colorspace gray -define png:color-type=0 -define png:bit-depth=1 -interlace PNG g1i.png",
     1, 0, true, false, false},
    {"p8ti.png", "convert base.png -transparent lime -interlace PNG PNG8:p8ti.png", 8, 3, true, true, true},
};

TEST_F(PngTest, EveryColourTypeAndDepthLoadsAsImageMagickDecodesIt) {
  for (const Made& made : kMade) {
    SCOPED_TRACE(made.name);
    ASSERT_EQ(RunTool(made.command), 0) << made.command;
    const Bytes file = ReadBytes(made.name);
    // 33 bytes are the signature (8) and the whole header chunk (12 + 13), so the fixed offsets
    // read below exist.
    ASSERT_GT(file.size(), 33u);
    // The header's data starts at 8 + 4 + 4 = 16: width at 16, height at 20, depth at 24, colour
    // type at 25, interlace at 28.
    EXPECT_EQ(file[24], made.depth) << "bit depth of the file made";
    EXPECT_EQ(file[25], made.colourType) << "colour type of the file made";
    EXPECT_EQ(file[28], made.interlaced ? 1 : 0) << "interlace of the file made";
    bool transparency = false;
    for (const Chunk& chunk : ChunksOf(file)) transparency = transparency || chunk.type == "tRNS";
    EXPECT_EQ(transparency, made.transparencyChunk);
    ExpectSameAsImageMagick(made.name, made.alpha);
  }
}

// A grey picture whose transparency is one grey level (ImageMagick writes such a chunk only for
// colour pictures, so ours is added to its grey file).
TEST_F(PngTest, AGreyLevelMarkedTransparentBecomesTheAlphaPlane) {
  // Entry 3 is the g8.png row, picked by position: a row inserted before it in kMade would make
  // another file here.
  ASSERT_EQ(RunTool(kMade[3].command), 0);
  Bytes file = ReadBytes("g8.png");
  std::size_t idat = 0;
  for (const Chunk& chunk : ChunksOf(file)) {
    // Keeps the first IDAT only. 0 can mean "none yet" because no chunk starts before offset 8.
    if (chunk.type == "IDAT" && idat == 0) idat = chunk.at;
  }
  ASSERT_NE(idat, 0u);
  // The grey level of the first pixel.
  Image plain;
  ImageFile reader;
  reader.LoadPng("g8.png", &plain);
  ASSERT_EQ(reader.done, 1);
  // For grey pictures tRNS holds one two-byte sample, high byte first, so an 8-bit level follows a
  // 0. It has to stand before the picture data. Any of the three colour bytes would do, as a grey
  // pixel has them equal.
  InsertChunk(file, idat, "tRNS", {0, plain.pixels[0]});
  WriteBytes("gt8.png", file);
  ExpectSameAsImageMagick("gt8.png", true);
  Image marked;
  reader.LoadPng("gt8.png", &marked);
  // The level marked is the first pixel's own, so at least this pixel must turn transparent.
  EXPECT_EQ(marked.alpha[0], 0);
}

TEST_F(PngTest, APngLoadsAsTheSamePictureDoesFromATiffFile) {
  // Both files from one 8-bit picture, so that neither tool has to round a sample.
  ASSERT_EQ(RunTool("convert alpha.png -depth 8 PNG32:same.png"), 0);
  ASSERT_EQ(RunTool("convert same.png -type TrueColorAlpha -depth 8 -compress none same.tif"), 0);
  Image fromPng, fromTiff;
  ImageFile png, tiff;
  png.LoadPng("same.png", &fromPng);
  ::testing::internal::CaptureStdout();
  // Standard output is captured around this load and then dropped, which keeps whatever it prints
  // out of the test's output.
  tiff.LoadTiff("same.tif", &fromTiff);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(png.done, 1);
  ASSERT_EQ(tiff.done, 1);
  EXPECT_EQ(png.imageFlags, tiff.imageFlags);
  EXPECT_EQ(png.hasAlpha, tiff.hasAlpha);
  // Fatal on a difference, because the size of the PNG image is used below to read the TIFF
  // image's buffers too.
  ASSERT_EQ(fromPng.width, fromTiff.width);
  ASSERT_EQ(fromPng.height, fromTiff.height);
  EXPECT_EQ(fromPng.flags, fromTiff.flags);
  const std::size_t count = static_cast<std::size_t>(fromPng.width) * fromPng.height;
  EXPECT_EQ(Bytes(fromPng.pixels, fromPng.pixels + count * 3), Bytes(fromTiff.pixels, fromTiff.pixels + count * 3));
  EXPECT_EQ(Bytes(fromPng.alpha, fromPng.alpha + count), Bytes(fromTiff.alpha, fromTiff.alpha + count));
}

// Damaged and hostile files, each made from a sound one. Every refusal leaves the image and
// says which file and why.
struct Hostile {
  const char* name;
  const char* why;  // a part of the logged reason
  // A plain function pointer, so the lambdas in the table cannot capture; each works only on the
  // copy of the sound file it is given.
  void (*damage)(Bytes& file);
};

// Returns 0 if there is no such chunk, which no real chunk can have as its offset. The damage
// functions use the result unchecked, so the sound file must contain the type they name.
std::size_t ChunkAt(const Bytes& file, const char* type) {
  for (const Chunk& chunk : ChunksOf(file)) {
    if (chunk.type == type) return chunk.at;
  }
  return 0;
}

// Edits of header fields (16 width, 20 height, 24 depth, 25 colour type) end with FixCrc(f, 8), so
// that the field itself is refused and not the checksum. header_crc and data_crc leave the
// checksum stale on purpose.
const Hostile kHostile[] = {
    {"empty.png", "empty", [](Bytes& f) { f.clear(); }},
    {"text.png", "not a PNG", [](Bytes& f) { f.assign({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}); }},
    {"signature_only.png", "", [](Bytes& f) { f.resize(8); }},
    {"cut_in_header.png", "", [](Bytes& f) { f.resize(20); }},
    {"cut_after_header.png", "", [](Bytes& f) { f.resize(33); }},
    {"cut_in_data.png", "damaged", [](Bytes& f) { f.resize(ChunkAt(f, "IDAT") + 30); }},
    {"header_crc.png", "", [](Bytes& f) { f[20] ^= 0x01; }},
    {"data_crc.png", "damaged", [](Bytes& f) { f[ChunkAt(f, "IDAT") + 10] ^= 0x40; }},
    {"data_not_deflate.png", "damaged",
     [](Bytes& f) {
       const std::size_t at = ChunkAt(f, "IDAT");
       // 0xFF cannot start the compressed data: the low four bits of the first byte name the
       // method and must be 8, here they are 15. With the CRC made right again, only the
       // decompressor can notice.
       for (std::size_t i = at + 8; i < at + 8 + Be32(f, at); ++i) f[i] = 0xFF;
       FixCrc(f, at);
     }},
    {"too_wide.png", "", [](Bytes& f) { PutBe32(f, 16, 100000), FixCrc(f, 8); }},
    {"zero_height.png", "", [](Bytes& f) { PutBe32(f, 20, 0), FixCrc(f, 8); }},
    {"colour_type_5.png", "", [](Bytes& f) { f[25] = 5, FixCrc(f, 8); }},
    {"depth_3.png", "", [](Bytes& f) { f[24] = 3, FixCrc(f, 8); }},
    {"palette_depth_16.png", "", [](Bytes& f) { f[24] = 16, f[25] = 3, FixCrc(f, 8); }},
    {"huge_claim.png", "far more than",
     [](Bytes& f) {
       // 16384 * 16384 pixels of 8 bytes each claim 2 GiB, from a file made of a 7 x 5 picture.
       PutBe32(f, 16, 16384), PutBe32(f, 20, 16384), f[24] = 16, f[25] = 6, FixCrc(f, 8);
     }},
    {"huge_one_bit_claim.png", "far more than",
     [](Bytes& f) {
       // At one bit per pixel the same size packs into about 32 MiB, but the loaded image takes 3
       // colour bytes and 1 alpha byte per pixel, 1 GiB in all.
       PutBe32(f, 16, 16384), PutBe32(f, 20, 16384), f[24] = 1, f[25] = 0, FixCrc(f, 8);
     }},
    {"huge_chunk_length.png", "",
     [](Bytes& f) { PutBe32(f, ChunkAt(f, "IDAT"), 0x7FFFFFF0u); }},
};

TEST_F(PngTest, DamagedOrHostileFilesAreRefusedAndLeaveTheImage) {
  ASSERT_EQ(RunTool("convert base.png PNG24:sound.png"), 0);
  const Bytes sound = ReadBytes("sound.png");
  for (const Hostile& hostile : kHostile) {
    SCOPED_TRACE(hostile.name);
    Bytes file = sound;
    hostile.damage(file);
    WriteBytes(hostile.name, file);
    Image image;
    image.CreateBlank(3, 2, DRAW_PLAIN);
    // The address is kept to show that the buffer was not replaced; together with size and flags
    // it tells that the image was left as it was.
    const std::uint8_t* pixels = image.pixels;
    ImageFile reader;
    // Set to 1 beforehand, so the 0 expected below has to come from the refused load.
    reader.done = 1;
    reader.LoadPng(hostile.name, &image);
    EXPECT_EQ(reader.done, 0);
    EXPECT_EQ(image.pixels, pixels);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.flags, IMG_16BIT);
    const std::string logged = "ImageFile::LoadPng: " + std::string(hostile.name) + ": ";
    const std::size_t line = DebugText().find(logged);
    ASSERT_NE(line, std::string::npos) << DebugText();
    // Searched from this file's own line on: the log also holds the refusals of the files before
    // it, and "damaged" occurs for several of them.
    EXPECT_NE(DebugText().find(hostile.why, line), std::string::npos) << DebugText();
  }
}

TEST_F(PngTest, APictureFarLargerThanItsFileIsRefusedBeforeItIsDecoded) {
  // 5000 x 5000 black pixels: 100 MB once decoded, encoded by our own encoder in well under a
  // megabyte.
  {
    // 75 MB of raw colour. The block frees this and the encoded copy before the load.
    const std::vector<std::uint8_t> black(std::size_t{5000} * 5000 * 3, 0);
    std::vector<std::uint8_t> encoded;
    std::string error;
    ASSERT_TRUE(vantor::detail::EncodePng(black.data(), 5000, 5000, encoded, error)) << error;
    // Makes sure the case is a real one: the file has to be smaller than a sixteenth of the
    // decoded picture, 6.25 MB.
    ASSERT_LT(encoded.size() * 16, std::size_t{100'000'000});
    WriteBytes("bomb.png", encoded);
  }
  Image image;
  ImageFile reader;
  reader.LoadPng("bomb.png", &image);
  EXPECT_EQ(reader.done, 0);
  EXPECT_EQ(image.pixels, nullptr);
  // The text is matched only up to the file's size, which depends on how well the encoder
  // compresses.
  EXPECT_NE(DebugText().find("ImageFile::LoadPng: bomb.png: the picture is 5000 x 5000, far more than a file of "),
            std::string::npos)
      << DebugText();
}

// The counterpart of the refusal above: a high compression ratio alone must not get an ordinary
// picture refused.
TEST_F(PngTest, AMostlyTransparentSpriteSheetLoadsHoweverWellItCompresses) {
  ASSERT_EQ(RunTool("convert -size 1024x1024 xc:none -fill red -draw \"circle 100,100 160,100\" "
                    "-fill green -draw \"rectangle 300,800 500,950\" PNG32:sheet.png"),
            0);
  // Each raw row is 1024 * 4 bytes and one filter byte, 4,195,328 bytes in all, so the file must
  // stay below about 42 kB for the case to count.
  ASSERT_GT(std::size_t{1024} * (1024 * 4 + 1), ReadBytes("sheet.png").size() * 100) << "compresses over 100 times";
  ExpectSameAsImageMagick("sheet.png", true);
}

TEST_F(PngTest, AMissingFileIsRefusedWithItsName) {
  Image image;
  ImageFile reader;
  reader.LoadPng("nowhere.png", &image);
  EXPECT_EQ(reader.done, 0);
  EXPECT_EQ(image.pixels, nullptr);
  // The reason is the system's own error text, followed by a full stop and a line end.
  EXPECT_NE(DebugText().find("ImageFile::LoadPng: nowhere.png: No such file or directory.\n"), std::string::npos)
      << DebugText();
}

}  // namespace
