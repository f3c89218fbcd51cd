#pragma once
// The in-tree runner as its own child: the same program, started again with the configuration in
// its environment, runs the game through the library's program entry instead of the benchmark.

namespace circle_bench {

// Whether this process was started as the child.
bool IsDemoChild();
// The game, as the library's own program entry runs it; returns its exit code.
int RunDemoChild();

}  // namespace circle_bench
