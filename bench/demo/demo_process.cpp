// The child's configuration travels in one environment variable rather than in arguments: the
// library owns the program entry of a game built against it, and a game sees no arguments, but
// its environment is its own.
#include "bench/demo/demo_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/status.h"

namespace circle_bench {
namespace {

constexpr const char* kConfigVariable = "CIRCLE_DEMO_CHILD";

}  // namespace

DemoConfig DemoConfigFromEnvironment(bool* named) {
  DemoConfig config;
  const char* text = std::getenv(kConfigVariable);
  int fullscreen = 0;
  // All five numbers must convert. A variable that is unset or holds fewer counts as not named,
  // which is also how a program started by hand is told from a child.
  const bool read = text != nullptr && std::sscanf(text, "%d %d %d %d %d", &config.circles, &config.width,
                                                   &config.height, &fullscreen, &config.runs) == 5;
  // A short text such as "50 640" has already overwritten circles and width, so the whole struct
  // goes back to its defaults.
  if (!read) config = DemoConfig{};
  config.fullscreen = read && fullscreen != 0;
  if (named != nullptr) *named = read;
  return config;
}

DemoResult RunDemoProcess(const std::string& program, const DemoConfig& config) {
  char variable[128];
  // A shell assignment before the command, e.g. CIRCLE_DEMO_CHILD='100 800 500 0 5', sets it for
  // the child only. The order must match the sscanf above.
  std::snprintf(variable, sizeof variable, "%s='%d %d %d %d %d'", kConfigVariable, config.circles, config.width,
                config.height, config.fullscreen ? 1 : 0, config.runs);
  const std::string command = std::string(variable) + " '" + program + "' 2>&1";
  DemoResult result;
  std::FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return result;
  char line[512];
  while (std::fgets(line, sizeof line, child) != nullptr) {
    int status = 0, count = 0, elapsed = 0, consumed = 0;
    double loopUs = 0;
    char level[32];
    if (std::sscanf(line, "demo-start %d %d", &status, &count) == 2) {
      result.started = status == INIT_COMPLETE;
    } else if (std::sscanf(line, "demo-level %31s", level) == 1) {
      // %n is not counted in the result, so 2 is a full match; the blank before it leaves
      // `consumed` at the first character of the shown text.
      result.level = level;
    } else if (std::sscanf(line, "demo-run %d %lf %n", &elapsed, &loopUs, &consumed) == 2) {
      std::string text = line + consumed;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      result.runs.push_back({elapsed, loopUs, text});
      // 600 frames over milliseconds: 10000 ms gives 60 frames/s.
      std::printf("  run %zu: %-26s %8.0f frames/s\n", result.runs.size(), text.c_str(),
                  elapsed > 0 ? 600000.0 / elapsed : 0.0);
      std::fflush(stdout);
    } else if (std::strncmp(line, "demo-end ", 9) != 0) {
      // Standard error lands here too, through the 2>&1.
      result.log += line;
    }
  }
  pclose(child);
  return result;
}

}  // namespace circle_bench
