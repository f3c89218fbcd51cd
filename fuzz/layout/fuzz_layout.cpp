// libFuzzer target: any text through the layout, measuring and blending of laid-out text.
#include <cstddef>
#include <cstdint>

#include "fuzz/layout/layout_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunLayoutInput(data, size);
  return 0;
}
