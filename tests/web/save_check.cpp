// Saves that outlast the page: in its per-user folder the check reads the count its last run
// saved, whether a second file is there, and what its last run wrote as it ended; then it saves
// the count plus one; the first run also writes the second file and the second run removes it.
// It prints
//   save read N|none, save other present|absent, save ended N|none, save wrote N
// and runs until Escape, which writes the count to a third file just before the program ends:
// a page may be reloaded while it runs or after it ended.
#include <cstdio>
#include <string>

#include "vantor.h"

namespace {

int savedCount = 0;
std::string userFolder;

std::string ReadFile(const std::string& name) {
  std::string text;
  if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
    char buffer[64];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    text.assign(buffer, got);
    std::fclose(file);
  }
  return text;
}

bool WriteFile(const std::string& name, const std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

void initialize() {
  Vantor.Initialize(0, 160, 120);
  const std::string folder = Vantor.GetUserFolder("VantorSaveCheck");
  const std::string count = ReadFile(folder + "count.txt");
  const std::string other = folder + "other.txt";
  const bool otherThere = !ReadFile(other).empty();
  std::printf("save read %s\n", count.empty() ? "none" : count.c_str());
  std::printf("save other %s\n", otherThere ? "present" : "absent");
  const std::string ended = ReadFile(folder + "ended.txt");
  std::printf("save ended %s\n", ended.empty() ? "none" : ended.c_str());
  const int next = (count.empty() ? 0 : std::stoi(count)) + 1;
  if (next == 1) WriteFile(other, "written by the first run");
  if (next == 2) std::remove(other.c_str());
  if (WriteFile(folder + "count.txt", std::to_string(next))) std::printf("save wrote %d\n", next);
  savedCount = next;
  userFolder = folder;
  std::fflush(stdout);
}

void run() {
  Vantor.LockBackBuffer();
  Vantor.FillRectangle(0, 0, 159, 119, 30, 60, 90);
  Vantor.UnlockBackBuffer();
  Vantor.ViewUpdate();
  if (Vantor.GetKeyPressed(VK_ESCAPE)) {
    WriteFile(userFolder + "ended.txt", std::to_string(savedCount));
    Vantor.Quit();
  }
}
