// The debug log, and the lifetime of its global instance.
//
// `DebugLog` must come to life after the game's globals and go away before them, whatever order
// the linker puts the files in. Its storage is therefore a union that the compiler neither
// constructs nor destroys on its own: the program entry constructs it once all static
// construction is over, and registers its destruction with atexit at that moment, which runs it
// before the destructors of every global constructed earlier. Until then the storage is zero, a
// closed log, so writes from the game's constructors are dropped as they would be on a closed log.
#include "base/debugger.h"
#include "base/debugger_internal.h"

#include <cstdlib>
#include <new>
#include <string>

namespace {

union LogStorage {
  constexpr LogStorage() : bytes{} {}
  ~LogStorage() {}
  unsigned char bytes[sizeof(Debugger)];
  Debugger log;
};

LogStorage logStorage;
bool logStarted = false;

void EndDebugLog() { logStorage.log.~Debugger(); }

}  // namespace

constinit Debugger& DebugLog = logStorage.log;

namespace vantor::detail {

void StartDebugLog() {
  if (logStarted) return;
  logStarted = true;
  new (&logStorage.log) Debugger();
  std::atexit(EndDebugLog);
}

void LogFileRefusal(const char* operation, const char* fileName, const char* reason) {
  if (DebugLog.stream == nullptr) return;
  const std::string line = std::string(operation) + ": \"" + (fileName != nullptr ? fileName : "") + "\" " + reason + "\n";
  DebugLog.Write(line.c_str(), "");
}

}  // namespace vantor::detail

Debugger::Debugger() : stream(nullptr) {
  Open(vantor::detail::kDebugLogFile);
  if (stream != nullptr) std::fputs("* Debugging Output *\n", stream);
}

Debugger::~Debugger() { Close(); }

void Debugger::Open(const char* name) {
  Close();
  stream = std::fopen(name, "w+t");
  if (stream == nullptr) {
    std::fputs("DEBUGGER ERROR: Unable to open debug log file.\n", stdout);
    std::fflush(stdout);
  }
}

void Debugger::Write(const char* message, const char* detail) {
  if (stream == nullptr) return;
  std::fprintf(stream, "%s  %s", message != nullptr ? message : "", detail != nullptr ? detail : "");
  std::fflush(stream);
}

void Debugger::Close() {
  if (stream == nullptr) return;
  std::fclose(stream);
  stream = nullptr;
}
