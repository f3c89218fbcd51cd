// Pictures from files that are no picture files: a folder, a FIFO with no writer, a device, each
// refused at once saying what it is; and a PNG whose last picture-data chunk has a wrong CRC.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/png_internal.h"
#include "platform/sim/sim.h"
#include "tests/support/sim_fixture.h"

namespace {

class OddFilesTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open("debug.txt");
    ASSERT_EQ(mkfifo("fifo.img", 0600), 0);
    ASSERT_EQ(mkdir("folder.img", 0700), 0);
  }
};

struct OddFile {
  const char* name;
  const char* what;  // what the refusal says it is
};

const OddFile kOddFiles[] = {
    {"folder.img", "it is a folder, not a file"},
    {"fifo.img", "it is not a regular file (a device, FIFO or socket), so it is not read"},
    {"/dev/zero", "it is not a regular file (a device, FIFO or socket), so it is not read"},
};

TEST_F(OddFilesTest, TiffAndPngRefuseWhatIsNoFileSayingWhatItIs) {
  for (const OddFile& odd : kOddFiles) {
    Image image;
    ImageFile reader;
    reader.LoadTiff(odd.name, &image);
    EXPECT_EQ(reader.done, 0) << odd.name;
    EXPECT_NE(DebugText().find(std::string("ImageFile::LoadTiff: \"") + odd.name + "\" cannot be opened: " + odd.what +
                               ".\n"),
              std::string::npos)
        << DebugText();
    reader.LoadPng(odd.name, &image);
    EXPECT_EQ(reader.done, 0) << odd.name;
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_NE(DebugText().find(std::string("ImageFile::LoadPng: ") + odd.name + ": " + odd.what + ".\n"),
              std::string::npos)
        << DebugText();
  }
  // The TIFF reader shows its not-found box for each, as for any file it cannot have.
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), std::size(kOddFiles));
}

// The CRC of the last picture-data chunk comes after the data the decoder needs: it is checked
// too, as is that of the end chunk.
TEST_F(OddFilesTest, APngWithAWrongCrcInItsLastChunksIsRefused) {
  const std::uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(vantor::detail::EncodePng(rgb, 2, 2, png, error)) << error;
  ASSERT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  vantor::detail::DecodedPng decoded;
  ASSERT_TRUE(vantor::detail::DecodePng(png.data(), png.size(), decoded, error)) << error;
  struct Damage {
    const char* name;
    std::size_t at;  // from the end of the file
  };
  // The file ends with the last data chunk's CRC (4 bytes), then the end chunk: its length, its
  // name and its CRC (12 bytes).
  const Damage damages[] = {{"the last data chunk's CRC", 13}, {"the end chunk's CRC", 1}};
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> damaged = png;
    damaged[damaged.size() - d.at] ^= 0x01;
    EXPECT_FALSE(vantor::detail::DecodePng(damaged.data(), damaged.size(), decoded, error)) << d.name;
    EXPECT_EQ(error, "damaged file after the picture data: invalid chunk checksum") << d.name;
  }
}

}  // namespace
