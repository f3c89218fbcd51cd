// The debug log file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/debugger.h"
#include "tests/support/sim_fixture.h"

namespace {

using DebugLogTest = vantor::test::SimTest;

// The inner scope ends the log's life, so the text is checked twice: while the file is still open,
// which shows that the entry was flushed, and after closing, which must add nothing.
TEST_F(DebugLogTest, HeaderStaysWhenTheLogIsNeverReopened) {
  {
    Debugger log;
    // The header is buffered; the first entry flushes both.
    log.Write("Vantor Error: NO_INIT (User did not initialize Vantor)\n", "");
    EXPECT_EQ(DebugText(), "* Debugging Output *\nVantor Error: NO_INIT (User did not initialize Vantor)\n  ");
  }
  EXPECT_EQ(DebugText(), "* Debugging Output *\nVantor Error: NO_INIT (User did not initialize Vantor)\n  ");
}

// With no entry to flush it, the buffered header is written out only when the log is destroyed.
TEST_F(DebugLogTest, HeaderReachesTheFileOnCloseEvenWithoutEntries) {
  { Debugger log; }
  EXPECT_EQ(DebugText(), "* Debugging Output *\n");
}

TEST_F(DebugLogTest, ReopeningEmptiesTheFileAndEveryEntryEndsWithTwoBlanks) {
  Debugger log;
  log.Write("before\n", "");
  // Opening starts the file from nothing, so the first header and entry disappear and no new
  // header is written.
  log.Open("debug.txt");
  log.Write("WindowsDX: Initialization started.\n", "");
  log.Write("WindowsDX: Initialization finished OK.\n", "");
  EXPECT_EQ(DebugText(), "WindowsDX: Initialization started.\n  WindowsDX: Initialization finished OK.\n  ");
  // The two blanks stand between message and detail. With an empty detail they end the entry,
  // which is why they follow the newline above.
  log.Write("message", "detail");
  EXPECT_EQ(DebugText(),
            "WindowsDX: Initialization started.\n  WindowsDX: Initialization finished OK.\n  message  detail");
}

TEST_F(DebugLogTest, MessagesAreNeverReadAsFormats) {
  Debugger log;
  log.Open("debug.txt");
  // Passed as a format, %s and %n would read arguments that do not exist, and %n would write
  // through one.
  log.Write("100%s %d %n\n", "%s");
  EXPECT_EQ(DebugText(), "100%s %d %n\n  %s");
}

TEST_F(DebugLogTest, OpenFailurePrintsOncePerAttemptAndDropsWrites) {
  std::filesystem::create_directory(Dir() / "debug.txt");  // a name that cannot be opened as a file
  // Capturing has to begin before the log is made, because its constructor already tries to open
  // the file.
  testing::internal::CaptureStdout();
  Debugger log;  // first attempt
  log.Write("dropped\n", "");
  log.Open("debug.txt");  // second attempt
  log.Write("dropped too\n", "");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "DEBUGGER ERROR: Unable to open debug log file.\nDEBUGGER ERROR: Unable to open debug log file.\n");
  // A null stream marks a closed log, and writes are then dropped without a message.
  EXPECT_EQ(log.stream, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(Dir() / "debug.txt"));
}

TEST_F(DebugLogTest, CloseThenWriteWritesNothingAndSecondCloseIsHarmless) {
  Debugger log;
  log.Open("debug.txt");
  log.Write("kept\n", "");
  log.Close();
  log.Write("lost\n", "");
  // The destructor closes once more at the end of the test, so repeated closing has to work.
  log.Close();
  EXPECT_EQ(log.stream, nullptr);
  EXPECT_EQ(DebugText(), "kept\n  ");
}

}  // namespace
