// libFuzzer target: TIFF files into LoadTiff, and whatever loads through SaveTiff and back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/tiff/tiff_input.h"
#include "platform/sim/sim.h"

namespace {
std::string scratch;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vantor::sim::Install();  // message boxes are recorded, not shown
  vantor::fuzz::InstallThrowingFatalExit();
  scratch = "/tmp/vantor-fuzz-tiff-" + std::to_string(getpid()) + ".tif";
  // The reader's warnings go to standard output; the fuzzer reports on standard error.
  (void)std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunTiffInput(data, size, scratch);
  return 0;
}
