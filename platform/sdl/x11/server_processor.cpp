// The display server's processor (see server_processor.h).
#include "platform/sdl/x11/server_processor.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace vantor::platform::sdl {

int LastProcessorIn(std::string_view stat) {
  // The command name may itself hold ')', so the last one in the line ends it: in "7 (a) b) S 1"
  // the fields resume at S.
  const std::size_t close = stat.rfind(')');
  if (close == std::string_view::npos) return -1;
  // Field 3 (the state) follows the name; the processor is field 39.
  std::size_t at = close + 1;
  for (int field = 3; field <= 39; ++field) {
    while (at < stat.size() && stat[at] == ' ') ++at;
    const std::size_t end = std::min(stat.find(' ', at), stat.size());
    if (at >= end) return -1;
    if (field == 39) {
      int value = 0;
      for (std::size_t i = at; i < end; ++i) {
        // Testing the bound before multiplying keeps `value` at 10000009 or less, so the int
        // cannot overflow.
        if (stat[i] < '0' || stat[i] > '9' || value > 1000000) return -1;
        value = value * 10 + (stat[i] - '0');
      }
      return value;
    }
    at = end;
  }
  return -1;
}

ServerProcessor::ServerProcessor(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // A pid of 0 names no process to look up; `stat_` then stays -1 and SharesOurs() answers false.
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0) return;
  stat_ = open(("/proc/" + std::to_string(peer.pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
}

ServerProcessor::~ServerProcessor() {
  if (stat_ >= 0) close(stat_);
}

bool ServerProcessor::SharesOurs() const {
  if (stat_ < 0) return false;
  char text[1024];
  // Reading from offset 0 makes /proc produce the line anew on each call, with one descriptor kept
  // open.
  const ssize_t got = pread(stat_, text, sizeof text, 0);
  if (got <= 0) return false;
  const int theirs = LastProcessorIn(std::string_view(text, static_cast<std::size_t>(got)));
  // sched_getcpu() gives -1 on failure, which must not match a failed parse.
  return theirs >= 0 && theirs == sched_getcpu();
}

}  // namespace vantor::platform::sdl
