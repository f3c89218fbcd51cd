// libFuzzer target: font files into the checks, the rasteriser and the layout.
#include <cstddef>
#include <cstdint>

#include "fuzz/font/font_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunFontInput(data, size);
  return 0;
}
