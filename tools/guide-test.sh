#!/usr/bin/env bash
# Runs the programs of docs/getting-started.md as a reader would: installs Vantor into a fresh
# prefix, builds every program of the guide against it (the one marked `build cmake` with the
# guide's own CMakeLists.txt and find_package, the others with pkg-config), runs each headless on
# SDL's dummy drivers and checks what it drew and printed.
#
# A program of the guide is a ```cpp block right after a comment of this form, which a reader of
# the rendered page does not see:
#
#   <!-- recipe NAME
#   frames N            wait for N presented frames, then close the window (default 3); with 0
#                       the program must end by itself
#   ends                the program ends by itself after frame N (the window is not closed)
#   pixel X Y = R G B   the colour of frame N there (each component within 8 of R, G, B)
#   stdout TEXT         standard output holds TEXT;  stderr TEXT: likewise standard error;
#                       log TEXT: likewise the debug log, debug.txt
#   value TEXT = LO to HI   the number right after TEXT in standard output lies from LO to HI
#   picture FILE X Y = R G B   the colour of the picture FILE the program wrote (read with
#                       ImageMagick), within 8 as for pixel
#   exit CODE           the program's exit code (default 0)
#   build cmake         build with the block after <!-- file CMakeLists.txt --> and find_package
#   -->
#
# A ```sh block right after <!-- prepare NAME --> is what the reader runs in the game's folder
# before the program NAME (to make a file it loads); it runs there before the game starts.
#
#   guide-test.sh BUILD_DIR [NAME...]   (a configured and built tree; NAMEs pick recipes)
#   GUIDE_FRAMES_DIR=DIR guide-test.sh ...   also keeps each checked frame as DIR/NAME.bmp
#   guide-test.sh --extract DIR   only writes the recipes into DIR (DIR/NAME/main.cpp, checks and
#                                 prepare.sh; DIR/CMakeLists.txt), for other tests to build them
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
guide="$repo/docs/getting-started.md"
extract_only=""
if [ "${1:-}" = --extract ]; then
  extract_only=1
  mkdir -p "$2"
  work="$(cd "$2" && pwd)"
else
  build="$(cd "$1" && pwd)"
  shift
  only=("$@")
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

# Each recipe into its own folder: main.cpp and checks; the marked CMakeLists.txt beside them.
awk -v out="$work" '
  /^<!-- recipe / { name = $3; dir = out "/" name; system("mkdir -p " dir); checks = dir "/checks";
                    printf "" > checks; inChecks = 1; next }
  /^<!-- file CMakeLists.txt -->/ { wantCmake = 1; next }
  /^<!-- prepare / { prep = out "/" $3; system("mkdir -p " prep); prep = prep "/prepare.sh"; printf "" > prep;
                     wantSh = 1; next }
  wantSh && /^```sh/ { wantSh = 0; inSh = 1; next }
  inSh && /^```/ { inSh = 0; close(prep); next }
  inSh { print >> prep; next }
  inChecks && /^-->/ { inChecks = 0; wantCode = 1; next }
  inChecks { sub(/^[ \t]+/, ""); print >> checks; next }
  wantCode && /^```cpp/ { wantCode = 0; inCode = 1; code = dir "/main.cpp"; printf "" > code; next }
  wantCmake && /^```cmake/ { wantCmake = 0; inCmake = 1; printf "" > (out "/CMakeLists.txt"); next }
  inCode && /^```/ { inCode = 0; close(code); next }
  inCmake && /^```/ { inCmake = 0; next }
  inCode { print >> code; next }
  inCmake { print >> (out "/CMakeLists.txt"); next }
' "$guide"
[ -z "$extract_only" ] || exit 0

echo "guide-test: installing Vantor into $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
# The programs' per-user folders go to a folder of the run, not the user's own data folder.
export XDG_DATA_HOME="$work/data"
c++ -O1 -o "$work/frame_probe" "$repo/tests/guide/frame_probe.cpp" $(pkg-config --cflags --libs sdl2)


failures=0
fail() { echo "guide-test: $name: $*" >&2; failures=$((failures + 1)); }

close_to() {  # close_to "R G B" "R G B"
  local -a a=($1) b=($2)
  local i
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le 8 ] || return 1
  done
}

run_recipe() {
  local dir="$1" frames=3 expectExit=0 how=pkg-config ends=0
  name="$(basename "$dir")"
  while read -r word rest; do
    case "$word" in
      frames) frames="$rest" ;;
      exit) expectExit="$rest" ;;
      build) how="$rest" ;;
      ends) ends=1 ;;
    esac
  done <"$dir/checks"

  if [ "$how" = cmake ]; then
    [ -f "$work/CMakeLists.txt" ] || { fail "no CMakeLists.txt block in the guide"; return; }
    mkdir -p "$dir/project"
    cp "$work/CMakeLists.txt" "$dir/project/"
    cp "$dir/main.cpp" "$dir/project/main.cpp"
    if ! { cmake -S "$dir/project" -B "$dir/project/build" -DCMAKE_PREFIX_PATH="$work/prefix" &&
           cmake --build "$dir/project/build"; } >"$dir/build.log" 2>&1; then
      cat "$dir/build.log" >&2
      fail "does not build with the guide's CMakeLists.txt"
      return
    fi
    cp "$dir/project/build/mygame" "$dir/game"
  elif ! c++ -std=c++20 -Wall -Wextra -o "$dir/game" "$dir/main.cpp" $(pkg-config --cflags --libs vantor) \
         >"$dir/build.log" 2>&1; then
    cat "$dir/build.log" >&2
    fail "does not build"
    return
  fi

  if [ -f "$dir/prepare.sh" ] && ! (cd "$dir" && bash -euo pipefail prepare.sh) >"$dir/prepare.log" 2>&1; then
    cat "$dir/prepare.log" >&2
    fail "its preparation (the sh block before it) failed"
    return
  fi

  # Frames are saved as BMP files by the dummy driver; once the wanted one is there the window is
  # closed, as a player would close it (SDL turns the signal into its quit event).
  (cd "$dir" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
     timeout -k 5 30 ./game >stdout.txt 2>stderr.txt) &
  local pid=$! frame
  frame="$(printf '%s/SDL_window1-%08d.bmp' "$dir" "$frames")"
  if [ "$frames" -gt 0 ] && [ "$ends" = 0 ]; then
    for _ in $(seq 1 1000); do
      [ -f "$frame" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.02
    done
    # The next frame's file shows that this one is complete.
    local next
    next="$(printf '%s/SDL_window1-%08d.bmp' "$dir" $((frames + 1)))"
    for _ in $(seq 1 100); do
      [ -f "$next" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.02
    done
    # The subshell became timeout through exec; timeout hands the signal on to the game.
    kill -TERM "$pid" 2>/dev/null || true
  fi
  local code=0
  wait "$pid" || code=$?
  [ "$code" = "$expectExit" ] || fail "exit code $code, expected $expectExit (stderr: $(head -c 300 "$dir/stderr.txt"))"

  while read -r word rest; do
    case "$word" in
      pixel)
        local x y want got
        read -r x y _ want <<<"$rest"
        if [ ! -f "$frame" ]; then fail "frame $frames was never presented"; continue; fi
        got="$("$work/frame_probe" "$frame" "$x" "$y")" || { fail "cannot read ($x, $y) of frame $frames"; continue; }
        close_to "$got" "$want" || fail "pixel ($x, $y) is $got, expected $want"
        ;;
      value)
        local text="${rest% = *}" lo hi number
        read -r lo _ hi <<<"${rest##* = }"
        number="$(awk -v t="$text" '{ i = index($0, t); if (!i) next; s = substr($0, i + length(t));
                   if (match(s, /^ *-?[0-9]+(\.[0-9]+)?/)) { print substr(s, RSTART, RLENGTH) + 0; exit } }' "$dir/stdout.txt")"
        if [ -z "$number" ]; then fail "standard output has no number after '$text': $(head -c 300 "$dir/stdout.txt")"; continue; fi
        awk -v v="$number" -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(v >= lo && v <= hi) }' ||
          fail "'$text' $number, expected $lo to $hi"
        ;;
      picture)
        local file x y want got
        read -r file x y _ want <<<"$rest"
        if [ ! -f "$dir/$file" ]; then fail "$file was not written"; continue; fi
        got="$(convert "$dir/$file" -crop "1x1+$x+$y" +repage -depth 8 rgb:- | od -An -tu1 | xargs)" ||
          { fail "cannot read ($x, $y) of $file"; continue; }
        [ -n "$got" ] || { fail "($x, $y) is outside $file"; continue; }
        close_to "$got" "$want" || fail "$file: pixel ($x, $y) is $got, expected $want"
        ;;
      stdout) grep -qF -- "$rest" "$dir/stdout.txt" || fail "standard output lacks '$rest': $(head -c 300 "$dir/stdout.txt")" ;;
      log) grep -qF -- "$rest" "$dir/debug.txt" 2>/dev/null || fail "debug.txt lacks '$rest'" ;;
      stderr) grep -qF -- "$rest" "$dir/stderr.txt" || fail "standard error lacks '$rest': $(head -c 300 "$dir/stderr.txt")" ;;
    esac
  done <"$dir/checks"
  if [ -n "${GUIDE_FRAMES_DIR:-}" ] && [ -f "$frame" ]; then cp "$frame" "$GUIDE_FRAMES_DIR/$name.bmp"; fi
  rm -f "$dir"/SDL_window*.bmp
  echo "guide-test: $name: built ($how), ran, checked"
}

count=0
for dir in "$work"/*/; do
  dir="${dir%/}"
  [ -f "$dir/checks" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $(basename "$dir") "* ]]; then continue; fi
  run_recipe "$dir"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "guide-test: no recipes found in $guide" >&2; exit 1; }
if [ "$failures" -gt 0 ]; then
  echo "guide-test: $failures check(s) failed" >&2
  exit 1
fi
echo "guide-test: all $count programs of the guide built, ran and drew what the guide says"
