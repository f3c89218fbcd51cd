// libFuzzer target: byte runs into UnpackRuns (both forms) and PackRuns round trips.
#include <cstdint>

#include "fuzz/runs/runs_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunRunsInput(data, size);
  return 0;
}
