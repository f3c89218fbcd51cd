#pragma once
/// \file
/// The library's one way to reach a disk file: a stdio stream with strict open modes, an
/// existence test and typed reads and writes that answer with result codes.

#include <cstdint>
#include <cstdio>

/// Mode flags of `File::mode` and `File::Open`, combined with bitwise or.
enum FileMode : std::int32_t {
  FILE_NOTOPEN = 0x01,     ///< no stream is open; never valid as an argument of `File::Open`
  FILE_RANDOM = 0x02,      ///< binary access (stdio letter `b`)
  FILE_SEQUENTIAL = 0x04,  ///< text access (stdio letter `t`)
  FILE_READ = 0x08,        ///< open for reading
  FILE_WRITE = 0x10,       ///< open for writing
  FILE_APPEND = 0x20,      ///< open for appending; excludes `FILE_READ` and `FILE_WRITE`
  FILE_AUTOCREATE = 0x40,  ///< a missing file is created instead of being reported
  FILE_LEAVEEOF = 0x80,    ///< with `FILE_APPEND`: stdio mode `a` instead of `a+`
};

/// Result codes of the file operations.
enum FileResult : std::int32_t {
  FILE_OK = 0,          ///< success
  FILE_EOF = 1,         ///< the end of the file was reached
  FILE_READERROR = 2,   ///< a read failed without reaching the end of the file
  FILE_WRITEERROR = 3,  ///< a write failed
  FILE_NOREAD = 4,      ///< the file's mode lacks `FILE_READ`
  FILE_NOWRITE = 5,     ///< the file's mode lacks `FILE_WRITE`
  FILE_NOTFOUND = 6,    ///< the file does not exist
  FILE_FOUND = 7,       ///< the file exists
};

/// A disk file. Owns its stream; destruction closes it.
///
/// Misuse of the open flags ends the program after a line in the debug log; a missing file is
/// answered with `FILE_NOTFOUND` so that the caller can tell the user. On a closed file no
/// transfer is made: reads answer `FILE_NOREAD`, writes `FILE_NOWRITE`.
class File {
 public:
  /// A closed file.
  File();
  /// A closed file, then `Open(name, flags)`; test `mode` to learn whether it opened.
  File(const char* name, std::int32_t flags);
  /// Closes the file.
  ~File();
  /// Not copyable: a file owns its stream.
  File(const File&) = delete;
  /// Not assignable.
  File& operator=(const File&) = delete;

  /// Opens `name` as `flags` say: `FILE_OK`, or `FILE_NOTFOUND` when a file that must exist does
  /// not (the object is then left as it was). Contradictory or incomplete flags, and a stream
  /// that cannot be opened for another reason, end the program. An open file is closed first.
  int Open(const char* name, std::int32_t flags);
  /// Flushes and closes the stream, if one is open; the file is closed afterwards in any case.
  void Close();
  /// `FILE_FOUND` when `name` can be opened for reading, else `FILE_NOTFOUND`.
  int Exists(const char* name);
  /// Nonzero when the stream's end-of-file indicator is set (1 on a closed file).
  int Eof();

  /// Reads one block of `size` bytes. `FILE_NOREAD`, `FILE_OK`, `FILE_EOF` or `FILE_READERROR`.
  /// A size of 0 or less transfers nothing.
  int Read(std::int32_t size, char* buffer);
  /// As `Read(std::int32_t, char*)`, for a buffer of unsigned bytes.
  int Read(std::int32_t size, unsigned char* buffer);
  /// Writes one block of `size` bytes. `FILE_NOWRITE`, `FILE_OK` or `FILE_WRITEERROR`.
  /// A size of 0 or less transfers nothing.
  int Write(std::int32_t size, const char* buffer);
  /// As `Write(std::int32_t, const char*)`, for a buffer of unsigned bytes.
  int Write(std::int32_t size, const unsigned char* buffer);
  /// Reads 2 raw bytes into `value`, as they lie in the file.
  int ReadShort(std::int16_t* value);
  /// Reads 4 raw bytes into `value`, as they lie in the file.
  int ReadLong(std::int32_t* value);
  /// Writes the 2 bytes of `value` as they lie in memory.
  int WriteShort(std::int16_t value);
  /// Writes the 4 bytes of `value` as they lie in memory.
  int WriteLong(std::int32_t value);
  /// Reads one character (0xFF at the end of the file); the code comes from the indicators.
  int ReadChar(char* c);
  /// Writes one character; the code comes from the error indicator.
  int WriteChar(char c);
  /// Reads a line of at most 499 characters and its newline into `buffer` (500 chars at least).
  /// 1 when the end-of-file indicator is set afterwards, else 0.
  int ReadLine(char* buffer);
  /// Writes a zero-terminated text; always 0.
  int WriteString(const char* text);
  /// -1 moves to the start, -2 to the end, anything else to that absolute position.
  /// 0 on success, nonzero on failure.
  int Seek(std::int32_t position);
  /// The current position, or -1 when it does not fit in 32 bits or the file is closed.
  std::int32_t Tell();

  std::int32_t mode;   ///< flags of the last successful open; exactly `FILE_NOTOPEN` while closed
  char name[100];      ///< the opened name, at most its first 99 characters
  std::FILE* stream;   ///< the open stream; null while closed
};
