/*
 * Drives external processes for desktop tests: a throwaway X server with an optional window
 * manager, and a program under a time limit. The session constructor makes a scratch directory,
 * starts the server, learns its display number through a pipe and exports it as DISPLAY, so
 * programs started afterwards inherit it. Children lead their own process groups, which lets
 * teardown signal a whole group by negative pid. A failed step leaves the session not ok with an
 * error text, and the destructor clears up whatever had been started by then.
 */
#include "tests/xvfb/x_session.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantor::test {
namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// A file that cannot be opened gives an empty string, so callers need no separate check.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The parent gets the child's pid, or -1 when fork fails, which Stop ignores. The child never
// returns from here: it becomes the command or exits with 127.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output, int extraFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);  // its own group, so that ending it ends what it started
  if (!output.empty()) {
    std::FILE* out = std::fopen(output.c_str(), "w");
    if (out != nullptr) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
  }
  // Descriptor 3 is the number given to Xvfb after -displayfd, so the two must stay the same.
  if (extraFd >= 0) dup2(extraFd, 3);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Unlike exit, this skips the exit handlers and stdio buffers copied from the parent.
  _exit(127);
}

// Allows 50 polls of 20 ms, about one second, for a polite end before killing the group. Setting
// pid to -1 makes a second call do nothing.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    Sleep(20);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

XSession::XSession(int width, int height, int depth, bool windowManager) : width_(width), height_(height) {
  char pattern[] = "/tmp/vantor-x-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    error_ = "no scratch directory";
    return;
  }
  dir_ = pattern;
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    error_ = "Xvfb is not installed (tools/install-deps.sh installs it)";
    return;
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  server_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                  dir_ + "/xvfb.log", pipeFds[1]);
  // The parent must drop its write end, or the read below would never see end of file if Xvfb died
  // without answering.
  close(pipeFds[1]);
  // Xvfb writes its display number to the pipe once it accepts clients.
  std::string number;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipeFds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start: " + ReadAll(dir_ + "/xvfb.log");
    return;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  if (windowManager) {
    windowManager_ = Spawn({"openbox", "--sm-disable"}, dir_ + "/openbox.log");
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") == std::string::npos) {
      if (Clock::now() > until) {
        error_ = "openbox did not start: " + ReadAll(dir_ + "/openbox.log");
        return;
      }
      Sleep(50);
    }
    // The announcement comes while openbox is still starting up. A game that mapped its window in
    // that moment was seen to wait for ever inside SDL for a map that never came, so give the
    // window manager a moment to settle before any game starts.
    Sleep(500);
  }
  ok_ = true;
}

// The window manager goes first, while the server it is connected to still runs.
XSession::~XSession() {
  Stop(windowManager_);
  Stop(server_);
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

// The status is -1 when the shell could not be started or did not exit normally.
std::string XSession::Run(const std::string& command, int* status) const {
  const std::string full = "DISPLAY=" + display_ + " " + command;
  std::string output;
  if (std::FILE* pipe = popen(full.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int result = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  } else if (status != nullptr) {
    *status = -1;
  }
  return output;
}

std::vector<std::uint8_t> XSession::Screenshot() const {
  const std::string file = dir_ + "/shot.rgb";
  int status = 0;
  Run("import -window root -depth 8 rgb:" + file + " 2>/dev/null", &status);
  const std::string bytes = ReadAll(file);
  // Three bytes a pixel: a 320 × 240 screen must give exactly 230400 bytes, so a cut-off or
  // missing file counts as failure.
  if (status != 0 || bytes.size() != static_cast<std::size_t>(width_) * height_ * 3) return {};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// True means only that the request was sent; the window may still be open.
bool XSession::CloseWindow(unsigned long window) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs, even where a long has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
  XSync(x, False);
  XCloseDisplay(x);
  return sent != 0;
}

// The pid kept is that of timeout, which runs the program as its own child. The directory and
// variables change only in the forked child, so the test process keeps its own.
Program::Program(const std::string& path, const std::string& dir,
                 const std::map<std::string, std::string>& environment, int limitSeconds) {
  pid_ = fork();
  if (pid_ != 0) return;
  setpgid(0, 0);
  if (chdir(dir.c_str()) != 0) _exit(126);
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  const std::string out = dir + "/output.txt";
  if (std::FILE* file = std::fopen(out.c_str(), "w")) {
    dup2(fileno(file), 1);
    dup2(fileno(file), 2);
  }
  // SDL turns a plain SIGTERM into a quit request; the -k makes sure the program ends anyway.
  const std::string limit = std::to_string(limitSeconds);
  execlp("timeout", "timeout", "-k", "5", limit.c_str(), path.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

Program::~Program() {
  // Once Wait has reaped the child its pid may be reused, so no signal is sent then.
  if (!ended_ && pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int Program::Wait(double seconds) {
  if (ended_) return status_;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      // Death by signal is reported as a shell does: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    Sleep(20);
  }
  // The program keeps running, and Wait may be called again.
  return -1;
}

}  // namespace vantor::test
