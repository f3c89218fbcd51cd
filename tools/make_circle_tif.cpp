// Makes the circle benchmark's sprite, circle.tif: a 64 × 64 shaded ball in 8-bit RGB with an
// unassociated alpha sample, transparent (alpha 0) all around the ball, so that preparing it for
// masked drawing turns the surround into holes.
//
// The file is written by hand rather than through the library's own TIFF writer because that one
// saves no alpha sample. It is little-endian, uncompressed, one strip, and every value is computed
// from integers and a fixed formula, so running the tool again gives the same bytes.
//
//   make_circle_tif OUTPUT.tif
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4;  // red, green, blue, alpha

// The ball's colour at full light and the share of it that no light reaches.
constexpr double kBaseRed = 235, kBaseGreen = 110, kBaseBlue = 40;
constexpr double kAmbient = 0.30;

std::vector<std::uint8_t> BallPixels() {
  std::vector<std::uint8_t> rgba(kSize * kSize * kSamples, 0);
  const double centre = kSize / 2.0;
  const double radius = kSize / 2.0;
  // Light from the upper left, towards the viewer.
  const double lx = -0.45, ly = -0.55, lz = 0.70;
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double nx = (x + 0.5 - centre) / radius;
      const double ny = (y + 0.5 - centre) / radius;
      const double rr = nx * nx + ny * ny;
      std::uint8_t* p = &rgba[(y * kSize + x) * kSamples];
      if (rr > 1.0) continue;  // outside the ball: black and fully transparent
      const double nz = std::sqrt(1.0 - rr);
      const double diffuse = std::fmax(0.0, (nx * lx + ny * ly + nz * lz) / ll);
      // A small white highlight where the surface faces the light's mirror direction.
      const double hz = nz * 2.0 * (nx * lx + ny * ly + nz * lz) / ll - lz / ll;
      const double highlight = std::pow(std::fmax(0.0, hz), 24.0);
      const double shade = kAmbient + (1.0 - kAmbient) * diffuse;
      auto channel = [&](double base) {
        const double v = base * shade + 255.0 * 0.8 * highlight;
        const long rounded = std::lround(v);
        // Never fully black inside the ball, so no visible pixel could be mistaken for a hole.
        return static_cast<std::uint8_t>(rounded < 8 ? 8 : (rounded > 255 ? 255 : rounded));
      };
      p[0] = channel(kBaseRed);
      p[1] = channel(kBaseGreen);
      p[2] = channel(kBaseBlue);
      p[3] = 255;
    }
  }
  return rgba;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr std::uint16_t kShort = 3, kLong = 4;

// One directory entry; a SHORT value sits in the first two bytes of the value field.
void Entry(std::vector<std::uint8_t>& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
           std::uint32_t value) {
  Put16(out, tag);
  Put16(out, type);
  Put32(out, count);
  if (type == kShort && count == 1) {
    Put16(out, value);
    Put16(out, 0);
  } else {
    Put32(out, value);
  }
}

std::vector<std::uint8_t> TiffFile(const std::vector<std::uint8_t>& rgba) {
  constexpr std::uint32_t kEntries = 11;
  constexpr std::uint32_t kDirectory = 8;
  constexpr std::uint32_t kBitsArray = kDirectory + 2 + kEntries * 12 + 4;
  constexpr std::uint32_t kStrip = kBitsArray + kSamples * 2;
  const auto stripBytes = static_cast<std::uint32_t>(rgba.size());

  std::vector<std::uint8_t> out;
  out.push_back('I');
  out.push_back('I');
  Put16(out, 42);
  Put32(out, kDirectory);

  Put16(out, kEntries);
  Entry(out, 256, kShort, 1, kSize);        // ImageWidth
  Entry(out, 257, kShort, 1, kSize);        // ImageLength
  Entry(out, 258, kShort, kSamples, kBitsArray);  // BitsPerSample: 8, 8, 8, 8
  Entry(out, 259, kShort, 1, 1);            // Compression: none
  Entry(out, 262, kShort, 1, 2);            // PhotometricInterpretation: RGB
  Entry(out, 273, kLong, 1, kStrip);        // StripOffsets
  Entry(out, 277, kShort, 1, kSamples);     // SamplesPerPixel
  Entry(out, 278, kShort, 1, kSize);        // RowsPerStrip: the whole image in one strip
  Entry(out, 279, kLong, 1, stripBytes);    // StripByteCounts
  Entry(out, 284, kShort, 1, 1);            // PlanarConfiguration: samples interleaved
  Entry(out, 338, kShort, 1, 2);            // ExtraSamples: unassociated alpha
  Put32(out, 0);                            // no further directory

  for (int i = 0; i < kSamples; ++i) Put16(out, 8);
  out.insert(out.end(), rgba.begin(), rgba.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.tif\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> file = TiffFile(BallPixels());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "%s: write failed\n", argv[1]);
    return 1;
  }
  return 0;
}
