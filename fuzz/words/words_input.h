#pragma once
// What the word-splitting fuzz target does with one input (also run by a test over the committed
// inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// Splits the input into words with a separator taken from its first byte, and types the rest
// into a text grid whose size comes from its second byte. Aborts when a promise is broken.
void RunWordsInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
