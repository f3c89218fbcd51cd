// libFuzzer target: drawing with options and the shapes, on raw coordinates, sizes and floats.
#include <cstdint>

#include "fuzz/drawing/drawing_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunDrawingInput(data, size);
  return 0;
}
