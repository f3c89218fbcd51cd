// Outside text in messages: escaped byte by byte, cut at the limit with its full length said.
#include "base/outside_text_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string text;
  std::size_t limit;
  std::string shown;
};

TEST(QuotedText, EscapesAndCuts) {
  // The limit counts bytes of the input, not characters of the output: four newlines with a limit
  // of 2 keep two bytes, which become eight characters, and the suffix then gives the full 4. A
  // text exactly at the limit gets no suffix. The embedded NUL needs the length constructor, as a
  // plain literal would end at it.
  const Case cases[] = {
      {"0.1.0", 64, "0.1.0"},
      {"", 64, ""},
      {"a\nb", 64, "a\\x0Ab"},
      {"\x1b[31mred", 64, "\\x1B[31mred"},
      {std::string("a\0b", 3), 64, "a\\x00b"},
      {"back\\slash", 64, "back\\\\slash"},
      {"\x7f\x80\xff", 64, "\\x7F\\x80\\xFF"},
      {"~ !", 64, "~ !"},
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcdef... (7 bytes)"},
      {"\n\n\n\n", 2, "\\x0A\\x0A... (4 bytes)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vantor::detail::QuotedText(c.text, c.limit), c.shown) << c.shown;
  }
}

TEST(QuotedText, AHugeValueIsCutToTheDefaultLimit) {
  const std::string huge(100000, 'x');
  const std::string shown = vantor::detail::QuotedText(huge);
  EXPECT_EQ(shown, std::string(64, 'x') + "... (100000 bytes)");
}

}  // namespace
