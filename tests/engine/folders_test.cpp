// The program's folder and the per-user folder: found wherever the program is started from,
// created on first use under XDG_DATA_HOME, and a game name that is not one folder name refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/debugger.h"
#include "engine/windx.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the program folder and the per-user folder against the real file system. Most tests point
// XDG_DATA_HOME or HOME at a place under the test's own Dir(), call GetUserFolder, and compare the
// returned path, which ends in a slash, with what is then on disk or in debug.txt. The environment
// belongs to the whole process, so the fixture saves both variables before a test and puts them
// back after it.
class FoldersTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open("debug.txt");
    SaveVariable("XDG_DATA_HOME", savedData_, hadData_);
    SaveVariable("HOME", savedHome_, hadHome_);
  }
  void TearDown() override {
    RestoreVariable("XDG_DATA_HOME", savedData_, hadData_);
    RestoreVariable("HOME", savedHome_, hadHome_);
    SimTest::TearDown();
  }

 private:
  // Copies the text instead of keeping the pointer, because a later setenv may invalidate what
  // getenv returned.
  static void SaveVariable(const char* name, std::string& value, bool& had) {
    const char* now = std::getenv(name);
    had = now != nullptr;
    if (had) value = now;
  }
  // A variable that was unset is unset again, not set to empty, since code may tell the two apart.
  static void RestoreVariable(const char* name, const std::string& value, bool had) {
    if (had) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  }
  std::string savedData_, savedHome_;
  bool hadData_ = false, hadHome_ = false;
};

TEST_F(FoldersTest, TheProgramFolderHoldsTheRunningProgramWhereverItWasStartedFrom) {
  const std::string folder = WinDX::GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // On Linux /proc/self/exe links to the running executable, so its resolved parent gives the
  // expected folder without asking the engine.
  EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path().string() + "/");
  EXPECT_TRUE(fs::exists(fs::path(folder) / "engine_folders_test"));
  EXPECT_NE(fs::canonical(fs::current_path()), fs::canonical(folder)) << "the test runs in a scratch folder";
}

TEST_F(FoldersTest, TheUserFolderIsMadeUnderTheDataHomeOnFirstUseAndKept) {
  // Two levels are missing here, so the call has to create the parents as well as the game's own
  // folder.
  const fs::path data = Dir() / "data" / "deep";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  EXPECT_FALSE(fs::exists(data));
  const std::string folder = WinDX::GetUserFolder("Space Ship 2");
  EXPECT_EQ(folder, (data / "Space Ship 2").string() + "/");
  EXPECT_TRUE(fs::is_directory(folder));
  { std::ofstream(folder + "scores.txt") << "1200\n"; }
  EXPECT_EQ(WinDX::GetUserFolder("Space Ship 2"), folder) << "the second use finds the same folder";
  EXPECT_TRUE(fs::exists(folder + "scores.txt")) << "and keeps what is in it";
}

TEST_F(FoldersTest, WithoutAnAbsoluteDataHomeTheFolderIsUnderHome) {
  setenv("HOME", Dir().c_str(), 1);
  // Null stands for an unset variable. Unset, empty and relative values must all fall back to
  // .local/share under HOME.
  for (const char* data : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    if (data == nullptr) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", data, 1);
    EXPECT_EQ(WinDX::GetUserFolder("game"), (Dir() / ".local" / "share" / "game").string() + "/")
        << (data == nullptr ? "unset" : data);
  }
}

TEST_F(FoldersTest, ANameThatIsNotOneFolderNameIsRefusedAndNothingIsMade) {
  const fs::path data = Dir() / "data";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // The list goes beyond separators: "x..y" is refused for its double dot, and tab, newline, 0x07
  // and 0x7f as control characters.
  const std::string refused[] = {"", ".", "..", "../escape", "a/b", "/etc", "x..y", "tab\there",
                                 "line\nbreak", std::string("bell\x07"), std::string("del\x7f")};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(WinDX::GetUserFolder(name.c_str()), "");
  }
  EXPECT_EQ(WinDX::GetUserFolder(nullptr), "");
  EXPECT_FALSE(fs::exists(data)) << "a refused name creates nothing";
  // Joined to the data home without a check, "../escape" would land here, beside "data".
  EXPECT_FALSE(fs::exists(Dir() / "escape"));
  const std::string log = DebugText();
  EXPECT_NE(log.find("Refused the game name \"../escape\""), std::string::npos) << log;
  // The newline in the name is logged as a question mark, so a name cannot break the log line in
  // two.
  EXPECT_NE(log.find("Refused the game name \"line?break\""), std::string::npos) << log;
}

TEST_F(FoldersTest, AFolderThatCannotBeMadeIsNamedInTheLog) {
  const fs::path blocker = Dir() / "file";
  { std::ofstream(blocker) << "not a folder"; }
  // A regular file stands where the data home should be, so no folder can be made beneath it.
  setenv("XDG_DATA_HOME", blocker.c_str(), 1);
  EXPECT_EQ(WinDX::GetUserFolder("game"), "");
  EXPECT_NE(DebugText().find("Unable to create \"" + (blocker / "game").string() + "\""), std::string::npos)
      << DebugText();
}

}  // namespace
