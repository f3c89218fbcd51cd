#pragma once
/// \file
/// A fixed grid of text lines typed into like a console: characters go in at a cursor, carriage
/// return starts a new line, a full line wraps, backspace erases, and the grid scrolls up by one
/// line when the last line is ended or overflows.

#include <cstdint>

/// A square grid of `lineCount` lines of `lineWidth` bytes, each line a zero-terminated string.
/// Without a grid (never created, or created with an unusable size) every operation does nothing
/// and the line queries answer null.
class TextBuffer {
 public:
  /// No grid yet: every count 0, `chars` and `cursor` null. Call `Create` before typing.
  TextBuffer();
  /// Frees the grid.
  ~TextBuffer();
  /// Not copyable: a text buffer owns its grid.
  TextBuffer(const TextBuffer&) = delete;
  /// Not assignable.
  TextBuffer& operator=(const TextBuffer&) = delete;

  /// Replaces the grid by an empty one of `size` lines of `size` bytes (the first argument has no
  /// effect), cursor at the top left. A size below 2, or one whose grid cannot be allocated,
  /// leaves no grid.
  void Create(std::int32_t first, std::int32_t size);
  /// The current line's text, or null without a grid.
  char* GetCurrentLine();
  /// The line `back` lines above the current one (0: the current line), or null above the top.
  char* GetLine(std::int32_t back);
  /// Moves every line up by one and empties the last; the cursor stays where it is.
  void Scroll();
  /// Starts a new line (scrolling on the last), filled with the first `lineWidth` − 1
  /// characters of `text` unless it is null.
  void NewLine(const char* text);
  /// Types one character: 13 starts a new line, 8 erases the one before the cursor, anything
  /// else is stored, wrapping to the next line when the current one is full.
  void PutChar(char c);

  std::int32_t lineCount;    ///< lines in the grid
  std::int32_t lineWidth;    ///< bytes per line, the terminating zero included
  std::int32_t currentLine;  ///< the line being typed into, 0 at the top
  std::int32_t column;       ///< characters in the current line: the cursor's column
  char* chars;               ///< the grid, line after line (malloc'd, owned)
  char* cursor;              ///< where the next character goes

 private:
  void StartLine();
};
