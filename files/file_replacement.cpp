// Replacing a file through a temporary file beside it: write, flush to disk, rename.
#include "files/file_replacement_internal.h"

#include "base/file_names_internal.h"
#include "base/regular_file_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vantor::detail {

FileReplacement::FileReplacement(std::string target) : target_(WriteTarget(target)) {
  // A name of our own beside the target (beside the file a symbolic link leads to, so that the
  // link is kept and its file replaced): the process and a counter keep it unique, and O_EXCL
  // makes sure no file already there is taken over. The name is cut to fit, so that a target of
  // the longest legal name still gets one. The mode goes through the umask as any new file's does.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = NameBeside(target_, ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0 || errno != EEXIST) break;
  }
  if (descriptor_ < 0) {
    error_ = std::strerror(errno);
    temporary_.clear();
    failed_ = true;
  }
}

FileReplacement::~FileReplacement() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void FileReplacement::Fail(const char* what) {
  if (!failed_) error_ = std::string(what) + ": " + std::strerror(errno);
  failed_ = true;
}

bool FileReplacement::Write(const void* bytes, std::size_t size) {
  if (failed_) return false;
  if (WriteAll(descriptor_, bytes, size)) return true;
  Fail("write");
  return false;
}

bool FileReplacement::Commit() {
  if (failed_) return false;
  // The writer may have gone through the file by name; the descriptor still names its contents.
  if (fsync(descriptor_) != 0) {
    Fail("fsync");
    return false;
  }
  const int closed = close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) {
    Fail("close");
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail("rename");
    return false;
  }
  committed_ = true;
  // The rename itself reaches the disk with the folder.
  const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace vantor::detail
