// libFuzzer target: text lines into GetWord, and typed characters into a TextBuffer.
#include <cstdint>

#include "fuzz/words/words_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantor::fuzz::RunWordsInput(data, size);
  return 0;
}
