#!/usr/bin/env bash
# The circle frame on the desktop and in the browser, side by side: builds the timing program in
# the release build (desktop, SDL's dummy video driver) and in the web build, runs both on this
# machine, and prints the drawing and showing times per frame beside a bare putImageData of the
# same size timed in the same page, with the machine's load.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build build/release --target web_circle_timing -j 4 >/dev/null
[ -f build/web/CMakeCache.txt ] || cmake --preset web >/dev/null
cmake --build --preset web --target web_circle_timing >/dev/null

echo "load before: $(cat /proc/loadavg)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp demo/circle.tif "$work/"
desktop="$(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 120 \
  "$OLDPWD/build/release/bench/web/web_circle_timing" | grep -E '^(timing|kernels) ')"
browser="$(node --experimental-websocket --no-warnings bench/web/bench_page.mjs build/web)"
# The same page with its frames shown through WebGL (on this machine's renderer, whatever it is).
webgl="$(node --experimental-websocket --no-warnings bench/web/bench_page.mjs build/web VANTOR_WEB_SHOW=webgl)"
echo "load after:  $(cat /proc/loadavg)"

field() { echo "$1" | awk -v name="$2" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }'; }
web_timing="$(echo "$browser" | grep '^timing ')"
rate="$(echo "$browser" | grep '^rate ')"
desktop_kernels="$(echo "$desktop" | grep '^kernels ')"
desktop="$(echo "$desktop" | grep '^timing ')"
dd="$(field "$desktop" draw-us)"; ds="$(field "$desktop" show-us)"
wd="$(field "$web_timing" draw-us)"; ws="$(field "$web_timing" show-us)"; wb="$(field "$web_timing" bare-us)"
df="$(field "$desktop" full-us)"; wf="$(field "$web_timing" full-us)"
echo
echo "circle frame, 800 x 500, 100 circles; microseconds per frame (median of 60 calls, 20 frames each)"
printf '%-10s %12s %12s %16s %20s\n' "" "draw" "show" "bare putImageData" "show, all changed"
printf '%-10s %12s %12s %16s %20s   (kernel %s, SDL dummy video driver)\n' desktop "$dd" "$ds" "-" "$df" "$(field "$desktop" kernel)"
printf '%-10s %12s %12s %16s %20s   (kernel %s)\n' browser "$wd" "$ws" "$wb" "$wf" "$(field "$web_timing" kernel)"
awk -v dd="$dd" -v wd="$wd" -v ws="$ws" -v wb="$wb" -v wf="$wf" 'BEGIN {
  printf "browser drawing speed / desktop: %.2f x   browser show / bare putImageData: %.2f x (all changed: %.2f x)\n",
         dd / wd, ws / wb, wf / wb }'
gl_timing="$(echo "$webgl" | grep '^timing ')"
echo "browser through WebGL: show $(field "$gl_timing" show-us) us, all changed $(field "$gl_timing" full-us) us," \
  "bare putImageData $(field "$gl_timing" bare-us) us (renderer: see the page's debug log)"
echo "$desktop_kernels" | sed 's/^kernels/desktop show by expansion routine:/'
echo "$browser" | grep '^kernels ' | sed 's/^kernels/browser show by expansion routine:/'
echo "$rate" | sed 's/^/browser display rate: /'
echo "$browser" | grep '^browser ' || true
echo "$browser" | grep '^page errors' || true
