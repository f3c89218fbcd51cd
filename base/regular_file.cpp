// Reading a whole regular file: opened without blocking, checked, bounded, then read; and
// writing all of a block.
#include "base/regular_file_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vantor::detail {
namespace {

std::string SizeText(std::uint64_t bytes) {
  if (bytes >= (1ull << 20)) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

constexpr const char* kFolder = "it is a folder, not a file";
constexpr const char* kSpecial = "it is not a regular file (a device, FIFO or socket), so it is not read";

}  // namespace

const char* NotARegularFile(const char* path) {
  struct stat status {};
  if (path == nullptr || stat(path, &status) != 0 || S_ISREG(status.st_mode)) return nullptr;
  return S_ISDIR(status.st_mode) ? kFolder : kSpecial;
}

int OpenRegularFile(const char* path, std::uint64_t& size, std::string& error) {
  size = 0;
  // O_NONBLOCK: an open of a FIFO waits for a writer without it; O_NOCTTY: a terminal given as
  // the file never becomes the controlling one.
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    error = std::strerror(errno);
    close(descriptor);
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? kFolder : kSpecial;
    close(descriptor);
    return -1;
  }
  // Reads of a regular file never block; the flag is cleared so that none reports EAGAIN.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<std::uint64_t>(status.st_size);
  return descriptor;
}

bool ReadRegularFile(const char* path, std::uint64_t limit, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  std::uint64_t size = 0;
  const int descriptor = OpenRegularFile(path, size, error);
  if (descriptor < 0) return false;
  if (size > limit) {
    error = "it is larger (" + SizeText(size) + ") than the " + SizeText(limit) + " that is read";
    close(descriptor);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::string("it cannot be read: ") + std::strerror(errno);
      close(descriptor);
      bytes.clear();
      return false;
    }
    if (got == 0) break;  // it shrank while it was read
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  close(descriptor);
  return true;
}

bool WriteAll(int descriptor, const void* bytes, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t written = write(descriptor, at, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace vantor::detail
