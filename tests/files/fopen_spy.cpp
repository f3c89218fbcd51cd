/*
 * Notes the name and mode of each wrapped fopen before passing the call on, so failed opens count
 * too. The map is a function-local static, ready even for a call made during static
 * initialisation.
 */
#include "tests/files/fopen_spy.h"

#include <cstdio>
#include <map>
#include <utility>

namespace {

std::map<std::string, std::pair<std::string, int>>& Records() {
  static std::map<std::string, std::pair<std::string, int>> records;
  return records;
}

}  // namespace

extern "C" std::FILE* __real_fopen(const char* name, const char* mode);

extern "C" std::FILE* __wrap_fopen(const char* name, const char* mode) {
  // A std::string cannot be built from null, so a null name is filed under "".
  auto& record = Records()[name != nullptr ? name : ""];
  record.first = mode != nullptr ? mode : "";
  ++record.second;
  return __real_fopen(name, mode);
}

namespace vantor::test {

std::string LastFopenMode(const std::string& name) {
  const auto found = Records().find(name);
  return found == Records().end() ? std::string() : found->second.first;
}

int FopenCount(const std::string& name) {
  const auto found = Records().find(name);
  return found == Records().end() ? 0 : found->second.second;
}

void ClearFopenRecords() { Records().clear(); }

}  // namespace vantor::test
