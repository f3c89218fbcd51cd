// The names a replacing write goes through: the link's target, and a temporary name that fits.
#include "base/file_names_internal.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vantor::detail {
namespace {

// The longest name of one folder entry on the file systems Linux mounts (NAME_MAX).
constexpr std::size_t kLongestName = 255;
// A chain of links longer than the kernel follows (its own limit is 40) is not followed.
constexpr int kMostLinks = 40;

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string WriteTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
    std::vector<char> link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(at.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return path;
    const std::string next(link.data(), static_cast<std::size_t>(length));
    at = next.front() == '/' || at.find('/') == std::string::npos ? next : FolderOf(at) + "/" + next;
  }
  return path;
}

std::string NameBeside(const std::string& target, std::string_view suffix) {
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = target.substr(nameStart);
  if (name.size() + suffix.size() > kLongestName) {
    name.resize(suffix.size() < kLongestName ? kLongestName - suffix.size() : 0);
  }
  return target.substr(0, nameStart) + name + std::string(suffix);
}

}  // namespace vantor::detail
