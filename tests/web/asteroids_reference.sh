#!/usr/bin/env bash
# Prints what the desktop build of the asteroids game says when it plays its script headless on
# the real driver: the lines the browser's scripted page is held against. Builds the game in the
# desktop build folder first (build/dev, or VANTOR_DESKTOP_BUILD), configuring it if needed.
#
#   asteroids_reference.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
desktop_build="${VANTOR_DESKTOP_BUILD:-$source_dir/build/dev}"
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset dev >/dev/null)
fi
cmake --build "$desktop_build" --target asteroids -j 4 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
ASTEROIDS_SCRIPT=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 "$desktop_build/examples/asteroids"
