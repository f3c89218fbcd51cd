#!/usr/bin/env bash
# Builds games outside this repository the ways users do: against an installed Vantor with
# find_package and with pkg-config, and from a local checkout with FetchContent and
# add_subdirectory. Each game runs headless for a few frames and must end by itself with 0.
#   consumer-test.sh BUILD_DIR   (a configured and built tree of this repository)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_game() {  # run_game NAME EXE
  local out
  out="$(cd "$work" && timeout -k 5 60 "$2")"
  echo "$1: $out"
  case "$out" in *"hello: 10 frames, status 19"*) ;; *) echo "$1: unexpected output" >&2; return 1 ;; esac
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null

cmake -S "$repo/tests/install/hello" -B "$work/installed" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/installed" -j 4 >/dev/null
run_game find_package "$work/installed/hello"

PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" c++ -o "$work/hello-pc" "$repo/tests/install/hello/hello.cpp" \
  $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs vantor)
run_game pkg-config "$work/hello-pc"

for how in fetch subdir; do
  cmake -S "$repo/tests/install/$how" -B "$work/$how" -DVANTOR_SOURCE="$repo" >/dev/null
  cmake --build "$work/$how" -j 8 >/dev/null
  run_game "$how" "$work/$how/hello"
done
