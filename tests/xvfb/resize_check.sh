#!/usr/bin/env bash
# A resizable window played as a person would, on an Xvfb screen (run it through
# tools/with-xvfb.sh): xdotool resizes the window, photographs it and points the mouse at
# known frame points; the frame must be shown scaled (whole multiples while they fit, else its
# aspect, centred, black bars) and each mouse position must come back as its frame point. Then the window is made
# 1 × 1 and 10000 × 10000, and switched to full screen and back, and the game must live through it.
# With SCALE (a high-density screen of 96 × SCALE dots per inch) the window starts SCALE times
# the frame's size, showing it scaled.
#   resize_check.sh GAME_EXE OUT_DIR [SCALE]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/window-of.sh"
exe="$1"
out="$2"
scale="${3:-1}"
mkdir -p "$out"
cd "$out"
export SDL_AUDIODRIVER=dummy

"$exe" > game.out 2>&1 &
game=$!
trap 'kill -9 "$game" 2>/dev/null || true' EXIT
window="$(window_of --name '^resize_game$')"
[ -n "$window" ] || { echo "resize-check: no window appeared"; cat game.out; exit 1; }
sleep 0.5

fail() { echo "resize-check: $*"; cat game.out; exit 1; }
size_of() { xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
pixel() { convert shot.png -crop "1x1+$1+$2" -depth 8 -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:; }
# (A window reaching past the screen is photographed as far as the screen shows it.)
shoot() { import -window "$window" shot.png; }
# expect_shot WHAT CONDITION: photographs the window until CONDITION (shell code reading
# `pixel`) holds, for up to three seconds: the game presents its next frame in its own time.
expect_shot() {
  for _ in $(seq 1 15); do
    sleep 0.2
    shoot
    if eval "$2"; then return 0; fi
  done
  fail "$1 (the window is $(size_of), photographed $(identify -format %wx%h shot.png); at (32, 24) $(pixel 32 24), at (31, 24) $(pixel 31 24))"
}
point_at() {  # point_at X Y EXPECTED: the mouse at window point (X, Y) must be at frame point EXPECTED
  local got=""
  xdotool mousemove --window "$window" "$1" "$2"
  for _ in $(seq 1 30); do
    got="$(grep '^mouse' game.out | tail -n1 || true)"
    [ "$got" = "mouse $3" ] && return 0
    sleep 0.1
  done
  fail "the mouse at window point $1, $2 gave \"$got\", not \"mouse $3\""
}

[ "$(size_of)" = "$((320 * scale))x$((240 * scale))" ] ||
  fail "the window is $(size_of), not $scale times the frame's 320x240"
expect_shot "the frame is not shown $scale times its size" \
  '[ "$(pixel $((15 * scale)) $((15 * scale)))" = "0,255,0" ] && [ "$(pixel $((25 * scale)) $((25 * scale)))" = "255,0,0" ]'
point_at $((15 * scale)) $((15 * scale)) "15 15"

# Twice the frame fits into 700 × 500: 640 × 480 at (30, 10).
xdotool windowsize "$window" 700 500
expect_shot "the frame is not shown twice its size at (30, 10) between black bars" \
  '[ "$(size_of)" = 700x500 ] && [ "$(pixel 5 250)" = "0,0,0" ] && [ "$(pixel 30 10)" = "255,0,0" ] &&
   [ "$(pixel 29 10)" = "0,0,0" ] && [ "$(pixel 669 489)" = "0,0,255" ] && [ "$(pixel 670 489)" = "0,0,0" ] &&
   [ "$(pixel 51 31)" = "0,255,0" ] && [ "$(pixel 69 49)" = "0,255,0" ]'
point_at 61 41 "15 15"
point_at 669 489 "319 239"

# Smaller than the frame: 160 × 100 shows it at 133 × 100, centred at (13, 0).
xdotool windowsize "$window" 160 100
expect_shot "the shrunk frame is not at (13, 0) between bars" \
  '[ "$(pixel 5 50)" = "0,0,0" ] && [ "$(pixel 20 50)" = "255,0,0" ] && [ "$(pixel 140 50)" = "0,0,255" ]'

# The extremes: the game goes on.
xdotool windowsize "$window" 1 1
sleep 0.4
xdotool windowsize "$window" 10000 10000
sleep 0.8
kill -0 "$game" 2>/dev/null || fail "the game ended when its window was resized to the extremes"
xdotool windowsize "$window" 320 240
sleep 0.4
point_at 15 15 "15 15"

# Full screen and back: F asks the game to switch.
within() {  # within CONDITION: true once CONDITION holds, looking for up to five seconds
  for _ in $(seq 1 25); do
    if eval "$1"; then return 0; fi
    sleep 0.2
  done
  return 1
}
xdotool key --window "$window" f
within "grep -q '^full screen 1$' game.out" || fail "the switch to full screen was not taken"
# Three times the frame: 960 × 720 at (32, 24).
expect_shot "full screen is not the screen's 1024x768 with the frame three times its size at (32, 24)" \
  '[ "$(size_of)" = 1024x768 ] && [ "$(pixel 32 24)" = "255,0,0" ] && [ "$(pixel 31 24)" = "0,0,0" ]'
point_at 32 24 "0 0"
xdotool key --window "$window" f
within "grep -q '^full screen 0$' game.out" || fail "the switch back was not taken"
within '[ "$(size_of)" = 320x240 ]' || fail "back from full screen the window is $(size_of)"

xdotool key --window "$window" Escape
trap - EXIT
wait "$game" || fail "the game did not end with 0"
echo "resize-check: resized, shown scaled, pointed at in frame points, full screen and back"
