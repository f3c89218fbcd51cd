// The game hooks of test executables, forwarding to whatever the running test set.
#include "tests/support/game_hooks.h"

#include "engine/entry.h"

namespace vantor::test {
namespace {
std::function<void()> initializeHook;
std::function<void()> runHook;
int initializeCalls = 0;
int runCalls = 0;
}  // namespace

void SetGame(std::function<void()> initialize, std::function<void()> run) {
  initializeHook = std::move(initialize);
  runHook = std::move(run);
  initializeCalls = 0;
  runCalls = 0;
}

int InitializeCalls() { return initializeCalls; }
int RunCalls() { return runCalls; }

}  // namespace vantor::test

void initialize() {
  ++vantor::test::initializeCalls;
  if (vantor::test::initializeHook) vantor::test::initializeHook();
}

void run() {
  ++vantor::test::runCalls;
  if (vantor::test::runHook) vantor::test::runHook();
}
