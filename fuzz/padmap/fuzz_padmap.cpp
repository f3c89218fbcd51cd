// libFuzzer target: gamepad mapping files, line by line, as the loader checks them.
#include <cstdint>

#include "fuzz/padmap/padmap_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunPadMappingInput(data, size);
  return 0;
}
