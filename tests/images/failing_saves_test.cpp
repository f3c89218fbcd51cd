// Saves that fail, and loads that fail after good ones: the file a save was to replace stays
// exactly as it was, nothing half-written is left beside it, and `done` says what the last call
// did.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "images/image.h"
#include "images/image_file.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

class FailingSaveTest : public vantor::test::SimTest {
 protected:
  // A colour image whose bytes depend on `seed`, so two images never share a file.
  static void Make(Image& image, int width, int height, int seed) {
    image.Allocate(width, height, IMG_24BIT);
    for (std::size_t i = 0; i < image.pixelBytes; ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 + seed);
  }
  static bool Save(const char* name, Image& image) {
    ImageFile writer;
    writer.tiffMode = 2;
    writer.bitDepth = 8;
    writer.SaveTiff(name, &image);
    return writer.done == 1;
  }
  // Files in the scratch folder other than `keep`: what a save left behind.
  std::vector<std::string> Leftovers(const std::string& keep) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(Dir())) {
      const std::string name = entry.path().filename().string();
      if (name != keep && name != "debug.txt" && name != "old.tif" && name != "new.tif") out.push_back(name);
    }
    return out;
  }
};

TEST_F(FailingSaveTest, AFullDiskLeavesTheOldFileAsItWasAndReportsFailure) {
  Image old;
  Make(old, 4, 4, 1);
  ASSERT_TRUE(Save("keep.tif", old));
  const std::string before = ReadFile("keep.tif");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Past this size every write fails, as on a full disk (and raises no signal).
    signal(SIGXFSZ, SIG_IGN);
    const rlimit size{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &size);
    Image large;
    Make(large, 100, 100, 2);
    _exit(Save("keep.tif", large) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save that could not write reported success";
  EXPECT_TRUE(ReadFile("keep.tif") == before) << "the old file now holds " << ReadFile("keep.tif").size() << " bytes";
  EXPECT_TRUE(Leftovers("keep.tif").empty()) << Leftovers("keep.tif")[0];
}

TEST_F(FailingSaveTest, AKilledSaveLeavesOneWholeFile) {
  Image a;
  Image b;
  Make(a, 300, 200, 3);
  Make(b, 300, 200, 4);
  ASSERT_TRUE(Save("old.tif", a));
  ASSERT_TRUE(Save("new.tif", b));
  const std::string bytesA = ReadFile("old.tif");
  const std::string bytesB = ReadFile("new.tif");
  ASSERT_TRUE(Save("target.tif", a));
  for (int delay : {3, 11, 29}) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 0;; ++i) Save("target.tif", i % 2 == 0 ? b : a);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::string now = ReadFile("target.tif");
    EXPECT_TRUE(now == bytesA || now == bytesB) << "after " << delay << " ms: " << now.size() << " bytes";
  }
}

TEST_F(FailingSaveTest, ASaveKeepsThePermissionsOfTheFileItReplaces) {
  Image image;
  Make(image, 2, 2, 5);
  ASSERT_TRUE(Save("mode.tif", image));
  fs::permissions("mode.tif", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Save("mode.tif", image));
  EXPECT_EQ(fs::status("mode.tif").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(Leftovers("mode.tif").empty());
}

TEST_F(FailingSaveTest, DoneTellsWhatTheLastCallDid) {
  Image image;
  Make(image, 2, 2, 6);
  ImageFile file;
  file.tiffMode = 2;
  file.bitDepth = 8;
  file.SaveTiff("good.tif", &image);
  EXPECT_EQ(file.done, 1);
  file.SaveTiff("/dev/full", &image);
  EXPECT_EQ(file.done, 0) << "a failed save after a good one";

  Image loaded;
  file.LoadTiff("good.tif", &loaded);
  EXPECT_EQ(file.done, 1);
  file.LoadTiff("missing.tif", &loaded);
  EXPECT_EQ(file.done, 0) << "a failed load after a good one";
  vantor::sim::ClearMessageBoxes();
}

}  // namespace
