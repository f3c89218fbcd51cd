#!/usr/bin/env bash
# Lets the asteroids game play itself headless (ASTEROIDS_SCRIPT=1, SDL's dummy drivers) and
# checks what it says and leaves behind:
#   - it ended with 0, started a game, shot rocks and lost its three ships, one life each, and
#     reached the end screen;
#   - every rock shot added its size's points (large 20, medium 50, small 100) to the score, and
#     the final score is their sum;
#   - frames 5 (the title screen), 100 and 200 and the last frame shown hash to the values
#     written below (a change in what the game or the library draws changes them: take the new
#     ones from the game's own output);
#   - the screenshot F12 saved just after frame 200 is 640 x 480, with the ship's orange stripe
#     in the middle, where it waits while it hunts, and the blended bar of the score at the top.
#   script_check.sh ASTEROIDS_EXE OUT_DIR
set -euo pipefail
exe="$1"
out="$2"
mkdir -p "$out"
cd "$out"
rm -f screenshot-*.png asteroids.out

code=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASTEROIDS_SCRIPT=1 timeout -k 5 60 "$exe" >asteroids.out 2>&1 || code=$?
cat asteroids.out
fail() { echo "asteroids-script-check: $*" >&2; exit 1; }
[ "$code" = 0 ] || fail "the game ended with $code, not 0"

grep -qx 'asteroids: game started' asteroids.out || fail "no game started"
# The rules, replayed from what the game said: points by size, and lives one by one.
awk '
  / rock of size [0-9]+ shot, score / {
    size = $7; got = $10; points = size == 3 ? 20 : (size == 2 ? 50 : (size == 1 ? 100 : -1000000))
    expected += points; ++rocks
    if (got != expected) { printf "after rock %d (size %d) the score is %d, not %d\n", rocks, size, got, expected; bad = 1 }
  }
  / ship lost, lives / {
    ++lost; if ($7 != 3 - lost) { printf "ship %d lost leaves %d lives, not %d\n", lost, $7, 3 - lost; bad = 1 }
  }
  /^asteroids: game over, score / { over = $5 }
  /^asteroids: [0-9]+ frames, / { closing = $0; shot = $14; final = $7 }
  END {
    if (rocks == 0) { print "no rock was shot"; bad = 1 }
    if (lost != 3) { printf "%d ships lost, not 3\n", lost; bad = 1 }
    if (over != expected) { printf "the game over line says %s, the rocks add up to %d\n", over, expected; bad = 1 }
    if (final "" != expected "," || shot "" != rocks ",") { printf "closing line \"%s\" against %d points, %d rocks\n", closing, expected, rocks; bad = 1 }
    exit bad
  }' asteroids.out || fail "the score or the lives did not follow the rules"
grep -Eq '^asteroids: [0-9]+ frames, [0-9]+ steps, score [1-9][0-9]*, lives 0, wave 1, rocks shot [0-9]+, ships lost 3, screens title>play>over$' asteroids.out ||
  fail "the closing line does not say lives 0, ships lost 3, screens title>play>over"

for expected in 'frame 5 hash d8936b2c' 'frame 100 hash b17f915d' 'frame 200 hash cf0fc61a' 'shown 640x480 5d792cd7'; do
  grep -qx "asteroids: $expected" asteroids.out || fail "no line \"asteroids: $expected\": the frames drawn differ"
done

[ -f screenshot-000.png ] || fail "F12 saved no screenshot-000.png"
size="$(identify -format '%w x %h' screenshot-000.png)"
[ "$size" = "640 x 480" ] || fail "the screenshot is $size, not 640 x 480"
pixel() { convert screenshot-000.png -crop "1x1+$1+$2" -depth 8 txt:- | grep -oE 'srgb\([0-9,]+\)' | tr -d 'srgb()'; }
IFS=, read -r red green blue <<<"$(pixel 320 240)"
[ "$red" -gt 200 ] && [ "$blue" -lt 100 ] || fail "the middle of the screenshot is $red,$green,$blue, not the ship's stripe"
# The bar's colour 18,26,56 at opacity 190 over black, in 5-6-5 pixels shown as 8-bit.
bar="$(pixel 200 20)"
[ "$bar" = "8,16,41" ] || fail "the score bar at 200,20 is $bar, not 8,16,41"
echo "asteroids-script-check: all checks passed"
