// Word splitting for command lines typed or read from text files.
#include <cstring>

#include "files/get_word.h"

namespace {
bool EndsText(char c) { return c == '\n' || c == '\0'; }
}  // namespace

int GetWord(char* text, char* word, char separator) {
  char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  if (EndsText(*start)) {
    word[0] = '\0';
    return 0;
  }
  // The separator is tested first, so a separator right at the start gives an empty word.
  char* end = start;
  while (*end != separator && *end != '\t' && !EndsText(*end)) ++end;
  const std::size_t length = static_cast<std::size_t>(end - start);
  std::memmove(word, start, length);
  word[length] = '\0';
  if (EndsText(*end)) {
    text[0] = '\0';
    return 1;
  }
  // Keep what follows the separator, up to the end of the line, at the front of the text; the
  // two ranges overlap, so the bytes are moved rather than copied.
  const char* rest = end + 1;
  std::size_t restLength = 0;
  while (!EndsText(rest[restLength])) ++restLength;
  std::memmove(text, rest, restLength);
  text[restLength] = '\0';
  return 1;
}

int GetWord(char* text, char* word) { return GetWord(text, word, ' '); }
