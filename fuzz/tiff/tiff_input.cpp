#include "fuzz/tiff/tiff_input.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/fatal_internal.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/image_file_internal.h"
#include "platform/sim/sim.h"

namespace vantor::fuzz {
namespace {

// 64 KiB of pixels reach every path of the reader (rows longer than the fixed row buffers
// included); more only costs time.
constexpr std::int64_t kLargestFuzzedImage = 1 << 16;

[[noreturn]] void ThrowInstead(int code) { throw FatalExitThrown{code}; }

// A broken promise of the library: stop here so the fuzzer keeps the input.
void Check(bool condition) {
  if (!condition) std::abort();
}

void WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Check(out != nullptr);
  if (size > 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
}

}  // namespace

void InstallThrowingFatalExit() {
  vantor::detail::SetFatalExitHandler(ThrowInstead);
  vantor::detail::SetLargestTiffImage(kLargestFuzzedImage);
}

void UninstallThrowingFatalExit() {
  vantor::detail::SetFatalExitHandler(nullptr);
  vantor::detail::SetLargestTiffImage(INT32_MAX);
}

void RunTiffInput(const std::uint8_t* data, std::size_t size, const std::string& scratchPath) {
  WriteScratch(scratchPath, data, size);
  // One object and one image for every input in a row, as a game that loads its files one after
  // another into the same image: each load must use only what its own file gave.
  static Image image;
  static ImageFile reader;
  try {
    reader.LoadTiff(scratchPath.c_str(), &image);
  } catch (const FatalExitThrown&) {
    vantor::sim::ClearMessageBoxes();
    return;
  }
  vantor::sim::ClearMessageBoxes();
  if (reader.done != 1 || image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  Check(image.pixelBytes == static_cast<std::size_t>(image.width) * image.height * 3);

  const std::string saved = scratchPath + ".saved";
  ImageFile writer;
  writer.tiffMode = 2;
  writer.bitDepth = 8;
  writer.SaveTiff(saved.c_str(), &image);
  Check(writer.done == 1);
  Image back;
  ImageFile again;
  again.LoadTiff(saved.c_str(), &back);
  Check(again.done == 1 && back.width == image.width && back.height == image.height);
  Check(std::memcmp(back.pixels, image.pixels, image.pixelBytes) == 0);
  std::remove(saved.c_str());
}

}  // namespace vantor::fuzz
