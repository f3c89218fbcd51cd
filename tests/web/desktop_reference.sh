#!/usr/bin/env bash
# Prints what the desktop build of the scripted game prints (its frame-hash line among it), run
# headless on the real driver: the reference the browser build is held against. Builds the game
# in the desktop build folder first (build/dev, or VANTOR_DESKTOP_BUILD), configuring it if needed.
#
#   desktop_reference.sh SOURCE_DIR [GAME]      (GAME: web_script_game, or its full-screen build)
set -euo pipefail
source_dir="$1"
game="${2:-web_script_game}"
desktop_build="${VANTOR_DESKTOP_BUILD:-$source_dir/build/dev}"
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset dev >/dev/null)
fi
cmake --build "$desktop_build" --target "$game" -j 4 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$source_dir/demo/circle.tif" "$work/"
cd "$work"
VANTOR_SCRIPT_QUIT=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 "$desktop_build/tests/web/$game"
