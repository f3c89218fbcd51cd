// TIFF loading and saving, side by side with the peers a user would pick instead.
//
// Loading: a 640 × 480 8-bit RGB file of one strip and a 16-bit RGB file of three strips, both
// written by libtiff, loaded with LoadTiff and with libtiff's TIFFReadRGBAImage from the same
// file. Saving: a 640 × 480 colour image with SaveTiff against one fwrite of the same bytes.
// The files live in memory (/dev/shm where there is one), so the figures are of the code, not
// of the disk. Ours and the peer are sampled in turn in every round; each ratio (below 1: we
// are faster) is printed with its spread and the target it is held to.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/common/interleaved.h"
#include "images/image.h"
#include "images/image_file.h"
#include "platform/bootstrap/built_in_drivers.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string dir;
std::string Path(const char* name) { return dir + "/" + name; }

// Writes a test picture with libtiff itself: `bits` per sample, `rowsPerStrip` rows per strip.
void WriteWithLibtiff(const std::string& path, int bits, int rowsPerStrip) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) std::abort();
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  const std::size_t rowBytes = static_cast<std::size_t>(kWidth) * 3 * (bits / 8);
  std::vector<unsigned char> row(rowBytes);
  for (int y = 0; y < kHeight; ++y) {
    for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<unsigned char>((i * 7 + y * 13) & 0xFF);
    TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
  }
  TIFFClose(tif);
}

void LoadOurs(benchmark::State& state, const char* name) {
  const std::string path = Path(name);
  Image image;
  ImageFile reader;
  for (auto _ : state) {
    reader.LoadTiff(path.c_str(), &image);
    benchmark::DoNotOptimize(image.pixels);
    benchmark::ClobberMemory();
  }
  if (image.width != kWidth || image.height != kHeight) state.SkipWithError("the file did not load");
}

void LoadLibtiff(benchmark::State& state, const char* name) {
  const std::string path = Path(name);
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(kWidth) * kHeight);
  TIFFSetWarningHandler(nullptr);
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr || !TIFFReadRGBAImage(tif, kWidth, kHeight, raster.data(), 0)) {
      state.SkipWithError("libtiff could not read the file");
      break;
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(raster.data());
    benchmark::ClobberMemory();
  }
}

// As a game loads a picture: into a new image, and for libtiff into a new raster, each time. The
// buffers then come fresh from the system, page faults and all, on both sides.
void LoadOursFresh(benchmark::State& state, const char* name) {
  const std::string path = Path(name);
  for (auto _ : state) {
    Image image;
    ImageFile reader;
    reader.LoadTiff(path.c_str(), &image);
    benchmark::DoNotOptimize(image.pixels);
    benchmark::ClobberMemory();
    if (image.width != kWidth) state.SkipWithError("the file did not load");
  }
}

void LoadLibtiffFresh(benchmark::State& state, const char* name) {
  const std::string path = Path(name);
  TIFFSetWarningHandler(nullptr);
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    auto* raster = static_cast<std::uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(kWidth) * kHeight * 4));
    if (tif == nullptr || raster == nullptr || !TIFFReadRGBAImage(tif, kWidth, kHeight, raster, 0)) {
      state.SkipWithError("libtiff could not read the file");
      break;
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(raster);
    benchmark::ClobberMemory();
    _TIFFfree(raster);
  }
}

// The floor under a load into new buffers: the pixel buffer and the alpha plane from calloc, one
// fread of the strip into the pixels and the plane set opaque, which every load into a new image
// does whatever else it does.
void LoadFloorFresh(benchmark::State& state, const char* name) {
  const std::string path = Path(name);
  const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
  for (auto _ : state) {
    auto* rgb = static_cast<unsigned char*>(std::calloc(pixels * 3, 1));
    auto* alpha = static_cast<unsigned char*>(std::calloc(pixels, 1));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (rgb == nullptr || alpha == nullptr || in == nullptr || std::fseek(in, 8, SEEK_SET) != 0 ||
        std::fread(rgb, pixels * 3, 1, in) != 1) {
      state.SkipWithError("the floor could not read the file");
    }
    if (in != nullptr) std::fclose(in);
    if (alpha != nullptr) std::memset(alpha, 255, pixels);
    benchmark::DoNotOptimize(rgb);
    benchmark::ClobberMemory();
    std::free(rgb);
    std::free(alpha);
  }
}

void SaveOurs(benchmark::State& state) {
  Image image;
  image.Allocate(kWidth, kHeight, IMG_24BIT);
  for (std::size_t i = 0; i < image.pixelBytes; ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 31);
  ImageFile writer;
  writer.tiffMode = 2;
  writer.bitDepth = 8;
  const std::string path = Path("saved_ours.tif");
  for (auto _ : state) {
    writer.SaveTiff(path.c_str(), &image);
    benchmark::ClobberMemory();
  }
  if (writer.done != 1) state.SkipWithError("the save failed");
}

void SaveFwrite(benchmark::State& state) {
  std::vector<unsigned char> bytes(204 + static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31);
  const std::string path = Path("saved_fwrite.bin");
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), bytes.size(), 1, out);
    std::fclose(out);
    benchmark::ClobberMemory();
  }
}

// What a reader of the figures needs to know about a file: where its strips lie and how their
// rows are laid out, as libtiff reads it.
void PrintLayout(const std::string& path) {
  // "c": the strips as the file holds them (libtiff's reading cuts one large uncompressed strip
  // into many small ones).
  TIFF* tif = TIFFOpen(path.c_str(), "rc");
  if (tif == nullptr) return;
  std::uint32_t w = 0, h = 0, rows = 0;
  std::uint16_t bits = 0, samples = 0, fill = 1, planar = 1;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  const tstrip_t strips = TIFFNumberOfStrips(tif);
  std::uint64_t* offsets = nullptr;
  TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets);
  std::printf("  %s: %u x %u, %u x %u-bit samples, %u rows per strip, %u strips, first strip at byte %llu"
              " (%llu past a 4 KiB page), FillOrder %u, PlanarConfiguration %u, %s byte order, %lld bytes\n",
              std::filesystem::path(path).filename().c_str(), w, h, samples, bits, rows, strips,
              offsets != nullptr ? static_cast<unsigned long long>(offsets[0]) : 0ULL,
              offsets != nullptr ? static_cast<unsigned long long>(offsets[0] % 4096) : 0ULL, fill, planar,
              TIFFIsBigEndian(tif) ? "most-significant-first" : "least-significant-first",
              static_cast<long long>(std::filesystem::file_size(path)));
  TIFFClose(tif);
}

}  // namespace

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  //   bench_tiff [--rounds N] [google-benchmark flags]
  const int rounds = bench::InitializeWithRounds(argc, argv, 9);

  // A memory-backed folder where there is one, so that saves measure the code and not the disk.
  std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/vantor-bench-tiff-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  dir = pattern;
  WriteWithLibtiff(Path("rgb8.tif"), 8, kHeight);
  WriteWithLibtiff(Path("rgb16.tif"), 16, kHeight / 3);
  std::printf("TIFF loading and saving, each group's members sampled in turn in each of %d rounds (load %s)\n",
              rounds, bench::LoadAverage().c_str());
  PrintLayout(Path("rgb8.tif"));
  PrintLayout(Path("rgb16.tif"));

  struct Pair {
    const char* title;
    std::function<void(benchmark::State&)> ours, peer;
    const char* oursLabel;
    const char* peerLabel;
    double target;
  };
  const Pair pairs[] = {
      {"load rgb8 one strip", [](benchmark::State& s) { LoadOurs(s, "rgb8.tif"); },
       [](benchmark::State& s) { LoadLibtiff(s, "rgb8.tif"); }, "ours LoadTiff", "libtiff TIFFReadRGBAImage", 0.4},
      {"load rgb16 three strips", [](benchmark::State& s) { LoadOurs(s, "rgb16.tif"); },
       [](benchmark::State& s) { LoadLibtiff(s, "rgb16.tif"); }, "ours LoadTiff", "libtiff TIFFReadRGBAImage", 0.5},
      {"save rgb8", SaveOurs, SaveFwrite, "ours SaveTiff", "fwrite of the same bytes", 1.5},
      {"load rgb8 one strip, new buffers each load", [](benchmark::State& s) { LoadOursFresh(s, "rgb8.tif"); },
       [](benchmark::State& s) { LoadLibtiffFresh(s, "rgb8.tif"); }, "ours LoadTiff", "libtiff TIFFReadRGBAImage", 0},
  };
  int met = 0;
  for (const Pair& p : pairs) {
    // The last group loads as a game does, once per picture: every large buffer is taken from the
    // system afresh (a fixed threshold stops the allocator from keeping freed ones for the next).
    if (&p == &pairs[3]) mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    bench::Interleaved g(p.title, rounds, 0.05);
    const int ours = g.Add(std::string(p.title) + "/" + p.oursLabel, p.ours);
    const int peer = g.Add(std::string(p.title) + "/" + p.peerLabel, p.peer);
    // Loads into new buffers are held to no target: both readers spend most of such a load waiting
    // for the system to hand over fresh pages, which the floor shows.
    int floor = -1;
    if (p.target == 0) floor = g.Add(std::string(p.title) + "/floor: calloc + one fread + alpha set", [](benchmark::State& s) { LoadFloorFresh(s, "rgb8.tif"); });
    g.Run(true);
    std::printf("\n%s (load %s before, %s after)\n", p.title, g.LoadBefore().c_str(), g.LoadAfter().c_str());
    g.PrintFigures();
    const bool held = g.PrintRatio(ours, peer, p.target);
    if (p.target > 0) met += held;
    g.PrintRatioByOrder(ours, peer);
    if (floor >= 0) {
      g.PrintRatio(ours, floor);
      g.PrintRatio(peer, floor);
    }
    std::fflush(stdout);
  }
  std::printf("\nTargets met: %d of 3; load average at end %s\n", met, bench::LoadAverage().c_str());
  std::filesystem::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
