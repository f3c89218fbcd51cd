// Two small services of the platform layer: VANTOR_ settings read from the environment, with one
// line of complaint for a value that is not understood, and the word wrapping of message-box text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/driver/settings.h"
#include "platform/text/text_wrap.h"

namespace {

namespace platform = vantor::platform;

// Checks two functions through plain calls and compared results. The settings tests put a value in
// the environment, ask for its index in a short accepted list and read what was written to stderr;
// the environment is the state they share, so the fixture clears the variable after each test. The
// wrapping tests run one comparison over a table of texts and widths.
class SettingTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("VANTOR_TEST_SETTING"); }
  // The result is an index into the accepted list, so "565" is 0 and "555" is 1; -1 means that the
  // default applies.
  static int Choose() {
    return platform::ChosenSetting("VANTOR_TEST_SETTING", {"565", "555"}, "a pixel layout", "565");
  }
};

TEST_F(SettingTest, UnsetOrEmptyGivesTheDefaultQuietly) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Choose(), -1);
  // The last argument 1 makes setenv replace a value that is already there. A variable that is set
  // but empty must count as unset, without a complaint.
  setenv("VANTOR_TEST_SETTING", "", 1);
  EXPECT_EQ(Choose(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingTest, AcceptedValuesGiveTheirIndex) {
  setenv("VANTOR_TEST_SETTING", "565", 1);
  EXPECT_EQ(Choose(), 0);
  setenv("VANTOR_TEST_SETTING", "555", 1);
  EXPECT_EQ(Choose(), 1);
}

TEST_F(SettingTest, AnUnknownValueIsNamedOnceOnStderrAndTheDefaultUsed) {
  setenv("VANTOR_TEST_SETTING", "5-5-5", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Choose(), -1);
  // The second call with the same value must add nothing, since the captured text below holds the
  // complaint exactly once.
  EXPECT_EQ(Choose(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vantor: VANTOR_TEST_SETTING=5-5-5 is not a pixel layout of this program (accepted: 565, 555); "
            "using 565\n");
  setenv("VANTOR_TEST_SETTING", "rgb", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Choose(), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("VANTOR_TEST_SETTING=rgb"), std::string::npos)
      << "another wrong value is named too";
}

struct WrapCase {
  const char* name;
  const char* text;
  std::size_t columns;
  const char* wrapped;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksLongLinesAtSpaces) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(platform::WrapText(c.text, c.columns), c.wrapped);
}

// A line may be exactly as wide as the limit: "three four" fills 10 columns, but at 9 it breaks. A
// word longer than the limit is cut at the limit, and its rest starts a line that "kl" cannot
// join, because "ij kl" needs 5 columns of 4. The names become test names, so they hold letters
// only and must differ.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(WrapCase{"ShortStays", "Unable to start.", 20, "Unable to start."},
                      WrapCase{"ExactFitStays", "abcde fghij", 11, "abcde fghij"},
                      WrapCase{"BreaksAtLastSpace", "one two three four", 9, "one two\nthree\nfour"},
                      WrapCase{"KeepsLineBreaks", "one two\n\nthree four five", 10, "one two\n\nthree four\nfive"},
                      WrapCase{"SplitsAWordTooLong", "abcdefghij kl", 4, "abcd\nefgh\nij\nkl"},
                      WrapCase{"ZeroColumnsLeavesIt", "one two three", 0, "one two three"},
                      WrapCase{"Empty", "", 10, ""}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
