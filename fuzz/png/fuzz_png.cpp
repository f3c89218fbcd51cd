// libFuzzer target: PNG files into the decoder LoadPng uses, and what decodes back through the
// screenshot encoder.
#include <cstddef>
#include <cstdint>

#include "fuzz/png/png_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunPngInput(data, size);
  return 0;
}
