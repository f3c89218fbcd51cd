// The debug-log lines for display result codes.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "base/debugger.h"
#include "tests/support/sim_fixture.h"
#include "video/directx_errors.h"
#include "video/directx_errors_internal.h"

namespace {

// Checks the text written to the debug log for display result codes. Every check of a written line
// goes through Logged, which reopens the log, reports one code and reads the file back, so the
// result holds that code's output alone. A set of quoted lines is compared word for word, and a
// full list of codes is compared with the lookup table in both directions: listed codes have one
// line, their neighbours have none.
class DirectXErrorsTest : public vantor::test::SimTest {
 protected:
  // The base set-up goes first because it provides the scratch directory that debug.txt belongs
  // in.
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open("debug.txt");
  }
  // Takes the code unsigned, as literals such as 0x80004001 do not fit a signed 32-bit value, and
  // casts it for the call. An empty result means that nothing was logged.
  std::string Logged(std::uint32_t code) {
    DebugLog.Open("debug.txt");
    LogDirectXError(static_cast<std::int32_t>(code));
    return DebugText();
  }
};

struct QuotedCase {
  std::uint32_t code;
  const char* line;
};
// GoogleTest finds this by argument-dependent lookup and shows the code in hex where it prints the
// parameter.
void PrintTo(const QuotedCase& c, std::ostream* os) { *os << std::hex << "0x" << c.code; }

class QuotedLineTest : public DirectXErrorsTest, public ::testing::WithParamInterface<QuotedCase> {};

TEST_P(QuotedLineTest, WritesItsLineWithTheUsualTwoBlanks) {
  EXPECT_EQ(Logged(GetParam().code), std::string(GetParam().line) + "  ");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, QuotedLineTest,
    ::testing::Values(
        QuotedCase{0x80004001u, "DirectX: Action not supported.\n"},
        QuotedCase{0x80004005u, "DirectX: Generic failure.\n"},
        QuotedCase{0x8007000Eu, "DirectX: DirectDraw does not have enough memory to perform the operation.\n"},
        QuotedCase{0x80070057u, "DirectX: One or more of the parameters passed to the function are incorrect.\n"},
        QuotedCase{0x88760000u + 90, "DirectX: Height of rectangle provided is not a multiple of reqd alignment.\n"},
        QuotedCase{0x88760000u + 180,
                   "DirectX: Operation could not be carried out because there is no alpha accleration hardware "
                   "present or available.\n"},
        QuotedCase{0x88760000u + 212,
                   "DirectX: Create function called without DirectDraw object method SetCooperativeLevel being "
                   "called.\n"},
        QuotedCase{0x88760000u + 215, "DirectX: Surface doesn't currently have a color key\n"},
        QuotedCase{0x88760000u + 380, "DirectX: DirectDraw does not have enough memory to perform the operation.\n"},
        QuotedCase{0x88760000u + 384, "DirectX: Can only have ony color key active at one time for overlays.\n"},
        QuotedCase{0x88760000u + 450,
                   "DirectX: Access to this surface is being refused because the surface memory is gone. The "
                   "DirectDrawSurface object representing this surface should have Restore called on it.\n"},
        QuotedCase{0x88760000u + 480,
                   "DirectX: Size requested by DirectDraw is too large --\tthe individual height and width are OK.\n"},
        QuotedCase{0x88760000u + 540,
                   "DirectX: Informs DirectDraw that the previous Blt which is transfering information to or from "
                   "this Surface is incomplete.\n"},
        QuotedCase{0x88760000u + 564, "DirectX: This process already has created a primary surface.\n"},
        QuotedCase{0x88760244u, "DirctX: Returned when an overlay member is called for a non-overlay surface.\n"},
        QuotedCase{0x88760000u + 585, "DirectX: Windows can not create any more DCs\n"}),
    [](const auto& param) {
      // Gives names such as x80004001: nine characters and the terminator, which fit the 16 bytes.
      char name[16];
      std::snprintf(name, sizeof name, "x%08X", static_cast<unsigned>(param.param.code));
      return std::string(name);
    });

TEST_F(DirectXErrorsTest, TableHoldsExactlyTheListedCodesEachWithOneLine) {
  // These four codes lie outside the 0x88760000 range; the display codes are added below as
  // offsets from that base.
  std::set<std::uint32_t> listed{0x80004001u, 0x80004005u, 0x8007000Eu, 0x80070057u};
  for (const std::uint32_t n : {5,   10,  20,  40,  55,  90,  95,  100, 110, 120, 130, 145, 150, 160, 170,
                                180, 205, 210, 212, 215, 220, 225, 230, 240, 250, 255, 260, 280, 290, 310,
                                316, 317, 320, 330, 335, 340, 350, 360, 380, 382, 384, 387, 400, 410, 420,
                                430, 440, 450, 460, 470, 480, 490, 510, 520, 537, 540}) {
    listed.insert(0x88760000u + n);
  }
  for (std::uint32_t n = 561; n <= 589; ++n) listed.insert(0x88760000u + n);
  // Checks the list itself: 4 + 56 + 29 codes make 89, and a repeated entry would make the set
  // smaller. The same number from the table then rules out extra codes that the list lacks.
  ASSERT_EQ(listed.size(), 89u);
  EXPECT_EQ(vantor::detail::DirectXErrorCount(), 89);

  for (const std::uint32_t code : listed) {
    const char* line = vantor::detail::DirectXErrorLine(static_cast<std::int32_t>(code));
    ASSERT_NE(line, nullptr) << std::hex << code;
    const std::string text = line;
    // One code, 0x88760000 + 580, has its own spelling of the prefix, and the test holds the table
    // to it.
    const bool prefixed = text.rfind("DirectX: ", 0) == 0 || (code == 0x88760244u && text.rfind("DirctX: ", 0) == 0);
    EXPECT_TRUE(prefixed) << text;
    EXPECT_EQ(text.back(), '\n') << text;
    // The first line break must also be the last character, so no text spans two lines.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    EXPECT_EQ(Logged(code), text + "  ");
  }
  // Everything around the listed codes has no line.
  for (std::uint32_t n = 0; n <= 600; ++n) {
    // Listed codes were checked above; the other offsets up to 600 must give null.
    if (listed.count(0x88760000u + n) != 0) continue;
    EXPECT_EQ(vantor::detail::DirectXErrorLine(static_cast<std::int32_t>(0x88760000u + n)), nullptr) << n;
  }
}

TEST_F(DirectXErrorsTest, SuccessAndUnknownCodesWriteNothing) {
  // The last value has the low part 450 of a listed code under another high part, so a lookup by
  // the low 16 bits alone would fail here.
  for (const std::uint32_t code : {0x00000000u, 0x88760001u, 0x00000001u, 0x80004002u, 0x88770000u + 450}) {
    EXPECT_EQ(Logged(code), "") << std::hex << code;
  }
}

TEST_F(DirectXErrorsTest, OutOfMemoryCodesShareOneLine) {
  // 0x8876017C is 0x88760000 + 380, the display code for the same condition as 0x8007000E.
  EXPECT_EQ(Logged(0x8007000Eu), Logged(0x8876017Cu));
}

}  // namespace
