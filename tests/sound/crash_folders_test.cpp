// The crash folders of the TIFF and WAV fuzz targets, file by file, as a user's game would meet
// them: refused files end the program in the reader's own way and name themselves in the debug
// log; every small file loads or is refused within a fixed budget of memory and processor time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "images/image.h"
#include "images/image_file.h"
#include "sound/soundx.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCorrupted = "Load:Tiff: File is corrupted, or is not a .TIFF file.\n";
constexpr const char* kUnknownMode = "Load:Tiff: Unknown TIFF mode.\n";

std::vector<fs::path> FilesOf(const std::string& target, const std::string& prefix = "") {
  std::vector<fs::path> out;
  for (const char* folder : {"seeds", "regressions"}) {
    const fs::path dir = fs::path(VANTOR_FUZZ_DIR) / target / folder;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().filename().string().rfind(prefix, 0) == 0) {
        out.push_back(entry.path());
      }
    }
  }
  return out;
}

std::string TestName(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class RefusedTiffTest : public vantor::test::SimTest, public ::testing::WithParamInterface<fs::path> {};

TEST_P(RefusedTiffTest, EndsWithItsLineAndNamesItselfInTheLog) {
  const fs::path& file = GetParam();
  const bool unknownMode = file.filename().string().rfind("unknown_mode_", 0) == 0;
  EXPECT_EXIT(
      {
        (void)std::freopen("stdout.txt", "w", stdout);
        DebugLog.Open("debug.txt");
        ImageFile reader;
        Image image;
        reader.LoadTiff(file.c_str(), &image);
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EQ(ReadFile("stdout.txt"), unknownMode ? kUnknownMode : kCorrupted);
  const std::string log = DebugText();
  EXPECT_EQ(log.find("ImageFile::LoadTiff: \"" + file.string() + "\" refused: "), 0u) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 3) << "one line, then the two blanks of every entry: " << log;
}

INSTANTIATE_TEST_SUITE_P(Regressions, RefusedTiffTest,
                         ::testing::ValuesIn([] {
                           auto files = FilesOf("tiff", "refused_");
                           for (const auto& f : FilesOf("tiff", "unknown_mode_")) files.push_back(f);
                           return files;
                         }()),
                         TestName);

class WavRefusalLogTest : public vantor::test::SimTest {};

TEST_F(WavRefusalLogTest, RefusedOrMissingFilesNameThemselvesInTheLog) {
  const std::string notRiff = (fs::path(VANTOR_FUZZ_DIR) / "wav" / "regressions" / "not_riff.wav").string();
  for (const std::string& name : {notRiff, std::string("missing.wav")}) {
    EXPECT_EXIT(
        {
          DebugLog.Open("debug.txt");
          SoundX sound;
          sound.LoadWav(name.c_str());
        },
        ::testing::ExitedWithCode(255), "");
    const std::string why =
        name == notRiff ? "refused: it does not begin with RIFF." : "cannot be opened: the file does not exist.";
    EXPECT_NE(DebugText().find("SoundX::LoadWav: \"" + name + "\" " + why + "\n"), std::string::npos) << DebugText();
  }
  // A format the engine cannot play is refused without ending the program, and says so too.
  DebugLog.Open("debug.txt");
  SoundX sound;
  EXPECT_FALSE(sound.LoadWav((fs::path(VANTOR_FUZZ_DIR) / "wav" / "seeds" / "not_pcm.wav").c_str()));
  EXPECT_NE(DebugText().find("not_pcm.wav\" refused: its samples are not PCM.\n"), std::string::npos) << DebugText();
  // With the log closed nothing is written anywhere.
  DebugLog.Close();
  EXPECT_FALSE(sound.LoadWav((fs::path(VANTOR_FUZZ_DIR) / "wav" / "seeds" / "not_pcm.wav").c_str()));
  EXPECT_EQ(DebugText().find("refused", DebugText().find("refused") + 1), std::string::npos);
}

struct LyingWav {
  const char* file;
  bool loads;
  std::int32_t bytes;  // what the sound keeps: never more than the file holds, in whole frames
};

// Sizes past the end are cut to what the file holds, chunks that run off the end end the walk,
// a rate or block size the reader does not use does not stop a load, and a rate of 0 is refused.
TEST_F(WavRefusalLogTest, FilesThatLieAboutTheirSizesLoadWhatTheyHold) {
  const LyingWav cases[] = {
      {"block_align_zero.wav", true, 4},      {"rate_all_ones.wav", true, 2},
      {"data_then_chunk_past_end.wav", true, 2}, {"odd_chunk_before_data.wav", true, 4},
      {"huge_data_size.wav", true, -1},       {"rate_zero.wav", false, 0},
  };
  for (const LyingWav& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = fs::path(VANTOR_FUZZ_DIR) / "wav" / "regressions" / c.file;
    SoundX sound;
    EXPECT_EQ(sound.LoadWav(file.c_str()), c.loads);
    if (c.bytes >= 0) {
      EXPECT_EQ(sound.bytes, c.bytes);
    }
    EXPECT_LE(sound.bytes, static_cast<std::int64_t>(fs::file_size(file)) - 44);
    EXPECT_EQ(static_cast<std::int64_t>(sound.samples) * (sound.bits / 8) * sound.channels, sound.bytes);
  }
}

// Runs `load` in a child held to 64 MB of address space and one second of processor time: a
// loop that runs on is ended by the processor limit, an allocation beyond the budget fails.
// What the child ended with: its exit status, or 128 + the signal that ended it.
int RunBounded(const std::function<void()>& load) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    (void)std::freopen("/dev/null", "w", stdout);
    const rlimit memory{64u << 20, 64u << 20};
    const rlimit cpu{1, 1};
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CPU, &cpu);
    load();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

class BoundedLoadTest : public vantor::test::SimTest, public ::testing::WithParamInterface<fs::path> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // The sanitizer's shadow memory alone is far larger than the budget.
    if (UnderAddressSanitizer()) GTEST_SKIP() << "address-space budgets need a build without AddressSanitizer";
  }
};

TEST_P(BoundedLoadTest, LoadsOrIsRefusedWithinTheBudget) {
  const fs::path& file = GetParam();
  ASSERT_LT(fs::file_size(file), 1024u);
  const bool wav = file.extension() == ".wav";
  const int outcome = RunBounded([&] {
    DebugLog.Open("bounded.txt");
    if (wav) {
      SoundX sound;
      sound.LoadWav(file.c_str());
    } else {
      ImageFile reader;
      Image image;
      reader.LoadTiff(file.c_str(), &image);
    }
  });
  EXPECT_TRUE(outcome == 0 || outcome == 255) << "ended with " << outcome << " (128 + signal when above 128)";
  // An allocation the budget refused ends the load as a refusal too: the log tells them apart.
  EXPECT_EQ(ReadFile("bounded.txt").find("no memory"), std::string::npos) << ReadFile("bounded.txt");
}

INSTANTIATE_TEST_SUITE_P(CrashFolders, BoundedLoadTest,
                         ::testing::ValuesIn([] {
                           std::vector<fs::path> files;
                           for (const char* target : {"tiff", "wav"}) {
                             for (const auto& f : FilesOf(target)) {
                               if (fs::file_size(f) < 1024) files.push_back(f);
                             }
                           }
                           return files;
                         }()),
                         [](const ::testing::TestParamInfo<fs::path>& param) {
                           return param.param.parent_path().parent_path().filename().string() + "_" +
                                  param.param.parent_path().filename().string() + "_" + TestName(param);
                         });

}  // namespace
