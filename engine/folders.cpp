// The program's own folder and the per-user folder a game saves to.
//
// The per-user folder's name comes from the game, and the game may take it from anywhere (a
// setting, a player's profile name): it is one folder name or nothing, never a path, so what the
// game writes there cannot land outside the user's data folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/debugger.h"
#include "engine/windx.h"

namespace {

void Log(const std::string& line) { DebugLog.Write(line.c_str(), ""); }

bool ValidGameName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c == '/' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string WithSlash(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// Where the per-user folders go: $XDG_DATA_HOME, else ~/.local/share. A relative setting is
// ignored, as the base directory rules say.
std::filesystem::path UserDataBase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
#ifdef __EMSCRIPTEN__
  if (home == nullptr || home[0] != '/') home = "/home/web_user";
#endif
  if (home == nullptr || home[0] != '/') return {};
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace

std::string WinDX::GetProgramFolder() {
#ifdef __EMSCRIPTEN__
  return "/";
#else
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.has_parent_path()) {
    Log("WinDX::GetProgramFolder: Unable to find the program's folder (/proc/self/exe: " + error.message() + ").\n");
    return "";
  }
  return WithSlash(program.parent_path());
#endif
}

std::string WinDX::GetUserFolder(const char* gameName) {
  const std::string name = gameName != nullptr ? gameName : "";
  if (!ValidGameName(name)) {
    std::string shown;
    for (unsigned char c : name) {
      if (c < 0x20 || c == 0x7F) shown += '?';
      else shown += static_cast<char>(c);
    }
    Log("WinDX::GetUserFolder: Refused the game name \"" + shown +
        "\": it must be one folder name, without '/', \"..\" or control characters.\n");
    return "";
  }
  const std::filesystem::path base = UserDataBase();
  if (base.empty()) {
    Log("WinDX::GetUserFolder: No folder for user data: neither XDG_DATA_HOME nor HOME is an absolute path.\n");
    return "";
  }
  const std::filesystem::path folder = base / name;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    Log("WinDX::GetUserFolder: Unable to create \"" + folder.string() + "\": " +
        (error ? error.message() : std::string("it is not a folder")) + ".\n");
    return "";
  }
  return WithSlash(folder);
}
