// The sprite's name is relative: a program started from its build folder, or from anywhere with
// the file beside it, should find it either way. The working directory comes first, as the name
// itself says; the program's own folder is the fallback.
#include "demo/sprite_path.h"

#include <filesystem>
#include <system_error>

namespace circle_demo {

std::string FindBesideProgram(const std::string& name) {
  std::error_code error;
  if (std::filesystem::is_regular_file(name, error)) return name;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return name;
  const std::filesystem::path beside = program.parent_path() / name;
  if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  return name;
}

}  // namespace circle_demo
