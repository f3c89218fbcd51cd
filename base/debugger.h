#pragma once
/// \file
/// The debug log: one plain-text file, "debug.txt", each entry flushed as it is written.

#include <cstdio>

/// Writes diagnostic entries to a text file. Each entry is a message, two blanks and a detail.
class Debugger {
 public:
  /// Opens "debug.txt" (emptying it) and writes the header line.
  Debugger();
  /// Closes the file.
  ~Debugger();
  /// Not copyable: the log owns its file.
  Debugger(const Debugger&) = delete;
  /// Not assignable.
  Debugger& operator=(const Debugger&) = delete;

  /// Closes any open file, then opens `name` afresh for reading and writing, emptied. On failure
  /// prints a line on standard output and leaves the log closed, so later writes are dropped.
  void Open(const char* name);
  /// Writes "message  detail" and flushes; does nothing while no file is open.
  void Write(const char* message, const char* detail);
  /// Closes the file if one is open.
  void Close();

  std::FILE* stream;  ///< the open file, or null
};

/// The debug log. Constructed after every global of the game and closed before any of them is
/// destroyed.
extern Debugger& DebugLog;
