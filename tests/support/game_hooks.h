#pragma once
// Test games: each test sets what the game's `initialize` and `run` do.

#include <functional>

namespace vantor::test {

void SetGame(std::function<void()> initialize, std::function<void()> run);
// How many times the hooks ran since the last SetGame.
int InitializeCalls();
int RunCalls();

}  // namespace vantor::test
