#pragma once
// Records the stdio mode of every fopen made in the test executable (it is linked with
// -Wl,--wrap=fopen), so tests can check the exact mode string the file object builds.

#include <string>

namespace vantor::test {

// The mode string of the last fopen of `name`, or "" when there was none since the last Clear.
std::string LastFopenMode(const std::string& name);
// How many fopen calls named `name` since the last Clear.
int FopenCount(const std::string& name);
void ClearFopenRecords();

}  // namespace vantor::test
