#!/usr/bin/env bash
# Builds games outside this repository for the desktop and for the browser the way a user does,
# each against its installed package, with the same five-line CMakeLists.txt (find_package(Vantor)
# and vantor_add_game), and holds the browser's frames against the desktop's: each page runs in
# headless Chromium through the installed vantor-web-run, recording its session, and the desktop
# build of the same game replays that recording, which ends with 0 only when every frame it
# presents has the hash the page's frame had.
#
#   web-package-test.sh DESKTOP_BUILD WEB_BUILD [NAME...]   (configured and built trees of this
#                                                            repository; NAMEs pick games)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
desktop_build="$(cd "$1" && pwd)"
web_build="$(cd "$2" && pwd)"
shift 2
only=("$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The games' per-user folders go to a folder of the run, not the user's own data folder.
export XDG_DATA_HOME="$work/data"
failures=0
fail() { echo "web-package-test: $*" >&2; failures=$((failures + 1)); }
say() { echo "web-package-test: $*"; }

cmake --install "$desktop_build" --prefix "$work/desktop" >/dev/null
cmake --install "$web_build" --prefix "$work/web" >/dev/null
web_run="$work/web/bin/vantor-web-run"

# The web package: what a page needs is in it, and it leans on nothing of the desktop's.
for file in lib/libvantor.a include/vantor/vantor.h lib/cmake/Vantor/VantorConfig.cmake \
            lib/cmake/Vantor/VantorGame.cmake lib/cmake/Vantor/vantor_page.html.in bin/vantor-web-run \
            "share/vantor/fonts/$(basename "$(sed -n 's/^VANTOR_DEFAULT_FONT:FILEPATH=//p' "$web_build/CMakeCache.txt")")"; do
  [ -e "$work/web/$file" ] || fail "the web package has no $file"
done
requires="$(sed -n 's/^Requires: *//p' "$work/web/lib/pkgconfig/vantor.pc")"
[ -z "$requires" ] || fail "the web package's vantor.pc requires '$requires'"

# Without CMake: em++ with vantor.pc's flags makes a page's program that runs in the page.
pkg_config_page() {
  local dir="$work/pkg-config"
  mkdir -p "$dir"
  if ! PKG_CONFIG_PATH="$work/web/lib/pkgconfig" em++ -std=c++20 -O1 -o "$dir/hello.js" \
       "$repo/tests/install/hello/hello.cpp" $(PKG_CONFIG_PATH="$work/web/lib/pkgconfig" pkg-config --cflags --libs vantor) \
       >"$dir/build.log" 2>&1; then
    cat "$dir/build.log" >&2
    fail "pkg-config: hello does not build with em++ and the web package's vantor.pc"
    return
  fi
  sed -e 's/@VANTOR_PAGE_TITLE@/hello/g' -e 's/@VANTOR_PAGE_SCRIPT@/hello.js/g' \
    "$work/web/lib/cmake/Vantor/vantor_page.html.in" > "$dir/hello.html"
  if "$web_run" "$dir/hello.html" --frames 0 --out "$dir/page" >"$dir/page.out" 2>"$dir/page.err" &&
     grep -q "hello: 10 frames, status 19" "$dir/page.out"; then
    say "pkg-config: hello built with em++ and vantor.pc runs in the page: $(cat "$dir/page.out")"
  else
    cat "$dir/page.err" "$dir/page.out" >&2
    fail "pkg-config: the page of hello built with vantor.pc did not run to its end"
  fi
}

# The five-line CMakeLists.txt of every game here.
five_lines() {  # five_lines NAME SOURCE... > CMakeLists.txt
  local name="$1"
  shift
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(%s CXX)\nfind_package(Vantor REQUIRED)\n' "$name"
  printf 'vantor_add_game(%s SOURCES %s ASSETS assets)\n' "$name" "$*"
}

configure_web() {  # configure_web SOURCE BUILD [PREFIX]: emcmake, with the prefix as a root path too
  local prefix="${3:-$work/web}"
  emcmake cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
}

# Each package is refused by the other side's build, which names it as not accepted.
mkdir -p "$work/wrong/assets"
echo 'void initialize() {} void run() {}' > "$work/wrong/main.cpp"
five_lines wrong main.cpp > "$work/wrong/CMakeLists.txt"
for side in web desktop; do
  ok=0
  if [ "$side" = web ]; then
    cmake -S "$work/wrong" -B "$work/wrong/build-$side" -DCMAKE_PREFIX_PATH="$work/web" >"$work/wrong/$side.log" 2>&1 || ok=1
  else
    configure_web "$work/wrong" "$work/wrong/build-$side" "$work/desktop" >"$work/wrong/$side.log" 2>&1 || ok=1
  fi
  if [ "$ok" = 1 ] && grep -q "not accepted" "$work/wrong/$side.log" &&
     grep -q "$work/$side/lib/cmake/Vantor/VantorConfig.cmake" "$work/wrong/$side.log"; then
    say "the $side package is not accepted by the other side's build"
  else
    cat "$work/wrong/$side.log" >&2
    fail "the $side package in the other side's build: configuring did not fail naming it as not accepted"
  fi
done

# The games, one a line: NAME, then FRAMES (run in the page until that many frames were shown,
# then closed; 0: until the game ends), then the game's files, each copied into the game's folder:
# SOURCE=PLACE (a repo file or folder, PLACE under the game's folder; `folder/.=.` copies a
# folder's contents; sources are the .cpp files at the top, built with the five lines above unless
# the folder brings a CMakeLists.txt of its own), then optional settings for the program's
# environment (env:NAME=VALUE).
# The guide's programs are added from the guide below.
games_table=$(cat <<'EOF'
hello       0   tests/install/hello/hello.cpp=hello.cpp
assets_game 0   tests/install/assets_game/assets_game.cpp=assets_game.cpp  demo/circle.tif=assets/circle.tif  demo/circle.tif=assets/images/circle.tif
paddle      150 examples/paddle/paddle.cpp=paddle.cpp  examples/paddle/assets=assets/assets  examples/paddle/music=assets/music  env:PADDLE_SCRIPT=1
asteroids   300 examples/asteroids/.=.  env:ASTEROIDS_SCRIPT=1
EOF
)

prepare_game() {  # prepare_game NAME FIELD...: the game's folder from its table line
  local name="$1" dir="$work/games/$1" field
  shift
  mkdir -p "$dir/assets"
  for field in "$@"; do
    case "$field" in
      env:*) echo "${field#env:}" >> "$dir/settings" ;;
      *=*)
        mkdir -p "$(dirname "$dir/${field#*=}")"
        cp -r "$repo/${field%%=*}" "$dir/${field#*=}" ;;
    esac
  done
}

# The files of this machine the guide's programs open by their full names, a program and a file a line.
guide_files=$(cat <<'EOF'
fonts  /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
EOF
)

# The programs that draw what the sound device has played (a music stream's position): a session
# records the clock and the input, not the device's pace, so their frames are not compared.
sound_driven="music"

# A guide program: its main.cpp, what its preparation makes as the game's assets, and its frames.
guide_games=()
bash "$repo/tools/guide-test.sh" --extract "$work/guide"
for recipe in "$work/guide"/*/; do
  recipe="${recipe%/}"
  name="$(basename "$recipe")"
  # The programs that show how a start fails are the desktop's report; a page's is its own test.
  if grep -qE '^(exit [1-9]|stderr )' "$recipe/checks"; then continue; fi
  frames="$(sed -n 's/^frames //p' "$recipe/checks")"
  frames="${frames:-3}"
  if grep -q '^ends' "$recipe/checks"; then frames=0; fi
  dir="$work/games/$name"
  mkdir -p "$dir/assets"
  cp "$recipe/main.cpp" "$dir/main.cpp"
  # A file a program opens by its place on this machine's disk is packed at the same place in
  # the page (assets/usr/... lies at /usr/... there); the desktop opens it where it is.
  for file in $(awk -v n="$name" '$1 == n { print $2 }' <<<"$guide_files"); do
    mkdir -p "$dir/assets$(dirname "$file")"
    cp "$file" "$dir/assets$file"
  done
  if [ -f "$recipe/prepare.sh" ]; then
    (cd "$dir/assets" && bash -euo pipefail "$recipe/prepare.sh") >"$dir/prepare.log" 2>&1 ||
      { cat "$dir/prepare.log" >&2; fail "$name: its preparation failed"; continue; }
  fi
  guide_games+=("$name $frames")
done

build_both() {  # build_both DIR: configures and builds the folder for the desktop and for the browser
  local dir="$1"
  if ! { cmake -S "$dir" -B "$dir/build-desktop" -DCMAKE_PREFIX_PATH="$work/desktop" &&
         cmake --build "$dir/build-desktop" -j 4; } >"$dir/desktop-build.log" 2>&1; then
    cat "$dir/desktop-build.log" >&2
    fail "$(basename "$dir"): does not build for the desktop against the installed desktop package"
    return 1
  fi
  if ! { configure_web "$dir" "$dir/build-web" && cmake --build "$dir/build-web" -j 4; } >"$dir/web-build.log" 2>&1; then
    cat "$dir/web-build.log" >&2
    fail "$(basename "$dir"): does not build for the browser against the installed web package"
    return 1
  fi
}

compare() {  # compare NAME FRAMES DESKTOP_DIR WEB_DIR: the page's recorded session replayed on the desktop
  local name="$1" frames="$2" desktop_dir="$3" web_dir="$4" dir="$work/games/$1" settings=() line file
  if [ -f "$dir/settings" ]; then
    while read -r line; do settings+=("$line"); done < "$dir/settings"
  fi
  for file in $(cd "$dir/assets" && find . -type f); do
    [ -f "$desktop_dir/$file" ] || fail "$name: its asset $file was not copied beside the desktop program"
  done
  local run_args=("$web_dir/$name.html" --frames "$frames" --out "$dir/page"
                  --env VANTOR_RECORD=/session.vrec --fetch /session.vrec --timeout 120)
  for line in "${settings[@]}"; do run_args+=(--env "$line"); done
  if ! "$web_run" "${run_args[@]}" >"$dir/page.out" 2>"$dir/page.err" </dev/null; then
    cat "$dir/page.err" >&2
    fail "$name: the page failed in headless Chromium"
    return
  fi
  [ -s "$dir/page/$name.png" ] || fail "$name: vantor-web-run wrote no picture of the page"
  if [[ " $sound_driven " == *" $name "* ]]; then
    say "$name: built for both, its page ran (its frames follow the sound device, which no session records)"
    return
  fi
  local code=0
  (cd "$desktop_dir" && env "${settings[@]}" VANTOR_REPLAY="$dir/page/session.vrec" VANTOR_REPLAY_SPEED=max \
     timeout -k 5 120 "./$name") >"$dir/replay.out" 2>"$dir/replay.err" </dev/null || code=$?
  local verdict
  verdict="$(grep '^replay: ' "$dir/replay.err" || true)"
  if [ "$code" != 0 ] || ! [[ "$verdict" =~ ^replay:\ [1-9][0-9]*\ frames\ replayed,\ all\ matched ]]; then
    cat "$dir/replay.err" >&2
    fail "$name: the desktop build replaying the page's session ended with $code: $verdict"
    return
  fi
  say "$name: built for both, its page's frames are the desktop's ($verdict)"
}

wanted() { [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" $1 "* ]]; }
count=0
while read -r name frames fields; do
  [ -n "$name" ] || continue
  wanted "$name" || continue
  # shellcheck disable=SC2086
  prepare_game "$name" $fields
  # A game folder with a CMakeLists.txt of its own is built with it; the others get the five lines.
  if [ ! -f "$work/games/$name/CMakeLists.txt" ]; then
    sources="$(cd "$work/games/$name" && ls -- *.cpp | tr '\n' ' ')"
    # shellcheck disable=SC2086
    five_lines "$name" $sources > "$work/games/$name/CMakeLists.txt"
  fi
  if build_both "$work/games/$name"; then
    compare "$name" "$frames" "$work/games/$name/build-desktop" "$work/games/$name/build-web"
  fi
  count=$((count + 1))
done <<<"$games_table"

# The guide's programs, each in its folder with its five-line CMakeLists.txt, are built together
# through one project that takes in the folders (a configure of emscripten's costs tens of seconds).
picked=()
for entry in "${guide_games[@]}"; do
  read -r name frames <<<"$entry"
  wanted "$name" || continue
  five_lines "$name" main.cpp > "$work/games/$name/CMakeLists.txt"
  picked+=("$entry")
done
if [ ${#picked[@]} -gt 0 ]; then
  mkdir -p "$work/guide-games"
  { printf 'cmake_minimum_required(VERSION 3.25)\nproject(guide_games CXX)\n'
    for entry in "${picked[@]}"; do printf 'add_subdirectory(../games/%s %s)\n' "${entry%% *}" "${entry%% *}"; done
  } > "$work/guide-games/CMakeLists.txt"
  if build_both "$work/guide-games"; then
    for entry in "${picked[@]}"; do
      read -r name frames <<<"$entry"
      compare "$name" "$frames" "$work/guide-games/build-desktop/$name" "$work/guide-games/build-web/$name"
      count=$((count + 1))
    done
  fi
fi

# The guide's section on the browser, as a reader follows it: its steps in Vantor's source tree,
# then in a game folder holding its CMakeLists.txt and the guide's first window, with HOME a
# scratch folder; the picture the run wrote shows the first window's orange rectangle.
guide_web_section() {
  local dir="$work/guide-web" step=0 block where cd_to got
  mkdir -p "$dir/home" "$dir/game"
  awk -v out="$dir" '
    /^<!-- web-steps / { where = $3; want = 1; next }
    /^<!-- file game CMakeLists.txt -->/ { wantCmake = 1; next }
    want && /^```sh/ { want = 0; inSh = 1; n += 1; file = out "/step" n "." where; printf "" > file; next }
    wantCmake && /^```cmake/ { wantCmake = 0; inCmake = 1; printf "" > (out "/game/CMakeLists.txt"); next }
    (inSh || inCmake) && /^```/ { inSh = 0; inCmake = 0; next }
    inSh { print >> file; next }
    inCmake { print >> (out "/game/CMakeLists.txt"); next }
  ' "$repo/docs/getting-started.md"
  [ -f "$dir/game/CMakeLists.txt" ] || { fail "guide: the browser section has no game CMakeLists.txt"; return; }
  [ "$(grep -c . "$dir/game/CMakeLists.txt")" = 4 ] ||
    fail "guide: the browser section's CMakeLists.txt is not the one of four commands"
  cp "$work/guide/first-window/main.cpp" "$dir/game/main.cpp"
  for block in $(cd "$dir" && ls step* | sort -t. -k1.5n); do
    where="${block##*.}"
    case "$where" in
      source) cd_to="$repo" ;;
      game) cd_to="$dir/game" ;;
      *) fail "guide: a step for '$where'"; return ;;
    esac
    step=$((step + 1))
    if ! (cd "$cd_to" && HOME="$dir/home" bash -euo pipefail "$dir/$block") >"$dir/$block.log" 2>&1 </dev/null; then
      tail -n 30 "$dir/$block.log" >&2
      fail "guide: the browser section's step $step (in the $where folder) failed"
      return
    fi
  done
  [ "$step" -ge 3 ] || { fail "guide: the browser section has $step steps, expected its install, build and run"; return; }
  local picture="$dir/game/page/mygame.png"
  [ -f "$picture" ] || { fail "guide: the browser section's run wrote no $picture"; return; }
  got="$(convert "$picture" -crop "1x1+50+50" +repage -depth 8 rgb:- | od -An -tu1 | xargs)"
  # Within 8 of each component, as the guide's own checks hold the desktop's frames.
  awk -v got="$got" 'BEGIN { split(got, c, " "); exit !(c[1] >= 247 && c[2] >= 120 && c[2] <= 136 && c[3] <= 8) }' ||
    fail "guide: the page's picture at (50, 50) is '$got', the first window's orange rectangle is 255 128 0"
  say "guide: the browser section's $step steps ran as printed; the page showed the first window"
}

# vantor-web-run's verdicts, a case a line: the page (a game built above, or the guide's failed
# start built here), the command's options, the exit code it must end with and what its report
# must say. A page whose data file is gone stands for a page that cannot load what it needs.
web_run_verdicts() {
  local dir="$work/web-run" page code
  mkdir -p "$dir/failed-start/assets"
  cp "$work/guide/failed-start/main.cpp" "$dir/failed-start/"
  five_lines failed-start main.cpp > "$dir/failed-start/CMakeLists.txt"
  if ! { configure_web "$dir/failed-start" "$dir/failed-start/build" && cmake --build "$dir/failed-start/build"; } \
       >"$dir/failed-start.log" 2>&1; then
    cat "$dir/failed-start.log" >&2
    fail "web-run: the guide's failed start does not build for the browser"
    return
  fi
  cp -r "$work/games/assets_game/build-web" "$dir/no-data"
  rm "$dir/no-data/assets_game.data"
  local cases
  cases=$(cat <<CASES
$work/games/assets_game/build-web/assets_game.html|--frames 0|0|assets_game: 2[0-9] frames shown, ended with exit code 0
$work/games/hello/build-web/hello.html|--frames 500|0|hello: 1[0-9] frames shown, ended with exit code 0
$dir/failed-start/build/failed-start.html|--frames 0|1|the program ended with exit code 1
$dir/no-data/assets_game.html|--frames 5 --timeout 20|1|assets_game.data
$work/guide-games/build-web/first-window/first-window.html|--frames 100000 --timeout 3|1|timed out after 3 s with [0-9]+ of 100000 frames shown
$dir/missing.html|--frames 5|2|no page
$work/games/hello/build-web/hello.html|--frames five|2|--frames must be a whole number
$work/games/hello/build-web/hello.html|--env NOEQUALS|2|--env takes NAME=VALUE
CASES
)
  local options expected report n=0
  while IFS='|' read -r page options expected report; do
    n=$((n + 1))
    code=0
    # shellcheck disable=SC2086
    "$web_run" "$page" $options --out "$dir/out$n" >"$dir/case$n.out" 2>"$dir/case$n.err" || code=$?
    if [ "$code" != "$expected" ] || ! grep -qE -- "$report" "$dir/case$n.err"; then
      cat "$dir/case$n.err" >&2
      fail "web-run: $(basename "$page") $options ended with $code (expected $expected) or did not say '$report'"
    fi
  done <<<"$cases"
  [ -s "$dir/out1/assets_game.png" ] || fail "web-run: no picture of a page that ran"
  grep -q "assets game: images/circle.tif loaded" "$dir/case1.out" || fail "web-run: the program's output is not on standard output"
  grep -q "^log: assets game: circle.tif loaded" "$dir/out1/assets_game.console.txt" ||
    fail "web-run: the page's console is not in assets_game.console.txt"
  grep -q "Initialization" "$dir/out1/assets_game.debug.txt" || fail "web-run: the program's debug.txt was not kept"
  say "web-run: $n cases end with their exit codes and reports"
}
if wanted web-run; then
  if wanted assets_game && wanted hello && wanted first-window; then
    web_run_verdicts
    count=$((count + 1))
  else
    fail "web-run: needs the games assets_game, hello and first-window picked too"
  fi
fi
if wanted pkg-config; then
  pkg_config_page
  count=$((count + 1))
fi
if wanted guide-web-section; then
  guide_web_section
  count=$((count + 1))
fi
[ "$count" -gt 0 ] || { echo "web-package-test: no game was picked" >&2; exit 1; }

if [ "$failures" -gt 0 ]; then
  echo "web-package-test: $failures check(s) failed" >&2
  exit 1
fi
say "all $count checks passed: games built for the desktop and the browser, with the same frames"
