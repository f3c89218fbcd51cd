/*
 * Ends the process after flushing every open output stream, unless an installed handler leaves
 * first by throwing.
 */
#include "base/fatal.h"
#include "base/fatal_internal.h"

#include <cstdio>
#include <cstdlib>

namespace vantor::detail {
namespace {
FatalExitHandler handler = nullptr;
}

void FatalExit(int code) {
  if (handler != nullptr) handler(code);
  std::fflush(nullptr);
  std::exit(code);
}

void SetFatalExitHandler(FatalExitHandler replacement) { handler = replacement; }

}  // namespace vantor::detail
