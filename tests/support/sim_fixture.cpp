/*
 * Moves a test into a fresh temporary directory, then resets the driver, log and engine there.
 * Tear-down cleans up the engine and closes the log before it leaves and deletes that directory.
 * Files are read back by name from the same place.
 */
#include "tests/support/sim_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/debugger.h"
#include "engine/engine_lifetime.h"
#include "engine/windx.h"
#include "tests/support/game_hooks.h"

namespace vantor::test {

void SimTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so `pattern` is the path from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  sim::Install();
  DebugLog.Close();
  vantor::detail::ResetEngine();
  SetGame(nullptr, nullptr);
}

void SimTest::TearDown() {
  Vantor.CleanUp();
  DebugLog.Close();
  vantor::detail::ResetEngine();
  sim::Reset();
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string SimTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vantor::test
