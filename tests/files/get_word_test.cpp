// Word splitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/get_word.h"

namespace {

// What one call must leave behind: its result, the word copied out, and the text that remains for
// the next call.
struct Step {
  int result;
  std::string word;
  std::string rest;
};

struct WordCase {
  const char* label;
  std::string text;
  char separator;
  std::vector<Step> steps;
};

// The steps of a row are successive calls on the same text. "one two\nthree" gives "one", then
// "two", and never "three", because taking a word cuts the rest at the newline. When no word is
// found the result is 0 and the text stays as it was, as with "\n" or blanks alone.
const WordCase kCases[] = {
    {"Command", "  set volume 5\n", ' ', {{1, "set", "volume 5"}, {1, "volume", "5"}, {1, "5", ""}, {0, "", ""}}},
    {"CommaKeepsTheBlank", "red, green", ',', {{1, "red", " green"}, {1, "green", ""}}},
    {"SpacesBelongToTheWord", "dark red,blue", ',', {{1, "dark red", "blue"}, {1, "blue", ""}}},
    {"OnlyNewline", "\n", ' ', {{0, "", "\n"}}},
    {"OnlyBlanks", " \t  ", ' ', {{0, "", " \t  "}}},
    {"Empty", "", ' ', {{0, "", ""}}},
    {"SeparatorFirstGivesAnEmptyWord", ",x", ',', {{1, "", "x"}, {1, "x", ""}}},
    {"TabAlwaysSeparates", "a\tb,c", ',', {{1, "a", "b,c"}, {1, "b", "c"}}},
    {"NewlineEndsTheRest", "one two\nthree", ' ', {{1, "one", "two"}, {1, "two", ""}}},
    {"WordEndsAtNewline", "last\n", ' ', {{1, "last", ""}}},
    {"BlanksAfterTheSeparatorStay", "a   b", ' ', {{1, "a", "  b"}, {1, "b", ""}}},
};

class GetWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(GetWordTest, TakesWordsOffTheFront) {
  const WordCase& c = GetParam();
  // GetWord shortens the text in place, so it works on a writable, terminated copy that carries
  // over from step to step.
  std::vector<char> text(c.text.begin(), c.text.end());
  text.push_back('\0');
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    // Filled with a visible letter, so a word left without its terminator would fail the
    // comparison.
    std::vector<char> word(text.size() + 1, 'W');
    // Rows with a blank leave the separator out, which also tests its default value.
    const int result = c.separator == ' ' ? GetWord(text.data(), word.data()) : GetWord(text.data(), word.data(), c.separator);
    EXPECT_EQ(result, c.steps[i].result) << "step " << i;
    EXPECT_EQ(std::string(word.data()), c.steps[i].word) << "step " << i;
    EXPECT_EQ(std::string(text.data()), c.steps[i].rest) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, GetWordTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
