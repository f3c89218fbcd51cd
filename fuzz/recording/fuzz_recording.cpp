// libFuzzer target: any bytes read as a recording of a session.
//
// A recording ends with a checksum over everything before it, so a mutated input is nearly always
// refused for that alone, and the reader's paths past the checksum would be reached only by
// inputs the fuzzer never makes. The mutator seals each mutated input that ends in an end record
// with the checksum its bytes need, so crafted but well-sealed files are fuzzed too.
#include <cstddef>
#include <cstdint>

#include "fuzz/recording/recording_input.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunRecordingInput(data, size);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int /*seed*/) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  vantor::fuzz::SealRecording(data, size);
  return size;
}
