#!/usr/bin/env bash
# The desktop side of a session carried between the desktop and the browser: the scripted game
# (web_script_game, built in the desktop build folder, build/dev or VANTOR_DESKTOP_BUILD) run
# headless on the real driver, either recording its 60 scripted frames to FILE and ending, or
# replaying FILE unpaced; it prints what the game printed and ends with the game's exit code.
# Other settings (VANTOR_PIXEL_LAYOUT, say) are passed on from the environment.
#
#   replay_desktop.sh SOURCE_DIR record|replay FILE
set -uo pipefail
source_dir="$1"
mode="$2"
file="$(realpath -m "$3")"
desktop_build="${VANTOR_DESKTOP_BUILD:-$source_dir/build/dev}"
if [ ! -f "$desktop_build/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset dev >/dev/null) || exit 2
fi
cmake --build "$desktop_build" --target web_script_game -j 4 >/dev/null || exit 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$source_dir/demo/circle.tif" "$work/"
cd "$work"
game="$desktop_build/tests/web/web_script_game"
case "$mode" in
  record) VANTOR_RECORD="$file" VANTOR_SCRIPT_QUIT=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 "$game" 2>&1 ;;
  replay) VANTOR_REPLAY="$file" VANTOR_REPLAY_SPEED=max SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 "$game" 2>&1 ;;
  *) echo "replay_desktop.sh: record or replay, not $mode" >&2; exit 2 ;;
esac
