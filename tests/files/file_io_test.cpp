// Reads and writes on open and closed files, and the result codes they answer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "base/debugger.h"
#include "files/file.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::SimTest;

// Binary mode keeps the bytes exactly as given, and the stream is flushed and closed on return, so
// a File opened next sees the full content.
void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

class FileIoTest : public SimTest {};

TEST_F(FileIoTest, ReadsUpToTheEndThenAnswerEof) {
  WriteBytes("f.bin", "abcdef");
  File file("f.bin", FILE_READ | FILE_RANDOM);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(4, buffer), FILE_OK);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(file.Read(4, buffer), FILE_EOF) << "4 asked, 2 left";
  EXPECT_EQ(std::string(buffer, 2), "ef") << "the bytes that were there arrive";
  // The short read ran into the end, which sets the stream's end-of-file indicator.
  EXPECT_NE(file.Eof(), 0);
}

TEST_F(FileIoTest, ReadExactlyToTheEndIsOkAndTheNextReadIsEof) {
  WriteBytes("f.bin", "abcd");
  File file("f.bin", FILE_READ | FILE_RANDOM);
  unsigned char buffer[4];
  EXPECT_EQ(file.Read(4, buffer), FILE_OK);
  // Taking exactly the last byte does not set the indicator; stdio sets it once a read tries to go
  // past the end. A loop that tests Eof() therefore needs one more read to learn that the file is
  // finished.
  EXPECT_EQ(file.Eof(), 0);
  EXPECT_EQ(file.Read(1, buffer), FILE_EOF);
}

// A block of zero or negative size moves no bytes and never answers FILE_OK. For reads the code
// depends on the stream: FILE_READERROR normally, FILE_EOF once the end-of-file indicator is set.
TEST_F(FileIoTest, EmptyAndNegativeBlocksTransferNothing) {
  WriteBytes("f.bin", "abcd");
  File file("f.bin", FILE_READ | FILE_RANDOM);
  // The filler shows that the refused reads leave the caller's buffer alone.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(file.Read(0, buffer), FILE_READERROR);
  EXPECT_EQ(file.Read(-1, buffer), FILE_READERROR);
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
  EXPECT_EQ(file.Tell(), 0);
  // Consumes all four bytes and then one too many, purely to set the end-of-file indicator for the
  // two checks below.
  ASSERT_EQ(file.Read(4, buffer), FILE_OK);
  ASSERT_EQ(file.Read(1, buffer), FILE_EOF);
  EXPECT_EQ(file.Read(0, buffer), FILE_EOF) << "with the end-of-file indicator set";
  EXPECT_EQ(file.Read(-8, buffer), FILE_EOF);

  File out("o.bin", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM);
  EXPECT_EQ(out.Write(0, buffer), FILE_WRITEERROR);
  EXPECT_EQ(out.Write(-3, buffer), FILE_WRITEERROR);
  // Closing flushes the stream's buffer, so the emptiness checked next is that of the finished
  // file and not of text still waiting in memory.
  out.Close();
  EXPECT_EQ(ReadFile("o.bin"), "");
}

// The flags given at opening decide which direction is allowed. The wrong direction gets its own
// code, FILE_NOREAD or FILE_NOWRITE, distinct from the codes for a transfer that was tried and
// failed.
TEST_F(FileIoTest, ModeDecidesReadAndWriteCodes) {
  File out("w.bin", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM);
  char buffer[2] = {'a', 'b'};
  EXPECT_EQ(out.Write(2, buffer), FILE_OK);
  EXPECT_EQ(out.WriteChar('c'), FILE_OK);
  char readBack[2];
  EXPECT_EQ(out.Read(2, readBack), FILE_NOREAD);
  EXPECT_EQ(out.ReadChar(readBack), FILE_NOREAD);
  out.Close();
  EXPECT_EQ(ReadFile("w.bin"), "abc");

  File in("w.bin", FILE_READ | FILE_RANDOM);
  EXPECT_EQ(in.Write(2, buffer), FILE_NOWRITE);
  EXPECT_EQ(in.WriteChar('d'), FILE_NOWRITE);
  in.Close();
  // The file still holds what the first half wrote, so the refused writes left no trace.
  EXPECT_EQ(ReadFile("w.bin"), "abc");
}

// The stdio mode behind FILE_APPEND is "a+", which would permit reading. The refusal therefore
// comes from the flags, which lack FILE_READ, and not from the stream.
TEST_F(FileIoTest, AppendedFilesAnswerTheWriteButNotTheRead) {
  WriteBytes("a.bin", "ab");
  File file("a.bin", FILE_APPEND | FILE_RANDOM);
  EXPECT_EQ(file.Write(2, "cd"), FILE_OK);
  EXPECT_EQ(file.WriteChar('e'), FILE_OK);
  char buffer[2];
  EXPECT_EQ(file.Read(2, buffer), FILE_NOREAD);
  file.Close();
  EXPECT_EQ(ReadFile("a.bin"), "abcde");
}

TEST_F(FileIoTest, ShortAndLongMoveRawBytes) {
  {
    // The inner scope makes the destructor close the file, so all six bytes are on disk before
    // they are read back.
    File out("n.bin", FILE_WRITE | FILE_AUTOCREATE | FILE_RANDOM);
    EXPECT_EQ(out.WriteShort(0x0201), FILE_OK);
    EXPECT_EQ(out.WriteLong(0x06050403), FILE_OK);
  }
  // The values are written in the machine's own byte order, here low byte first: 0x0201 becomes 01
  // 02 and 0x06050403 becomes 03 04 05 06. No padding goes between them.
  EXPECT_EQ(ReadFile("n.bin"), std::string("\x01\x02\x03\x04\x05\x06", 6));
  File in("n.bin", FILE_READ | FILE_RANDOM);
  std::int16_t s = 0;
  std::int32_t l = 0;
  EXPECT_EQ(in.ReadShort(&s), FILE_OK);
  EXPECT_EQ(in.ReadLong(&l), FILE_OK);
  EXPECT_EQ(s, 0x0201);
  EXPECT_EQ(l, 0x06050403);
  // The short and the long took 2 + 4 bytes, the whole file, so nothing is left for another short.
  EXPECT_EQ(in.ReadShort(&s), FILE_EOF);
}

TEST_F(FileIoTest, ReadCharAtTheEndStoresFFAndKeepsAnsweringEof) {
  WriteBytes("c.bin", "z");
  File file("c.bin", FILE_READ | FILE_RANDOM);
  char c = 0;
  EXPECT_EQ(file.ReadChar(&c), FILE_OK);
  EXPECT_EQ(c, 'z');
  EXPECT_EQ(file.ReadChar(&c), FILE_EOF);
  // The stored byte is what stdio's EOF, -1, becomes when cut down to a char. The cast is needed
  // because plain char may be signed and would then compare as -1. A caller must go by the result
  // code, since a real 0xFF byte looks the same.
  EXPECT_EQ(static_cast<unsigned char>(c), 0xFF);
  EXPECT_EQ(file.ReadChar(&c), FILE_EOF);
}

TEST_F(FileIoTest, WriteCharKeepsReportingAStreamError) {
  WriteBytes("c.bin", "z");
  // Opened read-only: the stream refuses the character and sets its error indicator.
  File file("c.bin", FILE_READ | FILE_RANDOM);
  // Overwriting the public mode gets WriteChar past its own check, so the character reaches a
  // stream that was opened for reading and the stream's error can be seen.
  file.mode = FILE_READ | FILE_WRITE | FILE_RANDOM;
  EXPECT_EQ(file.WriteChar('q'), FILE_WRITEERROR);
  EXPECT_EQ(file.WriteChar('r'), FILE_WRITEERROR) << "the indicator stays set";
}

// ReadLine fills a buffer of 500 characters: up to 499 of text plus the terminator. A longer line
// arrives in pieces, and only the piece that reaches the newline carries it, which is how a caller
// can tell that a line is complete.
TEST_F(FileIoTest, ReadLineSplitsLongLinesAt499Characters) {
  const std::string longLine(600, 'x');
  const std::string exact(499, 'y');
  WriteBytes("l.txt", longLine + "\n" + exact + "\n" + "last");
  File file("l.txt", FILE_READ | FILE_SEQUENTIAL);
  char line[500];
  EXPECT_EQ(file.ReadLine(line), 0);
  EXPECT_EQ(std::string(line), longLine.substr(0, 499));
  EXPECT_EQ(file.ReadLine(line), 0);
  // 600 - 499 = 101 characters remain, and this time the newline fits behind them.
  EXPECT_EQ(std::string(line), longLine.substr(499) + "\n");
  EXPECT_EQ(file.ReadLine(line), 0);
  EXPECT_EQ(std::string(line), exact) << "499 characters fill the buffer; the newline waits";
  EXPECT_EQ(file.ReadLine(line), 0);
  EXPECT_EQ(std::string(line), "\n");
  EXPECT_EQ(file.ReadLine(line), 1);
  EXPECT_EQ(std::string(line), "last") << "a last line without newline comes with 1";
  EXPECT_EQ(file.ReadLine(line), 1);
  EXPECT_EQ(std::string(line), "") << "nothing left: an empty line, not the previous one";
}

// The result 1 comes when the end of the file is met, not with the last full line. A file ending
// in a newline therefore yields one extra, empty line, which callers looping on the result have to
// expect.
TEST_F(FileIoTest, ReadLineAfterAFinalNewlineGivesAnEmptyLine) {
  WriteBytes("l.txt", "one\n");
  File file("l.txt", FILE_READ | FILE_SEQUENTIAL);
  char line[500];
  EXPECT_EQ(file.ReadLine(line), 0);
  EXPECT_STREQ(line, "one\n");
  EXPECT_EQ(file.ReadLine(line), 1);
  EXPECT_STREQ(line, "");
}

// Two negative positions are commands: -2 goes to the end, position 10 in this ten-byte file, and
// -1 goes back to the start. Other values count from the beginning.
TEST_F(FileIoTest, SeekAndTell) {
  WriteBytes("s.bin", "0123456789");
  File file("s.bin", FILE_READ | FILE_RANDOM);
  EXPECT_EQ(file.Seek(-2), 0);
  EXPECT_EQ(file.Tell(), 10);
  EXPECT_EQ(file.Seek(4), 0);
  EXPECT_EQ(file.Tell(), 4);
  char c;
  EXPECT_EQ(file.ReadChar(&c), FILE_OK);
  EXPECT_EQ(c, '4');
  EXPECT_EQ(file.Seek(-1), 0);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_NE(file.Seek(-5), 0) << "a negative position other than -1 and -2 fails";
}

TEST_F(FileIoTest, WriteStringAnswersZero) {
  {
    File file("t.txt", FILE_WRITE | FILE_AUTOCREATE | FILE_SEQUENTIAL);
    EXPECT_EQ(file.WriteString("line\n"), 0);
  }
  EXPECT_EQ(ReadFile("t.txt"), "line\n");
}

// A File that was never opened has no stream, so each call must answer by itself without touching
// stdio: buffers and values stay as they were, and Tell and Eof give -1 and 1.
TEST_F(FileIoTest, ClosedFileTransfersNothing) {
  File file;
  char buffer[4] = {'k', 'k', 'k', 'k'};
  EXPECT_EQ(file.Read(4, buffer), FILE_NOREAD);
  EXPECT_EQ(std::string(buffer, 4), "kkkk");
  EXPECT_EQ(file.Write(4, buffer), FILE_NOWRITE);
  std::int16_t s = 7;
  EXPECT_EQ(file.ReadShort(&s), FILE_NOREAD);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(file.ReadChar(buffer), FILE_NOREAD);
  EXPECT_EQ(file.WriteChar('a'), FILE_NOWRITE);
  EXPECT_NE(file.Seek(0), 0);
  EXPECT_EQ(file.Tell(), -1);
  EXPECT_EQ(file.Eof(), 1);
  // ReadLine is the exception to leaving the caller's memory alone: it empties the line, so old
  // text cannot be taken for a new one.
  char line[500] = "stale";
  EXPECT_EQ(file.ReadLine(line), 1);
  EXPECT_STREQ(line, "");
  // The answer is 0 although nothing was written, the same as for a successful write, so the
  // result of WriteString cannot show that text was stored.
  EXPECT_EQ(file.WriteString("x"), 0);
}

}  // namespace
