// Word wrapping for message-box text.
#include "platform/text/text_wrap.h"

namespace vantor::platform {
namespace {

void WrapLine(std::string_view line, std::size_t columns, std::string& out) {
  while (line.size() > columns) {
    // The search includes index `columns` itself, so a full-width row can end at the space just
    // past it: "hello world" at 5 cuts at 5 and resumes at 6.
    std::size_t cut = line.rfind(' ', columns);
    std::size_t next = cut + 1;
    if (cut == std::string_view::npos || cut == 0) cut = next = columns;  // one word longer than a line
    out.append(line.substr(0, cut));
    out.push_back('\n');
    line.remove_prefix(next);
  }
  out.append(line);
}

}  // namespace

std::string WrapText(std::string_view text, std::size_t columns) {
  // Zero columns would divide by zero below and leave WrapLine removing nothing, forever.
  if (columns == 0) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / columns + 1);
  for (;;) {
    const std::size_t end = text.find('\n');
    // On the last line `end` is npos, and substr takes the rest.
    WrapLine(text.substr(0, end), columns, out);
    if (end == std::string_view::npos) break;
    out.push_back('\n');
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace vantor::platform
