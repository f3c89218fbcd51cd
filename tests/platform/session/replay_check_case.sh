#!/usr/bin/env bash
# Runs the replay checker over a folder made of the given recordings, against a game.
#   replay_check_case.sh CHECKER WORK EXPECT GAME RECORDING...
# EXPECT "match": exit code 0, one "matched" line per recording and the closing line.
# EXPECT "differs:N": exit code 1, the recording's line says it differs at frame N, with the
# replay's own line, the input of frames N-3 to N and the picture of this run's frame, written.
set -uo pipefail
checker="$1" work="$2" expect="$3" game="$4"
shift 4
rm -rf "$work"
mkdir -p "$work/recordings" "$work/pictures"
for recording in "$@"; do cp "$recording" "$work/recordings/"; done
cd "$work"
code=0
"$checker" --pictures "$work/pictures" "$work/recordings" -- "$game" >out.txt 2>&1 || code=$?
cat out.txt
fail() { echo "replay_check_case: $*" >&2; exit 1; }
grep -Eq '^recording +frames +result +time$' out.txt || fail "no table heading"
case "$expect" in
  match)
    [ "$code" = 0 ] || fail "exit code $code, not 0"
    [ "$(grep -Ec '^[^ ]+\.vrec +[0-9]+ +matched +[0-9]+\.[0-9]+ s$' out.txt)" = "$#" ] || fail "not one matched line per recording"
    grep -qx "all $# recordings matched" out.txt || fail "no closing line"
    ;;
  differs:*)
    frame="${expect#differs:}"
    [ "$code" = 1 ] || fail "exit code $code, not 1"
    grep -Eq "^[^ ]+\.vrec +[0-9]+ +differs at frame $frame +[0-9]+\.[0-9]+ s$" out.txt || fail "no line saying frame $frame differs"
    grep -q "^    replay: frame $frame differs from the recording" out.txt || fail "the replay's own line is missing"
    for before in $((frame - 3)) $((frame - 2)) $((frame - 1)) "$frame"; do
      grep -q "^    input of frame $before: " out.txt || fail "no input shown for frame $before"
    done
    picture="$(sed -n "s/^    this run's frame $frame: //p" out.txt)"
    [ -n "$picture" ] && [ -s "$picture" ] || fail "no picture of the differing frame"
    [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$picture is not a PNG"
    grep -qx "1 of $# recordings did not match" out.txt || fail "no closing line"
    ;;
  *) fail "unknown expectation $expect" ;;
esac
echo "replay_check_case: $expect as expected"
