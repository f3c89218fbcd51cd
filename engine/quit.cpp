// The engine's note of the quit messages it posts (see quit_internal.h).
#include "engine/quit_internal.h"

#include "platform/api/window_system.h"

namespace {
bool quitNoted = false;
int quitCode = 0;
}  // namespace

namespace vantor::detail {

void PostEngineQuit(int code) {
  quitNoted = true;
  quitCode = code;
  PostQuitMessage(code);
}

bool TakeNotedQuit(int& code) {
  if (!quitNoted) return false;
  quitNoted = false;
  code = quitCode;
  return true;
}

void ForgetNotedQuit() { quitNoted = false; }

}  // namespace vantor::detail

