#!/usr/bin/env bash
# One run of a game under a recorded session, checked for its exit code and its line on stderr.
#   replay_case.sh CASE GAME RECORDING WORKDIR
# CASE:
#   record    records GAME's session to RECORDING (the game ends itself after 200 frames)
#   match     replays RECORDING unpaced: exit 0, all 200 frames matched
#   paced     the same at the recorded pace
#   changed   GAME draws differently from frame 100: exit 3 naming frame 100, and the picture
#   cut       RECORDING cut to half its length: exit 3, "cut short"
#   damaged   one byte in the middle of RECORDING changed: exit 3, "damaged"
#   foreign   a file that is no recording: exit 3, "not a recording"
#   layout    replayed on a 5-5-5 display: exit 3, naming both layouts
set -uo pipefail
case_name=$1 game=$2 recording=$3 work=$4
mkdir -p "$work"
cd "$work" || exit 2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset VANTOR_RECORD VANTOR_REPLAY VANTOR_REPLAY_SPEED VANTOR_REPLAY_DIFF VANTOR_PIXEL_LAYOUT

file=$recording
expect_code=3
expect_line=
speed=max
case $case_name in
  record)
    rm -f "$recording"
    out=$(VANTOR_RECORD=$recording timeout -k 5 60 "$game" 2>&1)
    code=$?
    echo "$out"
    if [[ $code -ne 0 || ! -s $recording ]]; then
      echo "replay_case: recording ended with $code, file: $(stat -c %s "$recording" 2>/dev/null || echo none)"
      exit 1
    fi
    grep -q "recorded 200 frames" <<< "$out" || { echo "replay_case: expected 200 frames recorded"; exit 1; }
    exit 0 ;;
  match) expect_code=0 expect_line="replay: 200 frames replayed, all matched" ;;
  paced) expect_code=0 expect_line="replay: 200 frames replayed, all matched" speed=recorded ;;
  changed) expect_line="replay: frame 100 differs from the recording" ;;
  cut)
    file=$work/cut.vrec
    head -c $(( $(stat -c %s "$recording") / 2 )) "$recording" > "$file"
    expect_line="cut short" ;;
  damaged)
    file=$work/damaged.vrec
    cp "$recording" "$file"
    middle=$(( $(stat -c %s "$file") / 2 ))
    byte=$(od -An -tu1 -j "$middle" -N1 "$file" | tr -d ' ')
    printf "$(printf '\\%03o' $(( byte ^ 0x5A )))" | dd of="$file" bs=1 seek="$middle" conv=notrunc status=none
    expect_line="damaged" ;;
  foreign)
    file=$work/foreign.vrec
    printf 'GIF89a\001\000\001\000\000\000\000;' > "$file"
    expect_line="not a recording" ;;
  layout)
    export VANTOR_PIXEL_LAYOUT=555
    expect_line="recorded on a 5-6-5 display, this display is 5-5-5" ;;
  *) echo "replay_case: unknown case $case_name"; exit 2 ;;
esac

rm -f "$work/diff.png"
out=$(VANTOR_REPLAY=$file VANTOR_REPLAY_SPEED=$speed VANTOR_REPLAY_DIFF=$work/diff.png timeout -k 5 60 "$game" 2>&1)
code=$?
echo "$out"
if [[ $code -ne $expect_code ]]; then
  echo "replay_case: $case_name: exit code $code, expected $expect_code"
  exit 1
fi
if ! grep -qF -- "$expect_line" <<< "$out"; then
  echo "replay_case: $case_name: expected a line with \"$expect_line\""
  exit 1
fi
if [[ $case_name == changed ]]; then
  if [[ $(head -c 8 "$work/diff.png" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
    echo "replay_case: changed: no picture at $work/diff.png"
    exit 1
  fi
  if command -v identify > /dev/null && [[ $(identify -format '%w x %h' "$work/diff.png") != "320 x 200" ]]; then
    echo "replay_case: changed: the picture is not the 320 x 200 frame: $(identify "$work/diff.png" 2>&1)"
    exit 1
  fi
  if command -v convert > /dev/null; then
    # The changed pixel (5, 5) is magenta in this run's frame.
    pixel=$(convert "$work/diff.png" -format '%[pixel:p{5,5}]' info:)
    if [[ $pixel != "srgb(255,0,255)" && $pixel != "magenta" && $pixel != "fuchsia" ]]; then
      echo "replay_case: changed: pixel (5, 5) of the picture is $pixel, expected magenta"
      exit 1
    fi
  fi
fi
exit 0
