#pragma once
// What the PNG fuzz target does with one input (also run by a test over the committed inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// Decodes the input as a PNG file, as LoadPng does and once more ignoring the chunks' CRCs;
// when the second decode succeeds, checks the size of what came out, encodes
// its colours as a PNG of our own and decodes that, which must give the same colours. Aborts
// when a promise is broken.
void RunPngInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
