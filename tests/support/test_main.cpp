// The tests' own entry point. It is linked as an object file, ahead of the library, so that the
// library's program entry (which runs a game) is never pulled into a test executable.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
