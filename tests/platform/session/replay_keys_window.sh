#!/usr/bin/env bash
# A replay in a real window (run by tools/with-xvfb.sh --wm): P pauses it, "." steps one frame,
# "-" halves its speed, P resumes, "+" doubles it up to unpaced, and the window's title says so
# each time; the replayed game sees none of these keys and its replay still ends all matched.
#   replay_keys_window.sh GAME RECORDING FRAMES   (the game's own settings from the environment)
set -uo pipefail
game="$1" recording="$2" frames="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VANTOR_REPLAY="$recording" "$game" >game.out 2>&1 &
pid=$!
fail() { echo "replay_keys_window: $*" >&2; kill "$pid" 2>/dev/null; cat game.out >&2; exit 1; }
name="$(basename "$game")"
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name "^$name - replay " 2>/dev/null | head -1)"
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no window titled \"$name - replay ...\""
title() { xprop -id "$window" _NET_WM_NAME | sed -E 's/^[^"]*"(.*)"$/\1/'; }
# Waits until the title matches the pattern; prints it.
wait_title() {
  local seen
  for _ in $(seq 100); do
    seen="$(title)"
    if [[ "$seen" =~ $1 ]]; then echo "$seen"; return 0; fi
    sleep 0.05
  done
  fail "the title is \"$seen\", not like $1"
}
xdotool key --window "$window" p
paused="$(wait_title "^$name - replay [0-9]+/$frames paused\$")"
frame="$(sed -E 's|.* replay ([0-9]+)/.*|\1|' <<<"$paused")"
sleep 0.3
[ "$(title)" = "$paused" ] || fail "the replay ran on while paused: \"$(title)\""
xdotool key --window "$window" period
wait_title "^$name - replay $((frame + 1))/$frames paused\$" >/dev/null
xdotool key --window "$window" minus
wait_title "^$name - replay $((frame + 1))/$frames paused x0.5\$" >/dev/null
xdotool key --window "$window" p
wait_title "^$name - replay [0-9]+/$frames x0.5\$" >/dev/null
# Doubled back up and past x8: unpaced to the end.
xdotool key --window "$window" plus plus plus plus plus
code=0
wait "$pid" || code=$?
grep -qx "replay: $frames frames replayed, all matched ($frames presents)" game.out || fail "the replay did not end all matched"
[ "$code" = 0 ] || fail "exit code $code"
[ "$(grep -c '^replay: ' game.out)" = 1 ] || fail "more than the one closing line"
echo "replay_keys_window: paused at frame $frame, stepped, halved, resumed; all matched"
