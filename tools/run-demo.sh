#!/usr/bin/env bash
# Builds the circle benchmark (release preset) and runs it in a window. With no display (neither
# DISPLAY nor WAYLAND_DISPLAY set) it runs the benchmark headless instead, on SDL's dummy video
# driver: the demo's own logic through the library, the space bar pressed for each next run, and
# for each timed run the elapsed seconds as the demo shows them and the frames per second, then
# the same frame drawn by SDL2 programs and the frame's limit; it ends by itself.
#   tools/run-demo.sh               the demo in a window (close it to end), or headless figures
#   tools/run-demo.sh --runs K      headless: K timed runs (default 5)
#   VANTOR_HEADLESS=1 tools/run-demo.sh   headless even with a display
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target circle_benchmark bench_circle_demo

if [ -z "${VANTOR_HEADLESS:-}" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  cd build/release/demo
  exec ./circle_benchmark
fi

echo "run-demo: no display, so the circle benchmark runs headless (SDL_VIDEODRIVER=dummy)"
cd build/release/bench/demo
exec ./bench_circle_demo "$@"
