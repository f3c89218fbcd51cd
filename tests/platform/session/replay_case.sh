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
#   killed    GAME recorded over a copy of RECORDING and killed (SIGKILL) as frame 120 begins: the
#             copy is untouched, and the partial file replays its 119 frames, then says where it
#             was cut (exit 3)
#   interrupted  RECORDING with frame 50 starting 50 minutes late (made with EDIT), replayed at the
#             recorded pace and sent SIGTERM a second in: exit 3 at once, the game ended in frame 50
#   hostile   files that are no recording at all (devices, a FIFO with no writer, a folder, a header
#             whose version holds a line break and a terminal escape): each refused at once in one
#             line "replay: FILE: reason", escaped, with exit 3
#   endless   RECORDING with its clock jumping a year ahead in frame 50: refused before the game
#             starts, saying so
#   takeover  RECORDING replayed unpaced to frame 120 and recorded meanwhile: the game plays on live
#             to its end (exit 0), and the new recording, the 120 replayed frames and the 80 live
#             ones, replays to its 200 frames, all matched
#   badframe  take-over frames that are 0, no number or past the end: each said in one line, and the
#             whole recording replayed, all matched (no recording is made)
set -uo pipefail
case_name=$1 game=$2 recording=$3 work=$4 edit=${5:-} version=${6:-}
mkdir -p "$work"
cd "$work" || exit 2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset VANTOR_RECORD VANTOR_REPLAY VANTOR_REPLAY_SPEED VANTOR_REPLAY_DIFF VANTOR_REPLAY_UNTIL VANTOR_PIXEL_LAYOUT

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
  killed)
    cp "$recording" "$work/old.vrec"
    cp "$recording" "$work/killed.vrec"
    rm -f "$work/killed.vrec.part"
    VANTOR_RECORD=$work/killed.vrec REPLAY_GAME_KILL_AT=120 timeout -k 5 60 "$game"
    code=$?
    if [[ $code -ne 137 ]]; then
      echo "replay_case: killed: the game ended with $code, expected 137 (SIGKILL)"
      exit 1
    fi
    cmp "$work/old.vrec" "$work/killed.vrec" || { echo "replay_case: killed: the existing recording changed"; exit 1; }
    file=$work/killed.vrec.part
    [[ -s $file ]] || { echo "replay_case: killed: no partial recording at $file"; exit 1; }
    expect_line="the 119 frames before matched"
    out=$(VANTOR_REPLAY=$file VANTOR_REPLAY_SPEED=max timeout -k 5 60 "$game" 2>&1)
    code=$?
    echo "$out"
    [[ $code -eq 3 ]] || { echo "replay_case: killed: the replay ended with $code, expected 3"; exit 1; }
    grep -q "^replay: the recording is cut short after frame 119, at byte [0-9]* (the session that made it did not finish); the 119 frames before matched" <<< "$out" ||
      { echo "replay_case: killed: expected the replay to end at frame 119, cut short"; exit 1; }
    exit 0 ;;
  interrupted)
    file=$work/late.vrec
    "$edit" "$recording" "$file" 50 3000000000000 || exit 1
    VANTOR_REPLAY=$file VANTOR_REPLAY_SPEED=recorded timeout -k 5 30 "$game" > "$work/out.txt" 2>&1 &
    pid=$!
    sleep 1
    # timeout passes the signal on to the game.
    kill -TERM "$pid"
    wait "$pid"
    code=$?
    cat "$work/out.txt"
    [[ $code -eq 3 ]] || { echo "replay_case: interrupted: the replay ended with $code, expected 3"; exit 1; }
    grep -qF "replay: the game ended in frame 50 of the recording's 200" "$work/out.txt" ||
      { echo "replay_case: interrupted: expected the game to end in frame 50"; exit 1; }
    exit 0 ;;
  hostile)
    rm -rf "$work/folder" "$work/fifo"
    mkdir "$work/folder"
    mkfifo "$work/fifo"
    # A header of format 1 whose version field holds "0.1" and then a line break and an escape.
    { printf 'VNTREC\r\n\001\000\000\0000.1\n\033[31mred\000\000\000\000\000\000'; head -c 20 /dev/zero; } \
      > "$work/escape.vrec"
    failures=0
    while IFS='|' read -r path reason; do
      out=$(VANTOR_REPLAY=$path timeout -k 1 5 "$game" 2>&1)
      code=$?
      echo "$out"
      if [[ $code -ne 3 || $(wc -l <<< "$out") -ne 1 || $out != "replay: $path: $reason" ]]; then
        echo "replay_case: hostile: $path: exit code $code, expected 3 and the one line \"replay: $path: $reason\""
        failures=$((failures + 1))
      fi
    done << CASES
/dev/zero|cannot read the recording: it is not a regular file (a device, FIFO or socket), so it is not read
/dev/urandom|cannot read the recording: it is not a regular file (a device, FIFO or socket), so it is not read
$work/fifo|cannot read the recording: it is not a regular file (a device, FIFO or socket), so it is not read
$work/folder|cannot read the recording: it is a folder, not a file
$work/missing.vrec|cannot read the recording: No such file or directory
$work/escape.vrec|it was recorded with Vantor 0.1\x0A\x1B[31mred, this is Vantor $version
CASES
    exit $((failures > 0)) ;;
  endless)
    file=$work/endless.vrec
    "$edit" "$recording" "$file" 50 31536000000000000 || exit 1
    expect_line="the recording is damaged in frame 50: its start jumps ahead 365 days" ;;
  takeover)
    file=$work/takeover.vrec
    rm -f "$file"
    out=$(VANTOR_REPLAY=$recording VANTOR_REPLAY_UNTIL=120 VANTOR_REPLAY_SPEED=max VANTOR_RECORD=$file \
          timeout -k 5 60 "$game" 2>&1)
    code=$?
    echo "$out"
    [[ $code -eq 0 ]] || { echo "replay_case: takeover: the game ended with $code, expected 0"; exit 1; }
    grep -q "^replay: 120 frames replayed, all matched ([0-9]* presents); live input takes over from frame 121$" \
      <<< "$out" || { echo "replay_case: takeover: expected the take-over after frame 120"; exit 1; }
    grep -q "recorded 200 frames" <<< "$out" || { echo "replay_case: takeover: expected 200 frames recorded"; exit 1; }
    expect_code=0 expect_line="replay: 200 frames replayed, all matched" ;;
  badframe)
    failures=0
    while IFS='|' read -r until said; do
      rm -f "$work/unmade.vrec"
      out=$(VANTOR_REPLAY=$recording VANTOR_REPLAY_UNTIL=$until VANTOR_REPLAY_SPEED=max VANTOR_RECORD=$work/unmade.vrec \
            timeout -k 5 60 "$game" 2>&1)
      code=$?
      echo "$out"
      if [[ $code -ne 0 || $(grep -cF -- "$said" <<< "$out") -ne 1 ]] ||
         ! grep -q "^replay: 200 frames replayed, all matched" <<< "$out" || [[ -e $work/unmade.vrec ]]; then
        echo "replay_case: badframe: $until: exit code $code, expected 0, the line \"$said\" once, all 200 frames matched and no recording"
        failures=$((failures + 1))
      fi
    done << CASES
0|vantor: VANTOR_REPLAY_UNTIL=0 is not a frame number (1 or more); the recording is replayed to its end
ten|vantor: VANTOR_REPLAY_UNTIL=ten is not a frame number (1 or more); the recording is replayed to its end
-5|vantor: VANTOR_REPLAY_UNTIL=-5 is not a frame number (1 or more); the recording is replayed to its end
12x|vantor: VANTOR_REPLAY_UNTIL=12x is not a frame number (1 or more); the recording is replayed to its end
201|vantor: VANTOR_REPLAY_UNTIL=201 is past the end of the recording (200 frames); it is replayed to its end
99999999999999999999999|is past the end of the recording (200 frames); it is replayed to its end
CASES
    exit $((failures > 0)) ;;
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
