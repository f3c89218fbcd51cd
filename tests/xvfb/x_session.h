#pragma once
// A private X server for one test: Xvfb on a display number it picks itself, optionally with the
// openbox window manager, and the few things a test does on it (run a program, run a command,
// take a screenshot, close a window the way a window manager's close button does).

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantor::test {

class XSession {
 public:
  // Starts Xvfb at width × height × depth (and openbox when `windowManager`); Ok() tells.
  XSession(int width, int height, int depth, bool windowManager);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  const std::string& Display() const { return display_; }

  // Runs a shell command against this display; its standard output, and its exit status.
  std::string Run(const std::string& command, int* status = nullptr) const;
  // The whole screen as RGB bytes, row after row; empty on failure.
  std::vector<std::uint8_t> Screenshot() const;
  // Asks the window to close, as a window manager does when its close button is pressed.
  bool CloseWindow(unsigned long window) const;

 private:
  bool ok_ = false;
  std::string error_;
  std::string display_;
  std::string dir_;
  int width_, height_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};

// A program started with extra environment variables, in `dir`, under `timeout -k`.
class Program {
 public:
  Program(const std::string& path, const std::string& dir, const std::map<std::string, std::string>& environment,
          int limitSeconds);
  ~Program();
  pid_t Pid() const { return pid_; }
  // Waits up to `seconds` for the end; the exit status, or -1 when it did not end in time.
  int Wait(double seconds);

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

}  // namespace vantor::test
