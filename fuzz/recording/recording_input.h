#pragma once
// What the recording fuzz target does with one input (also run by a test over the committed
// inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// Reads the input as a recording. A refused input must say why; an accepted one must encode and
// read back to the same recording. Aborts when a promise is broken.
void RunRecordingInput(const std::uint8_t* data, std::size_t size);

// When `data` ends as a recording's end record does (the byte 'E' nine bytes from the end, after
// at least a header), writes the checksum its bytes need into its last four bytes.
void SealRecording(std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
