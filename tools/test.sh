#!/usr/bin/env bash
# Builds and runs every test: the debug build, the Debian package (checked unpacked), the sanitizer
# builds, a bounded fuzzing run, and the API reference. Installs whatever is missing first, so it
# passes from a fresh clone on a fresh machine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/install-deps.sh
bash tools/check-layers

# Configure, build and test one preset. A failing test fails the run at once, with one
# exception: the tests labelled xvfb drive real X servers and processes, and a display server can
# be slow to come up on a loaded machine, so those that fail are run once more; a rerun that
# passes is reported as such.
run_preset() {
  cmake --preset "$1"
  cmake --build --preset "$1"
  ctest --preset "$1" --label-exclude xvfb
  if ! ctest --preset "$1" --label-regex xvfb; then
    echo "test.sh: $1: xvfb tests failed; running those once more"
    ctest --preset "$1" --rerun-failed
    echo "test.sh: $1: the xvfb tests that failed passed on their rerun"
  fi
}

# The browser build and its tests in headless Chromium (label web), when the machine has what
# they need: an emscripten that really compiles, Node with its WebSocket, and a Chromium that
# starts. Without them the desktop suite runs as ever and this says why the web tests were left out.
web_ready() {
  local probe
  command -v emcc >/dev/null 2>&1 || { echo "no emcc"; return 1; }
  command -v node >/dev/null 2>&1 || { echo "no node"; return 1; }
  node --experimental-websocket --no-warnings -e 'if (typeof WebSocket !== "function") process.exit(1)' \
    >/dev/null 2>&1 || { echo "node has no WebSocket"; return 1; }
  local chromium="${VANTOR_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
  [ -n "$chromium" ] && timeout 60 "$chromium" --headless=new --no-sandbox --version >/dev/null 2>&1 \
    || { echo "no chromium that starts"; return 1; }
  probe="$(mktemp -d)"
  echo 'int main() { return 0; }' > "$probe/probe.cpp"
  if ! (cd "$probe" && NODE_PATH=/usr/share/nodejs timeout 120 em++ -O2 probe.cpp -o probe.js) >/dev/null 2>&1; then
    rm -rf "$probe"
    echo "emcc cannot compile here"
    return 1
  fi
  rm -rf "$probe"
}

run_web() {
  local why
  if ! why="$(web_ready)"; then
    echo "test.sh: the browser build's tests are left out: $why"
    return 0
  fi
  cmake --preset web
  cmake --build --preset web
  ctest --preset web
  # Games outside the tree against the two installed packages, their pages held against the desktop.
  bash tools/web-package-test.sh build/dev build/web
}

run_preset dev
# The Debian package, made from the release build and checked unpacked in a scratch folder.
cmake --preset release
cmake --build --preset release
bash tools/deb-test.sh build/release
run_web
run_preset asan
# ThreadSanitizer over the tests where threads meet: the audio device's thread mixing while the
# game's changes buffers, and the session's recorder and replayer (only their targets are built).
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
bash tools/fuzz.sh
bash tools/docs.sh
