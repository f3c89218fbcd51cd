#!/usr/bin/env bash
# Plays the paddle game as a person would, in a real window on an Xvfb screen (run it through
# tools/with-xvfb.sh): Space starts it, the right arrow key held moves the paddle to the right
# edge (seen in a screenshot), the mouse moves it back, Escape ends it; the game's closing line
# must say where the paddle was left and that the title and play screens were shown.
#   paddle-check.sh PADDLE_EXE OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/window-of.sh"
exe="$1"
out="$2"
mkdir -p "$out"
cd "$out"
export SDL_AUDIODRIVER=dummy

"$exe" > paddle.out 2>&1 &
game=$!
window="$(window_of --name '^paddle$')"
[ -n "$window" ] || { echo "paddle-check: no window appeared"; kill -9 "$game"; exit 1; }
sleep 0.5
xdotool key space
sleep 0.2
xdotool keydown Right
sleep 0.8
xdotool keyup Right
sleep 0.2
import -window root screen.png
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width:/{print "w="$2} /Height:/{print "h="$2}')"
convert screen.png -crop "${w}x${h}+${x}+${y}" +repage window.png
xdotool mousemove --window "$window" 240 100
sleep 0.2
xdotool mousemove --window "$window" 100 200
sleep 0.3
xdotool key Escape
wait "$game" || { echo "paddle-check: the game did not end with 0"; cat paddle.out; exit 1; }
cat paddle.out

# The paddle, 64 pixels wide at the frame's right edge, is light blue; the background there is
# a dark tile.
pixel() { convert window.png -crop "1x1+$1+$2" -depth 8 txt:- | grep -oE 'srgb\([0-9,]+\)' | tr -d 'srgb()'; }
paddle="$(pixel 446 331)"
left="$(pixel 40 331)"
echo "paddle-check: window ${w}x${h} at ${x},${y}; at the right edge ${paddle}, at the left ${left}"
IFS=, read -r _ _ blue <<<"$paddle"
IFS=, read -r _ _ leftBlue <<<"$left"
# The client area is exactly the frame, as the window stage makes it.
[ "$w" -eq 480 ] && [ "$h" -eq 360 ] || { echo "paddle-check: the window is not the game's 480 x 360"; exit 1; }
[ "$blue" -gt 150 ] && [ "$leftBlue" -lt 80 ] || { echo "paddle-check: the arrow key did not move the paddle"; exit 1; }
grep -q 'paddle at 68, screens title>play$' paddle.out ||
  { echo "paddle-check: the mouse did not move the paddle, or the game did not start"; exit 1; }
