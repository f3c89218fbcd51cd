// vantor-replay-check: replays every recording in a folder against a game, headless and unpaced,
// and prints one line for each (its frames, whether it matched, how long it took); for one that
// did not, the replay's own line, the input of the frames before the first that differed and the
// picture of that frame. Exit code 0 only when every recording matched.
//
//   vantor-replay-check [--pictures DIR] FOLDER -- GAME [ARGUMENTS...]
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/session/recording_format.h"
#include "platform/types/pad_messages.h"
#include "platform/types/win_types.h"

namespace {

namespace fs = std::filesystem;
namespace session = vantor::platform::session;
namespace platform = vantor::platform;

// How many frames before the first that differs have their input shown.
constexpr std::size_t kFramesBefore = 3;

// What one run of the game left behind; main judges the recording from this alone, together with
// the frames it read itself.
struct Run {
  // Stays -1 when the pipe or the fork failed, so a game that never started cannot pass for a
  // match.
  int exitCode = -1;
  std::string output;  // the game's standard output and error, together
  // Wall-clock time from just before the fork until the game was reaped, its start-up included.
  double seconds = 0;
};

// Runs the game replaying `recording` with the headless drivers, unpaced.
Run Replay(const std::vector<char*>& game, const fs::path& recording, const fs::path& picture) {
  Run run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    run.output = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The child keeps only the write end, doubled onto standard output and error, so both streams
    // reach `run.output` in the order they were written.
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[1]);
    // Set after the fork, so these variables reach the game alone and this program's own
    // environment stays as it was.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VANTOR_REPLAY", recording.c_str(), 1);
    setenv("VANTOR_REPLAY_SPEED", "max", 1);
    setenv("VANTOR_REPLAY_DIFF", picture.c_str(), 1);
    // Inherited from the caller's environment, these two would otherwise be passed on to the game.
    unsetenv("VANTOR_REPLAY_UNTIL");
    unsetenv("VANTOR_RECORD");
    // Returns only on failure. Standard error is the pipe by then, so the message below ends up in
    // `run.output` and is shown as the game's last words.
    execvp(game[0], game.data());
    std::fprintf(stderr, "cannot run %s: %s\n", game[0], std::strerror(errno));
    // _exit leaves the stdio buffers copied by the fork unflushed; with exit, table lines still
    // buffered in the parent would be printed twice. 127 is the shell's code for a command that
    // could not be run.
    _exit(127);
  }
  // The parent has to give up its write end, or the read below would never see the end of the
  // output.
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    run.output = std::string("cannot start the game: ") + std::strerror(errno);
    return run;
  }
  char buffer[4096];
  // Drained to the end before waiting: a game that filled the pipe while the parent sat in waitpid
  // would block for good. A read interrupted by a signal is tried again.
  for (;;) {
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got > 0) {
      run.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // A game killed by a signal gets 128 plus its number, as in a shell: SIGSEGV, 11, gives 139.
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) run.exitCode = 128 + WTERMSIG(status);
  return run;
}

// The lines of the game's output the replay wrote ("replay: ...").
std::vector<std::string> ReplayLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    // A last line without a newline still counts, as from a game that died while writing.
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (line.rfind("replay: ", 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// One recorded event in words.
std::string Describe(const session::Event& event) {
  // Moves are told by their kind, before `message` is looked at. The x position is cast to signed
  // so that one left of the origin prints as negative.
  if (event.kind == session::EventKind::kMove) {
    return "window moved to " + std::to_string(static_cast<std::int64_t>(event.wParam)) + ", " +
           std::to_string(event.lParam);
  }
  const std::uint64_t w = event.wParam;
  const std::int64_t l = event.lParam;
  // Mouse positions are two signed 16-bit halves, x low and y high: 0xFFFE0010 reads as 16, -2.
  const auto low = [](std::int64_t value) { return std::to_string(static_cast<std::int16_t>(value & 0xFFFF)); };
  const auto high = [](std::int64_t value) { return std::to_string(static_cast<std::int16_t>((value >> 16) & 0xFFFF)); };
  switch (event.message) {
    case WM_KEYDOWN: return "key down " + Hex(w);
    case WM_KEYUP: return "key up " + Hex(w);
    case WM_CHAR:
      // Only printable ASCII is shown as itself; a carriage return becomes "character 0xD", which
      // keeps control codes out of the report.
      return w >= 0x20 && w < 0x7F ? std::string("character '") + static_cast<char>(w) + "'" : "character " + Hex(w);
    case WM_MOUSEMOVE: return "mouse at " + low(l) + ", " + high(l);
    case WM_LBUTTONDOWN: return "left button down at " + low(l) + ", " + high(l);
    case WM_LBUTTONUP: return "left button up at " + low(l) + ", " + high(l);
    case WM_RBUTTONDOWN: return "right button down at " + low(l) + ", " + high(l);
    case WM_RBUTTONUP: return "right button up at " + low(l) + ", " + high(l);
    case WM_MBUTTONDOWN: return "middle button down at " + low(l) + ", " + high(l);
    case WM_MBUTTONUP: return "middle button up at " + low(l) + ", " + high(l);
    case WM_MOUSEWHEEL: return "wheel " + std::to_string(static_cast<std::int16_t>((w >> 16) & 0xFFFF));
    case WM_SETFOCUS: return "focus gained";
    case WM_KILLFOCUS: return "focus lost";
    case WM_ACTIVATEAPP: return w != 0 ? "activated" : "deactivated";
    case WM_CLOSE: return "close";
    case platform::kPadConnectedMessage: return "pad " + std::to_string(w) + " connected";
    case platform::kPadDisconnectedMessage: return "pad " + std::to_string(w) + " disconnected";
    case platform::kPadButtonMessage:
      // The pad is the low byte and the button the bits above it: 0x0102 is pad 2, button 1.
      return "pad " + std::to_string(w & 0xFF) + " button " + std::to_string(w >> 8) + (l != 0 ? " down" : " up");
    case platform::kPadAxisMessage:
      return "pad " + std::to_string(w & 0xFF) + " axis " + std::to_string(w >> 8) + " at " + std::to_string(l);
    case session::kWindowModeMessage:
      return std::string(w == 1 ? "full screen" : w == 2 ? "maximised" : "window mode " + std::to_string(w)) +
             (l != 0 ? " on" : " off");
    default:
      return "message " + Hex(event.message) + " (" + Hex(w) + ", " + std::to_string(l) + ")";
  }
}

// The recording's frames, read as the replay reads them (a cut file to its last whole frame).
bool ReadFrames(const fs::path& path, std::vector<session::Frame>& frames, std::vector<std::uint8_t>& bytes) {
  std::string error;
  if (!session::ReadFile(path.string(), bytes, error)) return false;
  session::FrameReader reader;
  if (!reader.Start(bytes, true, error)) return false;
  session::Frame frame;
  while (reader.Next(frame, error)) frames.push_back(frame);
  // Next returns false both at the end and on a fault, and only the error text tells them apart.
  // Frames read before a fault stay in `frames`.
  return error.empty();
}

// The frame the replay's line says differed first, or 0.
std::size_t DifferingFrame(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    unsigned long long frame = 0;
    char rest[8] = {};
    // Both fields must be read, so "replay: frame 120 differs" gives 120 and other replay lines
    // are passed over. The width 7 leaves room in `rest` for the terminator.
    if (std::sscanf(line.c_str(), "replay: frame %llu %7s", &frame, rest) == 2 && std::strcmp(rest, "differs") == 0) {
      return static_cast<std::size_t>(frame);
    }
  }
  // 0 is free to mean none because frames are numbered from 1.
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: vantor-replay-check [--pictures DIR] FOLDER -- GAME [ARGUMENTS...]\n");
  return 2;
}

}  // namespace

// Reads each recording here for its frame count and input, and runs the game on it in a child
// process for the verdict. Exit code 1 means some did not match, 2 a bad command line or a folder
// without usable recordings.
int main(int argc, char** argv) {
  fs::path pictures = ".";
  int at = 1;
  if (at + 1 < argc && std::strcmp(argv[at], "--pictures") == 0) {
    pictures = argv[at + 1];
    at += 2;
  }
  // At least one word must follow the "--": it is the game to run.
  if (at + 2 >= argc || std::strcmp(argv[at + 1], "--") != 0) return Usage();
  const fs::path folder = argv[at];
  std::vector<char*> game(argv + at + 2, argv + argc);
  // execvp finds the end of the arguments by this null.
  game.push_back(nullptr);

  std::error_code error;
  std::vector<fs::path> recordings;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".vrec" && entry.is_regular_file(error)) recordings.push_back(entry.path());
  }
  if (error) {
    std::fprintf(stderr, "vantor-replay-check: cannot read the folder %s: %s\n", folder.c_str(), error.message().c_str());
    return 2;
  }
  if (recordings.empty()) {
    std::fprintf(stderr, "vantor-replay-check: no recordings (*.vrec) in %s\n", folder.c_str());
    return 2;
  }
  // Directory order is unspecified; sorting keeps reports comparable between runs.
  std::sort(recordings.begin(), recordings.end());
  fs::create_directories(pictures, error);

  // Starts from the heading's own length, so the column fits even when every file name is shorter.
  std::size_t name = std::string("recording").size();
  for (const fs::path& path : recordings) name = std::max(name, path.filename().string().size());
  const int width = static_cast<int>(name);
  std::printf("%-*s  %7s  %-24s  %8s\n", width, "recording", "frames", "result", "time");
  std::size_t failures = 0;
  for (const fs::path& path : recordings) {
    const fs::path picture = pictures / (path.stem().string() + ".diff.png");
    // A picture left by an earlier run would otherwise be reported below as this one's.
    fs::remove(picture, error);
    std::vector<session::Frame> frames;
    std::vector<std::uint8_t> bytes;
    const bool readable = ReadFrames(path, frames, bytes);
    const Run run = Replay(game, path, picture);
    const std::vector<std::string> lines = ReplayLines(run.output);
    // All three are required: a clean exit alone could come from a game that never replayed
    // anything.
    const bool matched = run.exitCode == 0 && !lines.empty() && lines.back().find("all matched") != std::string::npos;
    // The most telling reason wins: a differing frame first, then a recording that could not be
    // read here, and last the bare exit code.
    const std::size_t differs = matched ? 0 : DifferingFrame(lines);
    std::string result = matched ? "matched" : differs != 0 ? "differs at frame " + std::to_string(differs)
                                           : !readable      ? "refused"
                                                            : "failed (exit code " + std::to_string(run.exitCode) + ")";
    const std::string frameCount = readable ? std::to_string(frames.size()) : "-";
    std::printf("%-*s  %7s  %-24s  %6.2f s\n", width, path.filename().c_str(), frameCount.c_str(), result.c_str(),
                run.seconds);
    if (matched) continue;
    ++failures;
    if (lines.empty()) {
      // Not the replay's end: what the game said last.
      const std::string tail = run.output.size() > 400 ? run.output.substr(run.output.size() - 400) : run.output;
      std::printf("    the game said: %s\n", tail.empty() ? "(nothing)" : tail.c_str());
    }
    for (const std::string& line : lines) std::printf("    %s\n", line.c_str());
    // The number comes from the game's text, so it is checked against the frames read here before
    // it is used as an index.
    if (differs != 0 && differs <= frames.size()) {
      // For frame 10 this shows 7 to 10, for frame 2 it shows 1 and 2. The comparison also keeps
      // the unsigned subtraction from wrapping.
      const std::size_t first = differs > kFramesBefore ? differs - kFramesBefore : 1;
      for (std::size_t number = first; number <= differs; ++number) {
        const session::Frame& frame = frames[number - 1];
        std::string input;
        for (const session::Event& event : frame.events) input += (input.empty() ? "" : "; ") + Describe(event);
        std::printf("    input of frame %zu: %s\n", number, input.empty() ? "none" : input.c_str());
      }
    }
    if (fs::exists(picture, error)) std::printf("    this run's frame %zu: %s\n", differs, picture.c_str());
  }
  // An empty folder has already returned 2, so this is never said of no recordings.
  if (failures == 0) {
    std::printf("all %zu recordings matched\n", recordings.size());
    return 0;
  }
  std::printf("%zu of %zu recordings did not match\n", failures, recordings.size());
  return 1;
}
