// The per-user folders, kept in the browser's IndexedDB so that a game's saves outlast the page.
//
// Every per-user folder lies under one folder of the page's file system (the one
// WinDX::GetUserFolder makes them in), and that folder is an IndexedDB file system: its files are
// loaded from the page's database before the game's initialize runs, so the game reads its saves
// as on the desktop, and stored back whenever they changed, looked at a few times a second
// between frames and once more as the program ends or the page is hidden. Storing is
// asynchronous and takes a few milliseconds; a page closed within that time may lose the last
// change, as a desktop program killed in the middle of writing would.
//
// When the browser keeps no database for the page (a private window may refuse it), the folder
// stays in memory, as every folder of the page did before; the debug log says which it is.
// `Module.vantorSaves` tells the page how things stand: `state` ("loading", "loaded", "memory"),
// `stores` (how many times changes were stored) and `settled()` (nothing left to store).
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

constexpr int kCheckMilliseconds = 250;

// clang-format off
EM_JS(void, StartLoadingFolder, (const char* folder, int checkMilliseconds), {
  const path = UTF8ToString(folder);
  const saves = { state: "loading", path: path, stores: 0, busy: false, again: false, checked: 0,
                  stored: "", error: "" };
  // What the folder holds, by path, time and size: what changed since it was last stored.
  saves.contents = () => {
    let text = "";
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const file = dir + "/" + name;
        const stat = FS.stat(file);
        text += file + "\t" + stat.mtime.getTime() + "\t" + stat.size + "\n";
        if (FS.isDir(stat.mode)) walk(file);
      }
    };
    walk(path);
    return text;
  };
  saves.store = (force) => {
    if (saves.state !== "loaded") return;
    const now = performance.now();
    if (!force && now - saves.checked < checkMilliseconds) return;
    saves.checked = now;
    if (saves.busy) { saves.again = true; return; }
    const contents = saves.contents();
    if (contents === saves.stored) return;
    saves.busy = true;
    FS.syncfs(false, (error) => {
      saves.busy = false;
      if (error) {
        saves.error = String(error);
        console.warn("vantor: the saves could not be stored in IndexedDB: " + saves.error);
      } else {
        saves.stored = contents;
        saves.stores += 1;
      }
      if (saves.again) { saves.again = false; saves.store(true); }
    });
  };
  saves.settled = () => saves.state !== "loading" && !saves.busy && !saves.again &&
      (saves.state !== "loaded" || saves.contents() === saves.stored);
  Module.vantorSaves = saves;
  const inMemory = (why) => {
    saves.state = "memory";
    saves.error = String(why);
  };
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    inMemory(e);
    return;
  }
  FS.syncfs(true, (error) => {
    if (error) { inMemory(error); return; }
    saves.stored = saves.contents();
    saves.state = "loaded";
    const hidden = () => { if (document.visibilityState === "hidden") saves.store(true); };
    document.addEventListener("visibilitychange", hidden);
    window.addEventListener("pagehide", () => saves.store(true));
  });
});

// 0 while loading, 1 once loaded, 2 when the folder stays in memory.
EM_JS(int, FolderState, (), {
  const saves = Module.vantorSaves;
  return !saves || saves.state === "loading" ? 0 : saves.state === "loaded" ? 1 : 2;
});

EM_JS(int, FolderError, (char* out, int size), {
  const text = Module.vantorSaves ? Module.vantorSaves.error : "";
  if (size > 0) stringToUTF8(text, out, size);
  return 0;
});

EM_JS(void, StoreFolder, (int force), {
  if (Module.vantorSaves) Module.vantorSaves.store(force !== 0);
});
// clang-format on

// The folder WinDX::GetUserFolder makes the per-user folders in.
std::string SavesFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : "/home/web_user") + "/.local/share";
}

enum class Loading { kNotStarted, kLoading, kDone };
Loading loading = Loading::kNotStarted;

}  // namespace

bool SavesLoaded() {
  if (loading == Loading::kDone) return true;
  if (loading == Loading::kNotStarted) {
    loading = Loading::kLoading;
    StartLoadingFolder(SavesFolder().c_str(), kCheckMilliseconds);
  }
  if (FolderState() == 0) return false;
  loading = Loading::kDone;
  return true;
}

std::string SavesPlace() {
  const std::string folder = SavesFolder();
  if (FolderState() == 1) return "keeps the per-user folders (" + folder + ") in IndexedDB";
  char error[200] = {};
  FolderError(error, sizeof error);
  return "keeps the per-user folders (" + folder + ") in memory only, with no IndexedDB (" + error + ")";
}

void KeepSaves() { StoreFolder(0); }

void SaveNow() { StoreFolder(1); }

}  // namespace vantor::platform::web
