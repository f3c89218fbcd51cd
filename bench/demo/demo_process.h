#pragma once
// The circle benchmark run in a process of its own (one engine per process, as in a game), and
// both sides of how the runner and that process talk: the runner names what to run in the
// child's environment and reads the child's result lines from its standard output.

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

// The child's side: the configuration its runner named, or the demo's own (100 circles, 800 ×
// 500, 5 runs) when the program was started by hand. `named` says whether a runner named one.
DemoConfig DemoConfigFromEnvironment(bool* named = nullptr);

// One timed run as the child reports it.
struct DemoRun {
  int elapsedMs = 0;        // endTime − startTime, the demo's own clock
  double loopUs = 0;        // the 600 moving frames' turns of the main loop, on a steady clock
  std::string text;         // the elapsed-time text the demo showed
};

struct DemoResult {
  bool started = false;     // the engine reached a complete start
  std::string level;        // the vector kernels the library's debug log named at the start
  std::vector<DemoRun> runs;
  std::string log;          // everything the child wrote that was not a result line
};

// Runs `program` as the child for `config` and gathers its runs, printing each as it ends.
DemoResult RunDemoProcess(const std::string& program, const DemoConfig& config);

}  // namespace circle_bench
