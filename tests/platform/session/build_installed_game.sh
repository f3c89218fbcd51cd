#!/usr/bin/env bash
# Installs the library from a built tree and builds the scripted game against the installed
# package, as a game outside this repository would be built.
#   build_installed_game.sh BUILD_DIR OUT_DIR   (the game lands in OUT_DIR/build/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"
out=$2
rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --prefix "$out/prefix" > /dev/null
cmake -S "$here/game" -B "$out/build" -DCMAKE_PREFIX_PATH="$out/prefix" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$out/build" -j 4 > /dev/null
ls -l "$out/build/replay_game" "$out/build/replay_game_changed"
