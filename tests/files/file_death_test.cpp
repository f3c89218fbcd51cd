// Refusals of File::Open that end the program: each logs its line and exits with -1 (status 255).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/debugger.h"
#include "files/file.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::SimTest;

// Opens files with flags or paths that File::Open must refuse, and checks the logged text, the
// exit status and that the existing file is unchanged. The refusal ends the process, so each open
// runs in the child process of a death test while the parent reads the log afterwards. The files
// and the log have to be set up before that child starts. A last test takes the same path through
// the constructor.
struct FatalCase {
  const char* label;
  const char* name;  // "data.txt" exists, "folder" is a directory
  std::int32_t flags;
  const char* line;
};

// Each row breaks one rule and keeps the other flags valid, so the logged line can come only from
// the rule it names. The conflicting purposes, for example, still carry FILE_RANDOM, and
// FILE_AUTOCREATE does not create folders on the way to a file.
const FatalCase kFatalCases[] = {
    {"AppendAndRead", "data.txt", FILE_APPEND | FILE_READ | FILE_RANDOM,
     "File::Open: Cannot open file in both APPEND and READ modes.\n"},
    {"AppendAndWrite", "data.txt", FILE_APPEND | FILE_WRITE | FILE_RANDOM,
     "File::Open: Cannot open file in both APPEND and WRITE modes.\n"},
    {"NoPurpose", "data.txt", FILE_RANDOM, "File::Open: Must open file using FILE_APPEND, FILE_READ, or FILE_WRITE.\n"},
    {"NotOpenFlag", "data.txt", FILE_READ | FILE_RANDOM | FILE_NOTOPEN,
     "File::Open: Cannot open a file using FILE_NOTOPEN command!!\n"},
    {"RandomAndSequential", "data.txt", FILE_READ | FILE_RANDOM | FILE_SEQUENTIAL,
     "File::Open: Cannot open in SEQUENTIAL and RANDOM access modes.\n"},
    {"NoAccessMode", "data.txt", FILE_READ, "File::Open: Must open in SEQUENTIAL or RANDOM access mode.\n"},
    // The refused file is named on the line after, with the system's reason.
    {"DirectoryForWriting", "folder", FILE_READ | FILE_WRITE | FILE_RANDOM,
     "File::Open: Unable to open file (reason unknown)\n  File::Open: The file is \"folder\" (Is a directory).\n"},
    {"MissingFolder", "no/such/folder/x.bin", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM,
     "File::Open: Unable to open file (reason unknown)\n  "
     "File::Open: The file is \"no/such/folder/x.bin\" (No such file or directory).\n"},
};

class OpenFatalTest : public SimTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(OpenFatalTest, LogsLineAndExitsWithMinusOne) {
  const FatalCase& c = GetParam();
  std::ofstream("data.txt") << "hello\n";
  std::filesystem::create_directory("folder");
  DebugLog.Open("debug.txt");
  EXPECT_EXIT(
      {
        File file;
        file.Open(c.name, c.flags);
      },
      ::testing::ExitedWithCode(255), "");
  // The log writes two spaces after each line break, ready for the next line, so they also end the
  // text.
  EXPECT_EQ(DebugText(), std::string(c.line) + "  ");
  EXPECT_EQ(ReadFile("data.txt"), "hello\n") << "a refused open leaves the file alone";
}

INSTANTIATE_TEST_SUITE_P(Flags, OpenFatalTest, ::testing::ValuesIn(kFatalCases),
                         [](const auto& test) { return std::string(test.param.label); });

// FILE_WRITE alone names a purpose but no access mode, so constructing the object is enough to end
// the process.
TEST_F(SimTest, ConstructorWithBadFlagsExits) {
  std::ofstream("data.txt") << "x";
  DebugLog.Open("debug.txt");
  EXPECT_EXIT({ File file("data.txt", FILE_WRITE); }, ::testing::ExitedWithCode(255), "");
  EXPECT_EQ(DebugText(), "File::Open: Must open in SEQUENTIAL or RANDOM access mode.\n  ");
}

}  // namespace
