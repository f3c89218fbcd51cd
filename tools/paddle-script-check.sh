#!/usr/bin/env bash
# Lets the paddle game play itself headless (PADDLE_SCRIPT=1, SDL's dummy drivers) and checks
# what it reports and leaves behind:
#   - it started, scored, lost its three lives, reached the end screen and ended with 0;
#   - the 20 frames P was held paused the game once (a held key acts once);
#   - it says how long it ran (how fast its frames come is the pacing benchmark's to measure, and
#     the schedule is checked on the simulated clock);
#   - F12 on the title screen saved screenshot-000.png, 480 x 360, the paddle light blue at the
#     centre of its row and the tile dark beside it.
#   paddle-script-check.sh PADDLE_EXE OUT_DIR
set -euo pipefail
exe="$1"
out="$2"
mkdir -p "$out"
cd "$out"
rm -f screenshot-*.png paddle.out

code=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PADDLE_SCRIPT=1 timeout -k 5 60 "$exe" >paddle.out 2>&1 || code=$?
cat paddle.out
fail() { echo "paddle-script-check: $*" >&2; exit 1; }
[ "$code" = 0 ] || fail "the game ended with $code, not 0"

closing="$(grep -E '^paddle: [0-9]+ frames, score [0-9]+, lives [0-9]+, paddle at [0-9]+, screens ' paddle.out)" ||
  fail "no closing line"
read -r frames score lives screens < <(sed -E 's/^paddle: ([0-9]+) frames, score ([0-9]+), lives ([0-9]+), paddle at [0-9]+, screens (.*)$/\1 \2 \3 \4/' <<<"$closing")
[ "$score" -gt 0 ] || fail "the score did not change"
[ "$lives" = 0 ] || fail "lives $lives at the end, not 0"
[ "$screens" = "title>play>over" ] || fail "screens $screens, not title>play>over"

timing="$(grep -E '^paddle: [0-9.]+ seconds since the start, pauses [0-9]+$' paddle.out)" || fail "no line of time and pauses"
read -r seconds pauses < <(sed -E 's/^paddle: ([0-9.]+) seconds since the start, pauses ([0-9]+)$/\1 \2/' <<<"$timing")
[ "$pauses" = 1 ] || fail "pauses $pauses, not 1"

[ -f screenshot-000.png ] || fail "F12 saved no screenshot-000.png"
size="$(identify -format '%w x %h' screenshot-000.png)"
[ "$size" = "480 x 360" ] || fail "the screenshot is $size, not 480 x 360"
pixel() { convert screenshot-000.png -crop "1x1+$1+$2" -depth 8 txt:- | grep -oE 'srgb\([0-9,]+\)' | tr -d 'srgb()'; }
IFS=, read -r _ _ paddleBlue <<<"$(pixel 240 331)"
IFS=, read -r _ _ tileBlue <<<"$(pixel 40 331)"
[ "$paddleBlue" -gt 150 ] && [ "$tileBlue" -lt 80 ] ||
  fail "the screenshot's paddle row is blue $paddleBlue at the centre and $tileBlue at the left"
echo "paddle-script-check: $frames frames in $seconds s, score $score, pauses $pauses, screenshot $size; all checks passed"
