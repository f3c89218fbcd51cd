// UTF-8 decoding: well-formed sequences of every length, and each kind of ill-formed part giving
// one replacement character, without reading past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/utf8_decode.h"

namespace {

std::u32string Decode(const std::string& bytes) {
  // The bytes in a block of exactly their size, so a read past the end is one AddressSanitizer sees.
  const auto block = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), block.get());
  const std::string_view text(block.get(), bytes.size());
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) out += vantor::platform::NextCodePoint(text, at);
  return out;
}

TEST(Utf8Decode, WellFormedAndIllFormedSequences) {
  constexpr char32_t R = vantor::platform::kReplacementCharacter;
  struct Case {
    const char* bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"Az~", U"Az~"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\x80", {R}},
      {"\xBF" "a", {R, 'a'}},
      {"\xC3", {R}},                          // cut short at the end
      {"\xE2\x82", {R}},                      // one part, though two bytes
      {"\xE2\x82z", {R, 'z'}},
      {"\xC0\xAF", {R, R}},                   // C0 never starts a sequence
      {"\xE0\x80\xAF", {R, R, R}},            // overlong three-byte form
      {"\xED\xA0\x80", {R, R, R}},            // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},     // past U+10FFFF
      {"\xF5\x80", {R, R}},
      {"\xFF\xFE", {R, R}},
      {"\xF0\x9F\x98", {R}},
      {"\xF0\x9F\x98\xF0\x9F\x98\x80", {R, U'\U0001F600'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.bytes;
}

}  // namespace
