// The tests' own entry point. It is linked as an object file, ahead of the library, so that the
// library's program entry (which runs a game) is never pulled into a test executable.
// Like the program's entry, it registers the build's drivers first.
#include <gtest/gtest.h>

#include "platform/bootstrap/built_in_drivers.h"

int main(int argc, char** argv) {
  vantor::platform::RegisterBuiltInDrivers();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
