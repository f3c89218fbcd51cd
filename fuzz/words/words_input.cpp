#include "fuzz/words/words_input.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/get_word.h"
#include "files/text_buffer.h"

namespace vantor::fuzz {
namespace {

// A broken promise of the library: stop here so the fuzzer keeps the input.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

void RunWordsInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 16)) return;
  const char separator = static_cast<char>(data[0]);
  std::vector<char> text(data + 2, data + size);
  text.push_back('\0');
  std::vector<char> word(text.size());
  const std::size_t start = std::strlen(text.data());
  std::size_t before = start;
  for (int round = 0; GetWord(text.data(), word.data(), separator) == 1; ++round) {
    const std::size_t now = std::strlen(text.data());
    Check(now < before);  // every word taken shortens the text, so the loop ends
    Check(std::strlen(word.data()) <= start);
    before = now;
  }
  Check(word[0] == '\0');

  TextBuffer grid;
  grid.Create(0, static_cast<std::int32_t>(static_cast<std::int8_t>(data[1])));
  for (std::size_t i = 2; i < size; ++i) {
    grid.PutChar(static_cast<char>(data[i]));
    if (grid.chars != nullptr) {
      Check(grid.column >= 0 && grid.column < grid.lineWidth);
      Check(grid.cursor == grid.chars + grid.currentLine * grid.lineWidth + grid.column);
    }
    if (data[i] == 0x7F && grid.chars != nullptr) grid.NewLine(grid.GetLine(1));
  }
}

}  // namespace vantor::fuzz
