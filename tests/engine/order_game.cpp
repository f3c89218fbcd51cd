// A game whose global watches the engine and the debug log come and go. It runs through the
// library's own program entry, so the order it sees is the order every game gets.
#include <cstdio>

#include "base/debugger.h"
#include "engine/entry.h"
#include "engine/windx.h"

namespace {

struct Witness {
  Witness() {
    std::printf("constructed: engine %s, log %s\n", Vantor.requestedWidth == -1 ? "ready" : "missing",
                DebugLog.stream == nullptr ? "not yet open" : "open");
  }
  ~Witness() {
    // Reading the engine's table here would be a use after free, caught by the sanitizer build,
    // if the engine were destroyed before the game's globals.
    const int entry = Vantor.addTable != nullptr ? Vantor.addTable[0] : -1;
    std::printf("destroyed: log %s, engine table entry %d\n", DebugLog.stream == nullptr ? "closed" : "open", entry);
    std::fflush(stdout);
  }
};

Witness witness;

}  // namespace

void initialize() {
  Vantor.addTable = new std::uint16_t[1024]();
  Vantor.addTable[0] = 42;
  // Never calls Vantor.Initialize: the start is reported as NO_INIT and the program ends.
}

void run() {}
