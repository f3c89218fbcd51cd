// The console-like text grid.
#include "files/text_buffer.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr char kCarriageReturn = 13;
constexpr char kBackspace = 8;
}  // namespace

TextBuffer::TextBuffer()
    : lineCount(0), lineWidth(0), currentLine(0), column(0), chars(nullptr), cursor(nullptr) {}

TextBuffer::~TextBuffer() { std::free(chars); }

void TextBuffer::Create(std::int32_t, std::int32_t size) {
  std::free(chars);
  chars = nullptr;
  cursor = nullptr;
  lineCount = lineWidth = currentLine = column = 0;
  // A line needs room for one character and its terminating zero, and the grid must be
  // addressable with 32-bit offsets.
  if (size < 2) return;
  const std::int64_t bytes = static_cast<std::int64_t>(size) * size;
  if (bytes > INT32_MAX) return;
  chars = static_cast<char*>(std::calloc(static_cast<std::size_t>(bytes), 1));
  if (chars == nullptr) return;
  lineCount = size;
  lineWidth = size;
  cursor = chars;
}

char* TextBuffer::GetCurrentLine() {
  if (chars == nullptr) return nullptr;
  return chars + static_cast<std::ptrdiff_t>(currentLine) * lineWidth;
}

char* TextBuffer::GetLine(std::int32_t back) {
  if (chars == nullptr || back < 0 || currentLine - back < 0) return nullptr;
  return chars + static_cast<std::ptrdiff_t>(currentLine - back) * lineWidth;
}

void TextBuffer::Scroll() {
  if (chars == nullptr) return;
  const std::size_t width = static_cast<std::size_t>(lineWidth);
  const std::size_t kept = static_cast<std::size_t>(lineCount - 1) * width;
  std::memmove(chars, chars + width, kept);
  std::memset(chars + kept, 0, width);
}

// Moves down one line, or scrolls when already on the last one, and puts the cursor at column 0.
void TextBuffer::StartLine() {
  if (currentLine == lineCount - 1) {
    Scroll();
  } else {
    ++currentLine;
  }
  column = 0;
  cursor = GetCurrentLine();
}

void TextBuffer::NewLine(const char* text) {
  if (chars == nullptr) return;
  // The text may be one of our own lines, which the scroll is about to move: copy it first.
  std::string copy;
  if (text != nullptr) copy.assign(text, strnlen(text, static_cast<std::size_t>(lineWidth - 1)));
  StartLine();
  if (text == nullptr) return;
  char* line = GetCurrentLine();
  std::memset(line, 0, static_cast<std::size_t>(lineWidth));
  std::memcpy(line, copy.data(), copy.size());
  column = static_cast<std::int32_t>(copy.size());
  cursor = line + column;
}

void TextBuffer::PutChar(char c) {
  if (chars == nullptr) return;
  if (c == kCarriageReturn) {
    NewLine(nullptr);
    return;
  }
  if (c == kBackspace) {
    if (column > 0) {
      --cursor;
      --column;
      *cursor = '\0';
    }
    return;
  }
  if (column == lineWidth - 1) StartLine();
  *cursor++ = c;
  ++column;
}
