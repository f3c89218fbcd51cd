#!/usr/bin/env bash
# Runs bench_present as a game on SDL's dummy driver (for reference), then on private Xvfb
# screens: windowed at 800 × 500 on a 1024 × 768 screen, and full screen at 1:1 on a 1920 × 1080
# screen (both 24 bits), each against the SDL2 programs that show the same frame, in the same
# process.
#   cmake --preset release && cmake --build --preset release --target bench_present
#   bench/present/run_present_bench.sh [build/release/bench/present/bench_present] [flags]
# Flags: --repetitions=N (at least 5, 7 by default) and Google Benchmark's own.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
exe="$root/build/release/bench/present/bench_present"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; shift; fi
export SDL_AUDIODRIVER=dummy
# The game writes its debug log into the working directory.
work="$(mktemp -d "${TMPDIR:-/tmp}/vantor-present-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "=== SDL's dummy video driver (no display server): windowed 800 x 500"
SDL_VIDEODRIVER=dummy timeout -k 5 280 "$exe" --mode=windowed "$@"
echo "=== Xvfb 1024x768, 24 bits: windowed 800 x 500"
SDL_VIDEODRIVER=x11 "$root/tools/with-xvfb.sh" --depth 24 --timeout 280 -- "$exe" --mode=windowed "$@"
echo "=== Xvfb 1920x1080, 24 bits: full screen 1920 x 1080"
SDL_VIDEODRIVER=x11 "$root/tools/with-xvfb.sh" --size 1920x1080 --depth 24 --timeout 280 -- "$exe" --mode=fullscreen "$@"
echo "=== Xvfb 1024x768, 24 bits: a 400 x 250 window covering the screen, the frame shown twice its size"
SDL_VIDEODRIVER=x11 "$root/tools/with-xvfb.sh" --depth 24 --timeout 280 -- "$exe" --mode=resized "$@"
