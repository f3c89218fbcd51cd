// libFuzzer target: any bytes read as a recording of a session.
#include <cstdint>

#include "fuzz/recording/recording_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunRecordingInput(data, size);
  return 0;
}
