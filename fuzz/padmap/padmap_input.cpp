/*
 * Splits the input at newlines and puts each line through CheckPadMapping twice, aborting if the
 * two answers differ or the reason does not fit the verdict. Lines that were taken also face a
 * separate, looser test of their shape. The verdicts are tallied and returned to the caller.
 */
#include "fuzz/padmap/padmap_input.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/gamepad_internal.h"

namespace vantor::fuzz {
namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The id is what precedes the first comma, after leading white space: "xinput" or any 32
// characters. A name of only spaces and tabs fails.
bool StartsWithIdAndName(std::string_view line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())) != 0) line.remove_prefix(1);
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  const std::string_view id = line.substr(0, comma);
  if (id != "xinput" && id.size() != 32) return false;
  return line.find_first_not_of(" \t", comma + 1) != std::string_view::npos;
}

}  // namespace

PadMappingCounts RunPadMappingInput(const std::uint8_t* data, std::size_t size) {
  PadMappingCounts counts;
  if (size > (1u << 16)) return counts;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The `<=` lets the piece after the last newline count as a line even when empty: "a\n" gives
  // two lines, and empty input gives one.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    std::string reason, again;
    const detail::MappingLine verdict = detail::CheckPadMapping(line, reason);
    Check(detail::CheckPadMapping(line, again) == verdict && again == reason);
    switch (verdict) {
      case detail::MappingLine::kRefuse:
        Check(!reason.empty());
        ++counts.refused;
        break;
      case detail::MappingLine::kTake:
        Check(reason.empty() && StartsWithIdAndName(line) && line.find('\0') == std::string_view::npos);
        ++counts.taken;
        break;
      case detail::MappingLine::kSkip:
        Check(reason.empty());
        ++counts.skipped;
        break;
    }
    start = end + 1;
  }
  return counts;
}

}  // namespace vantor::fuzz
