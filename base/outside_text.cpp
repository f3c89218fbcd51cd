// Quoting outside text in messages: escaped, and cut to a stated length.
#include "base/outside_text_internal.h"

namespace vantor::detail {

std::string QuotedText(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool cut = text.size() > limit;
  // The cut comes before the escaping, so the limit counts original bytes: 64 control bytes still
  // come out as 256 characters.
  const std::string_view shown = cut ? text.substr(0, limit) : text;
  std::string out;
  out.reserve(shown.size() + 16);
  for (const char c : shown) {
    // Where char is signed, byte 0xE9 would be negative and index outside kHex; unsigned, it gives
    // 14 and 9, hence \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  if (cut) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace vantor::detail
