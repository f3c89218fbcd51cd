// Typed reads and writes on an open file.
//
// Every transfer is made first and the result code chosen afterwards, so a read on a file opened
// only for writing still asks the stream (which refuses) and then answers FILE_NOREAD. Values
// travel as raw bytes; turning them into numbers of the file's byte order is ByteOrder's job.
// A closed file makes no transfer at all, and neither does a block size of 0 or less: a negative
// size would become an enormous unsigned count in the stream call.
#include <climits>
#include <cstring>

#include "files/file.h"

namespace {

constexpr int kLineSize = 500;

bool CanWrite(std::int32_t mode) { return (mode & (FILE_WRITE | FILE_APPEND)) != 0; }

}  // namespace

int File::Read(std::int32_t size, unsigned char* buffer) {
  if (stream == nullptr) return FILE_NOREAD;
  const bool whole = size > 0 && std::fread(buffer, static_cast<std::size_t>(size), 1, stream) == 1;
  if (!(mode & FILE_READ)) return FILE_NOREAD;
  if (whole) return FILE_OK;
  if (std::feof(stream)) return FILE_EOF;
  return FILE_READERROR;
}

int File::Read(std::int32_t size, char* buffer) { return Read(size, reinterpret_cast<unsigned char*>(buffer)); }

// Appended files hold neither FILE_READ nor FILE_WRITE; their writes answer what the stream did,
// so that a failed append is noticed.
int File::Write(std::int32_t size, const unsigned char* buffer) {
  if (stream == nullptr) return FILE_NOWRITE;
  const bool whole = size > 0 && std::fwrite(buffer, static_cast<std::size_t>(size), 1, stream) == 1;
  if (!CanWrite(mode)) return FILE_NOWRITE;
  return whole ? FILE_OK : FILE_WRITEERROR;
}

int File::Write(std::int32_t size, const char* buffer) {
  return Write(size, reinterpret_cast<const unsigned char*>(buffer));
}

int File::ReadShort(std::int16_t* value) { return Read(2, reinterpret_cast<unsigned char*>(value)); }

int File::ReadLong(std::int32_t* value) { return Read(4, reinterpret_cast<unsigned char*>(value)); }

int File::WriteShort(std::int16_t value) { return Write(2, reinterpret_cast<const unsigned char*>(&value)); }

int File::WriteLong(std::int32_t value) { return Write(4, reinterpret_cast<const unsigned char*>(&value)); }

int File::ReadChar(char* c) {
  if (stream == nullptr) return FILE_NOREAD;
  *c = static_cast<char>(std::fgetc(stream));
  if (!(mode & FILE_READ)) return FILE_NOREAD;
  if (std::feof(stream)) return FILE_EOF;
  if (std::ferror(stream)) return FILE_READERROR;
  return FILE_OK;
}

int File::WriteChar(char c) {
  if (stream == nullptr) return FILE_NOWRITE;
  std::fputc(static_cast<unsigned char>(c), stream);
  if (!CanWrite(mode)) return FILE_NOWRITE;
  if (std::ferror(stream)) return FILE_WRITEERROR;
  return FILE_OK;
}

// When nothing is left to read the line comes back empty, not as the previous call's line, so a
// loop that reads until the end-of-file answer never sees its last line twice.
int File::ReadLine(char* buffer) {
  if (stream == nullptr) {
    buffer[0] = '\0';
    return 1;
  }
  if (std::fgets(buffer, kLineSize, stream) == nullptr) buffer[0] = '\0';
  return std::feof(stream) ? 1 : 0;
}

int File::WriteString(const char* text) {
  if (stream != nullptr) std::fputs(text, stream);
  return 0;
}

int File::Seek(std::int32_t position) {
  if (stream == nullptr) return -1;
  if (position == -1) return std::fseek(stream, 0, SEEK_SET);
  if (position == -2) return std::fseek(stream, 0, SEEK_END);
  return std::fseek(stream, position, SEEK_SET);
}

std::int32_t File::Tell() {
  if (stream == nullptr) return -1;
  const long position = std::ftell(stream);
  if (position < 0 || position > INT32_MAX) return -1;
  return static_cast<std::int32_t>(position);
}
