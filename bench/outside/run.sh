#!/usr/bin/env bash
# Installs a built Vantor into a scratch prefix, builds bench/outside/project against that
# package with CMake's find_package as a game would, and runs it on SDL's dummy video driver:
# the drawing calls timed as a game makes them, beside SDL's RLE blit and SDL2's software
# renderer in the same run. With --bunnymark, the bunnymark's programs built there (the game
# against the package alone) run through bench/bunnymark/run_bunnymark.sh instead. With
# --circle, the circle benchmark game (the demo's own sources against the installed headers, the
# library's program entry) is timed in child processes beside the SDL2 peers and the limit, with
# the summary and targets of build/release/bench/demo/bench_circle_demo.
#   bench/outside/run.sh [--bunnymark | --circle] [BUILD_DIR]
#   BUILD_DIR: a configured and built tree of this repository (default build/release; build it
#   with the release preset). OUTSIDE_ROUNDS (default 7; 5 for the bunnymark) sets the rounds,
#   OUTSIDE_ONLY keeps the groups whose title contains it (masked/, part/, transform/, shapes/).
#   VANTOR_KERNELS reaches the circle benchmark's game, and its limit follows the game's level.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bunnymark=0
circle=0
build="$repo/build/release"
for argument in "$@"; do
  case "$argument" in
    --bunnymark) bunnymark=1 ;;
    --circle) circle=1 ;;
    -*) echo "run.sh: unknown option $argument" >&2; exit 2 ;;
    *) build="$argument" ;;
  esac
done
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$repo/bench/outside/project" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DVANTOR_SOURCE="$repo" >/dev/null
cmake --build "$work/build" -j8 >/dev/null
echo "built against the package installed in a scratch prefix from $build"
if [ "$bunnymark" = 1 ]; then
  unset SDL_VIDEODRIVER
  exec "$repo/bench/bunnymark/run_bunnymark.sh" "$work/build" --rounds "${OUTSIDE_ROUNDS:-5}"
fi
if [ "$circle" = 1 ]; then
  # In the scratch folder: each game writes its debug log where it runs.
  (cd "$work" && "$work/build/outside_circle" --rounds "${OUTSIDE_ROUNDS:-7}")
  exit
fi
echo "load average before: $(cat /proc/loadavg)"
(cd "$work" && "$work/build/outside_drawing")
echo "load average after: $(cat /proc/loadavg)"
