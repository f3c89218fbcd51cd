#!/usr/bin/env bash
# Runs bench_present on SDL's dummy video driver, then on a private 24-bit Xvfb screen (and a
# 16-bit one), so every figure sits beside SDL's own paths measured in the same process.
#   cmake --preset release && cmake --build --preset release --target bench_present
#   bench/present/run_present_bench.sh [build/release/bench/present/bench_present] [benchmark flags]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
exe="$root/build/release/bench/present/bench_present"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then exe="$1"; shift; fi
export SDL_AUDIODRIVER=dummy

echo "=== dummy video driver"
SDL_VIDEODRIVER=dummy timeout -k 5 300 "$exe" "$@"
echo "=== Xvfb 1024x768, 24 bits"
SDL_VIDEODRIVER=x11 "$root/tools/with-xvfb.sh" --depth 24 --timeout 300 -- "$exe" "$@"
echo "=== Xvfb 1024x768, 16 bits"
SDL_VIDEODRIVER=x11 "$root/tools/with-xvfb.sh" --depth 16 --timeout 300 -- "$exe" "$@"
