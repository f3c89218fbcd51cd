// The order of static construction and destruction around the program entry, seen from a game's
// global in a real program run through the library's own main.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/sim_fixture.h"

namespace {

using OrderTest = vantor::test::SimTest;

std::string RunCommand(const std::string& command, int& exitStatus) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
  const int status = pclose(pipe);
  exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

TEST_F(OrderTest, GameGlobalsLiveInsideTheEngineAndOutsideTheLog) {
  int exitStatus = -1;
  const std::string output =
      RunCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 30 " ORDER_GAME_PATH " 2>stderr.txt", exitStatus);
  EXPECT_EQ(output,
            "constructed: engine ready, log not yet open\n"
            "destroyed: log closed, engine table entry 42\n");
  EXPECT_EQ(exitStatus, 1) << "a failed start with no window must end the program, with exit code 1";
  EXPECT_EQ(DebugText(), "* Debugging Output *\nVantor Error: NO_INIT (User did not initialize Vantor)\n  ");
  // With no display the message box goes to standard error.
  EXPECT_NE(ReadFile("stderr.txt").find("Error: NO_INIT (User did not initialize Vantor)"), std::string::npos);
}

}  // namespace
