#pragma once
// What the byte-run fuzz target does with one input (also run by a test over the committed inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// Decodes the input as byte runs into bounded and unbounded destinations, and checks that
// packing it and decoding the result gives it back. Aborts when a promise is broken.
void RunRunsInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
