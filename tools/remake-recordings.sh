#!/usr/bin/env bash
# Makes the committed recordings again from a build of this tree: the scripted test game's
# session and the paddle game's scripted session. Run it when a change alters what the games draw
# or how a frame is hashed or stamped (the replay tests then say which frame stopped matching).
#
#   tools/remake-recordings.sh [BUILD_DIR]   (build/dev by default; it is built first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
recordings="$root/tests/platform/session/recordings"
cmake --build "$build" --target replay_game_tree paddle -j 8 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$root/tests/platform/session/replay_case.sh" record "$build/tests/platform/session/replay_game_tree" \
  "$recordings/scripted_game.vrec" "$work/scripted"
mkdir -p "$work/paddle"
(cd "$work/paddle" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PADDLE_SCRIPT=1 \
  VANTOR_RECORD="$recordings/paddle_scripted.vrec" timeout -k 5 60 "$build/examples/paddle")
echo "remade: $recordings/scripted_game.vrec, $recordings/paddle_scripted.vrec"
