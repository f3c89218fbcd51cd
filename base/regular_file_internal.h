#pragma once
// Internal: reading a whole file that came from outside, safely, and writing all of a block. Only a regular file is read: it
// is opened without blocking (a FIFO with no writer must not hang the program), checked, and
// only then read, with its size checked against a limit before anything is allocated, so a
// device (/dev/zero), a folder or a huge file is refused in one line instead of filling memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::detail {

// Opens `path` for reading without blocking and checks that it is a regular file; on success
// returns the descriptor (the caller closes it) and its size, otherwise -1 with the reason in
// `error` ("it is a folder", "it is not a regular file (a device, FIFO or socket)", or the
// system's reason the open failed).
int OpenRegularFile(const char* path, std::uint64_t& size, std::string& error);

// Why `path` is not read as a file: "it is a folder, not a file" or "it is not a regular file
// (a device, FIFO or socket), so it is not read"; nullptr when it is a regular file or there is
// nothing at `path` (the caller's own "not found" applies). Looks without opening, so a FIFO
// never blocks it.
const char* NotARegularFile(const char* path);

// Reads the regular file at `path` whole into `bytes`, refusing one larger than `limit` bytes
// ("it is larger than ..." with both sizes). False with the reason in `error` (see above, and the
// system's reason a read failed). A file that grows while it is read is read to the size it had
// when it was opened; one that shrinks, to where it ends.
bool ReadRegularFile(const char* path, std::uint64_t limit, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes all `size` bytes to `descriptor`, going on after interruptions and short writes; false
// with errno set (EIO for a write that took nothing) when the system refused.
bool WriteAll(int descriptor, const void* bytes, std::size_t size);

}  // namespace vantor::detail
