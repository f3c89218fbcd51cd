#pragma once
// Where the display server runs, for the shared-memory present's choice of stores: the processor
// it last ran on, read from Linux's /proc for a server on this machine.

#include <string_view>

namespace vantor::platform::sdl {

// The processor field of a /proc/<pid>/stat line (its 39th; the command name before it is in
// parentheses and may hold spaces and parentheses itself); -1 when `stat` is not such a line.
int LastProcessorIn(std::string_view stat);

// The process at the other end of a local socket, watched for the processor it runs on.
class ServerProcessor {
 public:
  // `socket`: our connection to the server. Nothing is watched when it is not a local socket or
  // the server's /proc entry cannot be read.
  explicit ServerProcessor(int socket);
  ~ServerProcessor();
  ServerProcessor(const ServerProcessor&) = delete;
  ServerProcessor& operator=(const ServerProcessor&) = delete;

  // Whether the server last ran on the processor this thread runs on; false when not watched.
  bool SharesOurs() const;

 private:
  int stat_ = -1;  // the server's /proc/<pid>/stat, open
};

}  // namespace vantor::platform::sdl
