// The browser driver's table. Each service lives in its own file of this folder.
//
// A page has no environment of its own, so the player's VANTOR_ settings come from the page's
// address instead: `page.html?VANTOR_WEB_SHOW=canvas` sets VANTOR_WEB_SHOW for the program, read
// as on the desktop. They are taken before the program's main, when nothing has read one yet.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/web/web_driver.h"

namespace vantor::platform {
namespace {

// clang-format off
// The VANTOR_ settings of the page's address as NAME=VALUE lines into `out` (cut to `size`
// bytes); returns the bytes the whole text needs.
EM_JS(int, PageSettingsText, (char* out, int size), {
  let text = "";
  new URLSearchParams(window.location.search).forEach((value, name) => {
    const named = name.startsWith("VANTOR_") && !/[^A-Z0-9_]/.test(name);
    if (named && value.indexOf("\n") < 0) text += name + "=" + value + "\n";
  });
  if (size > 0) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text) + 1;
});
// clang-format on

void TakePageSettings() {
  std::vector<char> text(256);
  const int needed = PageSettingsText(text.data(), static_cast<int>(text.size()));
  if (needed > static_cast<int>(text.size())) {
    text.resize(static_cast<std::size_t>(needed));
    PageSettingsText(text.data(), needed);
  }
  std::string lines(text.data());
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\n', start);
    const std::string line = lines.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

const bool pageSettingsTaken = (TakePageSettings(), true);

// clang-format off
EM_JS(void, MarkFramesRunning, (), { Module.vantorFramesRunning = true; });
// clang-format on

bool framesRunning = false;

bool StepReady(bool started) {
  if (!started) return web::SavesLoaded();
  web::KeepSaves();
  if (web::StartScreenWaits()) return false;
  // The page may tell the game's frames from its start (`Module.vantorFramesRunning`).
  if (!framesRunning) {
    framesRunning = true;
    MarkFramesRunning();
  }
  return true;
}

void Shutdown() { web::SaveNow(); }

}  // namespace

const Driver& web::DriverTable() {
  static const Driver driver{
      .name = "web",
      .window = web::WindowOperations(),
      .display = web::DisplayOperations(),
      .sound = web::SoundOperations(),
      .shutdown = Shutdown,
      .stepReady = StepReady,
      .setStartScreen = web::SetStartScreen,
  };
  return driver;
}

}  // namespace vantor::platform
