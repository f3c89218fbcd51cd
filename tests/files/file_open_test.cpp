// Opening files: the stdio mode each flag set builds, the missing-file answers and their log
// lines, and the lifecycle of the object (close, reopen, long names).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/debugger.h"
#include "files/file.h"
#include "tests/files/fopen_spy.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::SimTest;

// Drives a File object against real files named by relative paths and judges it from outside: the
// result code, the whole text of the debug log, the recorded fopen mode, and the size or content
// left on disk. One table of flag sets feeds a parameterised test, and single tests then follow an
// object through closing, reopening and long names. The fixture opens the log and clears the fopen
// records before each test. A test that checks written text first lets the File close or reopen,
// because the text sits in the stream's buffer until then.
constexpr const char* kName = "data.txt";
constexpr const char* kContent = "hello\n";

// Replaces any earlier content, byte for byte in binary mode. The stream closes on return, so the
// text is on disk before a File looks at it.
void WriteText(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

// Throws when the file is missing, so a caller that is not sure of the file checks for it first.
std::uintmax_t SizeOf(const std::string& name) { return std::filesystem::file_size(name); }

// Counts the entries of /proc/self/fd, which Linux provides. The iterator's own descriptor is
// counted too, so only the difference between two calls means something.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class FileTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open("debug.txt");
    // Comes last so that no fopen made while the fixture and the log are set up stays in the
    // records.
    vantor::test::ClearFopenRecords();
  }
};

// One flag set and what it must lead to. For a refused open, modeString and sizeAfter are
// placeholders that the test does not read.
struct OpenCase {
  const char* label;
  std::int32_t flags;
  // Whether data.txt is written before the open.
  bool exists;
  int result;
  const char* modeString;  // of the stream when the open succeeds
  // 6 is the length of "hello\n", so 6 means the content survived the open and 0 means it was
  // emptied or newly created.
  std::uintmax_t sizeAfter;
  const char* log;  // every line the open writes, each followed by the two blanks of the entry
};

// A missing file's line is followed by one naming it.
#define NAMED "File::Open: The file is \"data.txt\".\n  "
const char* const kNoRead = "File::Open: File does not exist for read.\n  " NAMED;
// This is a pointer, not a literal, so it cannot be joined to neighbouring strings. The
// ReadAutoCreateMissing row therefore spells the same warning out again.
const char* const kAutoCreateWarning =
    "File::Open: (Warning only) FILE_AUTOCREATE has no meaning when using FILE_READ without FILE_APPEND or "
    "FILE_WRITE.\n  ";

// FILE_RANDOM ends the mode in "b" and FILE_SEQUENTIAL in "t". For read/write, FILE_AUTOCREATE
// changes "r+" to "w+", which empties a file that exists: the 6 bytes become 0. FILE_LEAVEEOF
// takes the "+" from append, so "a+t" becomes "at". Without FILE_AUTOCREATE, even writing and
// appending need the file to be there.
const OpenCase kOpenCases[] = {
    {"ReadRandom", FILE_READ | FILE_RANDOM, true, FILE_OK, "rb", 6, ""},
    {"ReadSequential", FILE_READ | FILE_SEQUENTIAL, true, FILE_OK, "rt", 6, ""},
    {"ReadMissing", FILE_READ | FILE_RANDOM, false, FILE_NOTFOUND, nullptr, 0, kNoRead},
    {"ReadAutoCreateWarns", FILE_READ | FILE_AUTOCREATE | FILE_RANDOM, true, FILE_OK, "rb", 6, kAutoCreateWarning},
    {"ReadAutoCreateMissing", FILE_READ | FILE_AUTOCREATE | FILE_RANDOM, false, FILE_NOTFOUND, nullptr, 0,
     "File::Open: (Warning only) FILE_AUTOCREATE has no meaning when using FILE_READ without FILE_APPEND or "
     "FILE_WRITE.\n  File::Open: File does not exist for read.\n  " NAMED},
    {"ReadLeaveEofWarns", FILE_READ | FILE_LEAVEEOF | FILE_SEQUENTIAL, true, FILE_OK, "rt", 6,
     "File::Open: (Warning only) FILE_LEAVEEOF only has meaning with FILE_APPEND.\n  "},
    {"WriteEmptiesFile", FILE_WRITE | FILE_RANDOM, true, FILE_OK, "wb", 0, ""},
    {"WriteMissing", FILE_WRITE | FILE_SEQUENTIAL, false, FILE_NOTFOUND, nullptr, 0,
     "File::Open: File does not exist for write (Use FILE_AUTOCREATE is desired).\n  " NAMED},
    {"WriteAutoCreate", FILE_WRITE | FILE_AUTOCREATE | FILE_SEQUENTIAL, false, FILE_OK, "wt", 0, ""},
    {"ReadWrite", FILE_READ | FILE_WRITE | FILE_RANDOM, true, FILE_OK, "r+b", 6, ""},
    {"ReadWriteMissing", FILE_READ | FILE_WRITE | FILE_RANDOM, false, FILE_NOTFOUND, nullptr, 0,
     "File::Open: File does not exist for read/write. (Use FILE_AUTOCREATE if desired)\n  " NAMED},
    {"ReadWriteAutoCreateEmpties", FILE_READ | FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM, true, FILE_OK, "w+b", 0,
     ""},
    {"ReadWriteAutoCreateMissing", FILE_READ | FILE_WRITE | FILE_AUTOCREATE | FILE_SEQUENTIAL, false, FILE_OK,
     "w+t", 0, ""},
    {"Append", FILE_APPEND | FILE_SEQUENTIAL, true, FILE_OK, "a+t", 6, ""},
    {"AppendMissing", FILE_APPEND | FILE_RANDOM, false, FILE_NOTFOUND, nullptr, 0,
     "File::Open: File does not exist for append. (Use FILE_AUTOCREATE if desired)\n  " NAMED},
    {"AppendAutoCreate", FILE_APPEND | FILE_AUTOCREATE | FILE_RANDOM, false, FILE_OK, "a+b", 0, ""},
    {"AppendLeaveEof", FILE_APPEND | FILE_LEAVEEOF | FILE_SEQUENTIAL, true, FILE_OK, "at", 6, ""},
    {"AppendLeaveEofAutoCreate", FILE_APPEND | FILE_LEAVEEOF | FILE_AUTOCREATE | FILE_RANDOM, false, FILE_OK, "ab", 0,
     ""},
    // The missing file is reported before the access flags are looked at.
    {"MissingBeatsBadAccess", FILE_READ | FILE_RANDOM | FILE_SEQUENTIAL, false, FILE_NOTFOUND, nullptr, 0, kNoRead},
    {"MissingBeatsNoAccess", FILE_READ, false, FILE_NOTFOUND, nullptr, 0, kNoRead},
};
#undef NAMED

class OpenModeTest : public FileTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenModeTest, BuildsModeStringOrReportsMissingFile) {
  const OpenCase& c = GetParam();
  if (c.exists) WriteText(kName, kContent);
  // Starts the records again after the file is prepared, so the mode read below belongs to this
  // Open.
  vantor::test::ClearFopenRecords();

  File file;
  EXPECT_EQ(file.Open(kName, c.flags), c.result);
  // Compares the whole log, so an unexpected extra line fails, as does any line at all in a row
  // that expects "".
  EXPECT_EQ(DebugText(), c.log);
  if (c.result == FILE_OK) {
    // Kept inside the success branch because modeString is null in the other rows and must not be
    // compared as text.
    EXPECT_EQ(vantor::test::LastFopenMode(kName), c.modeString);
    EXPECT_EQ(file.mode, c.flags);
    EXPECT_STREQ(file.name, kName);
    ASSERT_NE(file.stream, nullptr);
    file.Close();
    // Stops here if the file is missing, since SizeOf would throw.
    ASSERT_TRUE(std::filesystem::exists(kName));
    EXPECT_EQ(SizeOf(kName), c.sizeAfter);
  } else {
    EXPECT_EQ(file.mode, FILE_NOTOPEN);
    EXPECT_EQ(file.stream, nullptr);
    EXPECT_FALSE(std::filesystem::exists(kName)) << "a refused open creates nothing";
  }
}

// The label becomes part of the test's name, so labels must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Flags, OpenModeTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(FileTest, AppendWritesGoToTheEnd) {
  WriteText(kName, kContent);
  {
    File file(kName, FILE_APPEND | FILE_RANDOM);
    ASSERT_EQ(file.mode, FILE_APPEND | FILE_RANDOM);
    EXPECT_EQ(file.WriteString("more"), 0);
  }
  EXPECT_EQ(ReadFile(kName), "hello\nmore");
}

TEST_F(FileTest, ConstructorWithFlagsOpensAndDestructorCloses) {
  WriteText(kName, kContent);
  // Taken after WriteText has closed its own stream, so the later difference of one is the File's
  // stream alone.
  const int before = OpenDescriptors();
  {
    File file(kName, FILE_READ | FILE_RANDOM);
    EXPECT_EQ(file.mode, FILE_READ | FILE_RANDOM);
    EXPECT_NE(file.stream, nullptr);
    EXPECT_EQ(OpenDescriptors(), before + 1);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// A constructor returns no result code, so mode is how a caller learns that the open failed.
TEST_F(FileTest, ConstructorWithFlagsLeavesMissingFileClosed) {
  File file("missing.bin", FILE_READ | FILE_RANDOM);
  EXPECT_EQ(file.mode, FILE_NOTOPEN);
  EXPECT_EQ(file.stream, nullptr);
  EXPECT_EQ(DebugText(), "File::Open: File does not exist for read.\n  File::Open: The file is \"missing.bin\".\n  ");
}

TEST_F(FileTest, CloseIsHarmlessOnClosedFiles) {
  File never;
  EXPECT_EQ(never.mode, FILE_NOTOPEN);
  EXPECT_EQ(never.stream, nullptr);
  never.Close();
  EXPECT_EQ(never.mode, FILE_NOTOPEN);

  WriteText(kName, kContent);
  File file(kName, FILE_READ | FILE_RANDOM);
  // Closing one stdio stream twice is undefined behaviour, so the first Close has to leave the
  // object in a state where the second does nothing.
  file.Close();
  file.Close();
  EXPECT_EQ(file.mode, FILE_NOTOPEN);
  EXPECT_EQ(file.stream, nullptr);
}

TEST_F(FileTest, ClosedObjectOpensAgain) {
  WriteText(kName, kContent);
  File file(kName, FILE_READ | FILE_RANDOM);
  file.Close();
  // No FILE_AUTOCREATE is needed because data.txt already exists.
  EXPECT_EQ(file.Open(kName, FILE_WRITE | FILE_RANDOM), FILE_OK);
  EXPECT_EQ(file.mode, FILE_WRITE | FILE_RANDOM);
}

TEST_F(FileTest, ReopeningClosesTheOldStreamFirst) {
  const int before = OpenDescriptors();
  File file("first.txt", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM);
  // Eight bytes are too few to fill the stream's buffer, which is why the size on disk is still 0
  // on the next line.
  ASSERT_EQ(file.WriteString("buffered"), 0);
  EXPECT_EQ(SizeOf("first.txt"), 0u) << "the text is still in the stream's buffer";
  ASSERT_EQ(file.Open("second.txt", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM), FILE_OK);
  EXPECT_EQ(ReadFile("first.txt"), "buffered") << "the old stream was flushed and closed";
  // One descriptor more than at the start, not two: the first file's descriptor is gone.
  EXPECT_EQ(OpenDescriptors(), before + 1);
  EXPECT_STREQ(file.name, "second.txt");
}

// Open has to find the new name before it gives up the old stream. A failed reopen leaves the
// object usable on its earlier file.
TEST_F(FileTest, MissingFileOnReopenKeepsTheOpenStream) {
  WriteText(kName, kContent);
  File file(kName, FILE_READ | FILE_RANDOM);
  EXPECT_EQ(file.Open("missing.bin", FILE_READ | FILE_RANDOM), FILE_NOTFOUND);
  EXPECT_EQ(file.mode, FILE_READ | FILE_RANDOM);
  // One zeroed byte more than is read, so the five characters end in a terminator.
  char text[6] = {};
  EXPECT_EQ(file.Read(5, text), FILE_OK);
  EXPECT_STREQ(text, "hello");
}

TEST_F(FileTest, LongNameOpensTheWholeNameAndKeepsItsFirst99Characters) {
  // Both the full name and its 99-character cut exist with different content, so opening the wrong
  // one shows up in the text read and in the fopen count.
  const std::string longName(120, 'n');
  const std::string cut = longName.substr(0, 99);
  WriteText(longName, "long");
  WriteText(cut, "cut");
  File file;
  ASSERT_EQ(file.Open(longName.c_str(), FILE_READ | FILE_RANDOM), FILE_OK);
  char text[5] = {};
  EXPECT_EQ(file.Read(4, text), FILE_OK);
  EXPECT_STREQ(text, "long") << "the caller's file, not the one the cut name would give";
  EXPECT_EQ(std::string(file.name), cut);
  EXPECT_EQ(vantor::test::FopenCount(cut), 0);
}

// The longest name kept in full; one character more would be cut, as in the test above.
TEST_F(FileTest, NameOf99CharactersFitsWhole) {
  const std::string name(99, 'm');
  File file;
  ASSERT_EQ(file.Open(name.c_str(), FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM), FILE_OK);
  EXPECT_EQ(std::string(file.name), name);
}

TEST_F(FileTest, ExistsAnswersFoundOrNotFound) {
  File file;
  EXPECT_EQ(file.Exists(kName), FILE_NOTFOUND);
  WriteText(kName, kContent);
  EXPECT_EQ(file.Exists(kName), FILE_FOUND);
  EXPECT_EQ(file.mode, FILE_NOTOPEN) << "the test uses nothing of the object";
}

}  // namespace
