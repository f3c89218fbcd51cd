#!/usr/bin/env bash
# Makes the asteroids game's committed recording again from a build of this tree: its scripted
# run (ASTEROIDS_SCRIPT=1), headless. Run it when a change alters what the game draws or how a
# frame is hashed (the replay test then says which frame stopped matching), and write the new
# frame count into examples/asteroids/tests/tests.cmake if the script now plays longer or shorter.
#
#   tools/remake-asteroids-session.sh [BUILD_DIR]   (build/dev by default; the game is built first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
session="$root/examples/asteroids/sessions/scripted.vrec"
cmake --build "$build" --target asteroids -j 6 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$session")"
(cd "$work" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASTEROIDS_SCRIPT=1 VANTOR_RECORD="$session" \
  timeout -k 5 60 "$build/examples/asteroids" | grep -E '^asteroids: [0-9]+ frames')
echo "remade: $session"
