#pragma once
// The circle benchmark itself, run by the runner in a process of its own through the library's
// program entry on the real driver, for a number of timed runs.

#include <string>
#include <vector>

namespace circle_bench {

struct DemoConfig {
  int circles = 100;     // beyond the demo's 100, more are loaded by the demo's own Load
  int width = 800;
  int height = 500;
  bool fullscreen = false;  // true starts the engine full screen at width × height
  int runs = 5;
};

// Arguments that make a child process run `config`, and the child's side of them.
std::vector<std::string> DemoChildArguments(const DemoConfig& config);
bool IsDemoChild(int argc, char** argv);
int RunDemoChild(int argc, char** argv);

// One timed run as the child reports it.
struct DemoRun {
  int elapsedMs = 0;        // endTime − startTime, the demo's own clock
  double loopUs = 0;        // the 600 moving frames' turns of the main loop, on a steady clock
  std::string text;         // the elapsed-time text the demo showed
};

struct DemoResult {
  bool started = false;     // the engine reached a complete start
  std::vector<DemoRun> runs;
  std::string log;          // everything the child wrote that was not a result line
};

// Runs the child (this same program, `self`) and gathers its runs, printing each as it ends.
DemoResult RunDemoProcess(const std::string& self, const DemoConfig& config);

}  // namespace circle_bench
