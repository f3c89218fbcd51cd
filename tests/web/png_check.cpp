// PNG files in a real game, built for the desktop and the browser: every .png file in the working
// folder is loaded with LoadPng and one line printed for it, with the hash of its 24-bit pixels
// and of its alpha plane, or that it was refused; then a frame is drawn, shown, saved as a PNG
// screenshot and loaded back, and its pixels hashed the same way. It ends with
//   png check: N files, M loaded
// The browser's lines must be the desktop's, hash for hash.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vantor.h"

namespace {

std::uint32_t Fnv(std::uint32_t hash, const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

// Loads one file and prints its line; true when it loaded.
bool Report(const std::string& name) {
  Image image;
  ImageFile file;
  file.LoadPng(name.c_str(), &image);
  if (file.done != 1) {
    std::printf("png %s: refused\n", name.c_str());
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  const std::uint32_t pixels = Fnv(2166136261u, image.pixels, count * 3);
  const std::uint32_t alpha = image.alpha != nullptr ? Fnv(2166136261u, image.alpha, count) : 0;
  std::printf("png %s: %dx%d flags %02x alpha %d pixels %08x alpha plane %08x\n", name.c_str(), image.width,
              image.height, image.flags, file.hasAlpha, pixels, alpha);
  return true;
}

}  // namespace

void initialize() { Vantor.Initialize(0, 64, 48); }

void run() {
  static bool done = false;
  if (done) return;
  done = true;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() > 4 && name.ends_with(".png")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  int loaded = 0;
  for (const std::string& name : names) loaded += Report(name) ? 1 : 0;

  // A frame of every shade the display has in each field, shown and saved as PNG.
  if (Vantor.LockBackBuffer()) {
    auto* base = reinterpret_cast<std::uint8_t*>(Vantor.GetBackBuffer());
    for (int y = 0; y < Vantor.GetHeight(); ++y) {
      auto* row = reinterpret_cast<std::uint16_t*>(base + y * Vantor.GetPitch());
      for (int x = 0; x < Vantor.GetWidth(); ++x) row[x] = static_cast<std::uint16_t>((y * 64 + x) * 21 + 7);
    }
    Vantor.UnlockBackBuffer();
  }
  Vantor.ViewUpdate();
  // Saved after the folder was listed, so its line comes last.
  const bool saved = Vantor.SaveScreenshot("shot.png");
  std::printf("png screenshot: %s\n", saved ? "saved" : "NOT SAVED");
  if (saved) Report("shot.png");
  std::printf("png check: %d files, %d loaded\n", static_cast<int>(names.size()), loaded);
  std::fflush(stdout);
  Vantor.Quit();
}
