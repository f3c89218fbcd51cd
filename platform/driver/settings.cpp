// Reading VANTOR_ settings from the environment, with one form of complaint for all of them.
#include "platform/driver/settings.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "base/outside_text_internal.h"

namespace vantor::platform {

int ChosenSetting(const char* name, std::span<const std::string_view> accepted, const char* what,
                  const char* fallback) {
  const char* setting = std::getenv(name);
  if (setting == nullptr || *setting == '\0') return -1;
  int index = 0;
  for (std::string_view value : accepted) {
    if (value == setting) return index;
    ++index;
  }
  // Surfaces and windows read their setting each time they are made: say it once.
  static std::set<std::string> reported;
  if (!reported.insert(std::string(name) + "=" + setting).second) return -1;
  std::string list;
  for (std::string_view value : accepted) {
    if (!list.empty()) list += ", ";
    list += value;
  }
  // The value is the player's text: escaped and cut, so that it keeps to the one line.
  std::fprintf(stderr, "vantor: %s=%s is not %s of this program (accepted: %s); using %s\n", name,
               detail::QuotedText(setting).c_str(), what, list.c_str(), fallback);
  return -1;
}

}  // namespace vantor::platform
