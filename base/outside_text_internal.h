#pragma once
// Internal: quoting text that came from outside the program (a file's bytes, a setting's value)
// in a message, so that it can neither split the message's line nor steer the terminal, and a
// huge value cannot flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::detail {

// The longest piece of outside text a message quotes, in bytes of the original.
inline constexpr std::size_t kQuotedTextLimit = 64;
// The longest file name a message quotes whole (a name from a setting is outside text too).
inline constexpr std::size_t kQuotedPathLimit = 1024;

// `text` as a message shows it: printable ASCII as it is, a backslash as `\\`, every other byte
// (control bytes, DEL, bytes of 0x80 and above) as `\xNN`; when `text` is longer than `limit`
// bytes, its first `limit` bytes followed by `...` and the length in full (" (100000 bytes)").
std::string QuotedText(std::string_view text, std::size_t limit = kQuotedTextLimit);

}  // namespace vantor::detail
