#pragma once
// Reading UTF-8 one code point at a time, for laid-out text. Bytes that are not well-formed
// UTF-8 (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, a value
// past U+10FFFF) give U+FFFD, one for each maximal ill-formed part, and reading never goes past
// the end it is given.

#include <cstddef>
#include <string_view>

namespace vantor::platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at `text[at]`, moving `at` past it; `at` must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace vantor::platform
