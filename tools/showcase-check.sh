#!/usr/bin/env bash
# Plays the showcase as a person would, in a real window on an Xvfb screen (run it through
# tools/with-xvfb.sh): types a line, moves the mouse, takes a screenshot, and checks that the
# scrolling background shows in exactly its colours and that the typed text arrived.
#   showcase-check.sh SHOWCASE_EXE OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/window-of.sh"
exe="$1"
out="$2"
mkdir -p "$out"
cd "$out"
export SDL_AUDIODRIVER=dummy VANTOR_SHOWCASE_FRAMES=1000000

"$exe" > showcase.out 2>&1 &
game=$!
window="$(window_of --class '^showcase$')"
[ -n "$window" ] || { echo "showcase-check: no window appeared"; kill -9 "$game"; exit 1; }
sleep 0.5
xdotool type --delay 20 'hello'
xdotool mousemove --window "$window" 300 200
sleep 0.5
import -window root screen.png
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width:/{print "w="$2} /Height:/{print "h="$2}')"
convert screen.png -crop "${w}x${h}+${x}+${y}" +repage window.png
xdotool key Escape
wait "$game" || { echo "showcase-check: the game did not end with 0"; exit 1; }

# The checker tile's two colours, 5-6-5 expanded by bit replication.
histogram="$(convert window.png -format %c histogram:info:-)"
light="$(echo "$histogram" | grep -E '\(41,60,107\)' | awk '{print $1}' | tr -d ':' || true)"
dark="$(echo "$histogram" | grep -E '\(16,28,66\)' | awk '{print $1}' | tr -d ':' || true)"
echo "showcase-check: window ${w}x${h} at ${x},${y}; background pixels ${light:-0} light, ${dark:-0} dark"
cat showcase.out
[ "${light:-0}" -gt 20000 ] && [ "${dark:-0}" -gt 20000 ] || { echo "showcase-check: background missing"; exit 1; }
grep -q 'status 19, typed "hello"' showcase.out || { echo "showcase-check: typed text did not arrive"; exit 1; }
