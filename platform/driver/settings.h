#pragma once
// The VANTOR_ settings a player sets in the environment, read the same way everywhere: a value
// that is not understood is reported with one line on stderr (the setting, its value and what is
// accepted) and the default is used, so a typo never silently changes nothing.

#include <initializer_list>
#include <span>
#include <string_view>

namespace vantor::platform {

// Which of `accepted` the environment variable `name` holds: its index, or -1 when it is unset
// or empty. Any other value prints "vantor: NAME=VALUE is not WHAT of this program (accepted:
// A, B); using DEFAULT" and gives -1; the line is printed once for each setting and value. `what` names the kind of value ("a pixel layout").
int ChosenSetting(const char* name, std::span<const std::string_view> accepted, const char* what,
                  const char* fallback);
inline int ChosenSetting(const char* name, std::initializer_list<std::string_view> accepted, const char* what,
                         const char* fallback) {
  return ChosenSetting(name, std::span<const std::string_view>(accepted.begin(), accepted.size()), what, fallback);
}

}  // namespace vantor::platform
