#pragma once
// The fixture of tests on the simulated driver: a fresh driver, engine and debug log for each
// test, in a scratch directory of its own so that "debug.txt" never collides between tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sim/sim.h"

namespace vantor::test {

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The scratch directory the test runs in.
  const std::filesystem::path& Dir() const { return dir_; }
  // The whole current content of a file in the scratch directory ("" when it does not exist).
  std::string ReadFile(const std::string& name) const;
  // The debug log as it stands now.
  std::string DebugText() const { return ReadFile("debug.txt"); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace vantor::test
