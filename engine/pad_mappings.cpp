// Mapping files for gamepads: one pad a line, `id,name,control:input,...`, checked here before
// the driver is given the line, so a broken line is refused with its number and a reason a user
// can act on, and the rest of the file is still taken.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/debugger.h"
#include "engine/gamepad_internal.h"
#include "engine/windx.h"
#include "platform/driver/driver.h"

namespace {

// The platform this library's mappings are for; lines naming another one are skipped.
constexpr std::string_view kPlatform = "Linux";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// An input of the pad's own: a button `b3`, an axis `a2` (half of one: `+a2`, `-a2`; turned
// round: `a2~`), or a hat's direction `h0.4`.
bool ValidInput(std::string_view input) {
  if (input.empty()) return false;
  if (input.front() == '+' || input.front() == '-') input.remove_prefix(1);
  if (input.empty()) return false;
  const char kind = input.front();
  input.remove_prefix(1);
  if (kind == 'b') return Digits(input);
  if (kind == 'a') {
    if (!input.empty() && input.back() == '~') input.remove_suffix(1);
    return Digits(input);
  }
  if (kind == 'h') {
    const std::size_t dot = input.find('.');
    return dot != std::string_view::npos && Digits(input.substr(0, dot)) && Digits(input.substr(dot + 1));
  }
  return false;
}

bool ValidId(std::string_view id) {
  if (id == "xinput") return true;
  if (id.size() != 32) return false;
  for (char c : id) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

bool ControlName(std::string_view name) {
  if (!name.empty() && (name.front() == '+' || name.front() == '-')) name.remove_prefix(1);
  if (name.empty()) return false;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  out.append(text.substr(0, kShown));
  if (text.size() > kShown) out += "...";
  return out + "\"";
}

}  // namespace

vantor::detail::MappingLine vantor::detail::CheckPadMapping(std::string_view line, std::string& reason) {
  line = Trimmed(line);
  if (line.empty() || line.front() == '#') return MappingLine::kSkip;
  // The driver is given the line as text: a NUL would cut it short, and no field has a use for
  // any other control character.
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
      reason = "it holds a control character";
      return MappingLine::kRefuse;
    }
  }
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // A line may end with a comma; that gives one empty field at the end, which is no field.
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  if (!ValidId(fields[0])) {
    reason = "it does not begin with a pad id of 32 hexadecimal digits (" + Quoted(fields[0]) + ")";
    return MappingLine::kRefuse;
  }
  if (fields.size() < 2 || Trimmed(fields[1]).empty()) {
    reason = "it has no pad name after the id";
    return MappingLine::kRefuse;
  }
  int controls = 0;
  for (std::size_t i = 2; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) {
      reason = "field " + std::to_string(i + 1) + " (" + Quoted(field) + ") is not control:input";
      return MappingLine::kRefuse;
    }
    const std::string_view name = field.substr(0, colon);
    const std::string_view value = field.substr(colon + 1);
    if (name == "platform") {
      if (value != kPlatform) return MappingLine::kSkip;
      continue;
    }
    if (name == "hint" || name == "crc" || name == "sdk>=" || name == "sdk<=") continue;
    if (!ControlName(name) || !ValidInput(value)) {
      reason = "field " + std::to_string(i + 1) + " (" + Quoted(field) +
               ") maps no control to a button (b0), an axis (a0, +a0, a0~) or a hat (h0.1)";
      return MappingLine::kRefuse;
    }
    ++controls;
  }
  if (controls == 0) {
    reason = "it maps no control";
    return MappingLine::kRefuse;
  }
  return MappingLine::kTake;
}

std::int32_t WinDX::LoadPadMappings(const char* fileName) {
  const std::string name = fileName != nullptr ? fileName : "";
  std::ifstream in(name, std::ios::binary);
  if (name.empty() || !in) {
    const std::string message = "WinDX::LoadPadMappings: Unable to open \"" + name + "\".\n";
    DebugLog.Write(message.c_str(), "");
    return -1;
  }
  std::int32_t taken = 0;
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    std::string reason;
    const vantor::detail::MappingLine verdict = vantor::detail::CheckPadMapping(line, reason);
    if (verdict == vantor::detail::MappingLine::kSkip) continue;
    if (verdict == vantor::detail::MappingLine::kTake) {
      const std::string kept(Trimmed(line));
      if (vantor::platform::ActiveDriver().window->addPadMapping(kept.c_str())) {
        ++taken;
        continue;
      }
      reason = "the pad layer did not take it";
    }
    const std::string message =
        "WinDX::LoadPadMappings: \"" + name + "\" line " + std::to_string(number) + " refused: " + reason + ".\n";
    DebugLog.Write(message.c_str(), "");
  }
  if (in.bad()) {
    const std::string message = "WinDX::LoadPadMappings: Unable to read all of \"" + name + "\".\n";
    DebugLog.Write(message.c_str(), "");
  }
  return taken;
}
