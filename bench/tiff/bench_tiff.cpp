// TIFF loading and saving, side by side with the peers a user would pick instead.
//
// Loading: a 640 × 480 8-bit RGB file of one strip and a 16-bit RGB file of three strips, both
// written by libtiff, loaded with LoadTiff and with libtiff's TIFFReadRGBAImage from the same
// file. Saving: a 640 × 480 colour image with SaveTiff against one fwrite of the same bytes.
// The files live in memory (/dev/shm where there is one), so the figures are of the code, not
// of the disk. The table at
// the end gives each ratio (below 1: we are faster) and the target it is held to.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "images/image.h"
#include "images/image_file.h"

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

// Keeps each benchmark's median over its repetitions (µs per iteration) for the ratio table;
// without repetitions, its best iteration time.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double micros = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        median[name] = micros;
      } else if (run.run_type == Run::RT_Iteration) {
        auto [it, fresh] = best.emplace(name, micros);
        if (!fresh) it->second = std::min(it->second, micros);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Figures() const {
    std::map<std::string, double> out = best;
    for (const auto& [name, micros] : median) out[name] = micros;
    return out;
  }

 private:
  std::map<std::string, double> best;
  std::map<std::string, double> median;
};

double Find(const std::map<std::string, double>& best, const std::string& prefix) {
  for (const auto& [name, micros] : best) {
    if (name.rfind(prefix, 0) == 0) return micros;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A memory-backed folder where there is one, so that saves measure the code and not the disk.
  std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/vantor-bench-tiff-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  dir = pattern;
  WriteWithLibtiff(Path("rgb8.tif"), 8, kHeight);
  WriteWithLibtiff(Path("rgb16.tif"), 16, kHeight / 3);

  benchmark::RegisterBenchmark("load rgb8 one strip/ours LoadTiff", LoadOurs, "rgb8.tif")->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("load rgb8 one strip/libtiff TIFFReadRGBAImage", LoadLibtiff, "rgb8.tif")
      ->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("load rgb16 three strips/ours LoadTiff", LoadOurs, "rgb16.tif")
      ->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("load rgb16 three strips/libtiff TIFFReadRGBAImage", LoadLibtiff, "rgb16.tif")
      ->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("save rgb8/ours SaveTiff", SaveOurs)->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("save rgb8/fwrite of the same bytes", SaveFwrite)
      ->Unit(benchmark::kMicrosecond)->Repetitions(5);

  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  struct Ratio {
    const char* ours;
    const char* peer;
    double target;  // the ratio must stay at or below this
  };
  const Ratio ratios[] = {
      {"load rgb8 one strip/ours", "load rgb8 one strip/libtiff", 0.5},
      {"load rgb16 three strips/ours", "load rgb16 three strips/libtiff", 0.5},
      {"save rgb8/ours", "save rgb8/fwrite", 1.5},
  };
  const auto figures = collector.Figures();
  std::printf("\n%-32s %12s %12s %8s %8s\n", "comparison", "ours µs", "peer µs", "ratio", "target");
  for (const Ratio& r : ratios) {
    const double ours = Find(figures, r.ours);
    const double peer = Find(figures, r.peer);
    if (ours <= 0 || peer <= 0) continue;
    std::printf("%-32s %12.1f %12.1f %8.3f %7s%.1f %s\n", std::string(r.ours).substr(0, std::string(r.ours).find('/')).c_str(),
                ours, peer, ours / peer, "<= ", r.target, ours / peer <= r.target ? "met" : "MISSED");
  }
  std::filesystem::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
