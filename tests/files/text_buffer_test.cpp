// The console-like text grid.
#include <gtest/gtest.h>

#include <string>

#include "files/text_buffer.h"

namespace {

void Type(TextBuffer& buffer, const std::string& text) {
  for (char c : text) buffer.PutChar(c);
}

// Counts back from the current line, 0 being the current one. A null result becomes a visible
// marker, because a std::string must not be built from a null pointer.
std::string Line(TextBuffer& buffer, int back) {
  const char* line = buffer.GetLine(back);
  return line != nullptr ? line : "<null>";
}

// The rule that holds after each operation: cursor is the address of the place given by
// currentLine and column, so code changing one of the three must keep the others in step.
void ExpectCursorConsistent(const TextBuffer& buffer) {
  EXPECT_EQ(buffer.cursor, buffer.chars + buffer.currentLine * buffer.lineWidth + buffer.column);
}

TEST(TextBufferTest, CreateMakesASquareEmptyGrid) {
  TextBuffer buffer;
  EXPECT_EQ(buffer.chars, nullptr);
  buffer.Create(99, 5);
  EXPECT_EQ(buffer.lineCount, 5) << "the first argument has no effect";
  EXPECT_EQ(buffer.lineWidth, 5);
  EXPECT_EQ(buffer.currentLine, 0);
  EXPECT_EQ(buffer.column, 0);
  // A 5 by 5 grid has 25 characters, and all of them start as terminators, so unused lines read as
  // empty strings.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(buffer.chars[i], '\0');
  ExpectCursorConsistent(buffer);
}

TEST(TextBufferTest, CarriageReturnStartsANewLine) {
  TextBuffer buffer;
  buffer.Create(0, 5);
  Type(buffer, "ab\rcd");
  EXPECT_EQ(Line(buffer, 0), "cd");
  EXPECT_EQ(Line(buffer, 1), "ab");
  EXPECT_EQ(Line(buffer, 2), "<null>");
  EXPECT_EQ(buffer.currentLine, 1);
  EXPECT_EQ(buffer.column, 2);
  EXPECT_STREQ(buffer.GetCurrentLine(), "cd");
  ExpectCursorConsistent(buffer);
}

// One place in each line is kept for the terminator, so width 4 shows three characters. With
// "abcd" the d no longer fits, moves to the next line and leaves the column at 1.
TEST(TextBufferTest, FullLineWrapsTheNextCharacter) {
  TextBuffer buffer;
  buffer.Create(0, 4);
  Type(buffer, "abcd");
  EXPECT_EQ(Line(buffer, 1), "abc");
  EXPECT_EQ(Line(buffer, 0), "d");
  EXPECT_EQ(buffer.column, 1);
  Type(buffer, "e");
  EXPECT_EQ(Line(buffer, 0), "de");
  ExpectCursorConsistent(buffer);
}

TEST(TextBufferTest, NewlineAndTabAreOrdinaryCharacters) {
  TextBuffer buffer;
  buffer.Create(0, 6);
  Type(buffer, "a\n\tb");
  EXPECT_EQ(Line(buffer, 0), "a\n\tb");
  EXPECT_EQ(buffer.currentLine, 0);
}

// The grid holds three lines, a, b and c. One more return drops a, moves the others up and leaves
// an empty last line, while currentLine stays at 2.
TEST(TextBufferTest, ReturnOnTheLastLineScrolls) {
  TextBuffer buffer;
  buffer.Create(0, 3);
  Type(buffer, "a\rb\rc");
  ASSERT_EQ(buffer.currentLine, 2);
  Type(buffer, "\r");
  EXPECT_EQ(buffer.currentLine, 2);
  EXPECT_EQ(buffer.column, 0);
  EXPECT_EQ(Line(buffer, 2), "b") << "the old line 0 is gone";
  EXPECT_EQ(Line(buffer, 1), "c");
  EXPECT_EQ(Line(buffer, 0), "");
  ExpectCursorConsistent(buffer);
}

TEST(TextBufferTest, WrapOnTheLastLineScrolls) {
  TextBuffer buffer;
  buffer.Create(0, 2);
  Type(buffer, "xyz");
  EXPECT_EQ(buffer.currentLine, 1);
  EXPECT_EQ(Line(buffer, 1), "y");
  EXPECT_EQ(Line(buffer, 0), "z");
  EXPECT_EQ(buffer.column, 1);
  ExpectCursorConsistent(buffer);
}

TEST(TextBufferTest, BackspaceErasesButNeverJoinsLines) {
  TextBuffer buffer;
  buffer.Create(0, 5);
  Type(buffer, "ab\b");
  EXPECT_EQ(Line(buffer, 0), "a");
  EXPECT_EQ(buffer.column, 1);
  // More backspaces than characters: the first removes the a and the others find column 0 and do
  // nothing.
  Type(buffer, "\b\b\b");
  EXPECT_EQ(buffer.column, 0);
  Type(buffer, "q\rz\b\b");
  EXPECT_EQ(buffer.currentLine, 1);
  EXPECT_EQ(buffer.column, 0);
  EXPECT_EQ(Line(buffer, 1), "q");
  ExpectCursorConsistent(buffer);
}

TEST(TextBufferTest, NewLineWithTextKeepsWhatFits) {
  TextBuffer buffer;
  buffer.Create(0, 4);
  // Width 4 keeps three characters, "lon". The rest is dropped and does not wrap, unlike text
  // typed with PutChar.
  buffer.NewLine("longer than the line");
  EXPECT_EQ(buffer.currentLine, 1);
  EXPECT_EQ(Line(buffer, 0), "lon");
  EXPECT_EQ(buffer.column, 3);
  buffer.NewLine(nullptr);
  EXPECT_EQ(Line(buffer, 0), "");
  EXPECT_EQ(buffer.column, 0);
  ExpectCursorConsistent(buffer);
}

TEST(TextBufferTest, NewLineCopiesAGridLineThatTheScrollMoves) {
  TextBuffer buffer;
  buffer.Create(0, 3);
  Type(buffer, "ab\rcd\ref");
  ASSERT_EQ(buffer.currentLine, 2);
  buffer.NewLine(buffer.GetLine(1));  // "cd", which the scroll moves up
  EXPECT_EQ(Line(buffer, 0), "cd");
  EXPECT_EQ(Line(buffer, 1), "ef");
  EXPECT_EQ(Line(buffer, 2), "cd");
}

TEST(TextBufferTest, CreateAgainReplacesTheGrid) {
  TextBuffer buffer;
  buffer.Create(0, 3);
  Type(buffer, "ab\rc");
  buffer.Create(0, 6);
  EXPECT_EQ(buffer.lineCount, 6);
  EXPECT_EQ(buffer.currentLine, 0);
  EXPECT_EQ(Line(buffer, 0), "");
}

TEST(TextBufferTest, UnusableSizesGiveNoGridAndEveryOperationDoesNothing) {
  // Size 1 would leave no room beside the terminator. 46341 is the first size whose square,
  // 2147488281, exceeds the largest 32-bit signed value, 2147483647.
  for (std::int32_t size : {1, 0, -1, -5, 46341, INT32_MAX}) {
    TextBuffer buffer;
    // Starts from a working grid, so a refused size must also remove the old one and not just fail
    // to make a new one.
    buffer.Create(0, 4);
    buffer.Create(0, size);
    EXPECT_EQ(buffer.chars, nullptr) << size;
    EXPECT_EQ(buffer.lineCount, 0);
    EXPECT_EQ(buffer.lineWidth, 0);
    Type(buffer, "abc\r\bx");
    buffer.NewLine("text");
    buffer.Scroll();
    EXPECT_EQ(buffer.GetCurrentLine(), nullptr);
    EXPECT_EQ(buffer.GetLine(0), nullptr);
    EXPECT_EQ(buffer.cursor, nullptr);
  }
}

TEST(TextBufferTest, NegativeBackIsAboveNothing) {
  TextBuffer buffer;
  buffer.Create(0, 3);
  EXPECT_EQ(buffer.GetLine(-1), nullptr);
}

}  // namespace
